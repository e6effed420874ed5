#include "TMainForm.h"

#include "BackgroundTasks.h"
#include "Error.h"
#include "MyDocHandler.h"
#include "OnlineContent.h"
#include "WebPane.h"

#include "CurrencyEdit.h"
#include "DecimalSpinEdit.h"
#include "DesktopServices.h"
#include "EnterExitTracker.h"
#include "ExplorerBar.h"
#include "ExplorerGroup.h"
#include "ExtraPaymentsGroup.h"
#include "FendrelApplication.h"
#include "FlatTabBar.h"
#include "GradientBackground.h"
#include "LoanViewModel.h"
#include "LocaleSettings.h"
#include "MonthYearDateEdit.h"
#include "PageControl.h"
#include "ProgramVersion.h"
#include "PaymentScheduleView.h"
#include "ReportExport.h"
#include "RepaymentChart.h"
#include "SchedulePane.h"
#include "SettingsStore.h"
#include "SummaryPie.h"
#include "UiFont.h"
#include "WholeSpinEdit.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <tuple>
#include <utility>

// The icons live in this static library; the linker keeps them only when referenced.
static void InitWindowResources()
{
    Q_INIT_RESOURCE(fendrel_window);
}

namespace fendrel {

namespace {

const QColor kSkyBlue(166, 202, 240);
const QColor kMoneyGreen(192, 220, 192);
const QColor kCream(255, 251, 240);
const QColor kEnteredCaption(0, 0, 255);
const char* const kSettingsKey = "Software\\Fendrel";
const char* const kConsentQuestion =
    "Do you allow online content such as interest rates, list of lenders and links to articles?";

void Fill(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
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

TMainForm::TMainForm(std::unique_ptr<SettingsStore> settings, DesktopServices& desktop,
                     QWidget* parent)
    : QMainWindow(parent)
    , settings_(std::move(settings))
    , desktop_(desktop)
    , docHandler_(MyDocHandler::Create())
{
    InitWindowResources();
    // What the store must tell the user (a damaged file, a write another program blocked)
    // appears in the application's error display, like any failure of the window.
    settings_->SetNoticeHandler([](const std::string& message) {
        FendrelApplication::ShowException(std::make_exception_ptr(Error(message)));
    });
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setFont(UiFont(11));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kDesignedWidth, kDesignedHeight);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    buildWindow();
}

TMainForm::~TMainForm()
{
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
    auto* background = new GradientBackground(kSkyBlue, kMoneyGreen, 256, this);
    background->setObjectName(QStringLiteral("background"));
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
    setInputTabOrder();
    connectInputs();
}

void TMainForm::buildActions()
{
    auto makeAction = [this](const char* name, const QString& caption, const QString& hint,
                             const QString& image, void (TMainForm::*execute)()) {
        auto* action = new QAction(ToolbarIcon(image), caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setStatusTip(hint);
        // Qt's signal code is not exception-safe, so a command's error is handed to the
        // application's exception display right where it leaves our code.
        connect(action, &QAction::triggered, this, [this, execute] {
            try {
                (this->*execute)();
            } catch (...) {
                FendrelApplication::ShowException(std::current_exception());
            }
        });
        return action;
    };
    actExportXLS = makeAction("actExportXLS", tr("To Excel"), tr("Export report to MS Excel format"),
                              QStringLiteral("excel"), &TMainForm::actExportXLSExecute);
    actExportHTML = makeAction("actExportHTML", tr("To HTML"), tr("Export report to HTML format"),
                               QStringLiteral("html"), &TMainForm::actExportHTMLExecute);
    actUpdate = makeAction("actUpdate", tr("Update"), tr("Update Fendrel"),
                           QStringLiteral("update"), &TMainForm::actUpdateExecute);
    actUpdate->setVisible(false);
}

QWidget* TMainForm::buildTopPanel()
{
    TopPanel = new QFrame;
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFixedHeight(68);
    TopPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    TopPanel->setLineWidth(2);
    Fill(TopPanel, kSkyBlue);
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
    Fill(pnlInfo, kSkyBlue);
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
    QMenu* file = menu->addMenu(tr("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* fileNew = file->addAction(tr("New"), this, &TMainForm::resetInputs);
    fileNew->setObjectName(QStringLiteral("mnuNew"));
    file->addAction(actExportXLS);
    file->addAction(actExportHTML);
    file->addSeparator();
    QAction* exit = file->addAction(tr("Exit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuExit"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    QMenu* help = menu->addMenu(tr("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(tr("About"), this, &TMainForm::showAbout)->setObjectName(QStringLiteral("mnuAbout"));
}

QWidget* TMainForm::buildStatusBar()
{
    // A plain strip rather than QStatusBar, which keeps three pixels above its items and
    // would clip a 13-pixel line in the designed 16 pixels.
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFixedHeight(16);
    bar->setFont(UiFont(13));
    Fill(bar, kMoneyGreen);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    Site = new QLabel(bar);
    Site->setObjectName(QStringLiteral("Site"));
    Site->setAlignment(Qt::AlignCenter);
    Site->setTextFormat(Qt::RichText);
    Site->setText(tr("<b>Fendrel is free. Rates, tools and news on <a href=\"%1/\">the Fendrel web site</a></b>")
                      .arg(QString::fromUtf8(SiteBaseAddress)));
    connect(Site, &QLabel::linkActivated, this, &TMainForm::SiteLinkClick);
    layout->addWidget(Site, 1);
    return bar;
}

ExplorerBar* TMainForm::buildExplorerBar()
{
    barControl = new ExplorerBar;
    barControl->setObjectName(QStringLiteral("barControl"));
    barControl->setFixedWidth(300);
    grpParameters = barControl->addGroup(QStringLiteral("grpParameters"), tr("Mortgage parameters"), kGroupHeight);
    grpExtras = new ExtraPaymentsGroup;
    barControl->addGroup(grpExtras, grpExtras->wantedHeight());
    grpSummary = barControl->addGroup(QStringLiteral("grpSummary"), tr("Mortgage summary"), kGroupHeight);
    grpContent = barControl->addGroup(QStringLiteral("grpContent"), tr("Online content"), 0);
    buildParameters();
    buildSummary();
    buildContent();
    // The content group takes what the bar has left whenever the bar changes size.
    barControl->installEventFilter(this);
    return barControl;
}

void TMainForm::buildParameters()
{
    QWidget* panel = grpParameters->content();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);
    const QFont inputFont = UiFont(13);

    auto addRow = [&](int row, QWidget* input, const char* name, const char* caption,
                      const char* unitName = nullptr, const char* unit = nullptr) {
        input->setObjectName(QString::fromLatin1(name));
        input->setFont(inputFont);
        input->setAccessibleName(tr(caption));
        auto* label = new QLabel(tr(caption), panel);
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(4));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(input);
        SetTextColour(label, Qt::black);
        grid->addWidget(label, row, 0);
        grid->addWidget(input, row, 1);
        if (unit) {
            auto* unitLabel = new QLabel(tr(unit), panel);
            unitLabel->setObjectName(QString::fromLatin1(unitName));
            grid->addWidget(unitLabel, row, 2);
        }
        return label;
    };
    editAmount = new CurrencyEdit(panel);
    editInterest = new DecimalSpinEdit(panel);
    editDate = new MonthYearDateEdit(panel);
    editTerm = new WholeSpinEdit(panel);
    editTax = new DecimalSpinEdit(panel);
    editPMI = new DecimalSpinEdit(panel);
    // The captions the report repeats; one list keeps the window and the CLI's report alike.
    const auto caption = [](int i) { return kInputCaptions[static_cast<std::size_t>(i)].c_str(); };
    lblAmount = addRow(0, editAmount, "editAmount", caption(0));
    lblInterest = addRow(1, editInterest, "editInterest", caption(1), "lblPercent", "%");
    lblDate = addRow(2, editDate, "editDate", caption(2));
    lblTerm = addRow(3, editTerm, "editTerm", caption(3), "lblTermYears", "years");
    lblTax = addRow(4, editTax, "editTax", caption(4), "lblTaxPercent", "%");
    lblPMI = addRow(5, editPMI, "editPMI", caption(5), "lblPMIPercent", "%");
    lblDate->setContentsMargins(0, 0, 4, 0); // the date's caption stands 12 pixels away

    for (DecimalSpinEdit* percent : {editInterest, editTax, editPMI}) {
        percent->setLimits(inputs::kMinPercent, inputs::kMaxPercent);
        percent->setSteps(inputs::kPercentStep, inputs::kPercentLargeStep);
    }
    editTerm->setLimits(inputs::kMinTermYears, inputs::kMaxTermYears);
    editTerm->setSteps(1, inputs::kTermLargeStep);
    resetInputs();
}

void TMainForm::resetInputs()
{
    {
        const QSignalBlocker amount(editAmount), interest(editInterest), date(editDate),
            term(editTerm), tax(editTax), pmi(editPMI);
        editAmount->setValue(inputs::kDefaultAmount);
        editInterest->setValue(inputs::kDefaultRatePercent);
        editDate->setDate(QDate::currentDate());
        editTerm->setValue(inputs::kDefaultTermYears);
        editTax->setValue(inputs::kDefaultTaxPercent);
        editPMI->setValue(inputs::kDefaultPmiPercent);
        grpExtras->reset();
    }
    if (viewModel_)
        btnCalculateClick();
}

void TMainForm::buildSummary()
{
    QWidget* panel = grpSummary->content();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    const std::array<std::pair<const char*, QLabel* TMainForm::*>, 6> values{{
        {"lblPaymentValue", &TMainForm::lblPaymentValue},
        {"lblDateValue", &TMainForm::lblDateValue},
        {"lblPeriodsValue", &TMainForm::lblPeriodsValue},
        {"lblInterestValue", &TMainForm::lblInterestValue},
        {"lblTaxValue", &TMainForm::lblTaxValue},
        {"lblPMIValue", &TMainForm::lblPMIValue},
    }};
    for (int row = 0; row < static_cast<int>(values.size()); ++row) {
        auto* caption = new QLabel(panel);
        caption->setObjectName(QString::fromLatin1(values[row].first).replace(QStringLiteral("Value"), QStringLiteral("Caption")));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* value = new QLabel(panel);
        value->setObjectName(QString::fromLatin1(values[row].first));
        value->setFont(UiFont(11, true));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        this->*values[row].second = value;
        summaryCaptions_[row] = caption;
    }
    // The extra-payment lines, shown only while their inputs are used.
    for (std::size_t i = 0; i < extraSummaryValues_.size(); ++i) {
        auto* caption = new QLabel(panel);
        caption->setObjectName(QStringLiteral("lblExtraSummaryCaption%1").arg(i));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* value = new QLabel(panel);
        value->setObjectName(QStringLiteral("lblExtraSummaryValue%1").arg(i));
        value->setFont(UiFont(11, true));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const int row = static_cast<int>(values.size() + i);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        caption->hide();
        value->hide();
        extraSummaryCaptions_[i] = caption;
        extraSummaryValues_[i] = value;
    }
    grid->setColumnStretch(1, 1);
}

void TMainForm::publishExtraSummary()
{
    const auto& lines = viewModel_->extraSummary();
    for (std::size_t i = 0; i < extraSummaryValues_.size(); ++i) {
        const bool shown = i < lines.size();
        const QString caption = shown ? QString::fromStdString(lines[i].caption) : QString();
        extraSummaryCaptions_[i]->setText(caption);
        extraSummaryValues_[i]->setText(shown ? QString::fromStdString(lines[i].text) : QString());
        extraSummaryValues_[i]->setAccessibleDescription(caption);
        extraSummaryCaptions_[i]->setVisible(shown);
        extraSummaryValues_[i]->setVisible(shown);
    }
    const int height = kGroupHeight + kSummaryLineHeight * static_cast<int>(lines.size());
    if (grpSummary->height() != height) {
        barControl->setGroupHeight(grpSummary, height);
        FormResize();
    }
}

void TMainForm::buildContent()
{
    QWidget* panel = grpContent->content();
    Fill(panel, kCream);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    lblAllowContent = new QLabel(panel);
    lblAllowContent->setObjectName(QStringLiteral("lblAllowContent"));
    lblAllowContent->setAlignment(Qt::AlignCenter);
    lblAllowContent->setTextFormat(Qt::RichText);
    lblAllowContent->setText(QStringLiteral("<a href=\"allow\"><u>%1</u></a>").arg(tr("Allow online content")));
    connect(lblAllowContent, &QLabel::linkActivated, this, &TMainForm::lblAllowContentLinkClick);
    grid->addWidget(lblAllowContent, 0, 0);

    // Shown over the link once content is allowed.
    pcContent = new PageControl(kTabHeight, panel);
    pcContent->setObjectName(QStringLiteral("pcContent"));
    pcContent->setFont(UiFont(12));
    const std::array<std::pair<const char*, const char*>, 3> pages{{
        {"tabTools", "Tools"}, {"tabArticles", "Articles"}, {"tabLenders", "Lenders"}}};
    for (const auto& [name, caption] : pages) {
        auto* page = new QWidget(pcContent);
        page->setObjectName(QString::fromLatin1(name));
        Fill(page, kCream);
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

    ReportPages = new PageControl(kTabHeight, pnlClient);
    ReportPages->setObjectName(QStringLiteral("ReportPages"));
    ReportPages->setFont(UiFont(12));
    ReportPages->flatTabBar()->setMeasureTab([this](int index) { return pcContentMeasureTab(index); });
    const std::array<std::pair<QWidget* TMainForm::*, const char*>, 3> pages{{
        {&TMainForm::tabSchedule, "Amortization schedule"},
        {&TMainForm::tabChart, "Repayment chart"},
        {&TMainForm::tabTotal, "Summary chart"}}};
    const std::array<const char*, 3> names{"tabSchedule", "tabChart", "tabTotal"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto* page = new QWidget(ReportPages);
        page->setObjectName(QString::fromLatin1(names[i]));
        Fill(page, kCream);
        this->*pages[i].first = page;
        ReportPages->addTab(page, tr(pages[i].second));
    }
    fillReportPages();
    ReportPages->setCurrentWidget(tabSchedule);
    layout->addWidget(ReportPages);
    return pnlClient;
}

void TMainForm::setInputTabOrder()
{
    // The term comes second although it stands fourth on screen.
    QWidget* const order[] = {editAmount, editTerm, editInterest, editDate, editTax, editPMI};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    QWidget::setTabOrder(editPMI, grpExtras->firstInTabOrder());
}

void TMainForm::connectInputs()
{
    connect(editAmount, &CurrencyEdit::changed, this, &TMainForm::btnCalculateClick);
    connect(editDate, &MonthYearDateEdit::changed, this, &TMainForm::btnCalculateClick);
    for (LimitedSpinEdit* spin : std::initializer_list<LimitedSpinEdit*>{editInterest, editTerm, editTax, editPMI})
        connect(spin, &LimitedSpinEdit::changed, this, &TMainForm::btnCalculateClick);
    for (QWidget* input : std::initializer_list<QWidget*>{editAmount, editInterest, editDate, editTerm, editTax, editPMI}) {
        auto* tracker = new EnterExitTracker(input);
        connect(tracker, &EnterExitTracker::entered, this, &TMainForm::editEnter);
        connect(tracker, &EnterExitTracker::exited, this, &TMainForm::editExit);
    }
    connectExtras();
}

void TMainForm::connectExtras()
{
    // A recalculation's error is shown here: Qt's signal code must not see it.
    connect(grpExtras, &ExtraPaymentsGroup::changed, this, [this] {
        try {
            btnCalculateClick();
        } catch (...) {
            FendrelApplication::ShowException(std::current_exception());
        }
    });
    connect(grpExtras, &ExtraPaymentsGroup::heightChanged, this, [this](int height) {
        barControl->setGroupHeight(grpExtras, height);
        FormResize();
    });
}

LoanParameters TMainForm::readParameters() const
{
    LoanParameters parameters;
    parameters.amount = editAmount->value();
    parameters.annualRatePercent = editInterest->value();
    parameters.termYears = editTerm->value();
    const QDate start = editDate->date();
    parameters.startDate = Date{start.year(), start.month(), start.day()};
    parameters.taxRatePercent = editTax->value();
    parameters.pmiRatePercent = editPMI->value();
    parameters.extras = grpExtras->extras();
    return parameters;
}

void TMainForm::btnCalculateClick()
{
    viewModel_ = std::make_shared<const LoanViewModel>(readParameters(),
                                                       RegionalSettingsFromLocale(QLocale()));
    QLabel* const values[] = {lblPaymentValue, lblDateValue, lblPeriodsValue,
                              lblInterestValue, lblTaxValue, lblPMIValue};
    const auto& summary = viewModel_->summary();
    for (std::size_t i = 0; i < summary.size(); ++i) {
        const QString caption = QString::fromStdString(summary[i].caption);
        values[i]->setText(QString::fromStdString(summary[i].text));
        values[i]->setAccessibleDescription(caption);
        summaryCaptions_[i]->setText(caption);
    }
    publishExtraSummary();
    grpExtras->showResult(*viewModel_);
    publishScheduleAndCharts();
}

void TMainForm::fillReportPages()
{
    schedulePane_ = new SchedulePane(tabSchedule);
    PaymentChart = new RepaymentChart(tabChart);
    chTotal = new SummaryPie(tabTotal);
    const std::array<std::pair<QWidget*, QWidget*>, 3> fills{{
        {tabSchedule, schedulePane_}, {tabChart, PaymentChart}, {tabTotal, chTotal}}};
    for (const auto& [page, content] : fills) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    connect(ReportPages, &QTabWidget::currentChanged, this, [this](int index) {
        if (ReportPages->widget(index) == tabChart)
            tabChartShow();
        else if (ReportPages->widget(index) == tabTotal)
            tabTotalShow();
    });
}

void TMainForm::publishScheduleAndCharts()
{
    // After the summary: the grid rows, the line series, then the pie.
    schedulePane_->setViewModel(viewModel_);
    PaymentChart->publish(*viewModel_);
    chTotal->publish(*viewModel_);
}

void TMainForm::tabChartShow()
{
    // Leaving the grid this way hides its details strip.
    grpSummary->setFocus(Qt::OtherFocusReason);
}

void TMainForm::tabTotalShow()
{
    chTotal->tabTotalShow();
}

void TMainForm::FormCreate()
{
    // As the application object does for a creation handler: a failure is shown, the
    // remaining steps are skipped and the window opens all the same.
    try {
        btnCalculateClick();
        editAmount->setCalculatorFonts(QFont(UiFontFamily(), 10), UiFontFamily());
        PrepareWebPanes();
        if (!openSettings())
            return;
        if (settings_->ValueExists("AllowContent")) {
            AllowContent = settings_->ReadBool("AllowContent");
            readSettingsAndStart();
        } else {
            // Asked once the window is on screen, so that the window owns the question.
            consentPending_ = true;
        }
    } catch (...) {
        FendrelApplication::ShowException(std::current_exception());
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
    if (settings_->ValueExists("LatestVersion"))
        LatestVersion = static_cast<float>(settings_->ReadFloat("LatestVersion"));
    if (settings_->ValueExists("ActiveTab"))
        ActiveTab = settings_->ReadInteger("ActiveTab");
    if (AllowContent) {
        pcContent->show();
        StartOnlineContent();
        CheckForUpdate();
    }
}

void TMainForm::askConsent()
{
    // A window closed before the question came up asks at the next start.
    if (!isVisible())
        return;
    try {
        const std::string caption = QCoreApplication::applicationName().toStdString() + " Online Content";
        AllowContent = desktop_.AskYesNo(kConsentQuestion, caption);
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
    editAmount->setFocus(Qt::OtherFocusReason);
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
    if (watched == barControl && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormResize()
{
    const int contentHeight = barControl->height() - grpParameters->height() - grpSummary->height()
        - grpExtras->height() - 3 * ExplorerBar::kGroupSpacing - 2 * ExplorerBar::kBevelWidth - 2 * ExplorerBar::kMargin - 1;
    barControl->setGroupHeight(grpContent, contentHeight);
    layoutSchedule();
}

void TMainForm::layoutSchedule()
{
    schedulePane_->layoutColumns();
}

QSize TMainForm::pcContentMeasureTab(int index) const
{
    const QTabBar* tabs = ReportPages->tabBar();
    const QFont font = index == tabs->currentIndex() ? ReportPages->flatTabBar()->activeFont()
                                                      : ReportPages->font();
    const int textWidth = QFontMetrics(font).horizontalAdvance(tabs->tabText(index));
    return QSize(static_cast<int>(textWidth * kTabWidthFactor), kTabHeight);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TMainForm::FormClose()
{
    // Without an open key there is nowhere to keep the tab; the window closes all the same.
    if (!settingsKeyOpen_)
        return;
    try {
        settings_->WriteInteger("ActiveTab", online_ ? online_->ActivePageIndex() : pcContent->currentIndex());
    } catch (...) {
        FendrelApplication::ShowException(std::current_exception());
    }
}

QLabel* TMainForm::captionLabelOf(const QWidget* sender) const
{
    static const std::array<std::pair<const char*, QLabel* TMainForm::*>, 6> captions{{
        {"editAmount", &TMainForm::lblAmount},
        {"editInterest", &TMainForm::lblInterest},
        {"editDate", &TMainForm::lblDate},
        {"editTerm", &TMainForm::lblTerm},
        {"editTax", &TMainForm::lblTax},
        {"editPMI", &TMainForm::lblPMI},
    }};
    for (const auto& [name, label] : captions) {
        if (sender && sender->objectName() == QLatin1String(name))
            return this->*label;
    }
    return nullptr;
}

void TMainForm::editEnter(QWidget* sender)
{
    if (QLabel* caption = captionLabelOf(sender))
        SetTextColour(caption, kEnteredCaption);
}

void TMainForm::editExit(QWidget* sender)
{
    if (QLabel* caption = captionLabelOf(sender))
        SetTextColour(caption, Qt::black);
}

void TMainForm::showAbout()
{
    QMessageBox::about(this, tr("About Fendrel"),
                       tr("<b>Fendrel 1.0</b><p>A mortgage calculator: the monthly payment, the totals "
                          "and the month-by-month amortization schedule, with reports for Excel and "
                          "the web.</p>"));
}

// A newer version found on the site shows the Update command; the check never hides it.
// The download runs on a worker; its answer is handled after the panes have started.
void TMainForm::CheckForUpdate()
{
    // What is already remembered needs no network to be shown.
    if (IsNewerThanProgram(LatestVersion))
        actUpdate->setVisible(true);
    online_->Background().Run([this, site = updateSite_, folder = desktop_.ExecutableFolder()](
                                  const CancelSignal& cancel) {
        const std::string fetched = FetchVersionFile(site, folder, &cancel);
        return [this, fetched] { finishUpdateCheck(fetched); };
    });
}

void TMainForm::finishUpdateCheck(const std::string& fetchedPath)
{
    if (ApplyVersionFile(*settings_, desktop_, LatestVersion, fetchedPath, updateSite_.baseAddress))
        actUpdate->setVisible(true);
}

void TMainForm::actUpdateExecute()
{
    fendrel::actUpdateExecute(desktop_, updateSite_.baseAddress);
}

void TMainForm::actExportXLSExecute() { exportReport(true); }
void TMainForm::actExportHTMLExecute() { exportReport(false); }

// The report holds what the window shows: the input captions, the view model's texts and
// the grid's columns as they are shown now.
void TMainForm::exportReport(bool excel)
{
    const std::array<std::string, 6> captions{
        lblAmount->text().toStdString(), lblInterest->text().toStdString(),
        lblDate->text().toStdString(),   lblTerm->text().toStdString(),
        lblTax->text().toStdString(),    lblPMI->text().toStdString()};
    ExportReport(excel ? ReportKind::Excel : ReportKind::Html, *viewModel_, captions,
                 *schedulePane_->PaymentSchedule(), desktop_);
}

// The four web panes: the information strip in pnlInfo and one pane on each content tab.
// Their web engine views are made only when online content starts.
void TMainForm::PrepareWebPanes()
{
    wbInfo = new WebPane(QStringLiteral("wbInfo"), desktop_, pnlInfo);
    wbInfo->setFixedSize(240, 64);
    static_cast<QBoxLayout*>(pnlInfo->layout())->insertWidget(1, wbInfo);
    const std::array<std::tuple<WebPane* TMainForm::*, const char*, const char*>, 3> tabs{{
        {&TMainForm::wbTools, "wbTools", "tabTools"},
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
    try {
        AllowContent = true;
        online_->SetBaseAddress(updateSite_.baseAddress);
        online_->SetActiveTab(ActiveTab);
        online_->lblAllowContentLinkClick(*settings_);
    } catch (...) {
        FendrelApplication::ShowException(std::current_exception());
    }
}

} // namespace fendrel
