#include "CellRangeIndex.h"

#include "TvteXLSRange.h"

#include <algorithm>

namespace fendrel {
namespace {

// A small range has at most this many rows and columns; it bounds the probes of a query
// to kSmallSide² even when the sheet holds ranges of every small size.
constexpr std::int64_t kSmallSide = 16;
constexpr std::size_t kFirstCapacity = 16;

std::uint64_t Mix(std::uint64_t x)
{
    // The finaliser of splitmix64: neighbouring cells land far apart.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The rows and columns a rectangle spans, whatever the order of its sides.
struct Bounds {
    std::int64_t top, bottom, left, right;
};

Bounds BoundsOf(const CellRect& r)
{
    return {std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom), std::min(r.Left, r.Right),
            std::max(r.Left, r.Right)};
}

} // namespace

CellRangeIndex::SlotTable::SlotTable(std::size_t size)
    : size_(size)
{
    if (size * sizeof(Slot) >= LargeBlock::kHugePage) {
        large_ = LargeBlock(size * sizeof(Slot));
        slots_ = static_cast<Slot*>(large_.data());
    } else {
        small_.reset(static_cast<Slot*>(std::calloc(size, sizeof(Slot))));
        if (!small_)
            throw std::bad_alloc();
        slots_ = small_.get();
    }
}

void CellRangeIndex::SlotTable::swap(SlotTable& other) noexcept
{
    small_.swap(other.small_);
    std::swap(large_, other.large_);
    std::swap(slots_, other.slots_);
    std::swap(size_, other.size_);
}

bool CellRangeIndex::IsSmall(const CellRect& r)
{
    return r.Left <= r.Right && r.Top <= r.Bottom && std::int64_t {r.Right} - r.Left < kSmallSide
        && std::int64_t {r.Bottom} - r.Top < kSmallSide;
}

std::uint64_t CellRangeIndex::KeyOf(std::int32_t top, std::int32_t left)
{
    return (std::uint64_t {static_cast<std::uint32_t>(top)} << 32) | static_cast<std::uint32_t>(left);
}

// The row picks a random base and the column is added to it, so the cells of one row sit
// side by side: a sheet filled row by row touches a few cache lines per row instead of one
// per cell.
std::size_t CellRangeIndex::Home(std::uint64_t key) const
{
    const std::uint64_t row = key >> 32;
    const std::uint64_t column = key & 0xFFFFFFFFu;
    return static_cast<std::size_t>(Mix(row) + column) & (slots_.size() - 1);
}

TvteXLSRange* CellRangeIndex::Lookup(std::int32_t top, std::int32_t left) const
{
    if (count_ == 0)
        return nullptr;
    const std::uint64_t key = KeyOf(top, left);
    if (missSlot_ != kNoSlot && missKey_ == key)
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        if (slots_[i].range == nullptr) {
            missKey_ = key;
            missSlot_ = i;
            return nullptr;
        }
        if (slots_[i].key == key)
            return slots_[i].range;
    }
}

void CellRangeIndex::Grow()
{
    SlotTable old(std::max(kFirstCapacity, slots_.size() * 2));
    old.swap(slots_);
    missSlot_ = kNoSlot;
    // Rehash from the stored keys: reading each range's place would visit every range.
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.range)
            continue;
        std::size_t i = Home(slot.key);
        while (slots_[i].range != nullptr)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

bool CellRangeIndex::InsertSmall(TvteXLSRange* range)
{
    if ((count_ + 1) * 4 > slots_.size() * 3)
        Grow();
    const CellRect& place = range->Place();
    const std::uint64_t key = KeyOf(place.Top, place.Left);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key);
    if (missSlot_ != kNoSlot && missKey_ == key) {
        i = missSlot_; // the key is absent and this is the free slot its walk ends at
    } else {
        for (; slots_[i].range != nullptr; i = (i + 1) & mask)
            if (slots_[i].key == key)
                return false;
    }
    missSlot_ = kNoSlot;
    slots_[i] = {key, range};
    ++count_;
    maxHeight_ = std::max(maxHeight_, place.Bottom - place.Top + 1);
    maxWidth_ = std::max(maxWidth_, place.Right - place.Left + 1);
    return true;
}

void CellRangeIndex::Insert(TvteXLSRange* range)
{
    // Two ranges never share a top-left cell through the sheet; should one ever arrive,
    // the list keeps it correct.
    if (!IsSmall(range->Place()) || !InsertSmall(range))
        others_.push_back(range);
}

void CellRangeIndex::EraseSmall(const TvteXLSRange* range)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = Home(KeyOf(range->Place().Top, range->Place().Left));
    while (slots_[hole].range != range)
        hole = (hole + 1) & mask;
    // Backward-shift deletion: move up every later entry of the cluster whose home
    // position does not lie between the hole and itself, so no lookup stops too early.
    for (std::size_t next = (hole + 1) & mask; slots_[next].range; next = (next + 1) & mask) {
        const std::size_t home = Home(slots_[next].key);
        const bool stays = hole < next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!stays) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = Slot {};
    --count_;
    missSlot_ = kNoSlot;
}

void CellRangeIndex::Erase(const TvteXLSRange* range)
{
    const CellRect& place = range->Place();
    if (IsSmall(place) && Lookup(place.Top, place.Left) == range) {
        EraseSmall(range);
        return;
    }
    const auto it = std::find(others_.begin(), others_.end(), range);
    if (it != others_.end())
        others_.erase(it);
}

TvteXLSRange* CellRangeIndex::FindExact(const CellRect& rect) const
{
    if (IsSmall(rect)) {
        TvteXLSRange* range = Lookup(rect.Top, rect.Left);
        if (range && range->Place() == rect)
            return range;
    }
    for (TvteXLSRange* range : others_)
        if (range->Place() == rect)
            return range;
    return nullptr;
}

void CellRangeIndex::CollectSmall(const CellRect& rect, std::vector<TvteXLSRange*>& out) const
{
    if (count_ == 0)
        return;
    // A small range can only overlap when its top-left cell lies within its own size above
    // and to the left of the rectangle's span.
    const Bounds b = BoundsOf(rect);
    const std::int64_t firstTop = b.top - (maxHeight_ - 1);
    const std::int64_t firstLeft = b.left - (maxWidth_ - 1);
    const std::int64_t rows = b.bottom - firstTop + 1;
    const std::int64_t cols = b.right - firstLeft + 1;
    const auto capacity = static_cast<std::int64_t>(slots_.size());
    if (rows > capacity || cols > capacity || rows * cols > capacity) {
        for (const Slot& slot : slots_)
            if (slot.range && RectOverRect(slot.range->Place(), rect))
                out.push_back(slot.range);
        return;
    }
    constexpr std::int64_t kMin = INT32_MIN, kMax = INT32_MAX;
    for (std::int64_t top = std::max(firstTop, kMin); top <= b.bottom; ++top)
        for (std::int64_t left = std::max(firstLeft, kMin); left <= b.right && left <= kMax; ++left) {
            TvteXLSRange* range = Lookup(static_cast<std::int32_t>(top), static_cast<std::int32_t>(left));
            if (range && RectOverRect(range->Place(), rect))
                out.push_back(range);
        }
}

std::vector<TvteXLSRange*> CellRangeIndex::Overlapping(const CellRect& rect) const
{
    std::vector<TvteXLSRange*> found;
    CollectSmall(rect, found);
    for (TvteXLSRange* range : others_)
        if (RectOverRect(range->Place(), rect))
            found.push_back(range);
    return found;
}

void CellRangeIndex::Clear()
{
    slots_.clear();
    count_ = 0;
    missSlot_ = kNoSlot;
    maxHeight_ = maxWidth_ = 1;
    others_.clear();
}

} // namespace fendrel
