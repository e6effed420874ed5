#include "RepaymentChart.h"

#include "AmountAxis.h"
#include "DesignColours.h"
#include "LoanViewModel.h"

#include <QCategoryAxis>
#include <QChart>
#include <QEvent>
#include <QLegend>
#include <QLocale>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace fendrel {

RepaymentChart::RepaymentChart(QWidget* parent)
    : QChartView(new QChart, parent)
    , principal_(addSeries(QStringLiteral("Principal"), colours::SkyBlue()))
    , interest_(addSeries(QStringLiteral("Interest"), colours::MoneyGreen()))
    , balance_(addSeries(QStringLiteral("Balance"), colours::Silver()))
    , plainInterest_(addSeries(QStringLiteral("Interest without extra payments"), colours::MoneyGreen()))
    , bottom_(new QValueAxis(chart()))
    , left_(new QCategoryAxis(chart()))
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
    left_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    left_->setGridLinePen(silverLine);
    for (QValueAxis* axis : {bottom_, static_cast<QValueAxis*>(left_)}) {
        axis->setLinePen(silverLine);
        axis->setMin(0);
    }
    // The period labels in the regional digits, as the grid numbers its periods.
    chart()->setLocalizeNumbers(true);
    chart()->setLocale(locale());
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
    setAmountAxis(highest, viewModel.settings());
    principal_->replace(principal);
    interest_->replace(interest);
    balance_->replace(balance);
    plainInterest_->replace(plain);
    plainInterest_->setVisible(!plain.isEmpty());
}

void RepaymentChart::setAmountAxis(double highest, const RegionalSettings& settings)
{
    AmountAxis axis = AmountAxisOf(highest, settings);
    if (axis.labels == amountLabels_)
        return;
    for (const QString& label : left_->categoriesLabels())
        left_->remove(label);
    // The first category ends where it starts, so that 0 is labelled too.
    left_->setStartValue(0);
    for (std::size_t i = 0; i < axis.labels.size(); ++i)
        left_->append(QString::fromStdString(axis.labels[i]), axis.step * static_cast<double>(i));
    left_->setRange(0, axis.top);
    amountLabels_ = std::move(axis.labels);
}

void RepaymentChart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        chart()->setLocale(locale());
    QChartView::changeEvent(event);
}

} // namespace fendrel
