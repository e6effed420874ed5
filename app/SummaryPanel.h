#pragma once

#include <QWidget>

#include <array>

class QLabel;

namespace fendrel {

class LoanViewModel;

// The "Mortgage summary" group: six right-aligned captions and their values in bold.
class SummaryPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLineCount = 6;
    // "Extra payments:", "Interest saved:", "Time saved:", "PMI ends:" as far as used.
    static constexpr int kExtraLineCount = 4;

    explicit SummaryPanel(QWidget* parent = nullptr);

    // Shows the summary lines of a recalculation; returns how many extra-payment lines show.
    int publish(const LoanViewModel& viewModel);

private:
    std::array<QLabel*, kLineCount> captions_ {};
    std::array<QLabel*, kLineCount> values_ {};
    std::array<QLabel*, kExtraLineCount> extraCaptions_ {};
    std::array<QLabel*, kExtraLineCount> extraValues_ {};
};

} // namespace fendrel
