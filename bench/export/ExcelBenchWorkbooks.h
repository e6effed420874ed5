#pragma once

// The workbooks the Excel benchmarks and the peer comparison write: 8 columns of distinct
// texts or of numbers, on one or more sheets of 65,536 rows.

#include "TvteXLSWorkbook.h"

#include <charconv>
#include <memory>
#include <string>

namespace fendrel::bench {

inline constexpr int kRows = 65536;
inline constexpr int kColumns = 8;

enum class CellKind { Text, Number };

// "Cell S:R:C", formatted into one string as the peers' scripts format theirs: building it
// from five temporary strings took a quarter of the whole text run.
inline std::string CellText(int sheet, int row, int column)
{
    std::string text = "Cell ";
    char digits[12];
    auto append = [&](int number) {
        text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    };
    append(sheet);
    text += ':';
    append(row);
    text += ':';
    append(column);
    return text;
}

inline std::unique_ptr<TvteXLSWorkbook> MakeWorkbook(CellKind kind, int sheets, int rows = kRows)
{
    auto book = std::make_unique<TvteXLSWorkbook>();
    for (int s = 0; s < sheets; ++s) {
        TvteXLSWorksheet& sheet = book->AddSheet();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                TvteXLSRange& range = sheet.GetRange(c, r, c, r);
                if (kind == CellKind::Text)
                    range.SetValue(CellText(s, r, c));
                else
                    range.SetValue(r * 8.0 + c + 0.5);
            }
    }
    return book;
}

} // namespace fendrel::bench
