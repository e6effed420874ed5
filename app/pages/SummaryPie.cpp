/*
 * Draws the loan's totals as a pie with four fixed slices and up to two optional ones, styled from
 * the current colour look. The slices show percentages, while the legend shows each slice's name.
 * publish() first adds or removes the optional slices, then sets each slice's value and label by
 * its kind, so the figures stay matched when "Costs" sits fifth without "Extra". A timer turns the
 * pie once, the first time the tab is shown. A notice label covers the view when there is nothing
 * to share.
 */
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

// One slice kind's legend name and fill pattern.
struct SliceLook {
    const char* name;
    // Under high contrast, where the slices share one colour.
    Qt::BrushStyle pattern;
};

// Indexed by slice kind: the four fixed slices, then Extra and Costs, the same index that picks
// the slice colour from the look.
std::array<SliceLook, SummaryPie::kSliceCount + SummaryPie::kOptionalSliceCount> Slices()
{
    return {{{"Principal", Qt::SolidPattern},
             {"Interest", Qt::BDiagPattern},
             {"Tax", Qt::CrossPattern},
             {"PMI", Qt::FDiagPattern},
             {"Extra", Qt::DiagCrossPattern},
             {"Costs", Qt::HorPattern}}};
}

void StyleSlice(QPieSlice* slice, std::size_t index, const colours::Look& look)
{
    const QColor colour = look.slices.at(index);
    // The kind's pattern applies only when the look is patterned; otherwise the fill is solid.
    slice->setBrush(QBrush(colour, look.patterned ? Slices().at(index).pattern : Qt::SolidPattern));
    slice->setBorderColor(look.sliceBorder);
    slice->setLabelColor(look.chartText);
}

// Appends a zero-valued, unlabelled slice, which publish() fills in. An arm length of 0 puts the
// label just outside the rim.
QPieSlice* AddSlice(QPieSeries* pie, std::size_t index)
{
    auto* slice = pie->append(QString(), 0);
    StyleSlice(slice, index, colours::CurrentLook());
    slice->setLabelVisible(true);
    slice->setLabelPosition(QPieSlice::LabelOutside);
    slice->setLabelArmLengthFactor(0);
    return slice;
}

} // namespace

// The chart is handed to the view, and the pie series is parented to the chart.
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
    pie_->setObjectName(QStringLiteral("sePie"));
    configureChart();
    addSlices();
    timer_->setObjectName(QStringLiteral("PieTimer"));
    // Each tick turns the pie 5 degrees, so a full turn takes 72 ticks of 10 ms.
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &SummaryPie::PieTimerTimer);
    empty_->setObjectName(QStringLiteral("emptyNotice"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
    empty_->hide();
    // applyLook runs again whenever the look changes.
    colours::Follow(this, [this](const colours::Look&) { applyLook(); });
}

void SummaryPie::applyLook()
{
    const colours::Look& look = colours::CurrentLook();
    setBackgroundBrush(look.pieEdge);
    QChart* summary = chart();
    // In ObjectMode a centre and radius of 0.5 span the chart's own box: pieCentre sits at the
    // middle and fades to pieEdge at the sides.
    QRadialGradient fade(0.5, 0.5, 0.5);
    fade.setCoordinateMode(QGradient::ObjectMode);
    fade.setColorAt(0, look.pieCentre);
    fade.setColorAt(1, look.pieEdge);
    summary->setBackgroundBrush(fade);
    summary->setTitleBrush(look.chartText);
    summary->legend()->setLabelColor(look.chartText);
    summary->legend()->setPen(QPen(look.chartRule));
    const auto slices = pie_->slices();
    for (qsizetype i = 0; i < slices.size(); ++i)
        StyleSlice(slices[i], kindOf(i), look);
    QPalette text = empty_->palette();
    text.setColor(QPalette::WindowText, look.chartText);
    empty_->setPalette(text);
}

void SummaryPie::configureChart()
{
    QChart* summary = chart();
    summary->setTitle(QStringLiteral("Summary"));
    summary->setBackgroundRoundness(0);
    summary->setAnimationOptions(QChart::NoAnimation);
    summary->legend()->setAlignment(Qt::AlignTop);
    summary->addSeries(pie_);
}

void SummaryPie::addSlices()
{
    for (int i = 0; i < kSliceCount; ++i)
        AddSlice(pie_, static_cast<std::size_t>(i));
    relabelLegend();
}

void SummaryPie::showOptionalSlices(bool extra, bool costs)
{
    // Nothing changes when the optional slices already shown match the request.
    if (extra == (extra_ != nullptr) && costs == (costs_ != nullptr))
        return;
    // Appended afresh, so that "Extra" always comes before "Costs".
    for (QPieSlice** slice : {&extra_, &costs_}) {
        if (*slice)
            pie_->remove(*slice);
        *slice = nullptr;
    }
    if (extra)
        extra_ = AddSlice(pie_, kSliceCount);
    if (costs)
        costs_ = AddSlice(pie_, kSliceCount + 1);
}

// Position equals kind, except that "Costs" always maps to kind 5. Without "Extra", Costs sits at
// index 4; with it, Costs is at 5 either way.
std::size_t SummaryPie::kindOf(qsizetype slice) const
{
    if (costs_ && pie_->slices().at(slice) == costs_)
        return kSliceCount + 1;
    return static_cast<std::size_t>(slice);
}

void SummaryPie::publish(const LoanViewModel& viewModel)
{
    const auto& schedule = viewModel.schedule();
    const bool extra = schedule.totalExtra > 0;
    const auto& costFigures = viewModel.costFigures();
    const bool costs = costFigures && costFigures->closingCosts > 0;
    // The principal the level payments repaid; the extras repaid the rest.
    const Extended principal = extra ? schedule.amount - schedule.totalExtra : schedule.amount;
    const std::array<double, kSliceCount + kOptionalSliceCount> values {
        static_cast<double>(principal),
        static_cast<double>(schedule.totalInterest),
        static_cast<double>(schedule.totalTax),
        static_cast<double>(schedule.totalPMI),
        static_cast<double>(schedule.totalExtra),
        costs ? static_cast<double>(costFigures->closingCosts) / 100 : 0.0}; // whole cents
    showOptionalSlices(extra, costs);
    double total = 0;
    for (double value : values)
        total += value;
    // A pie of nothing would be drawn as one full disk of the last slice.
    pie_->setVisible(total > 0);
    empty_->setVisible(!(total > 0));
    const auto slices = pie_->slices();
    const auto looks = Slices();
    std::vector<PieSliceFigure> figures;
    // Values are looked up by kind, so the fifth slice takes the Costs value when Extra is absent.
    // Each label is the slice's share of the total of all six values.
    for (qsizetype i = 0; i < slices.size(); ++i) {
        const std::size_t kind = kindOf(i);
        slices[i]->setValue(values[kind]);
        slices[i]->setLabel(
            QString::fromStdString(FormatPieMark(PercentOf(values[kind], total), viewModel.settings())));
        figures.push_back({looks[kind].name, values[kind]});
    }
    // Must come after the setLabel calls above, or the legend would show the percent marks.
    relabelLegend();
    setAccessibleDescription(QString::fromStdString(SummaryPieDescription(figures, viewModel.settings())));
}

void SummaryPie::showNoFigures(const QString& why)
{
    // The slices keep their last values and are only hidden.
    pie_->setVisible(false);
    empty_->setVisible(true);
    setAccessibleDescription(why);
}

void SummaryPie::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    // The notice covers the whole view, so its centred text sits in the middle of the chart.
    empty_->setGeometry(rect());
}

void SummaryPie::relabelLegend()
{
    // A legend entry follows its slice's label, which is the percent mark here.
    const auto markers = chart()->legend()->markers(pie_);
    const auto looks = Slices();
    // The loop is bounded by both counts, so a missing marker or slice is skipped.
    for (qsizetype i = 0; i < markers.size() && i < pie_->slices().size(); ++i)
        markers[i]->setLabel(QString::fromUtf8(looks[kindOf(i)].name));
}

QString SummaryPie::legendLabel(int slice) const
{
    return chart()->legend()->markers(pie_).at(slice)->label();
}

// Only the first call starts the turn, because turned_ is never reset.
void SummaryPie::tabTotalShow()
{
    if (turned_)
        return;
    turned_ = true;
    timer_->start();
}

void SummaryPie::PieTimerTimer()
{
    // The tick that finds 355 stops the timer but still sets (355 + 5) % 360 = 0, so the pie ends
    // where it began.
    if (angle_ == 355)
        timer_->stop();
    setRotation((angle_ + 5) % 360);
}

void SummaryPie::setRotation(int degrees)
{
    angle_ = degrees;
    // The end angle is the start plus 360, so the pie stays a full circle while it turns.
    pie_->setPieStartAngle(degrees);
    pie_->setPieEndAngle(degrees + 360);
}

} // namespace fendrel
