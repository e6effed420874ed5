#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QPoint;
class QWidget;

namespace fendrel {

// The web engine side of a pane. It lives in a module of its own that is loaded only when
// the first pane navigates, so that a start without online content never loads the engine.
class PaneView {
public:
    struct Events {
        std::function<void()> loadStarted;
        std::function<void()> loadSucceeded;
        std::function<void()> loadFailed;
        std::function<void(const QPoint&)> contextMenuRequested; // view coordinates
        std::function<void(const QUrl&)> newWindowRequested;     // http and https only
        std::function<void()> renderProcessGone;                 // crashed or killed
    };

    virtual ~PaneView() = default;

    virtual QWidget* Widget() = 0;
    virtual void Load(const QUrl& address) = 0;
    virtual QUrl Url() const = 0;
    virtual bool IsLoading() const = 0;
    virtual void SetOffline(bool offline) = 0;
    virtual void SetSilent(bool silent) = 0;
    virtual void RunScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    virtual void ShowStandardContextMenu(const QPoint& at) = 0;
};

// The module's one entry point; the caller owns the returned view.
using CreatePaneViewFunction = PaneView* (*)(const PaneView::Events& events);
inline constexpr const char* kCreatePaneViewSymbol = "fendrel_create_pane_view";

} // namespace fendrel
