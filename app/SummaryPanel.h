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

    explicit SummaryPanel(QWidget* parent = nullptr);

    // Shows the summary lines of a recalculation.
    void publish(const LoanViewModel& viewModel);

private:
    std::array<QLabel*, kLineCount> captions_{};
    std::array<QLabel*, kLineCount> values_{};
};

} // namespace fendrel
