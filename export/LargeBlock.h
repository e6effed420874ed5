#pragma once

#include <cstddef>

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

} // namespace fendrel
