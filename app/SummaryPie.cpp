#include "SummaryPie.h"

#include "ChartAccessible.h"
#include "ChartDescription.h"
#include "DesignColours.h"
#include "LoanViewModel.h"
#include "PieMark.h"

#include <QChart>
#include <QLabel>
#include <QLegend>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QRadialGradient>
#include <QTimer>

#include <vector>

namespace fendrel {

namespace {

struct SliceLook {
    const char* name;
    QColor colour;
};

std::array<SliceLook, SummaryPie::kSliceCount + 1> Slices()
{
    return {{{"Principal", colours::SkyBlue()},
             {"Interest", colours::MoneyGreen()},
             {"Tax", colours::Peach()},
             {"PMI", colours::Pink()},
             {"Extra", QColor(204, 204, 255)}}};
}

QPieSlice* AddSlice(QPieSeries* pie, const SliceLook& look)
{
    auto* slice = pie->append(QString(), 0);
    slice->setColor(look.colour);
    slice->setBorderColor(colours::Cream());
    slice->setLabelVisible(true);
    slice->setLabelPosition(QPieSlice::LabelOutside);
    slice->setLabelArmLengthFactor(0);
    return slice;
}

} // namespace

SummaryPie::SummaryPie(QWidget* parent)
    : QChartView(new QChart, parent)
    , pie_(new QPieSeries(chart()))
    , timer_(new QTimer(this))
    , empty_(new QLabel(tr("Nothing to show"), this))
{
    setObjectName(QStringLiteral("chTotal"));
    UseChartAccessible();
    // Named as its tab; publish() tells its slices in the description.
    setAccessibleName(tr("Summary chart"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::white);
    pie_->setObjectName(QStringLiteral("sePie"));
    configureChart();
    addSlices();
    timer_->setObjectName(QStringLiteral("PieTimer"));
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &SummaryPie::PieTimerTimer);
    empty_->setObjectName(QStringLiteral("emptyNotice"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette text = empty_->palette();
    text.setColor(QPalette::WindowText, colours::Text());
    empty_->setPalette(text);
    empty_->hide();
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
    for (int i = 0; i < kSliceCount; ++i)
        AddSlice(pie_, Slices()[static_cast<std::size_t>(i)]);
    relabelLegend();
}

void SummaryPie::showExtraSlice(bool shown)
{
    if (shown && !extra_) {
        extra_ = AddSlice(pie_, Slices()[kSliceCount]);
    } else if (!shown && extra_) {
        pie_->remove(extra_);
        extra_ = nullptr;
    }
}

void SummaryPie::publish(const LoanViewModel& viewModel)
{
    const auto& schedule = viewModel.schedule();
    const bool extra = schedule.totalExtra > 0;
    // The principal the level payments repaid; the extras repaid the rest.
    const Extended principal = extra ? schedule.amount - schedule.totalExtra : schedule.amount;
    const std::array<double, kSliceCount + 1> values {
        static_cast<double>(principal), static_cast<double>(schedule.totalInterest),
        static_cast<double>(schedule.totalTax), static_cast<double>(schedule.totalPMI),
        static_cast<double>(schedule.totalExtra)};
    showExtraSlice(extra);
    double total = 0;
    for (double value : values)
        total += value;
    // A pie of nothing would be drawn as one full disk of the last slice.
    pie_->setVisible(total > 0);
    empty_->setVisible(!(total > 0));
    const auto slices = pie_->slices();
    const auto looks = Slices();
    std::vector<PieSliceFigure> figures;
    for (int i = 0; i < static_cast<int>(slices.size()); ++i) {
        slices[i]->setValue(values[i]);
        slices[i]->setLabel(
            QString::fromStdString(FormatPieMark(PercentOf(values[i], total), viewModel.settings())));
        figures.push_back({looks[static_cast<std::size_t>(i)].name, values[i]});
    }
    relabelLegend();
    setAccessibleDescription(QString::fromStdString(SummaryPieDescription(figures, viewModel.settings())));
}

void SummaryPie::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    empty_->setGeometry(rect());
}

void SummaryPie::relabelLegend()
{
    // A legend entry follows its slice's label, which is the percent mark here.
    const auto markers = chart()->legend()->markers(pie_);
    const auto looks = Slices();
    for (int i = 0; i < markers.size() && i < static_cast<int>(looks.size()); ++i)
        markers[i]->setLabel(QString::fromUtf8(looks[static_cast<std::size_t>(i)].name));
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
