#include "WebPane.h"

#include "PanePage.h"
#include "PaneRequestInterceptor.h"
#include "DesktopServices.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

namespace fendrel {

namespace {

// Flat, borderless scroll bars. Their colours come from custom properties that the
// pane's styling may set on the root element, with the classic control greys as default.
const char* const kFlatScrollBarCss =
    "::-webkit-scrollbar{width:16px;height:16px;"
    "background-color:var(--scrollbartrackcolor,#FFFBF0)}"
    "::-webkit-scrollbar-thumb,::-webkit-scrollbar-button{"
    "background-color:var(--scrollbarfacecolor,#D4D0C8);"
    "border:1px solid var(--scrollbarshadowcolor,#D4D0C8)}"
    "::-webkit-scrollbar-corner{background-color:var(--scrollbarbasecolor,#D4D0C8)}";
const char* const kNoBorderCss = "html,body{border-style:none}";

QString InsertStyleScript(const QString& css) {
    return QStringLiteral(
               "(function(){var root=document.documentElement;if(!root)return;"
               "var s=document.getElementById('fendrel-host-style');"
               "if(!s){s=document.createElement('style');s.id='fendrel-host-style';"
               "(document.head||root).appendChild(s);}"
               "s.textContent=%1;})()")
        .arg(QLatin1Char('\'') + css + QLatin1Char('\''));
}

} // namespace

WebPane::WebPane(const QString& name, DesktopServices& desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebPane::~WebPane() = default;

void WebPane::SetOffline(bool offline) {
    offline_ = offline;
    if (interceptor_)
        interceptor_->SetOffline(offline);
}

void WebPane::SetSilent(bool silent) {
    silent_ = silent;
    if (page_)
        page_->SetSilent(silent);
}

void WebPane::EnsureView() {
    if (view_)
        return;
    interceptor_ = std::make_unique<PaneRequestInterceptor>();
    interceptor_->SetOffline(offline_);
    page_ = std::make_unique<PanePage>([this](const QUrl& url) {
        desktop_.ShellOpen(url.toString(QUrl::FullyEncoded).toStdString(), 1);
    });
    page_->SetSilent(silent_);
    page_->setUrlRequestInterceptor(interceptor_.get());
    connect(page_.get(), &QWebEnginePage::loadingChanged, this, &WebPane::OnLoadingChanged);

    view_ = std::make_unique<QWebEngineView>();
    view_->setPage(page_.get());
    // Right-clicks are put to the host handler first, when the document has one.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_.get(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const POINT pt{at.x(), at.y()};
        if (handler_ && handler_->ShowContextMenu(0, &pt, nullptr, nullptr) == S_OK)
            return;
        QMenu* menu = view_->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(view_->mapToGlobal(at));
    });
    layout()->addWidget(view_.get());
}

void WebPane::Navigate(const QString& address) {
    EnsureView();
    view_->setUrl(QUrl(address));
}

void WebPane::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        handler_.reset(); // the old document and its reference are gone
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        emit NavigateComplete(this);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        emit NavigateError(this);
        emit NavigateComplete(this);
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        break;
    }
}

void WebPane::SetUIHandler(IDocHostUIHandler* handler) {
    handler_ = HostPtr<IDocHostUIHandler>::Share(handler);
    if (!handler_ || !view_)
        return;
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof(DOCHOSTUIINFO);
    if (handler_->GetHostInfo(&info) == S_OK)
        ApplyHostInfo(info);
}

void WebPane::ApplyHostInfo(const DOCHOSTUIINFO& info) {
    QString css;
    if (info.dwFlags & DOCHOSTUIFLAG_FLAT_SCROLLBAR)
        css += QLatin1String(kFlatScrollBarCss);
    if (info.dwFlags & DOCHOSTUIFLAG_NO3DBORDER)
        css += QLatin1String(kNoBorderCss);
    if (!css.isEmpty())
        page_->runJavaScript(InsertStyleScript(css));
}

void WebPane::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
    EnsureView();
    if (done)
        page_->runJavaScript(script, [done = std::move(done)](const QVariant& v) { done(v); });
    else
        page_->runJavaScript(script);
}

} // namespace fendrel
