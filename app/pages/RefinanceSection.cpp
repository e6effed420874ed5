/*
 * Keeps the window's loan and the optional refinance terms, and recomputes the keep-or-refinance
 * figures whenever either changes. setCurrentLoan, setTerms and clearTerms each store their input
 * and then call refresh. refresh hides the section while either is missing; otherwise it runs
 * ComputeRefinance and shows either the figures in the view or the Error's text in the problem
 * label. askTerms opens a RefinanceDialog for the current loan, filled with the last terms, and
 * its OK comes back through setTerms.
 */
#include "RefinanceSection.h"

#include "Error.h"
#include "GuardedConnect.h"
#include "LoanViewModel.h"
#include "Refinance.h"
#include "RefinanceDialog.h"
#include "RefinanceView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fendrel {

RefinanceSection::RefinanceSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RefinanceSection"));
    button_ = new QPushButton(tr("Refinance\u2026"));
    button_->setObjectName(QStringLiteral("btnRefinance"));
    button_->setAccessibleName(tr("Refinance"));
    button_->setAccessibleDescription(tr("Compare keeping this loan with paying it off by a new one"));
    // setCurrentLoan enables it once it gets a non-null model and disables it again on null.
    button_->setEnabled(false); // until the window has a loan
    ConnectGuarded(button_, &QPushButton::clicked, this, [this] { askTerms(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    caption_ = new QLabel(tr("Refinancing"), this);
    caption_->setObjectName(QStringLiteral("lblRefinanceCaption"));
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    layout->addWidget(caption_);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("lblRefinanceSectionProblem"));
    problem_->setWordWrap(true);
    problem_->setTextFormat(Qt::PlainText);
    layout->addWidget(problem_);
    view_ = new RefinanceView(this);
    layout->addWidget(view_);
    // Stays hidden until refresh finds both terms and a loan.
    setVisible(false);
}

RefinanceSection::~RefinanceSection() = default;

void RefinanceSection::setCurrentLoan(std::shared_ptr<const LoanViewModel> model)
{
    model_ = std::move(model);
    button_->setEnabled(model_ != nullptr);
    refresh();
}

void RefinanceSection::setTerms(const RefinanceTerms& terms)
{
    terms_ = std::make_unique<RefinanceTerms>(terms);
    refresh();
}

std::optional<RefinanceTerms> RefinanceSection::terms() const
{
    if (!terms_)
        return std::nullopt;
    return *terms_;
}

void RefinanceSection::clearTerms()
{
    terms_.reset();
    refresh();
}

void RefinanceSection::askTerms()
{
    if (!model_)
        return;
    auto* dialog = new RefinanceDialog(model_->parameters(), window());
    // The dialog is parented to the window and deletes itself when closed, so the section keeps no
    // pointer to it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (terms_)
        dialog->setTerms(*terms_);
    // The terms are read only on accepted, so Cancel leaves the stored terms untouched.
    ConnectGuarded(dialog, &QDialog::accepted, this, [this, dialog] { setTerms(dialog->terms()); });
    // open() returns at once, so the result arrives only through the accepted connection above.
    dialog->open();
}

// Terms that fitted the loan may stop fitting after an edit (a shorter term ends before the
// month): the section says so and keeps the terms for when they fit again.
void RefinanceSection::refresh()
{
    if (!terms_ || !model_) {
        view_->clear();
        setVisible(false);
        return;
    }
    setVisible(true);
    try {
        // ComputeRefinance throws Error when the terms do not fit the loan; terms_ is left as it
        // is, so the next setCurrentLoan can show figures again.
        view_->setFigures(ComputeRefinance(model_->parameters(), model_->schedule(), *terms_),
                          model_->settings());
        problem_->clear();
        problem_->setVisible(false);
        view_->setVisible(true);
    } catch (const Error& error) {
        // Clearing here keeps figures of an earlier loan from standing beside the reason.
        view_->clear();
        view_->setVisible(false);
        problem_->setText(QString::fromUtf8(error.what()));
        problem_->setVisible(true);
    }
}

} // namespace fendrel
