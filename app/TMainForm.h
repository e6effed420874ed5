#pragma once

#include "DocHostUIHandler.h"
#include "HostPtr.h"
#include "LoanViewModelPool.h"
#include "UpdateCheck.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QToolBar;

namespace fendrel {

class DesktopServices;
class ExplorerBar;
class ExplorerGroup;
class LinkLabel;
class LoanDocumentController;
class LoanInputs;
class LoanViewModel;
struct LoanParameters;
class OnlineContent;
class PageControl;
struct RegionalSettings;
class ReportPageControl;
class SchemeFollower;
class SettingsStore;
class StatusStrip;
class SummaryPanel;
class WebPane;

// The one window of the program: toolbar, the explorer bar with the loan inputs, the
// summary and the online content, the report pages, the status bar and the menu.
// Every change of an input recalculates (btnCalculateClick) and publishes one view model
// that the summary, the grid, the charts and the report all read.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Fendrel 1.0";
    static constexpr int kDesignedWidth = 736;
    static constexpr int kDesignedHeight = 841;
    // At most; a smaller screen lowers it (ScreenFit). The bar scrolls instead of growing it.
    static constexpr int kMinimumWidth = 640;
    static constexpr int kMinimumHeight = 540;
    // The summary's height without lines for extras and costs.
    static constexpr int kGroupHeight = 202;
    // The summary group grows by this much for each extra-payment line it shows.
    static constexpr int kSummaryLineHeight = 20;
    static constexpr int kTabHeight = 24;
    // The online content group's caption and the content tabs.
    static constexpr int kContentMinimumHeight = 16 + kTabHeight;
    // How long the status bar says where a report went.
    static constexpr int kStatusMessageMilliseconds = 6000;

    // Builds the window, then runs its creation handler (first calculation, settings,
    // consent, online start). The settings store is owned (its key stays open until the
    // window is destroyed); the desktop services must outlive the window. `Form` may be a
    // subclass, whose overrides the creation handler then reaches.
    template <typename Form = TMainForm>
    static std::unique_ptr<Form> Create(std::unique_ptr<SettingsStore> settings, DesktopServices& desktop)
    {
        auto form = std::make_unique<Form>(std::move(settings), desktop);
        static_cast<TMainForm&>(*form).FormCreate();
        return form;
    }

    // Builds the window only; Create() also runs the creation handler.
    TMainForm(std::unique_ptr<SettingsStore> settings, DesktopServices& desktop, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The view model of the last recalculation.
    std::shared_ptr<const LoanViewModel> currentViewModel() const { return viewModel_; }
    LoanParameters readParameters() const;
    // A whole loan into the inputs (LoanInputs), followed by one recalculation; no input
    // raises its own.
    void applyParameters(const LoanParameters& parameters);
    // The loan as a document: its file, name and notes, and the File menu's commands.
    LoanDocumentController& loanDocument() const { return *document_; }
    // `fendrel FILE`: opens the loan; a file that cannot be read is told once the window
    // has been drawn, and the window keeps its initial loan.
    void openAtStart(const std::string& path);

    bool allowContent() const { return AllowContent; }
    float latestVersion() const { return LatestVersion; }
    int activeTab() const { return ActiveTab; }

    // The recalculation: the change event of all six inputs.
    // Virtual so that a test can make the calculation fail.
    virtual void btnCalculateClick();
    // The inputs back to their initial values, the focus on the amount ("New" asks first).
    void resetInputs();

protected:
    // Online content and the update check, started by the creation handler with consent.
    // Both return at once: the network is asked on worker threads, and the answers are
    // carried out on the GUI thread, the panes' before the update check's.
    virtual void StartOnlineContent();
    virtual void CheckForUpdate();

    // The web site of the panes and the update check; tests point it at a local server.
    UpdateSite updateSite_;

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // A change of the regional settings rewrites every figure in the new conventions.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab go round the window's stops in reading order; no control keeps them.
    bool focusNextPrevChild(bool next) override;

private:
    void buildWindow();
    QWidget* buildTopPanel();
    void buildActions();
    void buildMenu();
    void buildPageShortcuts();
    std::vector<QWidget*> focusRing() const;
    void appendWebViewStops(std::vector<QWidget*>& ring) const;
    QWidget* buildStatusBar();
    ExplorerBar* buildExplorerBar();
    void buildSummary();
    void buildContent();
    QWidget* buildReportPages();
    void connectDocument();
    void loanReplaced();
    void fitSummaryGroup(int extraLines);

    void FormCreate();
    // What the settings store tells the user waits for the window's first paint, so that
    // the window is there to own the message.
    void tellAboutSettings(const std::string& message);
    void showSettingsNotices();
    bool openSettings();
    void readSettingsAndStart();
    void askConsent();
    void finishUpdateCheck(const std::string& fetchedPath);
    void FormShow();
    void startOnline();
    void FormResize();
    void FormClose();
    void showAbout();

    void layoutSchedule();
    void tabChartShow();
    void PrepareWebPanes();
    void actExportXLSExecute();
    void actExportHTMLExecute();
    void exportReport(bool excel);
    void actUpdateExecute();
    void SiteLinkClick(const QString& href);
    bool siteLinkKeyPress(QKeyEvent* event);
    void lblAllowContentLinkClick(const QString& href);

    std::unique_ptr<SettingsStore> settings_;
    DesktopServices& desktop_;
    // The host handler of the tabbed web panes; this reference is released with the window.
    HostPtr<IDocHostUIHandler> docHandler_;
    bool settingsKeyOpen_ = false;
    bool consentPending_ = false;
    bool painted_ = false;
    bool onlinePending_ = false;
    std::vector<std::string> settingsNotices_; // told after the first paint
    bool AllowContent = false;
    float LatestVersion = 0;
    int ActiveTab = 0;
    bool shown_ = false;
    // Each recalculation's model takes the storage of one no longer shown.
    LoanViewModelPool viewModels_;
    std::shared_ptr<const LoanViewModel> viewModel_;
    // Read from the locale once, not on every keystroke; dropped when the locale changes.
    std::shared_ptr<const RegionalSettings> regional_;

    // Controls, owned by their Qt parents.
    QFrame* TopPanel = nullptr;
    QToolBar* ToolBar = nullptr;
    QFrame* pnlInfo = nullptr;
    QAction* actExportXLS = nullptr;
    QAction* actExportHTML = nullptr;
    QAction* actUpdate = nullptr;
    QAction* updateDivider = nullptr;
    QLabel* Site = nullptr;
    StatusStrip* StatusBar = nullptr;
    ExplorerBar* barControl = nullptr;
    LoanInputs* inputs_ = nullptr;
    ExplorerGroup* grpSummary = nullptr;
    ExplorerGroup* grpContent = nullptr;
    LinkLabel* lblAllowContent = nullptr;
    PageControl* pcContent = nullptr;
    WebPane* wbInfo = nullptr;
    WebPane* wbTools = nullptr;
    WebPane* wbArticles = nullptr;
    WebPane* wbLenders = nullptr;
    OnlineContent* online_ = nullptr;
    SchemeFollower* scheme_ = nullptr;
    LoanDocumentController* document_ = nullptr;
    SummaryPanel* summary_ = nullptr;
    QFrame* pnlClient = nullptr;
    ReportPageControl* ReportPages = nullptr;
};

} // namespace fendrel
