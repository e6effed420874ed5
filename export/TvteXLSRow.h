#pragma once

#include <cstdint>

namespace fendrel {

// A row record. Index is fixed at creation because the sheet indexes rows by it.
class TvteXLSRow {
public:
    explicit TvteXLSRow(std::int32_t index)
        : Index(index)
    { }
    TvteXLSRow(const TvteXLSRow&) = delete;
    TvteXLSRow& operator=(const TvteXLSRow&) = delete;
    virtual ~TvteXLSRow() = default;

    const std::int32_t Index;  // zero-based row number
    std::int32_t Height = 255; // points; the Excel writer keeps the low 16 bits
};

} // namespace fendrel
