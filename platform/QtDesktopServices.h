#pragma once

#include "DesktopServices.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <string>

namespace fendrel {

// The desktop services on Qt: the desktop's "open" service (xdg-open on Linux), a message box,
// the application's own folder.
class QtDesktopServices : public DesktopServices {
public:
    // `owner` owns the question boxes (the main window); it may be null or go away first.
    explicit QtDesktopServices(QWidget* owner = nullptr);
    // For an owner that exists only after the services (the window that is handed them).
    void SetOwner(QWidget* owner) { owner_ = owner; }

    // Only absolute or relative file paths and http/https addresses are opened; anything else
    // (file: or javascript: addresses, other schemes) is dropped without a word. The show mode
    // has no counterpart on this desktop: the opened application decides how it shows itself.
    void ShellOpen(const std::string& target, int showMode) override;
    // A local file goes to xdg-open, whose exit status says whether an application took it;
    // elsewhere only a desktop that refuses at once is reported. A refused target is reported.
    void ShellOpenChecked(const std::string& target, int showMode, std::function<void()> failed) override;
    bool AskYesNo(const std::string& text, const std::string& caption, DefaultAnswer defaultAnswer) override;
    std::string AskSaveFileName(const std::string& caption, const std::string& suggestedPath,
                                const std::string& filter) override;
    std::string AskOpenFileName(const std::string& caption, const std::string& folder,
                                const std::string& filter) override;
    SaveChoice AskSaveChanges(const std::string& text, const std::string& caption) override;
    std::string ExecutableFolder() override;

    // What ShellOpen hands to the desktop for `target`; empty when it refuses the target.
    static std::optional<QUrl> OpenableUrl(const std::string& target);

private:
    QPointer<QWidget> owner_;
};

} // namespace fendrel
