#pragma once

#include <QWidget>

#include <array>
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
// emptied rate, a date not yet typed in full) a hint says what it wants; the panel is then
// hintsHeight() taller and says so with hintsChanged().
class ParameterPanel : public QWidget {
    Q_OBJECT
public:
    explicit ParameterPanel(QWidget* parent = nullptr);

    LoanParameters readParameters() const;
    // Back to the initial values (today as the start date) without raising changed().
    void resetInputs();
    // The six inputs of `parameters` (the rest is other groups'), without raising changed().
    void setParameters(const LoanParameters& parameters);
    // The caption texts in input order, as the report repeats them.
    std::array<std::string, 6> captions() const;

    CurrencyEdit* amountEdit() const { return editAmount; }
    // The term comes second although it stands fourth on screen.
    std::vector<QWidget*> inputsInTabOrder() const;

    // What the shown hints add to the panel's height.
    int hintsHeight() const;

signals:
    void changed();
    void hintsChanged();

private:
    QLabel* addRow(int row, QWidget* input, const char* name, const std::string& caption,
                   const char* unitName = nullptr, const QString& unit = {});
    void addHint(int row, ValidatingSpinBox* field, const QString& hint);
    void showHints();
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
