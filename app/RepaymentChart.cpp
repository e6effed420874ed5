#include "RepaymentChart.h"

#include "DesignColours.h"
#include "LoanViewModel.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace fendrel {

namespace {

constexpr int kAmountTicks = 5;

// A round top for the amount axis (1, 2, 2.5 or 5 times a power of ten per interval), so
// that most keystrokes leave the axis as it was: changing it re-lays every series.
double RoundAmountTop(double highest)
{
    if (!(highest > 0))
        return 1;
    const double interval = highest / (kAmountTicks - 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(interval)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * magnitude >= interval)
            return step * magnitude * (kAmountTicks - 1);
    return 10 * magnitude * (kAmountTicks - 1);
}

} // namespace

RepaymentChart::RepaymentChart(QWidget* parent)
    : QChartView(new QChart, parent)
    , principal_(addSeries(QStringLiteral("Principal"), colours::SkyBlue()))
    , interest_(addSeries(QStringLiteral("Interest"), colours::MoneyGreen()))
    , balance_(addSeries(QStringLiteral("Balance"), colours::Silver()))
    , plainInterest_(addSeries(QStringLiteral("Interest without extra payments"), colours::MoneyGreen()))
    , bottom_(new QValueAxis(chart()))
    , left_(new QValueAxis(chart()))
{
    setObjectName(QStringLiteral("PaymentChart"));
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
    QPen dashed = plainInterest_->pen();
    dashed.setStyle(Qt::DashLine);
    plainInterest_->setPen(dashed);
    plainInterest_->setVisible(false);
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
    bottom_->setLabelFormat(QStringLiteral("%d"));
    bottom_->setGridLineVisible(false);
    left_->setTitleText(QStringLiteral("Amount"));
    left_->setLabelFormat(QStringLiteral("%.0f"));
    left_->setGridLinePen(silverLine);
    left_->setTickCount(kAmountTicks);
    for (QValueAxis* axis : {bottom_, left_}) {
        axis->setLinePen(silverLine);
        axis->setMin(0);
    }
    chart()->addAxis(bottom_, Qt::AlignBottom);
    chart()->addAxis(left_, Qt::AlignLeft);
    for (QLineSeries* series : {principal_, interest_, balance_, plainInterest_}) {
        series->attachAxis(bottom_);
        series->attachAxis(left_);
    }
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
    bottom_->setMax(schedule.periodsWithoutExtras);
    left_->setMax(RoundAmountTop(highest));
    principal_->replace(principal);
    interest_->replace(interest);
    balance_->replace(balance);
    plainInterest_->replace(plain);
    plainInterest_->setVisible(!plain.isEmpty());
}

} // namespace fendrel
