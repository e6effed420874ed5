#include "CompoundFileWriter.h"

#include "CompoundFileStream.h"
#include "LittleEndian.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace fendrel {
namespace {

using Cfw = CompoundFileWriter;

constexpr std::size_t ENTRIES_PER_SECTOR = Cfw::SECTOR_SIZE / 4;
constexpr std::size_t DIFAT_ENTRIES_PER_SECTOR = ENTRIES_PER_SECTOR - 1; // last one chains
constexpr std::uint8_t OBJECT_STREAM = 0x02;
constexpr std::uint8_t OBJECT_ROOT_STORAGE = 0x05;
constexpr std::uint8_t COLOR_BLACK = 0x01;

std::size_t CeilDiv(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

using le::Put16;
using le::Put32;

using Sector = std::array<std::uint8_t, Cfw::SECTOR_SIZE>;

// Where every part of the file goes, in sector numbers. The order on disk is: stream data
// (or the mini stream), mini FAT, directory, DIFAT, FAT.
struct SectorPlan {
    bool mini = false;
    std::size_t miniSectors = 0; // of the mini stream, when `mini`
    std::size_t dataSectors = 0; // regular sectors of the stream or of the mini stream
    std::size_t miniFatSectors = 0;
    std::size_t difatSectors = 0;
    std::size_t fatSectors = 0;

    std::size_t MiniFatStart() const { return dataSectors; }
    std::size_t DirectoryStart() const { return dataSectors + miniFatSectors; }
    std::size_t DifatStart() const { return DirectoryStart() + 1; }
    std::size_t FatStart() const { return DifatStart() + difatSectors; }
    std::size_t Total() const { return FatStart() + fatSectors; }
};

SectorPlan PlanSectors(std::size_t streamSize)
{
    SectorPlan plan;
    plan.mini = streamSize > 0 && streamSize < Cfw::MINI_STREAM_CUTOFF_SIZE;
    if (plan.mini) {
        plan.miniSectors = CeilDiv(streamSize, Cfw::MINI_SECTOR_SIZE);
        plan.dataSectors = CeilDiv(plan.miniSectors * Cfw::MINI_SECTOR_SIZE, Cfw::SECTOR_SIZE);
        plan.miniFatSectors = CeilDiv(plan.miniSectors, ENTRIES_PER_SECTOR);
    } else {
        plan.dataSectors = CeilDiv(streamSize, Cfw::SECTOR_SIZE);
    }
    // The FAT must also map its own sectors and those of the DIFAT: grow until it fits.
    for (;;) {
        const std::size_t fat = CeilDiv(plan.Total(), ENTRIES_PER_SECTOR);
        const std::size_t difat = fat > Cfw::HEADER_DIFAT_ENTRIES
            ? CeilDiv(fat - Cfw::HEADER_DIFAT_ENTRIES, DIFAT_ENTRIES_PER_SECTOR)
            : 0;
        if (fat == plan.fatSectors && difat == plan.difatSectors)
            return plan;
        plan.fatSectors = fat;
        plan.difatSectors = difat;
    }
}

std::uint32_t Sect(std::size_t n) { return static_cast<std::uint32_t>(n); }

// Appends a chain of `count` sectors starting at `first` to a FAT or mini FAT.
void Chain(std::vector<std::uint32_t>& table, std::size_t first, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        table[first + i] = i + 1 < count ? Sect(first + i + 1) : Cfw::ENDOFCHAIN;
}

std::vector<std::uint32_t> BuildFat(const SectorPlan& plan)
{
    std::vector<std::uint32_t> fat(plan.fatSectors * ENTRIES_PER_SECTOR, Cfw::FREESECT);
    Chain(fat, 0, plan.dataSectors);
    Chain(fat, plan.MiniFatStart(), plan.miniFatSectors);
    Chain(fat, plan.DirectoryStart(), 1);
    for (std::size_t i = 0; i < plan.difatSectors; ++i)
        fat[plan.DifatStart() + i] = Cfw::DIFSECT;
    for (std::size_t i = 0; i < plan.fatSectors; ++i)
        fat[plan.FatStart() + i] = Cfw::FATSECT;
    return fat;
}

std::vector<std::uint32_t> BuildMiniFat(const SectorPlan& plan)
{
    std::vector<std::uint32_t> miniFat(plan.miniFatSectors * ENTRIES_PER_SECTOR, Cfw::FREESECT);
    Chain(miniFat, 0, plan.miniSectors);
    return miniFat;
}

Sector BuildHeader(const SectorPlan& plan)
{
    static constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    Sector h {};
    std::memcpy(h.data(), kSignature, sizeof kSignature);
    // 0x08: header CLSID, all zero.
    Put16(&h[0x18], 0x003E); // minor version
    Put16(&h[0x1A], 0x0003); // major version 3: 512-byte sectors
    Put16(&h[0x1C], 0xFFFE); // byte order: little-endian
    Put16(&h[0x1E], 0x0009); // sector shift: 2^9 = 512
    Put16(&h[0x20], 0x0006); // mini sector shift: 2^6 = 64
    // 0x22: reserved; 0x28: number of directory sectors, zero in version 3.
    Put32(&h[0x2C], Sect(plan.fatSectors));
    Put32(&h[0x30], Sect(plan.DirectoryStart()));
    Put32(&h[0x34], 0); // transaction signature
    Put32(&h[0x38], Sect(Cfw::MINI_STREAM_CUTOFF_SIZE));
    Put32(&h[0x3C], plan.miniFatSectors ? Sect(plan.MiniFatStart()) : Cfw::ENDOFCHAIN);
    Put32(&h[0x40], Sect(plan.miniFatSectors));
    Put32(&h[0x44], plan.difatSectors ? Sect(plan.DifatStart()) : Cfw::ENDOFCHAIN);
    Put32(&h[0x48], Sect(plan.difatSectors));
    for (std::size_t i = 0; i < Cfw::HEADER_DIFAT_ENTRIES; ++i)
        Put32(&h[0x4C + 4 * i], i < plan.fatSectors ? Sect(plan.FatStart() + i) : Cfw::FREESECT);
    return h;
}

void PutEntry(std::uint8_t* e, std::u16string_view name, std::uint8_t type, std::uint32_t child,
              std::uint32_t start, std::size_t size)
{
    for (std::size_t i = 0; i < name.size(); ++i)
        Put16(e + 2 * i, name[i]);
    Put16(e + 64, static_cast<std::uint16_t>(2 * (name.size() + 1))); // with the terminator
    e[66] = type;
    e[67] = COLOR_BLACK;
    Put32(e + 68, Cfw::NOSTREAM); // left sibling
    Put32(e + 72, Cfw::NOSTREAM); // right sibling
    Put32(e + 76, child);
    // 80: CLSID, 96: state bits, 100/108: creation and modification times, all zero.
    Put32(e + 116, start);
    Put32(e + 120, static_cast<std::uint32_t>(size)); // version 3: the high half stays zero
}

Sector BuildDirectory(const SectorPlan& plan, std::u16string_view name, std::size_t size)
{
    Sector d {};
    const std::uint32_t dataStart = plan.dataSectors ? 0 : Cfw::ENDOFCHAIN;
    std::size_t firstUnused = 2;
    if (name.empty()) {
        PutEntry(&d[0], u"Root Entry", OBJECT_ROOT_STORAGE, Cfw::NOSTREAM, Cfw::ENDOFCHAIN, 0);
        firstUnused = 1;
    } else if (plan.mini) {
        PutEntry(&d[0], u"Root Entry", OBJECT_ROOT_STORAGE, 1, dataStart,
                 plan.miniSectors * Cfw::MINI_SECTOR_SIZE);
        PutEntry(&d[Cfw::DIRECTORY_ENTRY_SIZE], name, OBJECT_STREAM, Cfw::NOSTREAM, 0, size);
    } else {
        PutEntry(&d[0], u"Root Entry", OBJECT_ROOT_STORAGE, 1, Cfw::ENDOFCHAIN, 0);
        PutEntry(&d[Cfw::DIRECTORY_ENTRY_SIZE], name, OBJECT_STREAM, Cfw::NOSTREAM, dataStart, size);
    }
    // The unused entries of the sector: empty, with no siblings and no child.
    for (std::size_t e = firstUnused; e < Cfw::SECTOR_SIZE / Cfw::DIRECTORY_ENTRY_SIZE; ++e)
        for (std::size_t field = 68; field < 80; field += 4)
            Put32(&d[e * Cfw::DIRECTORY_ENTRY_SIZE + field], Cfw::NOSTREAM);
    return d;
}

// The FAT sector numbers beyond the header's 109, 127 per sector plus the next DIFAT sector.
std::vector<Sector> BuildDifat(const SectorPlan& plan)
{
    std::vector<Sector> sectors(plan.difatSectors);
    for (std::size_t s = 0; s < plan.difatSectors; ++s) {
        for (std::size_t i = 0; i < DIFAT_ENTRIES_PER_SECTOR; ++i) {
            const std::size_t fatIndex = Cfw::HEADER_DIFAT_ENTRIES + s * DIFAT_ENTRIES_PER_SECTOR + i;
            Put32(&sectors[s][4 * i],
                  fatIndex < plan.fatSectors ? Sect(plan.FatStart() + fatIndex) : Cfw::FREESECT);
        }
        Put32(&sectors[s][4 * DIFAT_ENTRIES_PER_SECTOR],
              s + 1 < plan.difatSectors ? Sect(plan.DifatStart() + s + 1) : Cfw::ENDOFCHAIN);
    }
    return sectors;
}

void EmitTable(const std::vector<std::uint32_t>& table, const Cfw::Sink& sink)
{
    std::vector<std::uint8_t> bytes(4 * table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        Put32(&bytes[4 * i], table[i]);
    sink(bytes.data(), bytes.size());
}

// The zeros that fill the last data sector, then the mini FAT, directory, DIFAT and FAT.
void EmitTail(const SectorPlan& plan, std::u16string_view name, std::size_t size, const Cfw::Sink& sink)
{
    const std::vector<std::uint8_t> padding(plan.dataSectors * Cfw::SECTOR_SIZE - size, 0);
    sink(padding.data(), padding.size());
    EmitTable(BuildMiniFat(plan), sink);
    const Sector directory = BuildDirectory(plan, name, size);
    sink(directory.data(), directory.size());
    for (const Sector& s : BuildDifat(plan))
        sink(s.data(), s.size());
    EmitTable(BuildFat(plan), sink);
}

} // namespace

void CompoundFileWriter::Layout(std::u16string_view name, const ChunkedStream* data, const Sink& sink)
{
    const std::size_t size = data ? data->Size() : 0;
    const SectorPlan plan = PlanSectors(size);
    const Sector header = BuildHeader(plan);
    sink(header.data(), header.size());
    if (data)
        data->ForEachChunk(sink);
    EmitTail(plan, name, size, sink);
}

std::int32_t CompoundFileWriter::StorageErrorCode(int systemError)
{
    switch (systemError) {
    case ENOENT:
    case ENOTDIR: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return STG_E_MEDIUMFULL;
    case EMFILE:
    case ENFILE: return STG_E_TOOMANYOPENFILES;
    case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
    case ETXTBSY:
    case EBUSY: return STG_E_SHAREVIOLATION;
    case ENAMETOOLONG: return STG_E_INVALIDNAME;
    case EIO: return STG_E_WRITEFAULT;
    default: return STG_E_CANTSAVE;
    }
}

void CompoundFileWriter::Fail(const char* operation, std::int32_t code)
{
    throw Error(std::string(operation) + " error " + std::to_string(code));
}

// The code the user knows, then what the system said and about which file.
void CompoundFileWriter::FailToComplete(const FileError& error, const std::string& path)
{
    FailToCreate(error, path);
}

void CompoundFileWriter::FailToCreate(const FileError& error, const std::string& path)
{
    if (error.readOnlyTarget())
        throw error; // the user's own mark, told as the other files tell it
    throw Error("StgCreateDocFile error " + std::to_string(StorageErrorCode(error.systemError())) + ": "
                + std::strerror(error.systemError()) + " (" + path + ")");
}

CompoundFileWriter::CompoundFileWriter(std::string path)
{
    try {
        file_ = std::make_unique<AtomicFile>(path);
    } catch (const FileError& e) {
        FailToCreate(e, path);
    }
}

CompoundFileWriter::~CompoundFileWriter() = default;

ByteStream& CompoundFileWriter::CreateStream(std::u16string_view name)
{
    if (stream_)
        Fail("CreateStream", STG_E_INVALIDFUNCTION); // this writer holds one stream
    if (name.empty() || name.size() > MAX_NAME_LENGTH
        || name.find_first_of(u"/\\:!") != std::u16string_view::npos)
        Fail("CreateStream", STG_E_INVALIDNAME);
    streamName_ = name;
    // The stream's sectors come first in the file: it is written into its place, unless
    // the file can only be written in order (a pipe, a device) and must be kept until the
    // end.
    if (file_->CanWriteAt()) {
        direct_ = std::make_unique<CompoundFileStream>(*file_, SECTOR_SIZE);
        return *direct_;
    }
    stream_ = std::make_unique<ChunkedStream>();
    return *stream_;
}

// The stream is in the file already: the header goes in front of it, the tables after.
void CompoundFileWriter::FinishInPlace()
{
    direct_->Flush();
    const std::size_t size = direct_->Size();
    const SectorPlan plan = PlanSectors(size);
    const Sector header = BuildHeader(plan);
    file_->WriteAt(0, header.data(), header.size());
    std::uint64_t offset = SECTOR_SIZE + size;
    EmitTail(plan, streamName_, size, [&](const void* data, std::size_t bytes) {
        file_->WriteAt(offset, data, bytes);
        offset += bytes;
    });
}

void CompoundFileWriter::Commit()
{
    try {
        if (direct_)
            FinishInPlace();
        else
            Layout(streamName_, stream_.get(),
                   [this](const void* data, std::size_t size) { file_->Write(data, size); });
        file_->Commit();
    } catch (const FileError& e) {
        FailToCreate(e, file_->path());
    }
}

} // namespace fendrel
