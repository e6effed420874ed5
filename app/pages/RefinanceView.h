#pragma once

#include <QWidget>

class QLabel;
class QStandardItemModel;
class QTableView;

namespace fendrel {

struct RefinanceFigures;
struct RegionalSettings;

// Keeping the current loan and refinancing it side by side: a read-only table with the
// columns "Keep current loan" and "Refinance" and one row per figure, its caption as the row
// header (a screen reader meets a table with both headers), the lower of a row in bold; below
// it the sentence that says whether refinancing pays for itself. Empty until setFigures().
class RefinanceView : public QWidget {
    Q_OBJECT
public:
    explicit RefinanceView(QWidget* parent = nullptr);
    ~RefinanceView() override;

    // Shows the figures in the regional format.
    void setFigures(const RefinanceFigures& figures, const RegionalSettings& settings);
    // No figures: the table empty, no sentence.
    void clear();

    QTableView* table() const { return table_; }
    QLabel* sentence() const { return sentence_; }

private:
    QStandardItemModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* sentence_ = nullptr;
};

} // namespace fendrel
