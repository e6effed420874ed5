#pragma once

#include <QChartView>

class QCategoryAxis;
class QLineSeries;

namespace fendrel {

class LoanViewModel;
struct RegionalSettings;

// The "Repayment chart" page `PaymentChart`: running principal and running interest over
// the periods, plus the remaining balance, which is filled but never drawn. With extra
// payments, the running interest the plain loan would have cost is drawn dashed beside
// them, up to the end of the term, so the saving shows. The amount axis is labelled in the
// regional money format in whole units, the period axis in the regional digits. While a rate
// change applies, the monthly payment (W of each period) is drawn as a stepped line on an
// amount axis of its own at the right.
class RepaymentChart : public QChartView {
    Q_OBJECT
public:
    explicit RepaymentChart(QWidget* parent = nullptr);

    // Refills the three series with n + 1 points each (period 0 to n).
    void publish(const LoanViewModel& viewModel);
    // No figures while the inputs are refused: empty series; a screen reader hears `why`.
    void showNoFigures(const QString& why);

    QLineSeries* sePrincipal() const { return principal_; }
    QLineSeries* seInterest() const { return interest_; }
    QLineSeries* seBalance() const { return balance_; }
    QLineSeries* seInterestWithoutExtras() const { return plainInterest_; }
    QLineSeries* sePayment() const { return payment_; }
    // Both axes carry their tick labels as categories that end at the tick's value.
    QCategoryAxis* bottomAxis() const { return bottom_; }
    QCategoryAxis* leftAxis() const { return left_; }
    // The payment's axis; shown only with the payment line.
    QCategoryAxis* rightAxis() const { return right_; }

private:
    QLineSeries* addSeries(const QString& title, const QColor& colour);
    // Background, texts, rules and line pens of the current look.
    void applyLook();
    void configureChart();
    void configureAxes();
    void setAmountAxis(double highest, const RegionalSettings& settings);
    void setPeriodAxis(int periods, const RegionalSettings& settings);
    void publishPayment(const LoanViewModel& viewModel);

    // All owned by the chart, which this view owns.
    QLineSeries* principal_;
    QLineSeries* interest_;
    QLineSeries* balance_;
    QLineSeries* plainInterest_;
    QLineSeries* payment_;
    QCategoryAxis* bottom_;
    QCategoryAxis* left_;
    QCategoryAxis* right_;
};

} // namespace fendrel
