#include "RepaymentChart.h"

#include "CategoryTicks.h"
#include "ChartAccessible.h"
#include "ChartDescription.h"
#include "DesignColours.h"
#include "DisplayFormat.h"
#include "LoanViewModel.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

#include <algorithm>

namespace fendrel {

RepaymentChart::RepaymentChart(QWidget* parent)
    : QChartView(new QChart, parent)
    , principal_(addSeries(QStringLiteral("Principal"), colours::CurrentLook().principalLine))
    , interest_(addSeries(QStringLiteral("Interest"), colours::CurrentLook().interestLine))
    , balance_(addSeries(QStringLiteral("Balance"), colours::Silver()))
    , plainInterest_(addSeries(QStringLiteral("Interest without extra payments"),
                               colours::CurrentLook().plainInterestLine))
    , payment_(addSeries(QStringLiteral("Principal and interest"), colours::CurrentLook().principalLine))
    , bottom_(new QCategoryAxis(chart()))
    , left_(new QCategoryAxis(chart()))
    , right_(new QCategoryAxis(chart()))
{
    setObjectName(QStringLiteral("PaymentChart"));
    UseChartAccessible();
    // Named as its tab; publish() tells its figures in the description.
    setAccessibleName(tr("Repayment chart"));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(colours::Cream());
    configureChart();
    configureAxes();
    // The balance is kept for whoever reads the series, but only the two running sums
    // are drawn.
    QPen noLine(colours::Silver());
    noLine.setStyle(Qt::NoPen);
    balance_->setPen(noLine);
    balance_->setVisible(false);
    plainInterest_->setVisible(false);
    payment_->setVisible(false);
    right_->setVisible(false);
    colours::Follow(this, [this](const colours::Look&) { applyLook(); });
}

void RepaymentChart::applyLook()
{
    const colours::Look& look = colours::CurrentLook();
    setBackgroundBrush(look.chartBackground);
    QChart* payments = chart();
    payments->setBackgroundBrush(look.chartBackground);
    payments->setTitleBrush(look.chartText);
    payments->legend()->setLabelColor(look.chartText);
    payments->legend()->setPen(QPen(look.chartRule));
    const QPen rule(look.chartRule, 1);
    left_->setGridLinePen(rule);
    for (QCategoryAxis* axis : {bottom_, left_, right_}) {
        axis->setLinePen(rule);
        axis->setLabelsBrush(look.chartText);
        axis->setTitleBrush(look.chartText);
    }
    // Each line its own colour; under high contrast, where they share one, their dashes
    // tell them apart. The line without extras is always dashed, in the legend too.
    principal_->setPen(QPen(look.principalLine, 2));
    interest_->setPen(QPen(look.interestLine, 2, look.patterned ? Qt::DotLine : Qt::SolidLine));
    plainInterest_->setPen(QPen(look.plainInterestLine, 2, Qt::DashLine));
    // The payment takes the principal's colour in a dash-dot pattern of its own.
    payment_->setPen(QPen(look.principalLine, 2, Qt::DashDotLine));
    for (QLineSeries* series : {plainInterest_, payment_}) {
        for (QLegendMarker* marker : payments->legend()->markers(series)) {
            marker->setShape(QLegend::MarkerShapeFromSeries);
            marker->setPen(series->pen());
        }
    }
    // Under high contrast every legend entry shows its dashes.
    for (QLineSeries* series : {principal_, interest_}) {
        for (QLegendMarker* marker : payments->legend()->markers(series)) {
            marker->setShape(look.patterned ? QLegend::MarkerShapeFromSeries : QLegend::MarkerShapeDefault);
            marker->setPen(series->pen());
        }
    }
}

QLineSeries* RepaymentChart::addSeries(const QString& title, const QColor& colour)
{
    auto* series = new QLineSeries(chart());
    series->setName(title);
    series->setPen(QPen(colour, 2));
    series->setPointsVisible(false);
    series->setPointLabelsVisible(false);
    chart()->addSeries(series);
    return series;
}

void RepaymentChart::configureChart()
{
    QChart* payments = chart();
    payments->setTitle(QStringLiteral("Payments"));
    payments->setBackgroundBrush(colours::Cream());
    payments->setBackgroundPen(Qt::NoPen);
    payments->setBackgroundRoundness(0);
    payments->setMargins(QMargins(8, 3, 8, 3));
    payments->setAnimationOptions(QChart::NoAnimation);
    payments->legend()->setAlignment(Qt::AlignTop);
    payments->legend()->setPen(QPen(colours::Silver()));
}

void RepaymentChart::configureAxes()
{
    const QPen silverLine(colours::Silver(), 1);
    bottom_->setTitleText(QStringLiteral("Period"));
    bottom_->setGridLineVisible(false);
    left_->setTitleText(QStringLiteral("Amount"));
    left_->setGridLinePen(silverLine);
    for (QCategoryAxis* axis : {bottom_, left_}) {
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setLinePen(silverLine);
        axis->setMin(0);
    }
    right_->setTitleText(QStringLiteral("Principal and interest"));
    right_->setGridLineVisible(false);
    right_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    right_->setLinePen(silverLine);
    right_->setMin(0);
    chart()->addAxis(bottom_, Qt::AlignBottom);
    chart()->addAxis(left_, Qt::AlignLeft);
    chart()->addAxis(right_, Qt::AlignRight);
    for (QLineSeries* series : {principal_, interest_, balance_, plainInterest_}) {
        series->attachAxis(bottom_);
        series->attachAxis(left_);
    }
    payment_->attachAxis(bottom_);
    payment_->attachAxis(right_);
}

void RepaymentChart::publish(const LoanViewModel& viewModel)
{
    const auto& schedule = viewModel.schedule();
    const int n = schedule.periodCount;
    // One bulk replace per series: adding points one by one re-lays the chart each time.
    QList<QPointF> principal, interest, balance;
    principal.reserve(n + 1);
    interest.reserve(n + 1);
    balance.reserve(n + 1);
    principal.append({0, 0});
    interest.append({0, 0});
    balance.append({0, static_cast<double>(schedule.amount)});
    double highest = 0;
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const auto p = static_cast<double>(schedule.cumulativePrincipal[i]);
        const auto c = static_cast<double>(schedule.cumulativeInterest[i]);
        principal.append({double(k), p});
        interest.append({double(k), c});
        balance.append({double(k), static_cast<double>(schedule.rows[i].balance)});
        highest = std::max({highest, p, c});
    }
    QList<QPointF> plain;
    const auto& plainInterest = schedule.cumulativeInterestWithoutExtras;
    if (!plainInterest.empty()) {
        plain.reserve(static_cast<qsizetype>(plainInterest.size()) + 1);
        plain.append({0, 0});
        for (std::size_t i = 0; i < plainInterest.size(); ++i)
            plain.append({double(i + 1), static_cast<double>(plainInterest[i])});
        highest = std::max(highest, plain.back().y());
    }
    // The axis keeps the whole term, so a loan paid off early ends short of its right edge.
    setPeriodAxis(schedule.periodsWithoutExtras, viewModel.settings());
    setAmountAxis(highest, viewModel.settings());
    principal_->replace(principal);
    interest_->replace(interest);
    balance_->replace(balance);
    plainInterest_->replace(plain);
    plainInterest_->setVisible(!plain.isEmpty());
    publishPayment(viewModel);
    setAccessibleDescription(QString::fromStdString(RepaymentChartDescription(viewModel)));
}

void RepaymentChart::showNoFigures(const QString& why)
{
    for (QLineSeries* series : {principal_, interest_, balance_, plainInterest_})
        series->clear();
    payment_->clear();
    payment_->setVisible(false);
    right_->setVisible(false);
    for (QLegendMarker* marker : chart()->legend()->markers(payment_))
        marker->setVisible(false);
    setAccessibleDescription(why);
}

// The payment of each period as a step: level from the period before a change to the
// period of the change, then straight up or down. Without a rate change the line and its
// axis are hidden and the chart is as it always was.
void RepaymentChart::publishPayment(const LoanViewModel& viewModel)
{
    const auto& schedule = viewModel.schedule();
    QList<QPointF> steps;
    double highest = 0;
    if (!schedule.rateSteps.empty() && !schedule.rows.empty()) {
        double level = static_cast<double>(schedule.rows.front().levelPayment);
        steps.append({0, level});
        for (int k = 2; k <= schedule.periodCount; ++k) {
            const auto w = static_cast<double>(schedule.rows[static_cast<std::size_t>(k - 1)].levelPayment);
            highest = std::max(highest, level);
            // A recast at the same rate may move W below a cent: no step.
            if (std::llround(w * 100) == std::llround(level * 100))
                continue;
            steps.append({double(k - 1), level});
            steps.append({double(k - 1), w});
            level = w;
        }
        highest = std::max(highest, level);
        steps.append({double(schedule.periodCount), level});
    }
    const bool shown = !steps.isEmpty();
    if (shown)
        SetAmountTicks(*right_, highest, viewModel.settings());
    payment_->replace(steps);
    payment_->setVisible(shown);
    right_->setVisible(shown);
    // A hidden series keeps its legend entry unless told otherwise.
    for (QLegendMarker* marker : chart()->legend()->markers(payment_))
        marker->setVisible(shown);
}

void RepaymentChart::setAmountAxis(double highest, const RegionalSettings& settings)
{
    SetAmountTicks(*left_, highest, settings);
}

void RepaymentChart::setPeriodAxis(int periods, const RegionalSettings& settings)
{
    SetPeriodTicks(*bottom_, periods, settings);
}

} // namespace fendrel
