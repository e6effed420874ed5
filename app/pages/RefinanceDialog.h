#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QDialogButtonBox;
class QLabel;

namespace fendrel {

class CurrencyEdit;
class DecimalSpinEdit;
class MonthYearDateEdit;
class ValidatingSpinBox;
class WholeSpinEdit;
struct LoanParameters;
struct RefinanceTerms;

// "Refinance…": the month, the new loan's rate and term, its points, lender fees and other
// costs, and whether the costs are added to the new loan. OK takes the terms only when every
// field holds a value and the current loan can be refinanced with them; otherwise the dialog
// stays open, the field concerned takes the focus and the reason stands in dark red below the
// fields (and in the field's accessible description). Usable by keyboard alone: Tab walks the
// fields in the order shown, Enter is OK and Escape Cancel.
class RefinanceDialog : public QDialog {
    Q_OBJECT
public:
    // `current` is the loan to refinance; the terms are checked against it on OK.
    explicit RefinanceDialog(const LoanParameters& current, QWidget* parent = nullptr);
    ~RefinanceDialog() override;

    RefinanceTerms terms() const;
    void setTerms(const RefinanceTerms& terms);

    // The reason shown below the fields; empty while there is none.
    QString problem() const;

    void accept() override;

private:
    void buildInputs();
    void showProblem(const QString& text, QWidget* field);
    void fieldValidity();

    std::unique_ptr<LoanParameters> current_;
    MonthYearDateEdit* editMonth = nullptr;
    DecimalSpinEdit* editRate = nullptr;
    WholeSpinEdit* editTerm = nullptr;
    DecimalSpinEdit* editPoints = nullptr;
    CurrencyEdit* editLenderFees = nullptr;
    CurrencyEdit* editOtherCosts = nullptr;
    QCheckBox* checkFinanceCosts = nullptr;
    QLabel* lblProblem = nullptr;
    QWidget* problemField_ = nullptr; // the field whose description tells the problem
    QDialogButtonBox* buttons = nullptr;
};

} // namespace fendrel
