#pragma once

#include <QDialog>

class QCheckBox;

namespace fendrel {

class DecimalSpinEdit;
class WholeSpinEdit;
struct AdjustableRate;

// "Adjustable rate": the terms of an adjustable-rate loan (fixed years, months between
// adjustments, the assumed rate, the three caps, and "Worst case", which leaves the assumed
// rate out). Window-modal, opened with open(); OK accepts.
class AdjustableRateDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdjustableRateDialog(QWidget* parent = nullptr);
    ~AdjustableRateDialog() override;

    void setSettings(const AdjustableRate& settings);
    AdjustableRate settings() const;

private:
    void worstCaseToggled(bool worstCase);

    WholeSpinEdit* editFixedYears = nullptr;
    WholeSpinEdit* editAdjustEvery = nullptr;
    DecimalSpinEdit* editAssumedRate = nullptr;
    DecimalSpinEdit* editFirstCap = nullptr;
    DecimalSpinEdit* editPeriodicCap = nullptr;
    DecimalSpinEdit* editLifetimeCap = nullptr;
    QCheckBox* chkWorstCase = nullptr;
};

} // namespace fendrel
