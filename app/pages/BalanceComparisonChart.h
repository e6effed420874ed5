#pragma once

#include <QChartView>
#include <QList>

class QCategoryAxis;
class QLineSeries;

namespace fendrel {

struct LoanComparison;
struct RegionalSettings;

// The balance curves of the compared loans in one chart `BalanceComparison`: one line per
// loan from its amount at period 0 to its last payment, named in the legend as its column,
// each in its own colour and dash pattern so that colour alone never tells them apart. A
// screen reader meets it as a chart named "Balance comparison chart" whose description
// tells each loan's start balance and pay-off month.
class BalanceComparisonChart : public QChartView {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 4;

    explicit BalanceComparisonChart(QWidget* parent = nullptr);

    // One line per loan of `comparison`; the lines of loans no longer compared are hidden.
    void publish(const LoanComparison& comparison, const RegionalSettings& settings);

    // Every line, shown or not, in the loans' order.
    const QList<QLineSeries*>& lines() const { return lines_; }
    QCategoryAxis* bottomAxis() const { return bottom_; }
    QCategoryAxis* leftAxis() const { return left_; }
    // The dash pattern of line i, the same in every look.
    static Qt::PenStyle DashOf(int line);

private:
    void applyLook();

    // All owned by the chart, which this view owns.
    QList<QLineSeries*> lines_;
    QCategoryAxis* bottom_;
    QCategoryAxis* left_;
};

} // namespace fendrel
