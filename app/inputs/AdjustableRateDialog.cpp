#include "AdjustableRateDialog.h"

#include "DecimalSpinEdit.h"
#include "LoanParameters.h"
#include "RateChanges.h"
#include "UiFont.h"
#include "WholeSpinEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fendrel {

AdjustableRateDialog::AdjustableRateDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgAdjustableRate"));
    setWindowTitle(tr("Adjustable rate"));
    setWindowModality(Qt::WindowModal);

    editFixedYears = new WholeSpinEdit(this);
    editFixedYears->setLimits(1, inputs::kMaxTermYears);
    editFixedYears->setSteps(1, 5);
    editAdjustEvery = new WholeSpinEdit(this);
    editAdjustEvery->setLimits(1, 12 * inputs::kMaxTermYears);
    editAdjustEvery->setSteps(1, 12);
    editAssumedRate = new DecimalSpinEdit(this);
    // An index can fall below zero; the rate itself never does.
    editAssumedRate->setLimits(-inputs::kMaxPercent, inputs::kMaxPercent);
    editFirstCap = new DecimalSpinEdit(this);
    editPeriodicCap = new DecimalSpinEdit(this);
    editLifetimeCap = new DecimalSpinEdit(this);
    for (DecimalSpinEdit* cap : {editFirstCap, editPeriodicCap, editLifetimeCap})
        cap->setLimits(inputs::kMinPercent, inputs::kMaxPercent);
    for (DecimalSpinEdit* rate : {editAssumedRate, editFirstCap, editPeriodicCap, editLifetimeCap}) {
        rate->setDecimals(4);
        rate->setSteps(inputs::kPercentStep, inputs::kPercentLargeStep);
        rate->setHint(tr("Enter a rate"));
    }
    editFixedYears->setHint(tr("Enter the years"));
    editAdjustEvery->setHint(tr("Enter the months"));
    chkWorstCase = new QCheckBox(tr("&Worst case: the rate rises as fast as the caps allow"), this);
    chkWorstCase->setObjectName(QStringLiteral("chkWorstCase"));

    auto* form = new QFormLayout;
    const struct {
        QWidget* input;
        const char* name;
        const char* caption;
    } fields[] = {
        {editFixedYears, "editFixedYears", QT_TR_NOOP("&Fixed for (years)")},
        {editAdjustEvery, "editAdjustEvery", QT_TR_NOOP("&Then adjusts every (months)")},
        {editAssumedRate, "editAssumedRate", QT_TR_NOOP("&Assumed rate, index + margin (%)")},
        {editFirstCap, "editFirstCap", QT_TR_NOOP("First adjustment &cap (%)")},
        {editPeriodicCap, "editPeriodicCap", QT_TR_NOOP("&Each later adjustment cap (%)")},
        {editLifetimeCap, "editLifetimeCap", QT_TR_NOOP("&Lifetime cap over the initial rate (%)")},
    };
    for (const auto& field : fields) {
        field.input->setObjectName(QString::fromLatin1(field.name));
        field.input->setFont(UiFont(13));
        auto* label = new QLabel(tr(field.caption), this);
        label->setBuddy(field.input);
        // A screen reader hears the caption without its mnemonic.
        field.input->setAccessibleName(label->text().remove(QLatin1Char('&')));
        form->addRow(label, field.input);
    }
    form->addRow(chkWorstCase);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("bbAdjustableRate"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnAdjustableRateOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(chkWorstCase, &QCheckBox::toggled, this, &AdjustableRateDialog::worstCaseToggled);

    auto* layout = new QVBoxLayout(this);
    auto* note =
        new QLabel(tr("The adjustments are worked out from the loan's rate, start date and term, and follow "
                      "them when they change."),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setSettings(AdjustableRate {});
}

AdjustableRateDialog::~AdjustableRateDialog() = default;

void AdjustableRateDialog::setSettings(const AdjustableRate& settings)
{
    editFixedYears->setValue(settings.fixedYears);
    editAdjustEvery->setValue(settings.adjustEveryMonths);
    editAssumedRate->setValue(settings.assumedRatePercent);
    editFirstCap->setValue(settings.firstCapPercent);
    editPeriodicCap->setValue(settings.periodicCapPercent);
    editLifetimeCap->setValue(settings.lifetimeCapPercent);
    chkWorstCase->setChecked(settings.worstCase);
    worstCaseToggled(settings.worstCase);
    editFixedYears->setFocus(Qt::OtherFocusReason);
}

AdjustableRate AdjustableRateDialog::settings() const
{
    AdjustableRate settings;
    settings.fixedYears = editFixedYears->value();
    settings.adjustEveryMonths = editAdjustEvery->value();
    settings.assumedRatePercent = editAssumedRate->value();
    settings.firstCapPercent = editFirstCap->value();
    settings.periodicCapPercent = editPeriodicCap->value();
    settings.lifetimeCapPercent = editLifetimeCap->value();
    settings.worstCase = chkWorstCase->isChecked();
    return settings;
}

void AdjustableRateDialog::worstCaseToggled(bool worstCase) { editAssumedRate->setEnabled(!worstCase); }

} // namespace fendrel
