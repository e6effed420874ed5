#include "EnginePaneView.h"

#include "PanePage.h"
#include "PaneRequestInterceptor.h"

#include <QMenu>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

namespace fendrel {

EnginePaneView::EnginePaneView(Events events)
    : events_(std::move(events)),
      interceptor_(std::make_unique<PaneRequestInterceptor>()),
      page_(std::make_unique<PanePage>([this](const QUrl& url) {
          if (events_.newWindowRequested)
              events_.newWindowRequested(url);
      })),
      view_(std::make_unique<QWebEngineView>()) {
    page_->setUrlRequestInterceptor(interceptor_.get());
    QObject::connect(page_.get(), &QWebEnginePage::loadingChanged, view_.get(),
                     [this](const QWebEngineLoadingInfo& info) { OnLoadingChanged(info); });
    view_->setPage(page_.get());
    // Right-clicks go to the pane first, which asks its host handler.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view_.get(), &QWidget::customContextMenuRequested, view_.get(),
                     [this](const QPoint& at) {
                         if (events_.contextMenuRequested)
                             events_.contextMenuRequested(at);
                     });
}

EnginePaneView::~EnginePaneView() = default;

QWidget* EnginePaneView::Widget() { return view_.get(); }
void EnginePaneView::Load(const QUrl& address) { view_->setUrl(address); }
QUrl EnginePaneView::Url() const { return view_->url(); }
bool EnginePaneView::IsLoading() const { return page_->isLoading(); }
void EnginePaneView::SetOffline(bool offline) { interceptor_->SetOffline(offline); }
void EnginePaneView::SetSilent(bool silent) { page_->SetSilent(silent); }

void EnginePaneView::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
    if (done)
        page_->runJavaScript(script, [done = std::move(done)](const QVariant& v) { done(v); });
    else
        page_->runJavaScript(script);
}

void EnginePaneView::ShowStandardContextMenu(const QPoint& at) {
    QMenu* menu = view_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view_->mapToGlobal(at));
}

void EnginePaneView::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    const std::function<void()>* event = nullptr;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus: event = &events_.loadStarted; break;
    case QWebEngineLoadingInfo::LoadSucceededStatus: event = &events_.loadSucceeded; break;
    case QWebEngineLoadingInfo::LoadFailedStatus: event = &events_.loadFailed; break;
    case QWebEngineLoadingInfo::LoadStoppedStatus: break;
    }
    if (event != nullptr && *event)
        (*event)();
}

} // namespace fendrel

extern "C" Q_DECL_EXPORT fendrel::PaneView* fendrel_create_pane_view(
    const fendrel::PaneView::Events& events) {
    return new fendrel::EnginePaneView(events); // owned by the caller
}
