/*
 * Draws each compared loan's balance as one of kMaxLines line series sharing a period axis and an
 * amount axis. The constructor makes every series once, and nothing ever removes one. publish
 * fills the first lines from the comparison's schedules, hides the rest with their legend markers,
 * and then resets both axes' ticks. applyLook recolours the chart, the axes and every line, and
 * colours::Follow calls it on each change of look.
 */
#include "BalanceComparisonChart.h"

#include "CategoryTicks.h"
#include "ChartAccessible.h"
#include "ComparisonDescription.h"
#include "DesignColours.h"
#include "LoanComparison.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

#include <algorithm>

namespace fendrel {

BalanceComparisonChart::BalanceComparisonChart(QWidget* parent)
    : QChartView(new QChart, parent)
    , bottom_(new QCategoryAxis(chart()))
    , left_(new QCategoryAxis(chart()))
{
    setObjectName(QStringLiteral("BalanceComparison"));
    UseChartAccessible();
    setAccessibleName(tr("Balance comparison chart"));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setFrameShape(QFrame::NoFrame);
    QChart* balances = chart();
    balances->setTitle(QStringLiteral("Remaining balance"));
    balances->setBackgroundPen(Qt::NoPen);
    balances->setBackgroundRoundness(0);
    balances->setMargins(QMargins(8, 3, 8, 3));
    balances->setAnimationOptions(QChart::NoAnimation);
    balances->legend()->setAlignment(Qt::AlignTop);
    bottom_->setTitleText(QStringLiteral("Period"));
    bottom_->setGridLineVisible(false);
    left_->setTitleText(QStringLiteral("Amount"));
    // Labels sit on the tick values, as SetCategoryTicks expects, and both axes start at 0.
    for (QCategoryAxis* axis : {bottom_, left_}) {
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setMin(0);
    }
    balances->addAxis(bottom_, Qt::AlignBottom);
    balances->addAxis(left_, Qt::AlignLeft);
    // Lines are reused rather than rebuilt, so publish only swaps points and visibility; a series
    // can attach axes only after addSeries.
    for (int i = 0; i < kMaxLines; ++i) {
        auto* line = new QLineSeries(balances);
        line->setPointsVisible(false);
        balances->addSeries(line);
        line->attachAxis(bottom_);
        line->attachAxis(left_);
        line->setVisible(false);
        lines_.append(line);
    }
    // A hidden series keeps its legend entry; only the shown lines are listed.
    for (QLineSeries* line : lines_)
        for (QLegendMarker* marker : balances->legend()->markers(line))
            marker->setVisible(false);
    // Line pens are set only here, so a line has no colour until a look is applied.
    colours::Follow(this, [this](const colours::Look&) { applyLook(); });
}

Qt::PenStyle BalanceComparisonChart::DashOf(int line)
{
    static constexpr Qt::PenStyle kDashes[kMaxLines] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                        Qt::DashDotLine};
    // Out-of-range indexes are clamped: -1 gives SolidLine and 7 gives DashDotLine.
    return kDashes[std::clamp(line, 0, kMaxLines - 1)];
}

void BalanceComparisonChart::applyLook()
{
    const colours::Look& look = colours::CurrentLook();
    setBackgroundBrush(look.chartBackground);
    QChart* balances = chart();
    balances->setBackgroundBrush(look.chartBackground);
    balances->setTitleBrush(look.chartText);
    balances->legend()->setLabelColor(look.chartText);
    balances->legend()->setPen(QPen(look.chartRule));
    const QPen rule(look.chartRule, 1);
    // Only the amount axis draws grid lines; the period axis turned its own off in the
    // constructor.
    left_->setGridLinePen(rule);
    for (QCategoryAxis* axis : {bottom_, left_}) {
        axis->setLinePen(rule);
        axis->setLabelsBrush(look.chartText);
        axis->setTitleBrush(look.chartText);
    }
    // The slices' colours, which keep 3:1 on the chart's background in every look; the
    // dashes show in the legend too.
    for (int i = 0; i < kMaxLines; ++i) {
        QLineSeries* line = lines_[i];
        // look.slices is indexed by line number, so it must hold at least kMaxLines colours.
        line->setPen(QPen(look.slices[static_cast<std::size_t>(i)], 2, DashOf(i)));
        for (QLegendMarker* marker : balances->legend()->markers(line)) {
            marker->setShape(QLegend::MarkerShapeFromSeries);
            marker->setPen(line->pen());
        }
    }
}

// The number of lines shown is the smallest of the schedule count, the name-cell count and
// kMaxLines, so a short list hides lines rather than reading past its end; e.g. 3 schedules and 3
// names show 3 lines and hide the fourth.
void BalanceComparisonChart::publish(const LoanComparison& comparison, const RegionalSettings& settings)
{
    // The names row heads the comparison; without it there is nothing to draw.
    const std::size_t loans = comparison.rows.empty()
        ? 0
        : std::min({comparison.schedules.size(), comparison.rows.front().cells.size(),
                    static_cast<std::size_t>(kMaxLines)});
    // highest starts at 0, so with no loans AmountAxisOf falls back to its one-unit step; periods
    // starts at 1 so the period axis never has an empty range.
    double highest = 0;
    int periods = 1;
    QChart* balances = chart();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxLines); ++i) {
        QLineSeries* line = lines_[static_cast<qsizetype>(i)];
        const bool shown = i < loans;
        if (shown) {
            const AmortizationSchedule& schedule = comparison.schedules[i];
            // One bulk replace: adding points one by one re-lays the chart each time.
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(schedule.rows.size()) + 1);
            // The point (0, amount) comes before the first paid period, so each line rises from
            // the full loan amount.
            points.append({0, static_cast<double>(schedule.amount)});
            for (const ScheduleRow& row : schedule.rows)
                points.append({static_cast<double>(row.period), static_cast<double>(row.balance)});
            line->replace(points);
            line->setName(QString::fromStdString(comparison.rows.front().cells[i].text));
            highest = std::max(highest, static_cast<double>(schedule.amount));
            // The period axis spans the largest periodsWithoutExtras or periodCount of any shown
            // loan.
            periods = std::max({periods, schedule.periodsWithoutExtras, schedule.periodCount});
        } else {
            line->clear();
        }
        line->setVisible(shown);
        for (QLegendMarker* marker : balances->legend()->markers(line))
            marker->setVisible(shown);
    }
    // Ticks are set only after the loop, once highest and periods have seen every shown loan.
    SetPeriodTicks(*bottom_, periods, settings);
    SetAmountTicks(*left_, highest, settings);
    setAccessibleDescription(QString::fromStdString(BalanceComparisonDescription(comparison, settings)));
}

} // namespace fendrel
