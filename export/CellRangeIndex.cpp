#include "CellRangeIndex.h"

#include <algorithm>
#include <cstring>

namespace fendrel {
namespace {

// A small range has at most this many rows and columns; it bounds the rows and columns an
// overlap query reads even when the sheet holds ranges of every small size.
constexpr std::int64_t kSmallSide = 16;
// Moved runs leave their old places behind; the pool is packed again once those outnumber
// the entries in use, and not for a handful of them.
constexpr std::size_t kCompactAtLeast = 4096;

// The rows and columns a rectangle spans, whatever the order of its sides.
struct Bounds {
    std::int64_t top, bottom, left, right;
};

Bounds BoundsOf(const CellRect& r)
{
    return {std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom), std::min(r.Left, r.Right),
            std::max(r.Left, r.Right)};
}

// The first entry of a sorted run whose left column is not below `left`.
template <typename EntryT>
EntryT* FirstFrom(EntryT* begin, EntryT* end, std::int64_t left)
{
    return std::lower_bound(begin, end, left, [](const auto& e, std::int64_t l) { return e.left < l; });
}

} // namespace

bool CellRangeIndex::IsSmall(const CellRect& r)
{
    return r.Left <= r.Right && r.Top <= r.Bottom && std::int64_t {r.Right} - r.Left < kSmallSide
        && std::int64_t {r.Bottom} - r.Top < kSmallSide;
}

const CellRangeIndex::Row* CellRangeIndex::FindRow(std::int32_t top) const
{
    if (top >= 0 && top < kDirectRows)
        return static_cast<std::size_t>(top) < rows_.size() ? &rows_[static_cast<std::size_t>(top)] : nullptr;
    const auto it = farRows_.find(top);
    return it == farRows_.end() ? nullptr : &it->second;
}

CellRangeIndex::Row& CellRangeIndex::RowFor(std::int32_t top)
{
    if (top >= 0 && top < kDirectRows) {
        const auto at = static_cast<std::size_t>(top);
        if (at >= rows_.size())
            rows_.resize(at + 1);
        return rows_[at];
    }
    return farRows_[top];
}

const CellRangeIndex::Entry* CellRangeIndex::Find(const Row& row, std::int32_t left) const
{
    if (row.count == 0)
        return nullptr;
    const Entry* begin = entries_.data() + row.start;
    const Entry* end = begin + row.count;
    if (end[-1].left < left)
        return nullptr; // beyond the row: what a sheet filled left to right asks
    const Entry* at = FirstFrom(begin, end, left);
    return at != end && at->left == left ? at : nullptr;
}

CellRangeIndex::Number CellRangeIndex::Lookup(std::int32_t top, std::int32_t left) const
{
    const Row* row = FindRow(top);
    const Entry* entry = row ? Find(*row, left) : nullptr;
    return entry ? entry->number : kNone;
}

void CellRangeIndex::MakeRoom(Row& row)
{
    if (row.count < row.capacity)
        return;
    const std::size_t end = entries_.size();
    if (row.capacity == 0)
        row.start = static_cast<std::uint32_t>(end);
    if (row.start + row.capacity == end) {
        // The last run grows in place, one entry at a time: the pool's own growth is geometric.
        entries_.resize(end + 1);
        ++row.capacity;
        return;
    }
    const std::size_t capacity = 2 * std::size_t {row.capacity};
    entries_.resize(end + capacity);
    std::copy_n(entries_.begin() + row.start, row.count, entries_.begin() + end);
    abandoned_ += row.capacity;
    row.start = static_cast<std::uint32_t>(end);
    row.capacity = static_cast<std::uint32_t>(capacity);
}

void CellRangeIndex::Compact()
{
    LargeArray<Entry> packed;
    packed.resize(count_);
    std::size_t used = 0;
    auto pack = [&](Row& row) {
        std::copy_n(entries_.begin() + row.start, row.count, packed.begin() + used);
        row.start = static_cast<std::uint32_t>(used);
        row.capacity = row.count;
        used += row.count;
    };
    for (Row& row : rows_)
        pack(row);
    for (auto& [top, row] : farRows_)
        pack(row);
    entries_.swap(packed);
    abandoned_ = 0;
}

void CellRangeIndex::PrepareInsert(const CellRect& place)
{
    if (others_.size() == others_.capacity())
        others_.reserve(2 * others_.size() + 4);
    if (!IsSmall(place))
        return;
    if (abandoned_ > count_ && abandoned_ >= kCompactAtLeast)
        Compact();
    MakeRoom(RowFor(place.Top));
}

bool CellRangeIndex::InsertSmall(Number range) noexcept
{
    const CellRect& place = PlaceOf(range);
    Row& row = const_cast<Row&>(*FindRow(place.Top)); // made by PrepareInsert
    Entry* begin = entries_.data() + row.start;
    Entry* end = begin + row.count;
    Entry* at = end;
    if (row.count > 0 && end[-1].left >= place.Left) {
        at = FirstFrom(begin, end, place.Left);
        if (at->left == place.Left)
            return false;
        std::memmove(at + 1, at, static_cast<std::size_t>(end - at) * sizeof(Entry));
    }
    *at = {place.Left, range}; // room made by PrepareInsert
    ++row.count;
    ++count_;
    maxHeight_ = std::max(maxHeight_, place.Bottom - place.Top + 1);
    maxWidth_ = std::max(maxWidth_, place.Right - place.Left + 1);
    return true;
}

void CellRangeIndex::Insert(Number range) noexcept
{
    // Two ranges never share a top-left cell through the sheet; should one ever arrive,
    // the list keeps it correct.
    if (IsSmall(PlaceOf(range)) && InsertSmall(range))
        return;
    others_.push_back(range); // room made by PrepareInsert
}

bool CellRangeIndex::EraseSmall(Number range) noexcept
{
    const CellRect& place = PlaceOf(range);
    if (!IsSmall(place))
        return false;
    const Row* found = FindRow(place.Top);
    const Entry* entry = found ? Find(*found, place.Left) : nullptr;
    if (!entry || entry->number != range)
        return false;
    Row& row = const_cast<Row&>(*found);
    Entry* at = entries_.data() + (entry - entries_.data());
    Entry* end = entries_.data() + row.start + row.count;
    std::memmove(at, at + 1, static_cast<std::size_t>(end - at - 1) * sizeof(Entry));
    --row.count;
    --count_;
    return true;
}

void CellRangeIndex::Erase(Number range) noexcept
{
    if (EraseSmall(range))
        return;
    const auto it = std::find(others_.begin(), others_.end(), range);
    if (it != others_.end())
        others_.erase(it);
}

CellRangeIndex::Number CellRangeIndex::FindExact(const CellRect& rect) const
{
    if (IsSmall(rect)) {
        const Number range = Lookup(rect.Top, rect.Left);
        if (range != kNone && PlaceOf(range) == rect)
            return range;
    }
    for (const Number range : others_)
        if (PlaceOf(range) == rect)
            return range;
    return kNone;
}

void CellRangeIndex::CollectRow(const Row& row, std::int64_t firstLeft, std::int64_t right,
                                const CellRect& rect, std::vector<Number>& out) const
{
    const Entry* end = entries_.data() + row.start + row.count;
    const Entry* at = FirstFrom(entries_.data() + row.start, end, firstLeft);
    for (; at != end && at->left <= right; ++at)
        if (RectOverRect(PlaceOf(at->number), rect))
            out.push_back(at->number);
}

void CellRangeIndex::CollectSmall(const CellRect& rect, std::vector<Number>& out) const
{
    if (count_ == 0)
        return;
    // A small range can only overlap when its top-left cell lies within its own size above
    // and to the left of the rectangle's span.
    const Bounds b = BoundsOf(rect);
    const std::int64_t firstTop = b.top - (maxHeight_ - 1);
    const std::int64_t firstLeft = b.left - (maxWidth_ - 1);
    const std::int64_t lastDirect = std::min(b.bottom, static_cast<std::int64_t>(rows_.size()) - 1);
    for (std::int64_t top = std::max<std::int64_t>(firstTop, 0); top <= lastDirect; ++top)
        CollectRow(rows_[static_cast<std::size_t>(top)], firstLeft, b.right, rect, out);
    if (farRows_.empty())
        return;
    if (b.bottom - firstTop + 1 > static_cast<std::int64_t>(farRows_.size())) {
        for (const auto& [top, row] : farRows_)
            if (top >= firstTop && top <= b.bottom)
                CollectRow(row, firstLeft, b.right, rect, out);
        return;
    }
    for (std::int64_t top = std::max<std::int64_t>(firstTop, INT32_MIN); top <= b.bottom; ++top)
        if (top < 0 || top >= kDirectRows)
            if (const auto it = farRows_.find(static_cast<std::int32_t>(top)); it != farRows_.end())
                CollectRow(it->second, firstLeft, b.right, rect, out);
}

std::vector<CellRangeIndex::Number> CellRangeIndex::Overlapping(const CellRect& rect) const
{
    std::vector<Number> found;
    CollectSmall(rect, found);
    for (const Number range : others_)
        if (RectOverRect(PlaceOf(range), rect))
            found.push_back(range);
    return found;
}

void CellRangeIndex::Clear()
{
    rows_.clear();
    farRows_.clear();
    entries_.clear();
    count_ = abandoned_ = 0;
    maxHeight_ = maxWidth_ = 1;
    others_.clear();
}

} // namespace fendrel
