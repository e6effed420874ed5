#include "PanePage.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>

namespace fendrel {

PanePage::PanePage(ExternalOpener openExternally, QObject* parent)
    : QWebEnginePage(parent)
    , openExternally_(std::move(openExternally))
{
    ConnectSilentAnswers();
    // No window of the pane's own: the address goes to the user's browser instead.
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        if (IsWebAddress(request.requestedUrl()) && openExternally_)
            openExternally_(request.requestedUrl());
    });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

bool PanePage::IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void PanePage::ConnectSilentAnswers()
{
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl&, QAuthenticator* authenticator) {
                if (silent_)
                    *authenticator = QAuthenticator(); // a null authenticator cancels
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl&, QAuthenticator* authenticator, const QString&) {
                if (silent_)
                    *authenticator = QAuthenticator();
            });
    connect(this, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& error) {
        if (silent_)
            QWebEngineCertificateError(error).rejectCertificate();
    });
    connect(this, &QWebEnginePage::selectClientCertificate, this,
            [this](QWebEngineClientCertificateSelection selection) {
                if (silent_)
                    selection.selectNone();
            });
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                if (silent_)
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
}

void PanePage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg)
{
    if (!silent_)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool PanePage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg)
{
    return silent_ ? false : QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool PanePage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                QString* result)
{
    if (silent_)
        return false; // as if the user cancelled
    return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

QStringList PanePage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                  const QStringList& acceptedMimeTypes)
{
    if (silent_)
        return {};
    return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
}

bool PanePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Frames inside a page keep the engine's own rules; the pane itself stays on the web.
    return !isMainFrame || IsWebAddress(url) || url.scheme() == QLatin1String("about");
}

QWebEnginePage* PanePage::createWindow(WebWindowType)
{
    return nullptr; // refused; newWindowRequested hands the address on
}

} // namespace fendrel
