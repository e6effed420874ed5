/*
 * Splits a BIFF8 byte stream into records, each a little-endian two-byte type and two-byte length
 * followed by that many data bytes, and keeps each with its header offset. BiffRecord reads
 * little-endian integers, doubles and counted UTF-16 texts at given data offsets, and Decode walks
 * a Layout table to name consecutive fields. OfId and Substream then pick records out of a
 * ParseRecords result by type or by BOF-to-EOF span. Malformed input throws rather than yielding
 * partial results.
 */
#pragma once

// Reads a BIFF8 record stream back for tests: records with their stream offsets, and
// fields decoded by their [MS-XLS] names from a layout table.

#include "BiffRecordId.h"

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fendrel::biff {
// Record types print as their numbers in test output.
inline std::ostream& operator<<(std::ostream& os, RecordType id)
{
    // std::hex and the fill character stay set on the stream while setw lasts for one output only,
    // so both are reset afterwards; type 0x9 prints as 0x0009.
    return os << "0x" << std::hex << std::setw(4) << std::setfill('0') << static_cast<unsigned>(id)
              << std::dec << std::setfill(' ');
}
} // namespace fendrel::biff

namespace fendrel::testing_support {

using biff::RecordType;

struct BiffRecord {
    RecordType id {};
    std::size_t offset = 0; // of the record header in the stream
    std::vector<std::uint8_t> data;

    // Assembles `size` bytes low byte first, so bytes 0x34 0x12 at `at` with size 2 give 0x1234.
    std::uint32_t U(std::size_t at, int size) const
    {
        // The check covers the whole field, so a field ending exactly at the data's end is
        // accepted.
        if (at + static_cast<std::size_t>(size) > data.size())
            throw std::out_of_range("field beyond record " + std::to_string(static_cast<unsigned>(id)));
        std::uint32_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= static_cast<std::uint32_t>(data[at + static_cast<std::size_t>(i)]) << (8 * i);
        return v;
    }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(U(at, 2)); }
    std::uint32_t U32(std::size_t at) const { return U(at, 4); }
    double F64(std::size_t at) const
    {
        // The low 32 bits come first, and memcpy reinterprets the 64 bits as a double without
        // numeric conversion.
        std::uint64_t bits = U32(at) | static_cast<std::uint64_t>(U32(at + 4)) << 32;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A UTF-16 text with a count of `countSize` bytes and an option byte at `at`.
    std::u16string Text(std::size_t at, int countSize) const
    {
        // Characters start after the count and the one option byte, two bytes each; the option
        // byte itself is never read, so every character is taken as two bytes. With countSize 2 at
        // offset 0, the first character sits at offset 3.
        const std::uint32_t count = U(at, countSize);
        std::u16string text;
        for (std::uint32_t i = 0; i < count; ++i)
            text.push_back(static_cast<char16_t>(U16(at + static_cast<std::size_t>(countSize) + 1 + 2 * i)));
        return text;
    }
};

inline std::vector<BiffRecord> ParseRecords(const std::vector<std::uint8_t>& stream)
{
    std::vector<BiffRecord> records;
    std::size_t at = 0;
    // Only a complete four-byte header starts a record, and the two-byte length caps record data
    // at 65535 bytes.
    while (at + 4 <= stream.size()) {
        BiffRecord r;
        r.id = static_cast<RecordType>(stream[at] | stream[at + 1] << 8);
        const std::size_t length = stream[at + 2] | stream[at + 3] << 8;
        if (at + 4 + length > stream.size())
            throw std::runtime_error("record " + std::to_string(static_cast<unsigned>(r.id))
                                     + " runs past the stream end");
        r.offset = at;
        r.data.assign(stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
        records.push_back(std::move(r));
        at += 4 + length;
    }
    // One to three leftover bytes too short for a header land here.
    if (at != stream.size())
        throw std::runtime_error("trailing bytes after the last record");
    return records;
}

// Field name and width in bytes, in record order.
using Layout = std::vector<std::pair<const char*, int>>;
using Fields = std::map<std::string, std::uint32_t>;

inline Fields Decode(const BiffRecord& r, const Layout& layout)
{
    Fields f;
    std::size_t at = 0;
    // Fields lie back to back from offset 0, so a layout longer than the record throws from U, and
    // a repeated name keeps only its last value.
    for (const auto& [name, size] : layout) {
        f[name] = r.U(at, size);
        at += static_cast<std::size_t>(size);
    }
    return f;
}

namespace layouts {
inline const Layout BOF = {{"vers", 2},    {"dt", 2},    {"rupBuild", 2},
                           {"rupYear", 2}, {"flags", 4}, {"lowestVersion", 4}};
inline const Layout FONT = {{"dyHeight", 2}, {"grbit", 2},   {"icv", 2},      {"bls", 2},      {"sss", 2},
                            {"uls", 1},      {"bFamily", 1}, {"bCharSet", 1}, {"reserved", 1}, {"cch", 1}};
inline const Layout FORMAT = {{"ifmt", 2}, {"cch", 2}};
inline const Layout XF = {{"ifnt", 2},        {"ifmt", 2},         {"type", 2},
                          {"alc", 1},         {"trot", 1},         {"used", 2},
                          {"dgBorders", 2},   {"icvLeftRight", 2}, {"icvTopBottomFill", 4},
                          {"icvFore_Back", 2}};
inline const Layout BOUNDSHEET = {{"lbPlyPos", 4}, {"hsState", 1}, {"dt", 1}, {"cch", 1}};
inline const Layout INDEX = {{"reserved", 4}, {"rwMic", 4}, {"rwMac", 4}, {"ibXF", 4}};
inline const Layout DIMENSIONS = {{"rwMic", 4}, {"rwMac", 4}, {"colMic", 2}, {"colMac", 2}, {"reserved", 2}};
inline const Layout ROW = {{"rw", 2},        {"colMic", 2},  {"colMac", 2}, {"miyRw", 2},
                           {"reserved1", 2}, {"unused1", 2}, {"flags", 2},  {"ixfe", 2}};
inline const Layout CELL = {{"rw", 2}, {"col", 2}, {"ixfe", 2}};
inline const Layout LABELSST = {{"rw", 2}, {"col", 2}, {"ixfe", 2}, {"isst", 4}};
inline const Layout MULBLANK = {{"rw", 2}, {"colFirst", 2}};
inline const Layout COLINFO = {{"colFirst", 2}, {"colLast", 2}, {"coldx", 2},
                               {"ixfe", 2},     {"flags", 2},   {"reserved", 1}};
inline const Layout WINDOW2 = {{"grbit", 2},    {"rwTop", 2},     {"colLeft", 2},      {"icvHdr", 2},
                               {"reserved", 2}, {"wScaleSLV", 2}, {"wScaleNormal", 2}, {"reserved2", 4}};
inline const Layout SETUP = {{"iPaperSize", 2}, {"iScale", 2}, {"iPageStart", 2}, {"iFitWidth", 2},
                             {"iFitHeight", 2}, {"grbit", 2},  {"iRes", 2},       {"iVRes", 2}};
inline const Layout SELECTION = {{"pnn", 1},     {"rwAct", 2},  {"colAct", 2},   {"irefAct", 2}, {"cref", 2},
                                 {"rwFirst", 2}, {"rwLast", 2}, {"colFirst", 1}, {"colLast", 1}};
} // namespace layouts

// Copies each matching record, keeping stream order.
inline std::vector<BiffRecord> OfId(const std::vector<BiffRecord>& records, RecordType id)
{
    std::vector<BiffRecord> out;
    for (const BiffRecord& r : records)
        if (r.id == id)
            out.push_back(r);
    return out;
}

// The records of one substream: from the n-th BOF up to and including its EOF.
inline std::vector<BiffRecord> Substream(const std::vector<BiffRecord>& records, int n)
{
    std::vector<BiffRecord> out;
    // Counts BOFs from -1 so the first BOF is substream 0. Collection stops at the first EOF once
    // inside substream n, or when the next BOF raises the count past n. With fewer than n+1 BOFs,
    // the result is empty.
    int bof = -1;
    for (const BiffRecord& r : records) {
        if (r.id == RecordType::BOF)
            ++bof;
        if (bof == n)
            out.push_back(r);
        if (bof == n && r.id == RecordType::EOF_)
            break;
    }
    return out;
}

} // namespace fendrel::testing_support
