/*
 * Keeps the six TvteXLSBorder values in a fixed array indexed by TvteXLSBorderType; GetItem uses
 * at(), so an index at or past kBorderTypeCount throws std::out_of_range, and equality compares
 * all six in order.
 */
#pragma once

#include "TvteXLSBorder.h"

#include <array>

namespace fendrel {

// Exactly six borders, one per TvteXLSBorderType member.
class TvteXLSBorders {
public:
    TvteXLSBorders() = default;
    TvteXLSBorders(const TvteXLSBorders&) = default;
    TvteXLSBorders& operator=(const TvteXLSBorders&) = default;
    virtual ~TvteXLSBorders() = default;

    TvteXLSBorder& GetItem(TvteXLSBorderType type) { return items_.at(type); }
    const TvteXLSBorder& GetItem(TvteXLSBorderType type) const { return items_.at(type); }

    friend bool operator==(const TvteXLSBorders& a, const TvteXLSBorders& b) { return a.items_ == b.items_; }

private:
    std::array<TvteXLSBorder, kBorderTypeCount> items_;
};

} // namespace fendrel
