#pragma once

#include <cstdint>

namespace fendrel {

// A column record. Index is fixed at creation because the sheet indexes columns by it.
class TvteXLSCol {
public:
    explicit TvteXLSCol(std::int32_t index)
        : Index(index)
    { }
    TvteXLSCol(const TvteXLSCol&) = delete;
    TvteXLSCol& operator=(const TvteXLSCol&) = delete;
    virtual ~TvteXLSCol() = default;

    const std::int32_t Index;  // zero-based column number
    std::int32_t Width = 2048; // 1/256 of a character width: 8 characters
};

} // namespace fendrel
