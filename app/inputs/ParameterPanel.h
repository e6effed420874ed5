#pragma once

#include "InputGroup.h"

#include <string>
#include <utility>
#include <vector>

class QLabel;

namespace fendrel {

class CurrencyEdit;
class DecimalSpinEdit;
struct LoanParameters;
class MonthYearDateEdit;
class ValidatingSpinBox;
class WholeSpinEdit;

// The "Mortgage parameters" group: the six loan inputs with their caption labels and units.
// The caption of the input that has the focus is drawn in blue. changed() is raised for
// every change of any input's value. Below a field whose text stands for no value (an
// emptied rate, a date not yet typed in full) a hint says what it wants; the group then
// grows by the hint's line.
class ParameterPanel : public InputGroup {
    Q_OBJECT
public:
    static constexpr int kHeight = 202;

    explicit ParameterPanel(QWidget* parent = nullptr);

    // The six inputs (the rest of the loan is other groups').
    void readInto(LoanParameters& loan) const override;
    void apply(const LoanParameters& loan) override;
    // The initial values, today as the start date.
    void reset() override;
    // The term comes second although it stands fourth on screen.
    std::vector<QWidget*> tabStops() const override;
    int wantedHeight() const override;

private:
    QLabel* addRow(int row, QWidget* input, const char* name, const std::string& caption,
                   const char* unitName = nullptr, const QString& unit = {});
    void addHint(int row, ValidatingSpinBox* field, const QString& hint);
    void showHints();
    // What the shown hints add to the group's height.
    int hintsHeight() const;
    void setInputTabOrder();
    void connectInputs();
    void editEnter(QWidget* sender);
    void editExit(QWidget* sender);
    QLabel* captionLabelOf(const QWidget* sender) const;

    CurrencyEdit* editAmount = nullptr;
    DecimalSpinEdit* editInterest = nullptr;
    MonthYearDateEdit* editDate = nullptr;
    WholeSpinEdit* editTerm = nullptr;
    DecimalSpinEdit* editTax = nullptr;
    DecimalSpinEdit* editPMI = nullptr;
    QLabel* lblAmount = nullptr;
    QLabel* lblInterest = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTerm = nullptr;
    QLabel* lblTax = nullptr;
    QLabel* lblPMI = nullptr;
    std::vector<std::pair<ValidatingSpinBox*, QLabel*>> hints_;
};

} // namespace fendrel
