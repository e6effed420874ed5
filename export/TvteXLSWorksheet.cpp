/*
 * A sheet holds its column and row records in owning lists, with maps that find the first record
 * for each index, and its ranges in a RangeStore located by place through a CellRangeIndex. Every
 * record or range added widens dimensions_, which never shrinks. Range positions equal store
 * numbers until the first overlap removal; from then on order_ lists the surviving numbers in
 * order and listed_ stays true. AddRange discards overlapped ranges, reserves room, creates the
 * range, then lists and indexes it.
 */
#include "TvteXLSWorksheet.h"

#include "AsciiText.h"
#include "TextConversion.h"
#include "TvteXLSWorkbook.h"

#include <algorithm>
#include <stdexcept>

namespace fendrel {
namespace {

// Throws std::out_of_range outside 0 .. size - 1 and answers the element the owning pointer refers
// to.
template <typename List>
auto& At(const List& list, int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= list.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
    return *list[static_cast<std::size_t>(position)];
}

// Extends [low, high] to take in [lowValue, highValue]; -1 marks a side not set yet.
void Widen(std::int32_t& low, std::int32_t& high, std::int32_t lowValue, std::int32_t highValue)
{
    // With both sides at -1, adding 3..5 gives 3..5; adding 1..4 next gives 1..5.
    if (low == -1 || lowValue < low)
        low = lowValue;
    if (high == -1 || highValue > high)
        high = highValue;
}

} // namespace

TvteXLSWorksheet::TvteXLSWorksheet(TvteXLSWorkbook* workbook)
    : workbook_(workbook)
{
    SetTitle(DefaultTitle());
}

TvteXLSWorksheet::~TvteXLSWorksheet() = default;

std::string TvteXLSWorksheet::DefaultTitle() const
{
    // The constructor runs before AddSheet appends the sheet, so existing excludes the new sheet
    // itself.
    const int existing = workbook_ ? workbook_->GetSheetsCount() : 0;
    auto taken = [&](const std::string& title) {
        for (int i = 0; i < existing; ++i)
            if (EqualsIgnoringAsciiCase(workbook_->GetXLSWorkSheet(i).Title(), title))
                return true;
        return false;
    };
    // With sheets titled "Other" and "sheet3", n starts at 3, which is taken ignoring case, so the
    // title is "Sheet4".
    int n = existing + 1;
    while (taken("Sheet" + std::to_string(n)))
        ++n;
    return "Sheet" + std::to_string(n);
}

int TvteXLSWorksheet::GetIndexInWorkBook() const
{
    if (!workbook_)
        return -1;
    // A linear search by address; -1 when the sheet is not in its workbook's list.
    for (int i = 0; i < workbook_->GetSheetsCount(); ++i)
        if (&workbook_->GetXLSWorkSheet(i) == this)
            return i;
    return -1;
}

void TvteXLSWorksheet::SetTitle(std::string_view title)
{
    // The title is cut to kTitleMaxChars characters first and trimmed afterwards.
    title_ = TrimText(Utf8Left(title, kTitleMaxChars));
}

RangeStore::Number TvteXLSWorksheet::NumberAt(int position) const
{
    if (position < 0 || position >= GetRangesCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
    // Before any discard a position is the store number itself; after one, order_ maps it.
    return listed_ ? order_[static_cast<std::size_t>(position)] : static_cast<RangeStore::Number>(position);
}

TvteXLSRange& TvteXLSWorksheet::GetXLSRange(int position) { return rangeStore_.At(NumberAt(position)); }

const TvteXLSRange& TvteXLSWorksheet::GetXLSRange(int position) const
{
    return rangeStore_.At(NumberAt(position));
}

TvteXLSCol& TvteXLSWorksheet::GetColByIndex(int position) { return At(cols_, position); }

const TvteXLSCol& TvteXLSWorksheet::GetColByIndex(int position) const { return At(cols_, position); }

TvteXLSRow& TvteXLSWorksheet::GetRowByIndex(int position) { return At(rows_, position); }

const TvteXLSRow& TvteXLSWorksheet::GetRowByIndex(int position) const { return At(rows_, position); }

TvteXLSCol* TvteXLSWorksheet::FindCol(std::int32_t column) const
{
    const auto it = firstCol_.find(column);
    return it == firstCol_.end() ? nullptr : it->second;
}

// Always appends a record, even for a column that already has one; GetCol checks first.
TvteXLSCol& TvteXLSWorksheet::AddCol(std::int32_t column)
{
    TvteXLSCol& col = *cols_.emplace_back(std::make_unique<TvteXLSCol>(column));
    firstCol_.try_emplace(column, &col); // lookups keep finding the first record
    Widen(dimensions_.Left, dimensions_.Right, column, column);
    return col;
}

TvteXLSCol& TvteXLSWorksheet::GetCol(std::int32_t column)
{
    TvteXLSCol* col = FindCol(column);
    return col ? *col : AddCol(column);
}

TvteXLSRow* TvteXLSWorksheet::FindRow(std::int32_t row) const
{
    const auto it = firstRow_.find(row);
    return it == firstRow_.end() ? nullptr : it->second;
}

TvteXLSRow& TvteXLSWorksheet::AddRow(std::int32_t row)
{
    // As with columns, a second record for the same row is kept in the list but never found by
    // FindRow.
    TvteXLSRow& record = *rows_.emplace_back(std::make_unique<TvteXLSRow>(row));
    firstRow_.try_emplace(row, &record);
    Widen(dimensions_.Top, dimensions_.Bottom, row, row);
    return record;
}

TvteXLSRow& TvteXLSWorksheet::GetRow(std::int32_t row)
{
    TvteXLSRow* record = FindRow(row);
    return record ? *record : AddRow(row);
}

TvteXLSRange* TvteXLSWorksheet::FindRange(std::int32_t left, std::int32_t top, std::int32_t right,
                                          std::int32_t bottom) const
{
    // Only an exact place matches; a range that merely overlaps these cells is not found.
    const RangeStore::Number range = rangeIndex_.FindExact({left, top, right, bottom});
    return range == CellRangeIndex::kNone ? nullptr : &rangeStore_.At(range);
}

void TvteXLSWorksheet::DiscardOverlapped(const CellRect& rect)
{
    std::vector<RangeStore::Number> doomed = rangeIndex_.Overlapping(rect);
    if (doomed.empty())
        return;
    // Everything that can fail comes first, so the sheet stays whole when it does.
    rangeStore_.PrepareHoles();
    if (!listed_) {
        // The first discard lists every current number in order, so positions stay dense once
        // numbers are destroyed.
        order_.resize(rangeStore_.Count());
        for (RangeStore::Number n = 0; n < rangeStore_.Count(); ++n)
            order_[n] = n;
        listed_ = true;
    }
    // Sorted so the erase pass below can use binary_search.
    std::sort(doomed.begin(), doomed.end());
    for (const RangeStore::Number range : doomed)
        rangeIndex_.Erase(range);
    // One pass keeps the order of the ranges that stay.
    std::erase_if(order_, [&](RangeStore::Number range) {
        return std::binary_search(doomed.begin(), doomed.end(), range);
    });
    // Ranges are destroyed only once nothing indexes or lists them.
    for (const RangeStore::Number range : doomed)
        rangeStore_.Destroy(range);
}

void TvteXLSWorksheet::GrowDimensions(const CellRect& rect)
{
    Widen(dimensions_.Left, dimensions_.Right, rect.Left, rect.Right);
    Widen(dimensions_.Top, dimensions_.Bottom, rect.Top, rect.Bottom);
}

TvteXLSRange& TvteXLSWorksheet::AddRange(std::int32_t left, std::int32_t top, std::int32_t right,
                                         std::int32_t bottom)
{
    const CellRect rect {left, top, right, bottom};
    // A new range replaces every range it overlaps, even one at the same place: after AddRange(0,
    // 0, 2, 0), AddRange(1, 0, 1, 5) removes it.
    DiscardOverlapped(rect);
    // Room first: once the range exists, listing and indexing it cannot fail.
    rangeIndex_.PrepareInsert(rect);
    // Reserving doubled room plus 16 keeps the push_back below from reallocating, so it cannot
    // throw.
    if (listed_ && order_.size() == order_.capacity())
        order_.reserve(2 * order_.size() + 16);
    const RangeStore::Number range = rangeStore_.Create(this, rect);
    if (listed_)
        order_.push_back(range);
    rangeIndex_.Insert(range);
    // Dimensions are widened here but never narrowed by discarded ranges.
    GrowDimensions(rect);
    return rangeStore_.At(range);
}

TvteXLSRange& TvteXLSWorksheet::GetRange(std::int32_t left, std::int32_t top, std::int32_t right,
                                         std::int32_t bottom)
{
    TvteXLSRange* range = FindRange(left, top, right, bottom);
    // An existing range at exactly this place is answered unchanged; only a new place reaches
    // AddRange.
    return range ? *range : AddRange(left, top, right, bottom);
}

} // namespace fendrel
