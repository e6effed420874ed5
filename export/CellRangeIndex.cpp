#include "CellRangeIndex.h"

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
    if (size * sizeof(Slot) > LargeBlock::kFromHeapAtMost) {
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
// per cell. The rows' runs merge into long clusters, but a walk through them reads only
// slots, 16 to a cache line, thanks to the tags.
std::size_t CellRangeIndex::Home(std::uint64_t key) const
{
    const std::uint64_t row = key >> 32;
    const std::uint64_t column = key & 0xFFFFFFFFu;
    return static_cast<std::size_t>(Mix(row) + column) & (slots_.size() - 1);
}

std::size_t CellRangeIndex::HomeOf(Slot slot) const
{
    const CellRect& place = PlaceOf(slot);
    return Home(KeyOf(place.Top, place.Left));
}

// Eight bits of the key kept in the slot: a probe reads a range only when they match. The
// cells of one row differ in them, those of different rows at random.
std::uint32_t CellRangeIndex::TagOf(std::uint64_t key)
{
    return static_cast<std::uint32_t>((Mix(key >> 32) >> 40) + (key & 0xFFFFFFFFu)) & kTagMask;
}

CellRangeIndex::Slot CellRangeIndex::MakeSlot(Number range, std::uint64_t key)
{
    return TagOf(key) << kNumberBits | (range + 1);
}

CellRangeIndex::Number CellRangeIndex::Lookup(std::int32_t top, std::int32_t left) const
{
    if (count_ == 0)
        return kNone;
    const std::uint64_t key = KeyOf(top, left);
    if (missSlot_ != kNoSlot && missKey_ == key)
        return kNone;
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = TagOf(key);
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        const Slot slot = slots_[i];
        if (slot == 0) {
            missKey_ = key;
            missSlot_ = i;
            return kNone;
        }
        if (slot >> kNumberBits != tag)
            continue;
        const CellRect& place = PlaceOf(slot);
        if (place.Top == top && place.Left == left)
            return NumberOf(slot);
    }
}

// Rehashes into a table of `capacity` slots. The store is walked in number order, which
// reads the ranges front to back; the old table is walked only when a small range lives
// in the list, since the walk could not tell it from its indexed namesake.
void CellRangeIndex::Grow(std::size_t capacity)
{
    SlotTable old(capacity);
    old.swap(slots_);
    missSlot_ = kNoSlot;
    const std::size_t mask = slots_.size() - 1;
    auto place = [&](Slot slot, std::size_t home) {
        while (slots_[home] != 0)
            home = (home + 1) & mask;
        slots_[home] = slot;
    };
    if (smallOthers_ == 0 && count_ > 0) {
        // Homes are found a few ranges ahead and their slots fetched meanwhile: the
        // writes land all over the table, and waiting for each would dominate.
        constexpr std::size_t kAhead = 16;
        struct Pending {
            Slot slot;
            std::size_t home;
        } pending[kAhead];
        std::size_t queued = 0, left = count_;
        for (Number n = 0; left > 0 && n < store_.Count(); ++n) {
            const CellRect& p = store_.At(n).Place();
            if (!store_.Alive(n) || !IsSmall(p))
                continue;
            const std::uint64_t key = KeyOf(p.Top, p.Left);
            const std::size_t home = Home(key);
            __builtin_prefetch(&slots_[home], 1);
            Pending& next = pending[queued++ % kAhead];
            if (queued > kAhead)
                place(next.slot, next.home);
            next = {MakeSlot(n, key), home};
            --left;
        }
        for (std::size_t i = queued > kAhead ? queued - kAhead : 0; i < queued; ++i)
            place(pending[i % kAhead].slot, pending[i % kAhead].home);
        return;
    }
    for (const Slot slot : old)
        if (slot != 0)
            place(slot, HomeOf(slot));
}

void CellRangeIndex::PrepareInsert()
{
    if ((count_ + 1) * 4 > slots_.size() * 3)
        Grow(std::max(kFirstCapacity, slots_.size() * 2));
    if (others_.size() == others_.capacity())
        others_.reserve(2 * others_.size() + 4);
}

bool CellRangeIndex::InsertSmall(Number range)
{
    const CellRect& place = store_.At(range).Place();
    const std::uint64_t key = KeyOf(place.Top, place.Left);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key);
    if (missSlot_ != kNoSlot && missKey_ == key) {
        i = missSlot_; // the key is absent and this is the free slot its walk ends at
    } else {
        const std::uint32_t tag = TagOf(key);
        for (; slots_[i] != 0; i = (i + 1) & mask) {
            if (slots_[i] >> kNumberBits != tag)
                continue;
            const CellRect& other = PlaceOf(slots_[i]);
            if (other.Top == place.Top && other.Left == place.Left)
                return false;
        }
    }
    missSlot_ = kNoSlot;
    slots_[i] = MakeSlot(range, key);
    ++count_;
    maxHeight_ = std::max(maxHeight_, place.Bottom - place.Top + 1);
    maxWidth_ = std::max(maxWidth_, place.Right - place.Left + 1);
    return true;
}

void CellRangeIndex::Insert(Number range) noexcept
{
    // Two ranges never share a top-left cell through the sheet; should one ever arrive,
    // the list keeps it correct.
    const bool small = IsSmall(store_.At(range).Place());
    if (small && InsertSmall(range))
        return;
    others_.push_back(range); // room made by PrepareInsert
    smallOthers_ += small;
}

void CellRangeIndex::EraseSmall(Number range)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = HomeOf(range + 1);
    while ((slots_[hole] & kNumberMask) != range + 1)
        hole = (hole + 1) & mask;
    // Backward-shift deletion: move up every later entry of the cluster whose home
    // position does not lie between the hole and itself, so no lookup stops too early.
    for (std::size_t next = (hole + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
        const std::size_t home = HomeOf(slots_[next]);
        const bool stays = hole < next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!stays) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = 0;
    --count_;
    missSlot_ = kNoSlot;
}

void CellRangeIndex::Erase(Number range)
{
    const CellRect& place = store_.At(range).Place();
    if (IsSmall(place) && Lookup(place.Top, place.Left) == range) {
        EraseSmall(range);
        return;
    }
    const auto it = std::find(others_.begin(), others_.end(), range);
    if (it != others_.end()) {
        smallOthers_ -= IsSmall(place);
        others_.erase(it);
    }
}

CellRangeIndex::Number CellRangeIndex::FindExact(const CellRect& rect) const
{
    if (IsSmall(rect)) {
        const Number range = Lookup(rect.Top, rect.Left);
        if (range != kNone && store_.At(range).Place() == rect)
            return range;
    }
    for (const Number range : others_)
        if (store_.At(range).Place() == rect)
            return range;
    return kNone;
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
    const std::int64_t rows = b.bottom - firstTop + 1;
    const std::int64_t cols = b.right - firstLeft + 1;
    const auto capacity = static_cast<std::int64_t>(slots_.size());
    if (rows > capacity || cols > capacity || rows * cols > capacity) {
        for (const Slot slot : slots_)
            if (slot != 0 && RectOverRect(PlaceOf(slot), rect))
                out.push_back(NumberOf(slot));
        return;
    }
    constexpr std::int64_t kMin = INT32_MIN, kMax = INT32_MAX;
    for (std::int64_t top = std::max(firstTop, kMin); top <= b.bottom; ++top)
        for (std::int64_t left = std::max(firstLeft, kMin); left <= b.right && left <= kMax; ++left) {
            const Number range = Lookup(static_cast<std::int32_t>(top), static_cast<std::int32_t>(left));
            if (range != kNone && RectOverRect(store_.At(range).Place(), rect))
                out.push_back(range);
        }
}

std::vector<CellRangeIndex::Number> CellRangeIndex::Overlapping(const CellRect& rect) const
{
    std::vector<Number> found;
    CollectSmall(rect, found);
    for (const Number range : others_)
        if (RectOverRect(store_.At(range).Place(), rect))
            found.push_back(range);
    return found;
}

void CellRangeIndex::Clear()
{
    slots_.clear();
    count_ = 0;
    smallOthers_ = 0;
    missSlot_ = kNoSlot;
    maxHeight_ = maxWidth_ = 1;
    others_.clear();
}

} // namespace fendrel
