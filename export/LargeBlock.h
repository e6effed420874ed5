#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace fendrel {

// Memory for the big tables of a sheet (its ranges, their index, the written stream),
// taken straight from the system in 2 MiB-aligned runs and offered to the kernel for
// transparent huge pages. Half a million cells then cost a few dozen page faults instead
// of tens of thousands, which is most of the time of building and saving a big sheet.
// The memory arrives zero-filled; the block owns it until it is destroyed.
class LargeBlock {
public:
    static constexpr std::size_t kHugePage = std::size_t {2} << 20;
    // Growing tables switch to LargeBlock runs once a block would reach this size. A bigger
    // heap block is a fresh mapping from malloc, faulted in 4 KiB at a time, and the faults
    // (15 us each on a virtual machine) cost more than the huge page's unused tail.
    static constexpr std::size_t kFromHeapAtMost = std::size_t {64} << 10;

    LargeBlock() = default;
    explicit LargeBlock(std::size_t bytes); // throws std::bad_alloc
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    ~LargeBlock();

    void* data() const { return data_; }
    std::size_t size() const { return size_; } // at least the bytes asked for

    // Makes the block at least `bytes` long, keeping its contents; the new part is zeros.
    // The pages move to their new place instead of being copied, so memory already used
    // is neither copied nor touched again. Throws std::bad_alloc, leaving the block as it was.
    void Grow(std::size_t bytes);

    // Raw runs for LargeAllocator: `bytes` is rounded as the constructor rounds it.
    static void* Map(std::size_t bytes);
    static void Unmap(void* data, std::size_t bytes) noexcept;
    // Bytes of all runs mapped now, for the memory figures of the benchmarks.
    static std::size_t MappedBytes();

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

// A std::allocator that takes arrays bigger than kFromHeapAtMost from LargeBlock runs, for
// the vectors that grow with the number of cells.
template <typename T>
struct LargeAllocator {
    using value_type = T;
    static constexpr std::size_t kThreshold = LargeBlock::kFromHeapAtMost + 1;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept
    { }

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(bytes >= kThreshold ? LargeBlock::Map(bytes) : ::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kThreshold)
            LargeBlock::Unmap(p, bytes);
        else
            ::operator delete(p);
    }
    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

// An array of plain values that grows with the cells: in the heap while small, then in a
// LargeBlock that grows in place (LargeBlock::Grow), so growing never copies a big array
// nor touches its memory twice. Elements added by resize are zeros.
template <typename T>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    LargeArray() = default;
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    // Throws std::bad_alloc with nothing changed.
    void resize(std::size_t count)
    {
        if (count > capacity_)
            Reserve(std::max(count, 2 * capacity_));
        if (count > size_ && dirtyEnd_ > size_)
            std::memset(static_cast<void*>(data_ + size_), 0,
                        (std::min(count, dirtyEnd_) - size_) * sizeof(T));
        size_ = count;
        dirtyEnd_ = std::max(dirtyEnd_, count);
    }
    void push_back(const T& value)
    {
        resize(size_ + 1);
        data_[size_ - 1] = value;
    }
    void clear() { LargeArray().swap(*this); }
    void swap(LargeArray& other) noexcept
    {
        heap_.swap(other.heap_);
        std::swap(large_, other.large_);
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(dirtyEnd_, other.dirtyEnd_);
    }

private:
    struct Free {
        void operator()(T* p) const noexcept { std::free(p); }
    };

    void Reserve(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes <= LargeBlock::kFromHeapAtMost) {
            std::unique_ptr<T, Free> grown(static_cast<T*>(std::malloc(bytes)));
            if (!grown)
                throw std::bad_alloc();
            if (size_ > 0)
                std::memcpy(static_cast<void*>(grown.get()), data_, size_ * sizeof(T));
            heap_ = std::move(grown);
            data_ = heap_.get();
            capacity_ = dirtyEnd_ = count; // fresh heap memory holds anything
            return;
        }
        if (large_.data()) {
            large_.Grow(bytes); // the new part is zeros: dirtyEnd_ stands
        } else {
            LargeBlock block(bytes);
            if (size_ > 0)
                std::memcpy(block.data(), data_, size_ * sizeof(T));
            large_ = std::move(block);
            heap_.reset();
            dirtyEnd_ = size_;
        }
        data_ = static_cast<T*>(large_.data());
        capacity_ = large_.size() / sizeof(T);
    }

    std::unique_ptr<T, Free> heap_;
    LargeBlock large_;
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t dirtyEnd_ = 0; // elements from size_ up to here may hold old values; past it, zeros
};

} // namespace fendrel
