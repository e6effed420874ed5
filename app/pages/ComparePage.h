#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

namespace fendrel {

class BalanceComparisonChart;
class DesktopServices;
enum class ReportKind;
struct LoanDocument;
struct RegionalSettings;

// The "Compare" report page: the window's loan beside up to three loans opened from loan
// files, one column each, one row per figure of CompareLoans with the best value of a row
// marked in words (" (best)"), bold and colour; below, the balance curves of all of them.
// With the window's loan alone it shows a sentence that says how to add one instead.
//
// The window hands it its loan on every recalculation (setCurrentLoan). Errors (a bad file,
// a fifth loan, an export that fails) are thrown as fendrel::Error, the page unchanged; the
// buttons' slots are guarded, so they reach the application's exception display.
class ComparePage : public QWidget {
    Q_OBJECT
public:
    // Besides the window's own loan.
    static constexpr int kMaxAddedLoans = 3;

    explicit ComparePage(DesktopServices& desktop, QWidget* parent = nullptr);
    ~ComparePage() override;

    // The window's loan, always the first column ("Loan 1" when it has no name); the table
    // and the chart follow it at once.
    void setCurrentLoan(const LoanDocument& loan, const RegionalSettings& settings);
    // Adds `loan` as the last column. Throws when three are added already or when the
    // comparison refuses it; the page stays as it was then.
    void addLoan(const LoanDocument& loan);
    // "Add loan…": refuses a fourth added loan before asking, then asks for a loan file and
    // adds it (named after the file when it has no name of its own); cancelled, nothing.
    void addLoanFromFile();
    // "Remove", and Delete in the table: the added loan whose column is selected.
    void removeSelectedLoan();
    // "Export comparison": Comparison.xls or Comparison.html in the reports folder, with the
    // report export's checks (another place offered when that cannot be written, the file
    // opened, the status bar told). The written path; empty when cancelled.
    std::string exportComparison(ReportKind kind);

    int addedLoanCount() const;
    // The loans' names as the columns show them, the window's first.
    std::vector<std::string> loanNames() const;

    // The controls a keyboard reaches, in tab order: the buttons, then the table. The window's
    // focus ring takes them in this order and passes over hidden and disabled ones.
    std::vector<QWidget*> tabStops() const;

    // Room for later commands: `button` joins the row of buttons after the others (and the tab
    // stops); `section` stands between the table and the chart, shown or hidden by itself
    // (it may have something to say with the window's loan alone), and its `stops` follow
    // the table's in the tab order.
    void addButton(QAbstractButton* button);
    void addSection(QWidget* section, const std::vector<QWidget*>& stops = {});

    QTableWidget* table() const { return table_; }
    BalanceComparisonChart* chart() const { return chart_; }
    QLabel* hint() const { return hint_; }

signals:
    // A sentence for the status bar: where the comparison went, or why not there.
    void told(const QString& sentence);

private:
    struct Loans;

    void buildButtons(QVBoxLayout* layout);
    void buildTable();
    // Table, chart, hint and buttons as the loans are now.
    void refresh();
    void fillTable();
    void updateButtons();
    void scrollToFocus(QWidget* now);
    void scrollToCurrentCell();

    DesktopServices& desktop_;
    std::unique_ptr<Loans> loans_;
    std::vector<QWidget*> extraStops_;
    std::vector<QWidget*> sectionStops_;

    // Owned by their Qt parents.
    QScrollArea* scroll_ = nullptr;
    QPushButton* btnAddLoan = nullptr;
    QPushButton* btnRemoveLoan = nullptr;
    QPushButton* btnExportComparison = nullptr;
    QAction* actCompareXLS = nullptr;
    QAction* actCompareHTML = nullptr;
    QWidget* buttonRow_ = nullptr;
    QLabel* hint_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* note_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    BalanceComparisonChart* chart_ = nullptr;
};

} // namespace fendrel
