#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace fendrel {

struct LoanParameters;
class MonthYearDateEdit;

// "Pay off by" in the extra payments: a month and year and "Find extra" (Enter in the field
// does the same), which finds the smallest extra each month in whole cents that ends the
// loan by then. The sentence that tells the result is a line of its own that the group
// places below the row; the field and the button carry it as their accessible description,
// so a screen reader hears it where the focus is.
class PayOffByRow : public QWidget {
    Q_OBJECT
public:
    // The loan the window shows now; asked at each search.
    using LoanSource = std::function<LoanParameters()>;

    explicit PayOffByRow(QWidget* parent = nullptr);
    ~PayOffByRow() override;

    void setLoanSource(LoanSource source);

    MonthYearDateEdit* field() const { return editPayOffBy; }
    QPushButton* button() const { return btnPayOffBy; }
    // The result's sentence, hidden until a search tells something.
    QLabel* sentence() const { return lblPayOffBy; }
    // Hides the sentence (the inputs it spoke of were reset).
    void clearSentence();
    // The sentence goes once the loan shown is no longer the one it spoke of.
    void loanShown(const LoanParameters& shown);

    // Runs the search on the loan of the source. Throws fendrel::Error as the schedule does.
    void findExtra();

signals:
    // A search found the monthly extra (ten-thousandths, whole cents).
    void found(std::int64_t monthlyExtra);
    // The sentence showed, changed or went.
    void sentenceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSentence(const QString& text);

    MonthYearDateEdit* editPayOffBy = nullptr;
    QPushButton* btnPayOffBy = nullptr;
    QLabel* lblPayOffBy = nullptr;
    LoanSource source_;
    std::unique_ptr<LoanParameters> spokenOf_; // with the found extra; while the sentence shows
};

} // namespace fendrel
