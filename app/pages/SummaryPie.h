#pragma once

#include <QChartView>

#include <array>

class QLabel;
class QPieSeries;
class QPieSlice;
class QTimer;

namespace fendrel {

class LoanViewModel;

// The "Summary chart" page `chTotal`: what the whole loan costs, as a pie of principal,
// interest, tax and PMI with each slice's share in percent. With extra payments a fifth
// slice "Extra" takes the principal they repaid out of the "Principal" slice; with closing
// costs a slice "Costs" shows what was paid at closing. When every
// total is zero there is no whole to share: the slices are hidden and the page says
// "Nothing to show".
class SummaryPie : public QChartView {
    Q_OBJECT
public:
    static constexpr int kSliceCount = 4;
    // "Extra" and "Costs", shown only while used.
    static constexpr int kOptionalSliceCount = 2;

    explicit SummaryPie(QWidget* parent = nullptr);

    void publish(const LoanViewModel& viewModel);
    // No figures while the inputs are refused: no pie, the empty notice; a screen reader
    // hears `why`.
    void showNoFigures(const QString& why);

    // The page's show event: the first time, the pie turns once.
    void tabTotalShow();
    // One tick of that turn: 5 degrees, stopping after the tick that starts at 355.
    void PieTimerTimer();

    QPieSeries* sePie() const { return pie_; }
    QTimer* PieTimer() const { return timer_; }
    int rotationAngle() const { return angle_; }
    // The slice's name as its legend entry shows it.
    QString legendLabel(int slice) const;
    // The notice shown instead of an empty pie.
    QLabel* emptyNotice() const { return empty_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void configureChart();
    // Background, texts and slice colours of the current look.
    void applyLook();
    void addSlices();
    // The "Extra" and "Costs" slices after the four, in that order, as far as shown.
    void showOptionalSlices(bool extra, bool costs);
    // The slice's place in the colours and names: "Costs" keeps its own while "Extra" is away.
    std::size_t kindOf(qsizetype slice) const;
    void setRotation(int degrees);
    void relabelLegend();

    QPieSeries* pie_;            // owned by the chart
    QPieSlice* extra_ = nullptr; // owned by the pie while shown
    QPieSlice* costs_ = nullptr; // owned by the pie while shown
    QTimer* timer_;              // child of this view
    QLabel* empty_;              // child of this view
    int angle_ = 0;
    bool turned_ = false;
};

} // namespace fendrel
