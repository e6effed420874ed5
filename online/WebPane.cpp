#include "WebPane.h"

#include "DesktopServices.h"
#include "PaneEngine.h"
#include "PaneView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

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

QString InsertStyleScript(const QString& css)
{
    return QStringLiteral("(function(){var root=document.documentElement;if(!root)return;"
                          "var s=document.getElementById('fendrel-host-style');"
                          "if(!s){s=document.createElement('style');s.id='fendrel-host-style';"
                          "(document.head||root).appendChild(s);}"
                          "s.textContent=%1;})()")
        .arg(QLatin1Char('\'') + css + QLatin1Char('\''));
}

// The engine module in its folder relative to the program's (the installation's and the
// build's layout), else beside the program. Loaded once and kept: the web engine cannot be
// unloaded from a running process.
CreatePaneViewFunction PaneViewFactory()
{
    static const CreatePaneViewFunction factory = [] {
        const QString programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        const QString fileName = QStringLiteral(FENDREL_PANE_ENGINE_FILE_NAME);
        for (const QString& path : {programFolder + QStringLiteral(FENDREL_PANE_ENGINE_DIR "/") + fileName,
                                    programFolder + fileName}) {
            QLibrary module(path);
            module.setLoadHints(QLibrary::PreventUnloadHint);
            if (auto create = reinterpret_cast<CreatePaneViewFunction>(module.resolve(kCreatePaneViewSymbol)))
                return create;
        }
        return CreatePaneViewFunction {};
    }();
    return factory;
}

} // namespace

WebPane::WebPane(const QString& name, DesktopServices& desktop, QWidget* parent)
    : QWidget(parent)
    , desktop_(desktop)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebPane::~WebPane() = default;

void WebPane::SetOffline(bool offline)
{
    offline_ = offline;
    if (view_)
        view_->SetOffline(offline);
}

void WebPane::SetSilent(bool silent)
{
    silent_ = silent;
    if (view_)
        view_->SetSilent(silent);
}

bool WebPane::EnsureView()
{
    if (!unavailable_.isEmpty())
        return false;
    if (view_)
        return true;
    if (const QString reason = PaneEngine::WhyUnavailable(); !reason.isEmpty()) {
        MakeUnavailable(reason);
        return false;
    }
    const CreatePaneViewFunction create = PaneViewFactory();
    if (!create) {
        MakeUnavailable(PaneEngine::NotLoadedNotice());
        return false;
    }
    PaneView::Events events;
    events.loadStarted = [this] { handler_.reset(); }; // the old document and its reference go
    events.loadSucceeded = [this] { emit NavigateComplete(this); };
    events.loadFailed = [this] {
        emit NavigateError(this);
        emit NavigateComplete(this); // of the error page that replaces the failed one
    };
    events.contextMenuRequested = [this](const QPoint& at) { OnContextMenu(at); };
    events.newWindowRequested = [this](const QUrl& url) {
        desktop_.ShellOpen(url.toString(QUrl::FullyEncoded).toStdString(), 1);
    };
    events.renderProcessGone = [this] {
        // Queued: the engine is still inside its own notification.
        QMetaObject::invokeMethod(this, &WebPane::OnRenderProcessGone, Qt::QueuedConnection);
    };
    view_.reset(create(events));
    view_->SetOffline(offline_);
    view_->SetSilent(silent_);
    layout()->addWidget(view_->Widget());
    return true;
}

void WebPane::Navigate(const QString& address)
{
    if (EnsureView())
        view_->Load(QUrl(address));
    else
        emit Unavailable(this);
}

void WebPane::MakeUnavailable(const QString& reason)
{
    unavailable_ = reason;
    if (view_)
        view_->Widget()->hide();
}

// A crashed page is loaded once more; a second crash leaves the pane without a page.
void WebPane::OnRenderProcessGone()
{
    if (!view_ || !unavailable_.isEmpty())
        return;
    if (!reloadedAfterCrash_) {
        reloadedAfterCrash_ = true;
        view_->Load(view_->Url());
        return;
    }
    MakeUnavailable(PaneEngine::CrashedNotice());
    emit Unavailable(this);
}

void WebPane::ShowPlaceholder(const QColor& background, const QString& notice)
{
    if (!placeholder_) {
        placeholder_ = new QLabel(this);
        placeholder_->setObjectName(objectName() + QStringLiteral("Notice"));
        placeholder_->setAlignment(Qt::AlignCenter);
        placeholder_->setWordWrap(true);
        placeholder_->setTextFormat(Qt::PlainText);
        placeholder_->setMargin(8);
        placeholder_->setAutoFillBackground(true);
        layout()->addWidget(placeholder_);
    }
    QPalette palette = placeholder_->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::black); // on our own background
    placeholder_->setPalette(palette);
    placeholder_->setText(notice);
    placeholder_->setAccessibleName(notice);
    placeholder_->show();
}

QString WebPane::PlaceholderText() const
{
    return placeholder_ && !placeholder_->isHidden() ? placeholder_->text() : QString();
}

QWidget* WebPane::ViewWidget() const { return view_ ? view_->Widget() : nullptr; }
QUrl WebPane::Url() const { return view_ ? view_->Url() : QUrl(); }
bool WebPane::IsLoading() const { return view_ && view_->IsLoading(); }

void WebPane::OnContextMenu(const QPoint& at)
{
    const POINT pt {at.x(), at.y()};
    if (handler_ && handler_->ShowContextMenu(0, &pt, nullptr, nullptr) == S_OK)
        return; // the host "showed" it: no menu at all
    view_->ShowStandardContextMenu(at);
}

void WebPane::SetUIHandler(IDocHostUIHandler* handler)
{
    handler_ = HostPtr<IDocHostUIHandler>::Share(handler);
    if (!handler_ || !view_)
        return;
    DOCHOSTUIINFO info {};
    info.cbSize = sizeof(DOCHOSTUIINFO);
    if (handler_->GetHostInfo(&info) == S_OK)
        ApplyHostInfo(info);
}

void WebPane::ApplyHostInfo(const DOCHOSTUIINFO& info)
{
    QString css;
    if (info.dwFlags & DOCHOSTUIFLAG_FLAT_SCROLLBAR)
        css += QLatin1String(kFlatScrollBarCss);
    if (info.dwFlags & DOCHOSTUIFLAG_NO3DBORDER)
        css += QLatin1String(kNoBorderCss);
    if (!css.isEmpty())
        view_->RunScript(InsertStyleScript(css), nullptr);
}

void WebPane::RunScript(const QString& script, std::function<void(const QVariant&)> done)
{
    if (EnsureView())
        view_->RunScript(script, std::move(done));
}

} // namespace fendrel
