#pragma once

#include <functional>
#include <string>

namespace fendrel {

// Which button Enter chooses in a Yes/No question. A question whose Yes gives something
// away (consent) or cannot be undone defaults to No.
enum class DefaultAnswer { Yes, No };

// The answer to "save the changes first?": Cancel keeps everything as it was.
enum class SaveChoice { Save, Discard, Cancel };

// The desktop services the window, the report builder and the online parts call.
// Behind an interface so that tests can answer questions and record opened targets.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Opens a file path or an http/https address with the desktop's associated application.
    // Returns at once; failures are not reported. showMode: 0 hidden, 1 normal, 5 shown.
    virtual void ShellOpen(const std::string& target, int showMode) = 0;
    // ShellOpen for a caller that tells the user when nothing opened the target (no
    // application for the file type). Returns at once as well; `failed` runs later on the
    // GUI thread, at most once, and only when the desktop said it could not open the target.
    // A desktop that cannot tell never calls it.
    virtual void ShellOpenChecked(const std::string& target, int showMode, std::function<void()> failed)
    {
        (void)failed;
        ShellOpen(target, showMode);
    }
    // Modal Yes/No question with the question icon; true exactly when the user chose Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption,
                          DefaultAnswer defaultAnswer) = 0;
    // Modal save dialog that starts at `suggestedPath` and shows the files that `filter`
    // names ("HTML page (*.html)"); a name typed without an extension gets the suggested
    // one's, and replacing a file is confirmed first. The chosen path; empty when cancelled.
    virtual std::string AskSaveFileName(const std::string& caption, const std::string& suggestedPath,
                                        const std::string& filter) = 0;
    // Modal open dialog that starts in `folder` and shows the files that `filter` names. The
    // chosen existing file's path; empty when cancelled.
    virtual std::string AskOpenFileName(const std::string& caption, const std::string& folder,
                                        const std::string& filter) = 0;
    // Modal Save / Discard / Cancel question about unsaved changes; Cancel is the default and
    // what Escape and the window's close button answer.
    virtual SaveChoice AskSaveChanges(const std::string& text, const std::string& caption) = 0;
    // The running executable's folder, ending in a path separator.
    virtual std::string ExecutableFolder() = 0;
};

} // namespace fendrel
