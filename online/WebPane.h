#pragma once

#include "DocHostUIHandler.h"
#include "HostPtr.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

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
class WebPane : public QWidget {
    Q_OBJECT
public:
    WebPane(const QString& name, DesktopServices& desktop, QWidget* parent = nullptr);
    ~WebPane() override;

    // Throws fendrel::Error when the web engine module cannot be loaded.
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

    bool HasView() const { return view_ != nullptr; }
    // The engine's widget, the current address and whether a load is under way; only
    // once the pane has navigated.
    QWidget* ViewWidget() const;
    QUrl Url() const;
    bool IsLoading() const;

signals:
    void NavigateComplete(fendrel::WebPane* pane);
    void NavigateError(fendrel::WebPane* pane);

private:
    void EnsureView();
    void OnContextMenu(const QPoint& at);
    void ApplyHostInfo(const DOCHOSTUIINFO& info);

    DesktopServices& desktop_;
    bool offline_ = true;
    bool silent_ = true;
    int tag_ = 0;
    HostPtr<IDocHostUIHandler> handler_;
    std::unique_ptr<PaneView> view_;
};

} // namespace fendrel
