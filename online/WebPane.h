#pragma once

#include "DocHostUIHandler.h"
#include "HostPtr.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace fendrel {

class DesktopServices;
class PaneView;

// One embedded web pane. The web engine view behind it is made by the first Navigate,
// which also loads the engine's module, so a window whose panes never load pays nothing
// for the engine; until then the pane keeps its Offline, Silent and Tag settings for the
// view to take over.
// Completion and failure arrive as NavigateComplete / NavigateError on the GUI thread;
// a failed navigation reports NavigateError first, then NavigateComplete for the
// error page that replaces it.
// When the web engine cannot start in this process, or the page's render process has
// crashed a second time, the pane has no page: Navigate reports Unavailable instead, and
// the pane then shows ShowPlaceholder's plain background and notice for good.
class WebPane : public QWidget {
    Q_OBJECT
public:
    WebPane(const QString& name, DesktopServices& desktop, QWidget* parent = nullptr);
    ~WebPane() override;

    void Navigate(const QString& address);

    bool Offline() const { return offline_; }
    void SetOffline(bool offline);
    bool Silent() const { return silent_; }
    void SetSilent(bool silent);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Installs the host handler on the current document and follows its answers; the
    // document holds its own reference until the pane moves on to another one.
    void SetUIHandler(IDocHostUIHandler* handler);
    IDocHostUIHandler* UIHandler() const { return handler_.get(); }

    // Runs a script on the current document; `done` receives its result.
    void RunScript(const QString& script, std::function<void(const QVariant&)> done);

    // Why the pane has no page; empty while it has or can get one.
    QString UnavailableReason() const { return unavailable_; }
    // The pane's plain stand-in for a page: the background and, unless empty, one line.
    void ShowPlaceholder(const QColor& background, const QString& notice);
    // The line the placeholder shows; empty when none is shown.
    QString PlaceholderText() const;

    bool HasView() const { return view_ != nullptr; }
    // The engine's widget, the current address and whether a load is under way; only
    // once the pane has navigated.
    QWidget* ViewWidget() const;
    QUrl Url() const;
    bool IsLoading() const;

signals:
    void NavigateComplete(fendrel::WebPane* pane);
    void NavigateError(fendrel::WebPane* pane);
    void Unavailable(fendrel::WebPane* pane);

private:
    bool EnsureView();
    void MakeUnavailable(const QString& reason);
    void OnRenderProcessGone();
    void OnContextMenu(const QPoint& at);
    void ApplyHostInfo(const DOCHOSTUIINFO& info);

    DesktopServices& desktop_;
    bool offline_ = true;
    bool silent_ = true;
    int tag_ = 0;
    HostPtr<IDocHostUIHandler> handler_;
    std::unique_ptr<PaneView> view_;
    QString unavailable_;
    QLabel* placeholder_ = nullptr;
    bool reloadedAfterCrash_ = false;
};

} // namespace fendrel
