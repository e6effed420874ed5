/*
 * Writes tick labels onto a QCategoryAxis. SetAmountTicks and SetPeriodTicks compute the values
 * and texts, and both hand them to SetCategoryTicks. That function leaves the axis untouched when
 * nothing differs; otherwise it removes and re-adds every category.
 */
#include "CategoryTicks.h"

#include "AmountAxis.h"
#include "DisplayFormat.h"

#include <QCategoryAxis>

#include <cmath>

namespace fendrel {
namespace {

// 0, the quarters of the term and its end.
constexpr int kPeriodTicks = 5;

} // namespace

void SetCategoryTicks(QCategoryAxis& axis, const std::vector<double>& values,
                      const std::vector<std::string>& labels, double top)
{
    QStringList texts;
    for (const std::string& label : labels)
        texts << QString::fromStdString(label);
    // Labels, top and each label's end value are all compared, so a moved value under an unchanged
    // label still rebuilds the axis.
    bool same = axis.categoriesLabels() == texts && axis.max() == top;
    for (std::size_t i = 0; same && i < values.size(); ++i)
        same = axis.endValue(texts[static_cast<qsizetype>(i)]) == values[i];
    if (same)
        return;
    for (const QString& label : axis.categoriesLabels())
        axis.remove(label);
    axis.setStartValue(0);
    for (std::size_t i = 0; i < values.size(); ++i)
        axis.append(texts[static_cast<qsizetype>(i)], values[i]);
    axis.setRange(0, top);
}

void SetAmountTicks(QCategoryAxis& axis, double highest, const RegionalSettings& settings)
{
    // Each tick's value is the step times its index, matching the labels AmountAxisOf made.
    const AmountAxis amounts = AmountAxisOf(highest, settings);
    std::vector<double> values;
    for (std::size_t i = 0; i < amounts.labels.size(); ++i)
        values.push_back(amounts.step * static_cast<double>(i));
    SetCategoryTicks(axis, values, amounts.labels, amounts.top);
}

void SetPeriodTicks(QCategoryAxis& axis, int periods, const RegionalSettings& settings)
{
    std::vector<double> values;
    std::vector<std::string> labels;
    for (int i = 0; i < kPeriodTicks; ++i) {
        const long period = std::lround(static_cast<double>(periods) * i / (kPeriodTicks - 1));
        // End values must rise, so a rounded period equal to the last one is dropped; e.g. 3
        // periods give 0, 1, 2, 2, 3 and keep 0, 1, 2, 3.
        if (!values.empty() && period <= values.back())
            continue;
        values.push_back(static_cast<double>(period));
        labels.push_back(RegionalDigits(std::to_string(period), settings));
    }
    SetCategoryTicks(axis, values, labels, periods);
}

} // namespace fendrel
