#pragma once

#include "PaneView.h"

#include <memory>

class QWebEngineLoadingInfo;
class QWebEngineView;

namespace fendrel {

class PanePage;
class PaneRequestInterceptor;

// A pane on Qt WebEngine: its page with the offline interceptor and the silent answers.
class EnginePaneView : public PaneView {
public:
    explicit EnginePaneView(Events events);
    ~EnginePaneView() override;

    QWidget* Widget() override;
    void Load(const QUrl& address) override;
    QUrl Url() const override;
    bool IsLoading() const override;
    void SetOffline(bool offline) override;
    void SetSilent(bool silent) override;
    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override;
    void ShowStandardContextMenu(const QPoint& at) override;

private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);

    Events events_;
    // Declared in the order they must outlive each other: the view goes first.
    std::unique_ptr<PaneRequestInterceptor> interceptor_;
    std::unique_ptr<PanePage> page_;
    std::unique_ptr<QWebEngineView> view_;
};

} // namespace fendrel
