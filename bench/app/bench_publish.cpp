// One keystroke's publication of 600 periods into the schedule page and the two charts:
// the summary texts, one grid reset, three bulk series replacements and the pie.
#include "LoanViewModel.h"
#include "RepaymentChart.h"
#include "SchedulePane.h"
#include "SummaryPie.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace fendrel {
namespace {

// The report pages and the summary labels as the main window lays them out.
class ReportWindow {
public:
    // Builds the window, shows it and runs one round of events, so the first layout and paint
    // happen before any timing begins.
    ReportWindow()
    {
        auto* layout = new QVBoxLayout(&window_);
        // The reference lets each of the six array slots receive its new label.
        for (auto*& label : summary_) {
            label = new QLabel(&window_);
            layout->addWidget(label);
        }
        auto* pages = new QTabWidget(&window_);
        pane_ = new SchedulePane(pages);
        chart_ = new RepaymentChart(pages);
        pie_ = new SummaryPie(pages);
        pages->addTab(pane_, QStringLiteral("Amortization schedule"));
        pages->addTab(chart_, QStringLiteral("Repayment chart"));
        pages->addTab(pie_, QStringLiteral("Summary chart"));
        layout->addWidget(pages, 1);
        window_.resize(1000, 800);
        window_.show();
        QApplication::processEvents();
    }

    SchedulePane* pane() const { return pane_; }
    RepaymentChart* chart() const { return chart_; }
    SummaryPie* pie() const { return pie_; }

    void publish(const std::shared_ptr<const LoanViewModel>& viewModel)
    {
        // Expects the view model's summary to hold at least six entries, one for each label.
        for (std::size_t i = 0; i < summary_.size(); ++i)
            summary_[i]->setText(QString::fromStdString(viewModel->summary()[i].text));
        // The pane receives the shared pointer and so can keep the view model, while the charts
        // receive only a reference.
        pane_->setViewModel(viewModel);
        chart_->publish(*viewModel);
        pie_->publish(*viewModel);
    }

private:
    QWidget window_;
    std::array<QLabel*, 6> summary_ {};
    SchedulePane* pane_ = nullptr;
    RepaymentChart* chart_ = nullptr;
    SummaryPie* pie_ = nullptr;
};

// Two 50-year loans that differ by one keystroke in the rate, so every text changes.
std::array<std::shared_ptr<const LoanViewModel>, 2> Keystrokes()
{
    LoanParameters loan = inputs::Defaults(Date {2006, 1, 15});
    loan.termYears = 50;
    auto before = std::make_shared<const LoanViewModel>(loan, RegionalSettings {});
    loan.annualRatePercent = 6.75;
    return {before, std::make_shared<const LoanViewModel>(loan, RegionalSettings {})};
}

void BM_PublishWithoutRepaint(benchmark::State& state)
{
    ReportWindow window;
    const auto keystrokes = Keystrokes();
    std::size_t i = 0;
    // i++ % 2 alternates 0, 1, 0, 1, so no iteration republishes the loan already shown.
    for (auto _ : state)
        window.publish(keystrokes[i++ % 2]);
    // Repaints and other queued events are drained after the timed loop, so this case measures
    // publication alone.
    QApplication::processEvents();
}
// Five repetitions, with only their aggregate statistics reported.
BENCHMARK(BM_PublishWithoutRepaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PublishWithRepaint(benchmark::State& state)
{
    ReportWindow window;
    const auto keystrokes = Keystrokes();
    std::size_t i = 0;
    for (auto _ : state) {
        window.publish(keystrokes[i++ % 2]);
        // Processing events inside the loop adds each publication's repaint to the measured time.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PublishWithRepaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each step alone, to see where the time goes.
void BM_StepGrid(benchmark::State& state)
{
    ReportWindow window;
    const auto keystrokes = Keystrokes();
    std::size_t i = 0;
    for (auto _ : state)
        window.pane()->setViewModel(keystrokes[i++ % 2]);
    QApplication::processEvents();
}
BENCHMARK(BM_StepGrid)->Unit(benchmark::kMillisecond);

void BM_StepLineSeries(benchmark::State& state)
{
    ReportWindow window;
    const auto keystrokes = Keystrokes();
    std::size_t i = 0;
    for (auto _ : state)
        window.chart()->publish(*keystrokes[i++ % 2]);
    QApplication::processEvents();
}
BENCHMARK(BM_StepLineSeries)->Unit(benchmark::kMillisecond);

void BM_StepPie(benchmark::State& state)
{
    ReportWindow window;
    const auto keystrokes = Keystrokes();
    std::size_t i = 0;
    for (auto _ : state)
        window.pie()->publish(*keystrokes[i++ % 2]);
    QApplication::processEvents();
}
BENCHMARK(BM_StepPie)->Unit(benchmark::kMillisecond);

// For comparison: the engine and the cell texts of the same keystroke.
void BM_ComputeViewModel(benchmark::State& state)
{
    LoanParameters loan = inputs::Defaults(Date {2006, 1, 15});
    loan.termYears = 50;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoanViewModel(loan, RegionalSettings {}));
}
BENCHMARK(BM_ComputeViewModel)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace fendrel

int main(int argc, char** argv)
{
    // When no platform has been chosen the offscreen one is used, so the benchmarks run without a
    // display. A QT_QPA_PLATFORM that is already set is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication is constructed first, so Qt's own options are taken out of argc and argv before
    // the benchmark library parses them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
