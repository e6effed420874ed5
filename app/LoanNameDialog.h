#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace fendrel {

// "Loan name and notes": the name the title and the reports show, and notes of the user's
// own, both kept in the loan file. OK (or Enter in the name) takes them, Escape keeps the old.
class LoanNameDialog : public QDialog {
    Q_OBJECT
public:
    LoanNameDialog(const QString& name, const QString& notes, QWidget* parent = nullptr);

    QString name() const;
    QString notes() const;

private:
    QLineEdit* editName_ = nullptr;
    QPlainTextEdit* editNotes_ = nullptr;
};

} // namespace fendrel
