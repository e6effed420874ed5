#pragma once

#include "CellRangeIndex.h"
#include "RangeStore.h"
#include "TvteXLSCol.h"
#include "TvteXLSHtmlTable.h"
#include "TvteXLSPageSetup.h"
#include "TvteXLSRange.h"
#include "TvteXLSRow.h"
#include "vteExcelTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fendrel {

class TvteXLSWorkbook;

// One sheet: its ranges, column and row records, page setup and used area.
// Positions (0 .. count - 1) index the ordered lists; a position outside that range throws
// std::out_of_range. Ranges come only from AddRange or GetRange, so no two share a cell.
class TvteXLSWorksheet {
public:
    static constexpr std::size_t kTitleMaxChars = 31;

    // Picks the default title from the workbook's existing sheets; does not add itself.
    explicit TvteXLSWorksheet(TvteXLSWorkbook* workbook);
    TvteXLSWorksheet(const TvteXLSWorksheet&) = delete;
    TvteXLSWorksheet& operator=(const TvteXLSWorksheet&) = delete;
    virtual ~TvteXLSWorksheet();

    TvteXLSWorkbook* Workbook() const { return workbook_; }
    // Position in the workbook's sheets; -1 without a workbook or when not listed.
    int GetIndexInWorkBook() const;

    const std::string& Title() const { return title_; }
    // Keeps the first 31 characters, then trims characters at or below the space.
    void SetTitle(std::string_view title);

    const TvteXLSPageSetup& PageSetup() const { return pageSetup_; }
    TvteXLSPageSetup& PageSetup() { return pageSetup_; }

    const TvteXLSHtmlTable& HtmlTable() const { return htmlTable_; }
    TvteXLSHtmlTable& HtmlTable() { return htmlTable_; }

    // Smallest and largest column and row any record or range has touched; -1 for none.
    // It never shrinks, also not when ranges are discarded.
    const CellRect& Dimensions() const { return dimensions_; }

    int GetRangesCount() const { return static_cast<int>(listed_ ? order_.size() : rangeStore_.Count()); }
    TvteXLSRange& GetXLSRange(int position);
    const TvteXLSRange& GetXLSRange(int position) const;

    // Calls f(range) for every range in list order; quicker than GetXLSRange for each
    // position, for writers that walk them all.
    template <typename F>
    void ForEachRange(F&& f) const
    {
        if (!listed_) {
            rangeStore_.ForEachInNumberOrder(rangeStore_.Count(), [&](const TvteXLSRange& r) { f(r); });
            return;
        }
        for (const RangeStore::Number n : order_)
            f(static_cast<const TvteXLSRange&>(rangeStore_.At(n)));
    }

    int GetColsCount() const { return static_cast<int>(cols_.size()); }
    TvteXLSCol& GetColByIndex(int position);
    const TvteXLSCol& GetColByIndex(int position) const;
    TvteXLSCol* FindCol(std::int32_t column) const; // the first record for it, or nullptr
    TvteXLSCol& AddCol(std::int32_t column);        // always appends, even a duplicate
    TvteXLSCol& GetCol(std::int32_t column);

    int GetRowsCount() const { return static_cast<int>(rows_.size()); }
    TvteXLSRow& GetRowByIndex(int position);
    const TvteXLSRow& GetRowByIndex(int position) const;
    TvteXLSRow* FindRow(std::int32_t row) const;
    TvteXLSRow& AddRow(std::int32_t row);
    TvteXLSRow& GetRow(std::int32_t row);

    // The first range whose Place is exactly (left, top, right, bottom), or nullptr.
    TvteXLSRange* FindRange(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) const;
    // Discards every range the rectangle overlaps, then appends a new default range with
    // the rectangle as given (not normalised). References to discarded ranges dangle.
    TvteXLSRange& AddRange(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // FindRange, else AddRange.
    TvteXLSRange& GetRange(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

private:
    friend class TvteXLSRange; // its text and format live in rangeStore_
    RangeStore& Store() { return rangeStore_; }
    RangeStore::Number NumberAt(int position) const;
    std::string DefaultTitle() const;
    void DiscardOverlapped(const CellRect& rect);
    void GrowDimensions(const CellRect& rect);

    // The destructor frees the ranges; the declaration order then frees columns, rows
    // and the setup.
    TvteXLSWorkbook* workbook_;
    std::string title_;
    CellRect dimensions_;
    TvteXLSPageSetup pageSetup_;
    TvteXLSHtmlTable htmlTable_;
    std::vector<std::unique_ptr<TvteXLSRow>> rows_;
    std::unordered_map<std::int32_t, TvteXLSRow*> firstRow_;
    std::vector<std::unique_ptr<TvteXLSCol>> cols_;
    std::unordered_map<std::int32_t, TvteXLSCol*> firstCol_;
    RangeStore rangeStore_;
    CellRangeIndex rangeIndex_ {rangeStore_};
    // Until a range is discarded, the ranges in their order are the store's numbers
    // 0, 1, ...; from then on order_ lists them.
    bool listed_ = false;
    std::vector<RangeStore::Number, LargeAllocator<RangeStore::Number>> order_;
};

} // namespace fendrel
