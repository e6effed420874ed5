/*
 * Parses a compound file held in memory. The constructor checks the header, loads the FAT from the
 * sector lists in the header and any chained DIFAT sectors, then reads the directory, the mini
 * stream and the mini FAT. After that, Stream looks a stream up by name and gathers its sectors.
 * Small streams come out of the mini stream in 64-byte units through the mini FAT, and larger ones
 * come straight from file sectors through the FAT. Both are cut to the size the directory records.
 * ReadChain is the single walker for every chain, so every read goes through the same bound and
 * loop checks.
 */
#pragma once

// Reads one stream out of a compound file ([MS-CFB]) for tests and fuzzing, written from the
// published format and sharing nothing with the writer. Every inconsistency throws
// std::runtime_error: a sector outside the file, a chain that loops or ends early, a stream
// shorter than its size.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fendrel::testing_support {

class CompoundFileReader {
public:
    explicit CompoundFileReader(const std::vector<std::uint8_t>& file)
        : file_(file)
    {
        static const std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        // The size check comes first, so comparing the signature can never read past a short
        // buffer.
        if (file_.size() < 512 || !std::equal(std::begin(kSignature), std::end(kSignature), file_.begin()))
            Fail("no compound file signature");
        // A shift of 9 gives 512-byte sectors and a shift of 12 gives 4096-byte ones; every other
        // value is refused.
        const unsigned shift = U16(0x1E);
        if (shift != 9 && shift != 12)
            Fail("sector shift " + std::to_string(shift));
        sectorSize_ = std::size_t {1} << shift;
        if (U16(0x20) != 6)
            Fail("mini sector shift");
        // Streams smaller than this many bytes live in the mini stream; Stream compares each
        // entry's size against it.
        miniCutoff_ = U32(0x38);
        // The FAT must be loaded before the directory, because the directory, the mini stream and
        // the mini FAT are all FAT chains.
        ReadFat();
        ReadDirectory();
    }

    // The bytes of the stream with this name, a child of the root storage.
    std::vector<std::uint8_t> Stream(const std::u16string& name) const
    {
        // Entries are scanned in directory order rather than through the sibling tree, and the
        // first stream entry (type 2) with a matching name wins.
        for (const Entry& e : entries_) {
            if (e.type != 2 || e.name != name)
                continue;
            // The check is strict, so a stream of exactly the cutoff size, 4096 bytes with the
            // usual cutoff, is read through the FAT.
            if (e.size < miniCutoff_)
                return Cut(ReadChain(miniFat_, e.start, 64, miniStream_, 0), e.size);
            return Cut(ReadChain(fat_, e.start, sectorSize_, file_, sectorSize_), e.size);
        }
        // Fail never returns, so no return statement is needed after the loop.
        Fail("no stream of that name");
    }

private:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    // Marks the end of a chain in both the FAT and the mini FAT.
    static constexpr std::uint32_t kEnd = 0xFFFFFFFE;

    [[noreturn]] static void Fail(const std::string& what)
    {
        throw std::runtime_error("compound file: " + what);
    }

    // Assembles `size` bytes little-endian, so the bytes 0x34 0x12 give 0x1234. The bound check
    // makes every header and table read throw rather than read past `b`.
    std::uint32_t At(const std::vector<std::uint8_t>& b, std::size_t at, int size) const
    {
        if (at + static_cast<std::size_t>(size) > b.size())
            Fail("read beyond the end");
        std::uint32_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
        return v;
    }
    std::uint32_t U16(std::size_t at) const { return At(file_, at, 2); }
    std::uint32_t U32(std::size_t at) const { return At(file_, at, 4); }
    std::size_t SectorOffset(std::uint32_t sector) const
    {
        // The header fills the first sector-sized block, so sector 0 starts at sectorSize_; with
        // 512-byte sectors, sector 3 starts at 2048. Values above 0xFFFFFFFA are markers, not
        // sectors, and are refused.
        const std::size_t offset = (static_cast<std::size_t>(sector) + 1) * sectorSize_;
        if (sector > 0xFFFFFFFA || offset + sectorSize_ > file_.size())
            Fail("sector " + std::to_string(sector) + " outside the file");
        return offset;
    }

    // The units of a chain, each `unit` bytes at `base` + index * unit of `data`.
    std::vector<std::uint8_t> ReadChain(const std::vector<std::uint32_t>& table, std::uint32_t first,
                                        std::size_t unit, const std::vector<std::uint8_t>& data,
                                        std::size_t base) const
    {
        std::vector<std::uint8_t> bytes;
        // A chain without a loop visits each table entry at most once, so more steps than entries
        // means it loops. The index is checked before table[s] is read for the next step. A first
        // value of kEnd gives an empty chain.
        for (std::uint32_t s = first, steps = 0; s != kEnd; s = table[s]) {
            if (s >= table.size() || ++steps > table.size())
                Fail("broken chain at " + std::to_string(s));
            // For FAT chains the base is one sector, matching SectorOffset; for the mini stream
            // the base is 0 and the unit is 64.
            const std::size_t offset = base + static_cast<std::size_t>(s) * unit;
            if (offset + unit > data.size())
                Fail("unit outside its stream");
            bytes.insert(bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                         data.begin() + static_cast<std::ptrdiff_t>(offset + unit));
        }
        return bytes;
    }

    static std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::uint64_t size)
    {
        // Chains come in whole units: a 100-byte mini stream spans two 64-byte units, 128 bytes,
        // which are cut back to 100. Fewer bytes than the recorded size fail.
        if (bytes.size() < size)
            Fail("stream shorter than its size");
        bytes.resize(static_cast<std::size_t>(size));
        return bytes;
    }

    void ReadFat()
    {
        std::vector<std::uint32_t> fatSectors;
        // The header itself lists the first 109 FAT sectors.
        for (std::size_t i = 0; i < 109; ++i)
            fatSectors.push_back(U32(0x4C + 4 * i));
        std::uint32_t difat = U32(0x44);
        // Each DIFAT sector adds sectorSize_/4 - 1 FAT sector numbers, 127 with 512-byte sectors,
        // and its last four bytes name the next DIFAT sector. Counting visits against the number
        // of sectors in the file stops a looping DIFAT chain.
        for (std::uint32_t n = U32(0x48), seen = 0; n > 0; --n) {
            if (++seen > file_.size() / sectorSize_)
                Fail("DIFAT loops");
            const std::size_t at = SectorOffset(difat);
            for (std::size_t i = 0; i + 1 < sectorSize_ / 4; ++i)
                fatSectors.push_back(U32(at + 4 * i));
            difat = U32(at + sectorSize_ - 4);
        }
        // Only the first `count` listed sectors are read, and the slots after them are ignored.
        // Each FAT sector read adds sectorSize_/4 entries to fat_.
        const std::uint32_t count = U32(0x2C);
        if (count > fatSectors.size())
            Fail("more FAT sectors than the DIFAT lists");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = SectorOffset(fatSectors[i]);
            for (std::size_t k = 0; k < sectorSize_ / 4; ++k)
                fat_.push_back(U32(at + 4 * k));
        }
    }

    void ReadDirectory()
    {
        const std::vector<std::uint8_t> dir = ReadChain(fat_, U32(0x30), sectorSize_, file_, sectorSize_);
        // Entries are 128 bytes each; a trailing partial entry is ignored.
        for (std::size_t at = 0; at + 128 <= dir.size(); at += 128) {
            Entry e;
            const std::uint32_t nameBytes = At(dir, at + 0x40, 2);
            // The length counts bytes including the terminating null, so at most 64 bytes, which
            // is 32 UTF-16 units.
            if (nameBytes > 64 || nameBytes % 2 != 0)
                Fail("directory name length");
            // Stopping two bytes short drops the null: "Workbook" has a length of 18 and yields 8
            // units.
            for (std::uint32_t i = 0; i + 2 < nameBytes; i += 2)
                e.name.push_back(static_cast<char16_t>(At(dir, at + i, 2)));
            e.type = dir[at + 0x42];
            e.start = At(dir, at + 0x74, 4);
            // The size is 64-bit, built from the low and high 32-bit halves.
            e.size = At(dir, at + 0x78, 4) | static_cast<std::uint64_t>(At(dir, at + 0x7C, 4)) << 32;
            entries_.push_back(e);
        }
        // The first entry must be the root (type 5). Its start and size locate the mini stream,
        // which is stored in ordinary FAT sectors.
        if (entries_.empty() || entries_[0].type != 5)
            Fail("no root entry");
        if (entries_[0].size > 0)
            miniStream_ =
                Cut(ReadChain(fat_, entries_[0].start, sectorSize_, file_, sectorSize_), entries_[0].size);
        // The mini FAT is read only when the header counts sectors for it. Without it, the chain
        // of any nonempty small stream fails on its first index.
        if (U32(0x40) > 0) {
            const std::vector<std::uint8_t> table =
                ReadChain(fat_, U32(0x3C), sectorSize_, file_, sectorSize_);
            for (std::size_t at = 0; at + 4 <= table.size(); at += 4)
                miniFat_.push_back(At(table, at, 4));
        }
    }

    // This is a reference, so the vector passed to the constructor must outlive the reader.
    const std::vector<std::uint8_t>& file_;
    std::size_t sectorSize_ = 512;
    std::uint32_t miniCutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<Entry> entries_;
    std::vector<std::uint8_t> miniStream_;
};

} // namespace fendrel::testing_support
