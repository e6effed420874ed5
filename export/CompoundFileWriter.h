#pragma once

#include "AtomicFile.h"
#include "ByteStream.h"
#include "ChunkedStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fendrel {

// Writes a compound file ([MS-CFB] version 3, 512-byte sectors) whose root storage holds
// one stream. The stream's sectors come first, so it is written straight into its place
// in the file and patched there (CompoundFileStream); Commit() adds the header and the
// tables. A file that can only be written in order (a pipe, a device) keeps the stream in
// memory until Commit() lays the whole file out in one pass. The file is written beside
// the target and renamed into place, so a failed save leaves an earlier file exactly as
// it was.
//
// Failures raise Error with the storage messages the user knows, carrying the STG_E_* code
// that matches the system error: "StgCreateDocFile error %d: <system reason> (<path>)" when
// the file cannot be created or completed, "CreateStream error %d" when the stream cannot be
// created.
class CompoundFileStream;

class CompoundFileWriter {
public:
    static constexpr std::uint32_t MAXREGSECT = 0xFFFFFFFA;
    static constexpr std::uint32_t DIFSECT = 0xFFFFFFFC;
    static constexpr std::uint32_t FATSECT = 0xFFFFFFFD;
    static constexpr std::uint32_t ENDOFCHAIN = 0xFFFFFFFE;
    static constexpr std::uint32_t FREESECT = 0xFFFFFFFF;
    static constexpr std::uint32_t NOSTREAM = 0xFFFFFFFF;
    static constexpr std::size_t SECTOR_SIZE = 512;
    static constexpr std::size_t MINI_SECTOR_SIZE = 64;
    static constexpr std::size_t MINI_STREAM_CUTOFF_SIZE = 4096;
    static constexpr std::size_t DIRECTORY_ENTRY_SIZE = 128;
    static constexpr std::size_t HEADER_DIFAT_ENTRIES = 109;
    static constexpr std::size_t MAX_NAME_LENGTH = 31; // UTF-16 units, without the terminator

    // STG_E_* result codes, as the signed 32-bit numbers the messages show.
    static constexpr std::int32_t STG_E_INVALIDFUNCTION = static_cast<std::int32_t>(0x80030001u);
    static constexpr std::int32_t STG_E_PATHNOTFOUND = static_cast<std::int32_t>(0x80030003u);
    static constexpr std::int32_t STG_E_TOOMANYOPENFILES = static_cast<std::int32_t>(0x80030004u);
    static constexpr std::int32_t STG_E_ACCESSDENIED = static_cast<std::int32_t>(0x80030005u);
    static constexpr std::int32_t STG_E_INSUFFICIENTMEMORY = static_cast<std::int32_t>(0x80030008u);
    static constexpr std::int32_t STG_E_WRITEFAULT = static_cast<std::int32_t>(0x8003001Du);
    static constexpr std::int32_t STG_E_SHAREVIOLATION = static_cast<std::int32_t>(0x80030020u);
    static constexpr std::int32_t STG_E_MEDIUMFULL = static_cast<std::int32_t>(0x80030070u);
    static constexpr std::int32_t STG_E_INVALIDNAME = static_cast<std::int32_t>(0x800300FCu);
    static constexpr std::int32_t STG_E_CANTSAVE = static_cast<std::int32_t>(0x80030103u);

    using Sink = std::function<void(const void* data, std::size_t size)>;

    // Creates (or prepares to replace) the file at `path`.
    explicit CompoundFileWriter(std::string path);
    ~CompoundFileWriter();
    CompoundFileWriter(const CompoundFileWriter&) = delete;
    CompoundFileWriter& operator=(const CompoundFileWriter&) = delete;

    // The one stream of the root storage; the reference lives as long as the writer.
    ByteStream& CreateStream(std::u16string_view name);
    // Writes the file and renames it into place. Without Commit() nothing replaces the target.
    void Commit();

    // Emits a complete compound file holding `data` as the stream `name`.
    static void Layout(std::u16string_view name, const ChunkedStream* data, const Sink& sink);
    // The STG_E_* code that matches a system error number.
    static std::int32_t StorageErrorCode(int systemError);
    // Raises the error of a file that could not be written to the end.
    [[noreturn]] static void FailToComplete(const FileError& error, const std::string& path);

private:
    [[noreturn]] static void Fail(const char* operation, std::int32_t code);
    [[noreturn]] static void FailToCreate(const FileError& error, const std::string& path);

    void FinishInPlace();

    std::unique_ptr<AtomicFile> file_;
    std::u16string streamName_;
    std::unique_ptr<CompoundFileStream> direct_; // the stream in its place in the file
    std::unique_ptr<ChunkedStream> stream_;      // or in memory, for a file written in order
};

} // namespace fendrel
