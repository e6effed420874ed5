#include "TMainForm.h"

#include "BackgroundTasks.h"
#include "Error.h"
#include "MyDocHandler.h"
#include "OnlineContent.h"
#include "WebPane.h"

#include "ComparePage.h"
#include "DesignColours.h"
#include "DesktopAppearance.h"
#include "DesktopServices.h"
#include "ExplorerBar.h"
#include "ExplorerGroup.h"
#include "FendrelApplication.h"
#include "GradientBackground.h"
#include "GuardedConnect.h"
#include "LinkLabel.h"
#include "LoanDocument.h"
#include "LoanDocumentController.h"
#include "LoanInputs.h"
#include "LoanParameters.h"
#include "LoanViewModel.h"
#include "LocaleSettings.h"
#include "PageControl.h"
#include "PaymentScheduleView.h"
#include "ProgramVersion.h"
#include "ReportExport.h"
#include "ReportPageControl.h"
#include "SchedulePane.h"
#include "SchemeFollower.h"
#include "ScreenFit.h"
#include "SettingsStore.h"
#include "StatusStrip.h"
#include "SummaryPanel.h"
#include "UiFont.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

// The icons live in this static library; the linker keeps them only when referenced.
static void InitWindowResources() { Q_INIT_RESOURCE(fendrel_window); }

namespace fendrel {

namespace {

const char* const kSettingsKey = "Software\\Fendrel";
const char* const kConsentQuestion =
    "Do you allow online content such as interest rates, list of lenders and links to articles?";

// Fills the widget's background with a colour of the current look, whichever it is.
void Fill(QWidget* widget, QColor colours::Look::*colour)
{
    widget->setAutoFillBackground(true);
    colours::Follow(widget, [widget, colour](const colours::Look& look) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, look.*colour);
        widget->setPalette(palette);
    });
}

// Normal, hot (under the mouse) and disabled glyphs of a toolbar image.
QIcon ToolbarIcon(const QString& name)
{
    QIcon icon;
    const QString base = QStringLiteral(":/icons/") + name;
    icon.addFile(base + QStringLiteral(".svg"), QSize(32, 32), QIcon::Normal);
    icon.addFile(base + QStringLiteral("-hot.svg"), QSize(32, 32), QIcon::Active);
    icon.addFile(base + QStringLiteral("-disabled.svg"), QSize(32, 32), QIcon::Disabled);
    return icon;
}

} // namespace

TMainForm::TMainForm(std::unique_ptr<SettingsStore> settings, DesktopServices& desktop, QWidget* parent)
    : QMainWindow(parent)
    , settings_(std::move(settings))
    , desktop_(desktop)
    , docHandler_(MyDocHandler::Create())
{
    InitWindowResources();
    // What the store must tell the user (a damaged file, a write that was not saved, a value
    // not used) appears in the application's error display, owned by this window.
    settings_->SetNoticeHandler([this](const std::string& message) { tellAboutSettings(message); });
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setFont(UiFont(11));
    // The window and its pop-ups take the palette of the look chosen for the desktop.
    scheme_ = new SchemeFollower(DesktopAppearance::Shared(), this);
    // Centred on the screen and kept inside its free area, whatever its size and scale.
    auto* screenFit = new ScreenFit(this, QSize(kMinimumWidth, kMinimumHeight));
    screenFit->placeCentred(QSize(kDesignedWidth, kDesignedHeight));
    buildWindow();
}

TMainForm::~TMainForm()
{
    // The controls outlive this part of the window: nothing they signal may reach it now (a
    // field that loses the focus as the window goes would resize its group in the bar).
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // Transfers still running are ended at once; their answers are dropped.
    if (online_)
        online_->Background().Cancel();
    // The designed order: the settings (closing their key), the host handler, the running sums.
    settings_.reset();
    docHandler_.reset();
    viewModel_.reset();
}

void TMainForm::buildWindow()
{
    buildActions();
    auto* background = new GradientBackground(colours::SkyBlue(), colours::MoneyGreen(), 256, this);
    background->setObjectName(QStringLiteral("background"));
    colours::Follow(background, [background](const colours::Look& look) {
        background->setColours(look.gradientTop, look.gradientBottom);
    });
    setCentralWidget(background);
    auto* column = new QVBoxLayout(background);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopPanel());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4); // the spacer right of the bar
    row->addWidget(buildExplorerBar());
    row->addWidget(buildReportPages(), 1);
    column->addLayout(row, 1);
    column->addWidget(buildStatusBar());
    buildMenu();
    buildPageShortcuts();
    connectDocument();
}

void TMainForm::buildActions()
{
    auto makeAction = [this](const char* name, const QString& caption, const QString& hint,
                             const QString& image, void (TMainForm::*execute)()) {
        auto* action = new QAction(ToolbarIcon(image), caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setStatusTip(hint);
        ConnectGuarded(action, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
        return action;
    };
    actExportXLS = makeAction("actExportXLS", tr("To &Excel"), tr("Export report to MS Excel format"),
                              QStringLiteral("excel"), &TMainForm::actExportXLSExecute);
    actExportHTML = makeAction("actExportHTML", tr("To &HTML"), tr("Export report to HTML format"),
                               QStringLiteral("html"), &TMainForm::actExportHTMLExecute);
    actUpdate = makeAction("actUpdate", tr("&Update"), tr("Update Fendrel"), QStringLiteral("update"),
                           &TMainForm::actUpdateExecute);
    actUpdate->setVisible(false);
}

QWidget* TMainForm::buildTopPanel()
{
    TopPanel = new QFrame;
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFixedHeight(68);
    TopPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    TopPanel->setLineWidth(2);
    Fill(TopPanel, &colours::Look::panel);
    auto* layout = new QHBoxLayout(TopPanel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    ToolBar = new QToolBar(TopPanel);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setFont(UiFont(11, true));
    ToolBar->setIconSize(QSize(32, 32));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->layout()->setSpacing(4);
    ToolBar->addAction(actExportXLS);
    ToolBar->addAction(actExportHTML);
    updateDivider = ToolBar->addSeparator();
    updateDivider->setObjectName(QStringLiteral("updateDivider"));
    updateDivider->setEnabled(false);
    ToolBar->addAction(actUpdate);
    for (QAction* action : {actExportXLS, actExportHTML, actUpdate})
        ToolBar->widgetForAction(action)->setFixedSize(80, 60);
    ToolBar->widgetForAction(updateDivider)->setFixedWidth(20);
    // The divider belongs to the Update command and shows only with it.
    updateDivider->setVisible(actUpdate->isVisible());
    connect(actUpdate, &QAction::visibleChanged, this,
            [this] { updateDivider->setVisible(actUpdate->isVisible()); });
    layout->addWidget(ToolBar, 1);

    pnlInfo = new QFrame(TopPanel);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setFixedWidth(242);
    Fill(pnlInfo, &colours::Look::panel);
    auto* infoLayout = new QHBoxLayout(pnlInfo);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->setSpacing(0);
    auto* line = new QFrame(pnlInfo);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    line->setLineWidth(1);
    line->setFixedWidth(2);
    infoLayout->addWidget(line);
    infoLayout->addStretch(1); // the information pane goes here
    layout->addWidget(pnlInfo);
    return TopPanel;
}

void TMainForm::buildMenu()
{
    QMenuBar* menu = menuBar();
    QMenu* file = menu->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    document_ =
        new LoanDocumentController(*this, QString::fromLatin1(kCaption), desktop_, *settings_, *inputs_);
    document_->addFileActions(file);
    file->addAction(actExportXLS);
    file->addAction(actExportHTML);
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuExit"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    QMenu* help = menu->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(tr("&About"), this, &TMainForm::showAbout)->setObjectName(QStringLiteral("mnuAbout"));
}

// Ctrl+Tab, Ctrl+Page Down and their reverses switch the report pages from anywhere in the
// window; the menu stays reachable with Alt and its mnemonics.
void TMainForm::buildPageShortcuts()
{
    const std::array<std::pair<QKeySequence, int>, 4> keys {{
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    }};
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int count = ReportPages->count();
            ReportPages->setCurrentIndex((ReportPages->currentIndex() + step + count) % count);
        });
    }
}

// Inputs, the grid, the Compare page's controls, the report tabs, the online content, the
// site link, then back to the amount. Stops that are hidden now (the link once content is
// allowed, the pages of other tabs) are passed over.
std::vector<QWidget*> TMainForm::focusRing() const
{
    std::vector<QWidget*> ring = inputs_->tabStops();
    ring.push_back(ReportPages->schedulePane()->PaymentSchedule());
    // The pages show one at a time: only the shown page's stops are visible.
    for (QWidget* stop : ReportPages->comparePage()->tabStops())
        ring.push_back(stop);
    for (QWidget* stop : {static_cast<QWidget*>(ReportPages->tabBar()),
                          // The content tabs cover the link once content is allowed.
                          pcContent->isHidden() ? static_cast<QWidget*>(lblAllowContent)
                                                : static_cast<QWidget*>(pcContent->tabBar())})
        ring.push_back(stop);
    appendWebViewStops(ring);
    ring.push_back(Site);
    return ring;
}

// The web pages of the content tabs, then the information strip's, once they have one.
// Tab inside a page first goes through its links; the page hands the focus on at its end.
void TMainForm::appendWebViewStops(std::vector<QWidget*>& ring) const
{
    for (const WebPane* pane : {wbTools, wbArticles, wbLenders, wbInfo})
        if (pane && pane->HasView() && pane->UnavailableReason().isEmpty())
            ring.push_back(pane->ViewWidget());
}

bool TMainForm::focusNextPrevChild(bool next)
{
    const std::vector<QWidget*> ring = focusRing();
    const QWidget* focus = QApplication::focusWidget();
    const auto at = std::find_if(ring.begin(), ring.end(), [focus](const QWidget* stop) {
        return focus && (stop == focus || stop->isAncestorOf(focus));
    });
    if (at == ring.end())
        return QMainWindow::focusNextPrevChild(next);
    const auto size = static_cast<std::ptrdiff_t>(ring.size());
    std::ptrdiff_t index = at - ring.begin();
    for (std::ptrdiff_t step = 1; step < size; ++step) {
        index = (index + (next ? 1 : size - 1)) % size;
        QWidget* stop = ring[static_cast<std::size_t>(index)];
        if (stop->isVisible() && stop->isEnabled()) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

QWidget* TMainForm::buildStatusBar()
{
    const QString base = QString::fromUtf8(SiteBaseAddress);
    // One stop of the Tab chain, read out as a link; the window's filter takes Tab on and
    // follows the link on Enter or Space.
    Site = new LinkLabel(
        LinkLabel::Sentence {
            tr("<b>Fendrel is free. Rates, tools and news on <a href=\"%1/\">the Fendrel web site</a></b>")
                .arg(base)},
        base + QLatin1Char('/'));
    Site->setObjectName(QStringLiteral("Site"));
    Site->setAlignment(Qt::AlignCenter);
    Site->installEventFilter(this);
    ConnectGuarded(Site, &QLabel::linkActivated, this, &TMainForm::SiteLinkClick);
    // A plain strip rather than QStatusBar, which keeps three pixels above its items and
    // would clip a 13-pixel line in the designed 16 pixels.
    StatusBar = new StatusStrip(Site);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(16);
    StatusBar->setFont(UiFont(13));
    return StatusBar;
}

ExplorerBar* TMainForm::buildExplorerBar()
{
    barControl = new ExplorerBar(300);
    barControl->setObjectName(QStringLiteral("barControl"));
    inputs_ = new LoanInputs(*barControl, this);
    // Connected before the document controller connects its own: an edit recalculates first.
    ConnectGuarded(inputs_, &LoanInputs::changed, this, &TMainForm::btnCalculateClick);
    connect(inputs_, &LoanInputs::replaced, this, &TMainForm::loanReplaced);
    grpSummary = barControl->addGroup(QStringLiteral("grpSummary"), tr("Mortgage summary"), kGroupHeight);
    // The content group takes what the others leave.
    grpContent = barControl->addFillingGroup(QStringLiteral("grpContent"), tr("Online content"),
                                             kContentMinimumHeight);
    buildSummary();
    buildContent();
    return barControl;
}

void TMainForm::resetInputs() { inputs_->reset(); }

void TMainForm::buildSummary()
{
    summary_ = new SummaryPanel;
    auto* layout = new QVBoxLayout(grpSummary->content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(summary_);
}

// The summary group grows by a line for each extra-payment and cost line the summary shows.
void TMainForm::fitSummaryGroup(int extraLines)
{
    const int height = kGroupHeight + kSummaryLineHeight * extraLines;
    if (grpSummary->height() != height)
        barControl->setGroupHeight(grpSummary, height);
}

void TMainForm::buildContent()
{
    QWidget* panel = grpContent->content();
    Fill(panel, &colours::Look::page);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    lblAllowContent = new LinkLabel(tr("Allow online content"), QStringLiteral("allow"), panel);
    lblAllowContent->setObjectName(QStringLiteral("lblAllowContent"));
    lblAllowContent->setAlignment(Qt::AlignCenter);
    ConnectGuarded(lblAllowContent, &QLabel::linkActivated, this, &TMainForm::lblAllowContentLinkClick);
    grid->addWidget(lblAllowContent, 0, 0);

    // Shown over the link once content is allowed.
    pcContent = new PageControl(kTabHeight, panel);
    pcContent->setObjectName(QStringLiteral("pcContent"));
    pcContent->setFont(UiFont(12));
    const std::array<std::pair<const char*, const char*>, 3> pages {
        {{"tabTools", "Tools"}, {"tabArticles", "Articles"}, {"tabLenders", "Lenders"}}};
    for (const auto& [name, caption] : pages) {
        auto* page = new QWidget(pcContent);
        page->setObjectName(QString::fromLatin1(name));
        Fill(page, &colours::Look::page);
        pcContent->addTab(page, tr(caption));
    }
    pcContent->hide();
    grid->addWidget(pcContent, 0, 0);
}

QWidget* TMainForm::buildReportPages()
{
    pnlClient = new QFrame;
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlClient->setLineWidth(2);
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(2, 2, 2, 2);
    ReportPages = new ReportPageControl(desktop_, pnlClient);
    connect(ReportPages, &ReportPageControl::chartShown, this, &TMainForm::tabChartShow);
    connect(ReportPages->comparePage(), &ComparePage::told, this, [this](const QString& sentence) {
        StatusBar->showMessage(sentence, kStatusMessageMilliseconds);
    });
    layout->addWidget(ReportPages);
    return pnlClient;
}

void TMainForm::connectDocument()
{
    // The Compare page calls the window's loan by the name the title shows.
    ConnectGuarded(document_, &LoanDocumentController::documentChanged, this, [this] {
        if (regional_)
            ReportPages->comparePage()->setCurrentLoan(
                {document_->name(), document_->notes(), readParameters()}, *regional_);
    });
}

// New or Open: the refinancing was of the loan before.
void TMainForm::loanReplaced()
{
    ReportPages->loanReplaced();
    // The loan is in the window even when its figures cannot be worked out.
    try {
        btnCalculateClick();
    } catch (...) {
        FendrelApplication::ShowExceptionOwnedBy(std::current_exception(), this);
    }
}

LoanParameters TMainForm::readParameters() const { return inputs_->read(); }

void TMainForm::applyParameters(const LoanParameters& parameters)
{
    inputs_->apply(parameters);
}

void TMainForm::openAtStart(const std::string& path)
{
    try {
        document_->openAtStart(path);
    } catch (const std::exception& error) {
        // Told as the settings' notices are: once the window is there to own the message.
        tellAboutSettings(error.what());
    }
}

void TMainForm::btnCalculateClick()
{
    if (!regional_)
        regional_ = std::make_shared<const RegionalSettings>(RegionalSettingsFromLocale(locale()));
    const LoanParameters parameters = readParameters();
    // An input group may refuse the loan (costs that leave nothing financed): marked there,
    // no figures.
    const bool valid = inputs_->accepts(parameters);
    for (QAction* action : {actExportXLS, actExportHTML})
        action->setEnabled(valid);
    if (!valid) {
        viewModel_.reset();
        fitSummaryGroup(summary_->showNoFigures());
        ReportPages->showNoFigures(tr(kNothingFinancedMessage));
        // The Compare page shows this loan as it is now, refused, never its figures of before.
        ReportPages->comparePage()->setCurrentLoan({document_->name(), document_->notes(), parameters},
                                                   *regional_);
        return;
    }
    viewModel_ = viewModels_.Make(parameters, *regional_);
    fitSummaryGroup(summary_->publish(*viewModel_));
    inputs_->showResult(*viewModel_);
    ReportPages->publish(viewModel_);
    // The loan the Compare page sets beside the loans opened into it.
    // The inputs just read, not read again on every keystroke.
    ReportPages->comparePage()->setCurrentLoan({document_->name(), document_->notes(), parameters},
                                               *regional_);
}

void TMainForm::tabChartShow()
{
    // Leaving the grid this way hides its details strip. Focus anywhere else stays: on the
    // tabs, and in a field where Ctrl+Tab switched the page while typing.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || (ReportPages->isAncestorOf(focus) && focus != ReportPages->tabBar()))
        grpSummary->setFocus(Qt::OtherFocusReason);
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LocaleChange || !regional_)
        return;
    regional_.reset();
    try {
        btnCalculateClick();
    } catch (...) {
        FendrelApplication::ShowException(std::current_exception());
    }
}

void TMainForm::FormCreate()
{
    // As the application object does for a creation handler: a failure is shown, the
    // remaining steps are skipped and the window opens all the same.
    try {
        btnCalculateClick();
        PrepareWebPanes();
        const bool opened = openSettings();
        document_->loadRecent();
        if (!opened)
            return;
        // A value the store cannot use counts as missing: a bad consent asks again.
        if (const auto consent = settings_->ReadStoredBool("AllowContent")) {
            AllowContent = *consent;
            readSettingsAndStart();
        } else {
            // Asked once the window is on screen, so that the window owns the question.
            consentPending_ = true;
        }
    } catch (...) {
        FendrelApplication::ShowException(std::current_exception());
    }
}

void TMainForm::tellAboutSettings(const std::string& message)
{
    settingsNotices_.push_back(message);
    if (painted_ && settingsNotices_.size() == 1)
        showSettingsNotices();
}

void TMainForm::showSettingsNotices()
{
    // A message box runs its own event loop: notices arriving meanwhile join the list.
    while (!settingsNotices_.empty()) {
        const std::string message = settingsNotices_.front();
        FendrelApplication::ShowExceptionOwnedBy(std::make_exception_ptr(Error(message)), this);
        settingsNotices_.erase(settingsNotices_.begin());
    }
}

bool TMainForm::openSettings()
{
    AllowContent = false;
    ActiveTab = 0;
    LatestVersion = 0;
    settingsKeyOpen_ = settings_->OpenKey(kSettingsKey, true);
    return settingsKeyOpen_;
}

// The rest of the creation handler once consent is known.
void TMainForm::readSettingsAndStart()
{
    LatestVersion = settings_->ReadStoredSingle("LatestVersion").value_or(0.0f);
    ActiveTab = settings_->ReadStoredInteger("ActiveTab").value_or(0);
    if (AllowContent) {
        pcContent->show();
        // What is already remembered needs no network to be shown.
        if (IsNewerThanProgram(LatestVersion))
            actUpdate->setVisible(true);
        if (painted_) {
            startOnline();
        } else {
            onlinePending_ = true;
        }
    }
}

// The panes' first navigation starts the web engine, which holds the GUI thread for most
// of a second: a local or fast site would answer before the window is first drawn, so the
// work begins once it has been.
void TMainForm::startOnline()
{
    StartOnlineContent();
    CheckForUpdate();
}

bool TMainForm::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        if (!settingsNotices_.empty())
            QTimer::singleShot(0, this, &TMainForm::showSettingsNotices);
        if (onlinePending_) {
            onlinePending_ = false;
            QTimer::singleShot(0, this, [this] {
                try {
                    startOnline();
                } catch (...) {
                    FendrelApplication::ShowException(std::current_exception());
                }
            });
        }
    }
    return handled;
}

void TMainForm::askConsent()
{
    // A window closed before the question came up asks at the next start.
    if (!isVisible())
        return;
    try {
        const std::string caption = QCoreApplication::applicationName().toStdString() + " Online Content";
        // Consent is a deliberate choice: Enter declines.
        AllowContent = desktop_.AskYesNo(kConsentQuestion, caption, DefaultAnswer::No);
        settings_->WriteBool("AllowContent", AllowContent);
        readSettingsAndStart();
    } catch (...) {
        FendrelApplication::ShowException(std::current_exception());
    }
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::FormShow()
{
    inputs_->firstInput()->setFocus(Qt::OtherFocusReason);
    FormResize();
    if (consentPending_) {
        consentPending_ = false;
        // After the show has been handled, so that the window is there to own the question.
        QTimer::singleShot(0, this, &TMainForm::askConsent);
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Site && event->type() == QEvent::KeyPress)
        return siteLinkKeyPress(static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::siteLinkKeyPress(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false; // the page shortcuts and the menu
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return focusNextPrevChild(event->key() == Qt::Key_Tab);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: SiteLinkClick(QString::fromUtf8(SiteBaseAddress) + QLatin1Char('/')); return true;
    default: return false;
    }
}

// The explorer bar gives its content group the height the others leave by itself.
void TMainForm::FormResize() { layoutSchedule(); }

void TMainForm::layoutSchedule() { ReportPages->layoutSchedule(); }

void TMainForm::closeEvent(QCloseEvent* event)
{
    bool mayClose = true;
    try {
        mayClose = document_->confirmClose();
    } catch (...) {
        FendrelApplication::ShowException(std::current_exception());
    }
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose()
{
    // Without an open key there is nowhere to keep the tab; the window closes all the same.
    if (!settingsKeyOpen_)
        return;
    try {
        settings_->WriteInteger("ActiveTab",
                                online_ ? online_->ActivePageIndex() : pcContent->currentIndex());
    } catch (...) {
        FendrelApplication::ShowException(std::current_exception());
    }
}

void TMainForm::showAbout()
{
    const QString site = QString::fromUtf8(SiteBaseAddress);
    QMessageBox::about(this, tr("About Fendrel"),
                       tr("<b>%1</b><p>A mortgage calculator: the monthly payment, the totals "
                          "and the month-by-month amortization schedule, with reports for Excel and "
                          "the web.</p><p><a href=\"%2/\">%2</a></p>"
                          "<p>Qt %3, libcurl %4.<br>MIT License.</p>")
                           .arg(QString::fromLatin1(kCaption), site, QString::fromLatin1(qVersion()),
                                QString::fromLatin1(curl_version_info(CURLVERSION_NOW)->version)));
}

// A newer version found on the site shows the Update command; the check never hides it.
// The download runs on a worker; its answer is handled after the panes have started.
void TMainForm::CheckForUpdate()
{
    online_->Background().Run(
        [this, site = updateSite_, folder = desktop_.ExecutableFolder()](const CancelSignal& cancel) {
            const std::string fetched = FetchVersionFile(site, folder, &cancel);
            return [this, fetched] { finishUpdateCheck(fetched); };
        });
}

void TMainForm::finishUpdateCheck(const std::string& fetchedPath)
{
    if (ApplyVersionFile(*settings_, desktop_, LatestVersion, fetchedPath, updateSite_.baseAddress))
        actUpdate->setVisible(true);
}

void TMainForm::actUpdateExecute() { fendrel::actUpdateExecute(desktop_, updateSite_.baseAddress); }

void TMainForm::actExportXLSExecute() { exportReport(true); }
void TMainForm::actExportHTMLExecute() { exportReport(false); }

// The report holds what the window shows: the view model's texts under the core's captions
// and columns, which the input panel and the grid show too.
void TMainForm::exportReport(bool excel)
{
    if (!viewModel_)
        return; // refused inputs have no report
    // The desktop may answer after the window has gone.
    const QPointer<TMainForm> window(this);
    const TellUser tell = [window](const QString& sentence) {
        if (window)
            window->StatusBar->showMessage(sentence, kStatusMessageMilliseconds);
    };
    ExportReport(
        excel ? ReportKind::Excel : ReportKind::Html, *viewModel_, desktop_, tell,
        [window, tell](const std::string& written) {
            if (window)
                ShowReportNotOpened(window, written, window->desktop_, tell);
        },
        document_->name(), document_->notes());
}

// The four web panes: the information strip in pnlInfo and one pane on each content tab.
// Their web engine views are made only when online content starts.
void TMainForm::PrepareWebPanes()
{
    wbInfo = new WebPane(QStringLiteral("wbInfo"), desktop_, pnlInfo);
    wbInfo->setFixedSize(240, 64);
    static_cast<QBoxLayout*>(pnlInfo->layout())->insertWidget(1, wbInfo);
    const std::array<std::tuple<WebPane * TMainForm::*, const char*, const char*>, 3> tabs {
        {{&TMainForm::wbTools, "wbTools", "tabTools"},
         {&TMainForm::wbArticles, "wbArticles", "tabArticles"},
         {&TMainForm::wbLenders, "wbLenders", "tabLenders"}}};
    for (const auto& [pane, paneName, pageName] : tabs) {
        auto* page = pcContent->findChild<QWidget*>(QString::fromLatin1(pageName));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        this->*pane = new WebPane(QString::fromLatin1(paneName), desktop_, page);
        layout->addWidget(this->*pane);
    }
    online_ = new OnlineContent({wbInfo, wbTools, wbArticles, wbLenders}, *pcContent, desktop_,
                                docHandler_.get(), this);
    online_->SetApplicationTitle(QCoreApplication::applicationName().toStdString());
    online_->SetErrorDisplay([](const std::string& message) {
        FendrelApplication::ShowException(std::make_exception_ptr(Error(message)));
    });
    online_->Background().SetErrorHandler(&FendrelApplication::ShowException);
    online_->PreparePanes();
}

void TMainForm::StartOnlineContent()
{
    online_->SetBaseAddress(updateSite_.baseAddress);
    online_->SetActiveTab(ActiveTab);
    online_->StartOnlineContent();
}

void TMainForm::SiteLinkClick(const QString& href)
{
    if (online_)
        online_->SiteLinkClick(href.toStdString());
}

void TMainForm::lblAllowContentLinkClick(const QString&)
{
    if (!online_)
        return; // creation failed before the panes were made
    AllowContent = true;
    online_->SetBaseAddress(updateSite_.baseAddress);
    online_->SetActiveTab(ActiveTab);
    online_->lblAllowContentLinkClick(*settings_);
}

} // namespace fendrel
