#include "EnginePaneView.h"

#include "PanePage.h"
#include "PaneRequestInterceptor.h"

#include <QCoreApplication>
#include <QMenu>
#include <QOpenGLContext>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

// Qt's own hook for the context that the engine's drawing shares (exported by Qt GUI,
// declared only in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace fendrel {

namespace {

// The engine draws through a context shared with the application. Qt makes that context
// at start-up only when asked before the application object exists, which would cost
// every start; this module comes later, so it makes the context itself, once.
void ProvideSharedContext()
{
    if (QOpenGLContext::globalShareContext() != nullptr)
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance()); // owned by the application
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

EnginePaneView::EnginePaneView(Events events)
    : events_(std::move(events))
    , interceptor_(std::make_unique<PaneRequestInterceptor>())
    , page_(std::make_unique<PanePage>([this](const QUrl& url) {
        if (events_.newWindowRequested)
            events_.newWindowRequested(url);
    }))
    , view_(std::make_unique<QWebEngineView>())
{
    page_->setUrlRequestInterceptor(interceptor_.get());
    QObject::connect(page_.get(), &QWebEnginePage::loadingChanged, view_.get(),
                     [this](const QWebEngineLoadingInfo& info) { OnLoadingChanged(info); });
    QObject::connect(page_.get(), &QWebEnginePage::renderProcessTerminated, view_.get(),
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                         if (status != QWebEnginePage::NormalTerminationStatus && events_.renderProcessGone)
                             events_.renderProcessGone();
                     });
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

void EnginePaneView::RunScript(const QString& script, std::function<void(const QVariant&)> done)
{
    if (done)
        page_->runJavaScript(script, [done = std::move(done)](const QVariant& v) { done(v); });
    else
        page_->runJavaScript(script);
}

void EnginePaneView::ShowStandardContextMenu(const QPoint& at)
{
    QMenu* menu = view_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view_->mapToGlobal(at));
}

void EnginePaneView::OnLoadingChanged(const QWebEngineLoadingInfo& info)
{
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

extern "C" Q_DECL_EXPORT fendrel::PaneView* fendrel_create_pane_view(const fendrel::PaneView::Events& events)
{
    static const bool contextReady = (fendrel::ProvideSharedContext(), true);
    (void)contextReady;
    return new fendrel::EnginePaneView(events); // owned by the caller
}
