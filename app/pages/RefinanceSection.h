#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace fendrel {

class LoanViewModel;
class RefinanceView;
struct RefinanceTerms;

// Refinancing on the Compare page: "Refinance…" asks for the terms of a new loan
// (RefinanceDialog), and the section then shows keeping the window's loan and refinancing it
// side by side (RefinanceView), rewritten on every recalculation. Hidden until terms are
// given; terms that no longer fit the loan (a month after its end) say so instead.
class RefinanceSection : public QWidget {
    Q_OBJECT
public:
    explicit RefinanceSection(QWidget* parent = nullptr);
    ~RefinanceSection() override;

    // "Refinance…"; its owner puts it in its row of buttons.
    QPushButton* button() const { return button_; }
    RefinanceView* view() const { return view_; }
    QLabel* problem() const { return problem_; }

    // The window's loan after a recalculation; the figures follow it.
    void setCurrentLoan(std::shared_ptr<const LoanViewModel> model);
    // The terms as the dialog's OK gives them; the figures are computed at once.
    void setTerms(const RefinanceTerms& terms);
    std::optional<RefinanceTerms> terms() const;
    // No terms (another loan came into the window): hidden, and the dialog opens afresh.
    void clearTerms();
    // Opens the dialog (window-modal) with the last terms; OK shows their figures.
    void askTerms();

private:
    void refresh();

    QPushButton* button_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* problem_ = nullptr;
    RefinanceView* view_ = nullptr;
    std::shared_ptr<const LoanViewModel> model_;
    std::unique_ptr<RefinanceTerms> terms_;
};

} // namespace fendrel
