#include "LargeBlock.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace fendrel {

namespace {

std::atomic<std::size_t> gMapped {0};

std::size_t Rounded(std::size_t bytes)
{
    return (bytes + LargeBlock::kHugePage - 1) / LargeBlock::kHugePage * LargeBlock::kHugePage;
}

} // namespace

LargeBlock::LargeBlock(std::size_t bytes)
    : data_(Map(bytes))
    , size_(Rounded(bytes))
{ }

void LargeBlock::Unmap(void* data, std::size_t bytes) noexcept
{
    ::munmap(data, Rounded(bytes));
    gMapped -= Rounded(bytes);
}

std::size_t LargeBlock::MappedBytes() { return gMapped; }

void* LargeBlock::Map(std::size_t bytes)
{
    const std::size_t size = Rounded(bytes);
    // Map one huge page more than needed and trim both ends to an aligned run: the kernel
    // only backs aligned 2 MiB runs with huge pages.
    void* mapped =
        ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t tail = start + kHugePage - aligned; tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* data = reinterpret_cast<void*>(aligned);
    gMapped += size;
#ifdef MADV_HUGEPAGE
    ::madvise(data, size, MADV_HUGEPAGE); // a hint: without huge pages all still works
#endif
    return data;
}

void LargeBlock::Grow(std::size_t bytes)
{
    if (bytes <= size_)
        return;
    if (!data_) {
        *this = LargeBlock(bytes);
        return;
    }
    const std::size_t size = Rounded(bytes);
    void* grown = Map(size);
    // The used pages move over the start of the new run, huge pages whole: both runs are
    // aligned to them. The old address range is left unmapped.
    if (::mremap(data_, size_, size_, MREMAP_MAYMOVE | MREMAP_FIXED, grown) == MAP_FAILED) {
        std::memcpy(grown, data_, size_);
        Unmap(data_, size_);
    } else {
        gMapped -= size_;
    }
    data_ = grown;
    size_ = size;
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr))
    , size_(std::exchange(other.size_, 0))
{ }

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    if (this != &other) {
        LargeBlock gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

LargeBlock::~LargeBlock()
{
    if (data_)
        Unmap(data_, size_);
}

} // namespace fendrel
