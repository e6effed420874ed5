#pragma once

#include <QWidget>

#include <array>
#include <vector>

class QLabel;

namespace fendrel {

struct CaptionedText;
class LoanViewModel;

// The "Mortgage summary" group: six right-aligned captions and their values in bold.
class SummaryPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLineCount = 6;
    // "Extra payments:", "Interest saved:", "Time saved:", "PMI ends:", "Highest payment:"
    // as far as used.
    static constexpr int kExtraLineCount = 5;
    // "APR:" … "Cash to close:" while costs are used.
    static constexpr int kCostLineCount = 7;

    explicit SummaryPanel(QWidget* parent = nullptr);

    // Shows the summary lines of a recalculation; returns how many extra-payment and cost
    // lines show.
    int publish(const LoanViewModel& viewModel);
    // No figures while the inputs are refused: the six captions stay without values and
    // the other lines go. Returns 0, the lines beyond the six that show.
    int showNoFigures();

private:
    template <std::size_t N>
    struct OptionalLines {
        std::array<QLabel*, N> captions {};
        std::array<QLabel*, N> values {};
    };
    template <std::size_t N>
    void addOptionalLines(OptionalLines<N>& lines, const char* name, int firstRow);
    template <std::size_t N>
    static int showOptionalLines(OptionalLines<N>& lines, const std::vector<CaptionedText>& shown);

    std::array<QLabel*, kLineCount> captions_ {};
    std::array<QLabel*, kLineCount> values_ {};
    OptionalLines<kExtraLineCount> extraLines_;
    OptionalLines<kCostLineCount> costLines_;
};

} // namespace fendrel
