#include "SummaryPie.h"

#include "GridColours.h"
#include "LoanViewModel.h"
#include "PieMark.h"

#include <QChart>
#include <QLegend>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QRadialGradient>
#include <QTimer>

namespace fendrel {

namespace {

struct SliceLook {
    const char* name;
    QColor colour;
};

std::array<SliceLook, SummaryPie::kSliceCount> Slices()
{
    return {{{"Principal", colours::SkyBlue()},
             {"Interest", colours::MoneyGreen()},
             {"Tax", colours::Peach()},
             {"PMI", colours::Pink()}}};
}

} // namespace

SummaryPie::SummaryPie(QWidget* parent)
    : QChartView(new QChart, parent), pie_(new QPieSeries(chart())), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("chTotal"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::white);
    pie_->setObjectName(QStringLiteral("sePie"));
    configureChart();
    addSlices();
    timer_->setObjectName(QStringLiteral("PieTimer"));
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &SummaryPie::PieTimerTimer);
}

void SummaryPie::configureChart()
{
    QChart* summary = chart();
    summary->setTitle(QStringLiteral("Summary"));
    QRadialGradient fade(0.5, 0.5, 0.5);
    fade.setCoordinateMode(QGradient::ObjectMode);
    fade.setColorAt(0, colours::Cream());
    fade.setColorAt(1, Qt::white);
    summary->setBackgroundBrush(fade);
    summary->setBackgroundRoundness(0);
    summary->setAnimationOptions(QChart::NoAnimation);
    summary->legend()->setAlignment(Qt::AlignTop);
    summary->legend()->setPen(QPen(colours::Silver()));
    summary->addSeries(pie_);
}

void SummaryPie::addSlices()
{
    for (const auto& look : Slices()) {
        auto* slice = pie_->append(QString(), 0);
        slice->setColor(look.colour);
        slice->setBorderColor(colours::Cream());
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelOutside);
        slice->setLabelArmLengthFactor(0);
    }
    relabelLegend();
}

void SummaryPie::publish(const LoanViewModel& viewModel)
{
    const auto& schedule = viewModel.schedule();
    const std::array<double, kSliceCount> values{
        static_cast<double>(schedule.amount), static_cast<double>(schedule.totalInterest),
        static_cast<double>(schedule.totalTax), static_cast<double>(schedule.totalPMI)};
    double total = 0;
    for (double value : values)
        total += value;
    const auto slices = pie_->slices();
    for (int i = 0; i < kSliceCount; ++i) {
        slices[i]->setValue(values[i]);
        slices[i]->setLabel(QString::fromStdString(
            FormatPieMark(PercentOf(values[i], total), viewModel.settings())));
    }
    relabelLegend();
}

void SummaryPie::relabelLegend()
{
    // A legend entry follows its slice's label, which is the percent mark here.
    const auto markers = chart()->legend()->markers(pie_);
    const auto looks = Slices();
    for (int i = 0; i < markers.size() && i < kSliceCount; ++i)
        markers[i]->setLabel(QString::fromUtf8(looks[i].name));
}

QString SummaryPie::legendLabel(int slice) const
{
    return chart()->legend()->markers(pie_).at(slice)->label();
}

void SummaryPie::tabTotalShow()
{
    if (turned_)
        return;
    turned_ = true;
    timer_->start();
}

void SummaryPie::PieTimerTimer()
{
    if (angle_ == 355)
        timer_->stop();
    setRotation((angle_ + 5) % 360);
}

void SummaryPie::setRotation(int degrees)
{
    angle_ = degrees;
    pie_->setPieStartAngle(degrees);
    pie_->setPieEndAngle(degrees + 360);
}

} // namespace fendrel
