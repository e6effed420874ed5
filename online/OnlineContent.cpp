#include "OnlineContent.h"

#include "BackgroundTasks.h"
#include "DesktopServices.h"
#include "NetworkHelpers.h"
#include "PaneStyle.h"
#include "ProgramVersion.h"
#include "SettingsStore.h"
#include "WebPane.h"

#include <QPointer>
#include <QTabWidget>

#include <future>

namespace fendrel {

namespace {

const char* const kBlankPage = "about:blank";

struct PanePath {
    WebPane* OnlineContent::Panes::*pane;
    const char* path;
};
// In walking order.
constexpr std::array<PanePath, 4> kPanePaths {{
    {&OnlineContent::Panes::wbInfo, "/rates/view.php"},
    {&OnlineContent::Panes::wbTools, "/software/tools.php"},
    {&OnlineContent::Panes::wbLenders, "/software/lenders.php"},
    {&OnlineContent::Panes::wbArticles, "/software/articles.php"},
}};

// IsOnline, then the four probes side by side: a slow site costs one time-out, not four.
std::array<bool, 4> ProbeAll(const OnlineContent::Network& network,
                             const std::array<std::string, 4>& addresses)
{
    std::array<bool, 4> answered {};
    if (!network.isOnline())
        return answered;
    std::array<std::future<bool>, 4> probes;
    for (std::size_t i = 0; i < addresses.size(); ++i)
        probes[i] = std::async(std::launch::async, network.probeUrl, addresses[i]);
    for (std::size_t i = 0; i < probes.size(); ++i)
        answered[i] = probes[i].get();
    return answered;
}

} // namespace

OnlineContent::OnlineContent(Panes panes, QTabWidget& pcContent, DesktopServices& desktop,
                             IDocHostUIHandler* handler, QObject* parent)
    : QObject(parent)
    , panes_(panes)
    , pcContent_(pcContent)
    , noPage_(new QWidget)
    , desktop_(desktop)
    , handler_(handler)
    , baseAddress_(SiteBaseAddress)
    , background_(std::make_unique<BackgroundTasks>())
{
    const CancelSignal* cancel = &background_->Cancellation();
    network_ = {[] { return IsOnline(); },
                [cancel](const std::string& address) { return ProbeUrl(address, {}, cancel); }};
    // A tab control always shows one of its pages; a hidden empty one is "none".
    const int index = pcContent_.addTab(noPage_, QString());
    pcContent_.setTabVisible(index, false);

    connect(panes_.wbInfo, &WebPane::NavigateComplete, this, &OnlineContent::wbInfoNavigateComplete2);
    for (WebPane* pane : WalkingOrder()) {
        if (pane != panes_.wbInfo)
            connect(pane, &WebPane::NavigateComplete, this, &OnlineContent::wbNavigateComplete);
        connect(pane, &WebPane::NavigateError, this, &OnlineContent::wbNavigateError);
        connect(pane, &WebPane::Unavailable, this, &OnlineContent::wbUnavailable);
    }
}

OnlineContent::~OnlineContent() { background_->Cancel(); }

std::array<WebPane*, 4> OnlineContent::WalkingOrder() const
{
    std::array<WebPane*, 4> order {};
    for (std::size_t i = 0; i < kPanePaths.size(); ++i)
        order[i] = panes_.*(kPanePaths[i].pane);
    return order;
}

std::array<std::string, 4> OnlineContent::PaneAddresses() const
{
    const std::string query = "?ref=" + UrlEncode(applicationTitle_) + "&version=" + VersionText();
    std::array<std::string, 4> addresses;
    for (std::size_t i = 0; i < kPanePaths.size(); ++i)
        addresses[i] = baseAddress_ + kPanePaths[i].path + query;
    return addresses;
}

void OnlineContent::PreparePanes()
{
    for (WebPane* pane : WalkingOrder()) {
        pane->hide();
        pane->setContextMenuPolicy(Qt::NoContextMenu); // no window menu of ours on a pane
        pane->SetOffline(true);
        pane->SetSilent(true);
    }
}

void OnlineContent::StartOnlineContent()
{
    background_->Run([this, network = network_, addresses = PaneAddresses()](const CancelSignal&) {
        const std::array<bool, 4> answered = ProbeAll(network, addresses);
        return [this, addresses, answered] { NavigatePanes(addresses, answered); };
    });
}

// Every pane navigates to its address, whatever its probe answered: one left offline
// shows the web cache's copy or a blank page.
void OnlineContent::NavigatePanes(const std::array<std::string, 4>& addresses,
                                  const std::array<bool, 4>& answered)
{
    const std::array<WebPane*, 4> panes = WalkingOrder();
    for (std::size_t i = 0; i < panes.size(); ++i)
        if (answered[i])
            panes[i]->SetOffline(false);
    for (std::size_t i = 0; i < panes.size(); ++i)
        panes[i]->Navigate(QString::fromStdString(addresses[i]));
}

void OnlineContent::wbNavigateError(WebPane* sender) { sender->SetTag(1); }

void OnlineContent::wbUnavailable(WebPane* sender)
{
    const bool info = sender == panes_.wbInfo;
    // The page backgrounds of the styling table.
    sender->ShowPlaceholder(info ? QColor(0xA6, 0xCA, 0xF0) : QColor(0xFF, 0xFB, 0xF0),
                            info ? QString() : sender->UnavailableReason());
    sender->show();
    sender->SetTag(0);
    if (!info)
        SelectActiveTab();
}

void OnlineContent::wbNavigateComplete(WebPane* sender)
{
    sender->SetUIHandler(handler_);
    StylePage(sender, false, &OnlineContent::FinishTabbedCompletion);
}

void OnlineContent::StylePage(WebPane* pane, bool infoPane, void (OnlineContent::*styled)(WebPane*))
{
    // The script answers asynchronously: the pane or this object may be gone by then.
    QPointer<OnlineContent> self(this);
    QPointer<WebPane> target(pane);
    pane->RunScript(PaneStyle::Script(infoPane), [self, target, styled](const QVariant& result) {
        if (!self || !target)
            return;
        if (result.typeId() == QMetaType::QString) {
            self->ReportError("The page could not be styled (row " + result.toString().toStdString() + ").");
            return;
        }
        (self.data()->*styled)(target);
    });
}

void OnlineContent::FinishTabbedCompletion(WebPane* pane)
{
    if (pane->Tag() == 1)
        pane->Navigate(QString::fromLatin1(kBlankPage));
    pane->show();
    pane->SetTag(0);
    SelectActiveTab();
}

void OnlineContent::wbInfoNavigateComplete2(WebPane* sender)
{
    if (sender->Tag() == 1)
        sender->Navigate(QString::fromLatin1(kBlankPage));
    StylePage(sender, true, &OnlineContent::FinishInfoCompletion);
}

void OnlineContent::FinishInfoCompletion(WebPane* pane)
{
    pane->show();
    pane->SetTag(0);
}

void OnlineContent::SelectActiveTab()
{
    const int pages = pcContent_.indexOf(noPage_);
    if (activeTab_ >= 0 && activeTab_ < pages)
        pcContent_.setCurrentIndex(activeTab_);
    else
        pcContent_.setCurrentWidget(noPage_);
}

int OnlineContent::ActivePageIndex() const
{
    return pcContent_.currentWidget() == noPage_ ? -1 : pcContent_.currentIndex();
}

void OnlineContent::lblAllowContentLinkClick(SettingsStore& store)
{
    store.WriteBool("AllowContent", true);
    pcContent_.show();
    StartOnlineContent();
}

void OnlineContent::SiteLinkClick(const std::string& href)
{
    desktop_.ShellOpen(href + "?ref=Fendrel&version=" + VersionText(), 0);
}

void OnlineContent::ReportError(const std::string& message) const
{
    if (showError_)
        showError_(message);
}

} // namespace fendrel
