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
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    LargeBlock() = default;
    explicit LargeBlock(std::size_t bytes); // throws std::bad_alloc
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    ~LargeBlock();

    void* data() const { return data_; }
    std::size_t size() const { return size_; } // at least the bytes asked for

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace fendrel
