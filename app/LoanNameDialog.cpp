#include "LoanNameDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace fendrel {

LoanNameDialog::LoanNameDialog(const QString& name, const QString& notes, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LoanNameDialog"));
    setWindowTitle(tr("Loan Name and Notes"));
    editName_ = new QLineEdit(name, this);
    editName_->setObjectName(QStringLiteral("editLoanName"));
    editName_->setAccessibleName(tr("Name"));
    editNotes_ = new QPlainTextEdit(notes, this);
    editNotes_->setObjectName(QStringLiteral("editLoanNotes"));
    editNotes_->setAccessibleName(tr("Notes"));
    // Tab leaves the notes as it leaves any other field; a tab is not typed into them.
    editNotes_->setTabChangesFocus(true);
    auto* nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setBuddy(editName_);
    auto* notesLabel = new QLabel(tr("N&otes:"), this);
    notesLabel->setBuddy(editNotes_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(nameLabel, editName_);
    form->addRow(notesLabel, editNotes_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    editName_->setFocus(Qt::OtherFocusReason);
    editName_->selectAll();
}

QString LoanNameDialog::name() const { return editName_->text().trimmed(); }

QString LoanNameDialog::notes() const { return editNotes_->toPlainText(); }

} // namespace fendrel
