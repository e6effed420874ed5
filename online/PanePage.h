#pragma once

#include <QWebEnginePage>

#include <functional>

namespace fendrel {

// The page of one pane. When silent it shows no dialog of its own: script dialogs,
// sign-in, certificate, permission and file prompts are all answered with the safe
// "no". Whatever its setting, a page never opens a window or leaves the web: a request
// for a new window is handed to `openExternally` (http and https only) and navigation
// to any scheme other than http, https and about is refused.
class PanePage : public QWebEnginePage {
    Q_OBJECT
public:
    using ExternalOpener = std::function<void(const QUrl&)>;

    PanePage(ExternalOpener openExternally, QObject* parent = nullptr);

    void SetSilent(bool silent) { silent_ = silent; }
    bool Silent() const { return silent_; }

    static bool IsWebAddress(const QUrl& url);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void ConnectSilentAnswers();

    ExternalOpener openExternally_;
    bool silent_ = true;
};

} // namespace fendrel
