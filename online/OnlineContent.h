#pragma once

#include "DocHostUIHandler.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QTabWidget;
class QWidget;

namespace fendrel {

class BackgroundTasks;
class DesktopServices;
class SettingsStore;
class WebPane;

// The four online panes of the main window: their addresses, the start with the
// reachability probes, the restyling after every load, the blank page that replaces a
// failed one, the return to the remembered tab, the consent link and the site link.
class OnlineContent : public QObject {
    Q_OBJECT
public:
    struct Panes {
        WebPane* wbInfo;
        WebPane* wbTools;
        WebPane* wbArticles;
        WebPane* wbLenders;
    };
    // The blocking network questions, asked on worker threads; the real helpers (ended at
    // once when the window closes) unless a caller swaps them.
    struct Network {
        std::function<bool()> isOnline;
        std::function<bool(const std::string&)> probeUrl;
    };
    using ErrorDisplay = std::function<void(const std::string&)>;

    // pcContent holds wbTools, wbArticles and wbLenders as its pages 0, 1 and 2; one
    // more, hidden page stands for "no page selected".
    OnlineContent(Panes panes, QTabWidget& pcContent, DesktopServices& desktop, IDocHostUIHandler* handler,
                  QObject* parent = nullptr);
    // Ends the probes still running.
    ~OnlineContent() override;

    void SetBaseAddress(std::string base) { baseAddress_ = std::move(base); }
    void SetApplicationTitle(std::string title) { applicationTitle_ = std::move(title); }
    void SetNetwork(Network network) { network_ = std::move(network); }
    void SetErrorDisplay(ErrorDisplay display) { showError_ = std::move(display); }
    void SetActiveTab(int activeTab) { activeTab_ = activeTab; }

    // wbInfo, wbTools, wbLenders, wbArticles: the order of every walk over the panes.
    std::array<WebPane*, 4> WalkingOrder() const;
    std::array<std::string, 4> PaneAddresses() const;

    // Window creation, before consent is known: every pane hidden, offline and silent.
    void PreparePanes();
    // Asks IsOnline and probes the four addresses on worker threads and returns at once;
    // with the answers the GUI thread sets the offline switches and navigates the panes.
    void StartOnlineContent();
    // The workers of the online services. Work started here after StartOnlineContent has
    // its answer handled after the panes have been started.
    BackgroundTasks& Background() { return *background_; }

    void wbNavigateComplete(WebPane* sender);
    void wbInfoNavigateComplete2(WebPane* sender);
    void wbNavigateError(WebPane* sender);
    // A pane without a page (no web engine, or its page crashed twice): the styled blank
    // of a failed load, and on the tabbed panes the reason in one line.
    void wbUnavailable(WebPane* sender);

    // Consent through the link: stores it (a failing write throws fendrel::Error before
    // anything else happens), shows the page control and starts the panes.
    void lblAllowContentLinkClick(SettingsStore& store);
    void SiteLinkClick(const std::string& href);

    // pcContent's page index, -1 when no page is selected.
    int ActivePageIndex() const;

private:
    void NavigatePanes(const std::array<std::string, 4>& addresses, const std::array<bool, 4>& answered);
    void SelectActiveTab();
    // Styles the loaded page of `pane`, then calls `styled` unless the styling failed, which
    // is reported instead.
    void StylePage(WebPane* pane, bool infoPane, void (OnlineContent::*styled)(WebPane*));
    void FinishTabbedCompletion(WebPane* pane);
    void FinishInfoCompletion(WebPane* pane);
    void ReportError(const std::string& message) const;

    Panes panes_;
    QTabWidget& pcContent_;
    QWidget* noPage_;
    DesktopServices& desktop_;
    IDocHostUIHandler* handler_;
    Network network_;
    ErrorDisplay showError_;
    std::string baseAddress_;
    std::string applicationTitle_ = "Fendrel";
    int activeTab_ = 0;
    // Last, so that its workers are ended before the members they read go.
    std::unique_ptr<BackgroundTasks> background_;
};

} // namespace fendrel
