// The workbook globals substream of TvteExcelWriter: one function per record, in stream order.

#include "LittleEndian.h"
#include "TextConversion.h"
#include "TvteExcelWriter.h"

#include <algorithm>
#include <type_traits>

namespace fendrel {

using biff::RecordType;

namespace {

constexpr std::size_t kWriteAccessSize = 112;
constexpr std::uint32_t kStringsPerBucket = 8;

// The first `units` UTF-16 code units, never ending inside a surrogate pair.
std::u16string_view CutUtf16(std::u16string_view text, std::size_t units)
{
    if (text.size() <= units)
        return text;
    if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF)
        --units;
    return text.substr(0, units);
}

// Writes the SST with its Continue records straight to the stream, one record at a time,
// and keeps the ExtSST buckets that point into it.
class SharedStringWriter {
public:
    static constexpr std::size_t kMax = biff::kMaxRecordData;

    struct Bucket {
        std::uint32_t streamPosition; // of the entry's header
        std::uint16_t recordOffset;   // from the start of the record holding it, header included
    };

    // forEach(add) calls add(text) for each of the `count` texts in order.
    template <typename ForEach>
    SharedStringWriter(ByteStream& stream, std::size_t count, std::uint32_t stringsPerBucket,
                       ForEach&& forEach)
        : stream_(stream)
    {
        buckets_.reserve(count / stringsPerBucket + 1);
        Open(RecordType::SST);
        PutU32(static_cast<std::uint32_t>(count)); // total references
        PutU32(static_cast<std::uint32_t>(count)); // unique entries
        std::size_t i = 0;
        forEach([&](std::string_view text) {
            const bool startsBucket = i++ % stringsPerBucket == 0;
            // ASCII needs no decoding: each byte is its own UTF-16 unit.
            if (std::all_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                AddEntry(text, startsBucket);
            else
                AddEntry(std::u16string_view(Utf8ToUtf16(text)), startsBucket);
        });
        Close();
    }

    const std::vector<Bucket>& Buckets() const { return buckets_; }

private:
    std::size_t Room() const { return kMax - (used_ - 4); }

    // The length is filled in by Close(), which writes the record.
    void Open(RecordType id)
    {
        le::Put16(record_, static_cast<std::uint16_t>(id));
        used_ = 4;
    }

    void Close()
    {
        le::Put16(record_ + 2, static_cast<std::uint16_t>(used_ - 4));
        stream_.Write(record_, used_);
    }

    void PutU32(std::uint32_t v)
    {
        le::Put32(record_ + used_, v);
        used_ += 4;
    }

    template <typename CharT>
    void AddEntry(std::basic_string_view<CharT> text, bool startsBucket)
    {
        // The 3-byte entry header is never split over two records.
        if (Room() <= 4) {
            Close();
            Open(RecordType::Continue);
        }
        if (startsBucket)
            buckets_.push_back(
                {static_cast<std::uint32_t>(stream_.Position() + used_), static_cast<std::uint16_t>(used_)});
        le::Put16(record_ + used_, static_cast<std::uint16_t>(text.size()));
        record_[used_ + 2] = 1; // uncompressed UTF-16
        used_ += 3;
        for (;;) {
            const std::size_t piece = std::min(text.size(), Room() / 2);
            for (std::size_t i = 0; i < piece; ++i)
                le::Put16(record_ + used_ + 2 * i,
                          static_cast<std::uint16_t>(static_cast<std::make_unsigned_t<CharT>>(text[i])));
            used_ += 2 * piece;
            text.remove_prefix(piece);
            if (text.empty())
                return;
            // The rest of the characters continue in a record that restates the option byte.
            Close();
            Open(RecordType::Continue);
            record_[used_++] = 1;
        }
    }

    ByteStream& stream_;
    std::uint8_t record_[4 + kMax];
    std::size_t used_ = 0;
    std::vector<Bucket> buckets_;
};

} // namespace

void TvteExcelWriter::WriteGlobals(ByteStream& s)
{
    WriteBOF(s, biff::bof::dtGlobals);
    WriteINTERFACEHDR(s);
    WriteMMS(s);
    WriteINTERFACEEND(s);
    WriteWRITEACCESS(s);
    WriteCODEPAGE(s);
    WriteDSF(s);
    WriteEXCEL9FILE(s);
    WriteTABID(s);
    WriteFNGROUPCOUNT(s);
    WriteWINDOWPROTECT(s);
    WritePROTECT(s);
    WritePASSWORD(s);
    WritePROT4REV(s);
    WritePROT4REVPASS(s);
    WriteWINDOW1(s);
    WriteBACKUP(s);
    WriteHIDEOBJ(s);
    Write1904(s);
    WritePRECISION(s);
    WriteREFRESHALL(s);
    WriteBOOKBOOL(s);
    FontList fonts;
    BuildFontList(fonts);
    for (const CellFont& font : fonts)
        WriteFONT(s, font);
    FormatList formats;
    BuildFormatList(formats);
    for (const FormatEntry& format : formats)
        WriteFORMAT(s, format);
    WriteStyleXFs(s);
    XFList xfs;
    BuildXFList(xfs);
    for (const rb8XF::Bytes& xf : xfs)
        WriteXF(s, xf);
    // Every colour has been looked up by now (fonts and XFs): the palette is final.
    if (PaletteModified)
        WritePALETTE(s);
    WriteSTYLE(s);
    WriteUSESELFS(s);
    for (int i = 0; i < Workbook->GetSheetsCount(); ++i)
        WriteBOUNDSHEET(s, Workbook->GetXLSWorkSheet(i), SheetRecs[static_cast<std::size_t>(i)]);
    WriteCOUNTRY(s);
    if (const std::size_t strings = NumberSharedStrings())
        WriteSSTAndEXTSST(s, strings);
    WriteEOF(s);
}

void TvteExcelWriter::WriteBOF(ByteStream& s, std::uint16_t type)
{
    const bool globals = type == biff::bof::dtGlobals;
    WriteRecord(s, RecordType::BOF,
                BiffRecordData(16)
                    .U16(biff::bof::vers)
                    .U16(type)
                    .U16(biff::bof::rupBuild)
                    .U16(biff::bof::rupYear)
                    .U32(0)                               // file history flags
                    .U32(globals ? biff::bof::vers : 0)); // lowest version
}

void TvteExcelWriter::WriteINTERFACEHDR(ByteStream& s)
{
    WriteU16(s, RecordType::InterfaceHdr, biff::kCodePage1252);
}
void TvteExcelWriter::WriteMMS(ByteStream& s) { WriteU16(s, RecordType::Mms, 0); }
void TvteExcelWriter::WriteINTERFACEEND(ByteStream& s)
{
    WriteRecord(s, RecordType::InterfaceEnd, nullptr, 0);
}

void TvteExcelWriter::WriteWRITEACCESS(ByteStream& s)
{
    // 112 bytes hold a name of 54 UTF-16 units; a longer name is cut, not overflowed.
    const std::u16string name = Utf8ToUtf16(Workbook->UserNameOfExcel());
    BiffRecordData data(kWriteAccessSize);
    data.Text16(CutUtf16(name, (kWriteAccessSize - 3) / 2));
    std::vector<std::uint8_t> padding(kWriteAccessSize - data.size(), 0x20);
    data.Bytes(padding.data(), padding.size());
    WriteRecord(s, RecordType::WriteAccess, data);
}

void TvteExcelWriter::WriteCODEPAGE(ByteStream& s) { WriteU16(s, RecordType::CodePage, biff::kCodePage1252); }
void TvteExcelWriter::WriteDSF(ByteStream& s) { WriteU16(s, RecordType::DSF, 0); }
void TvteExcelWriter::WriteEXCEL9FILE(ByteStream& s) { WriteRecord(s, RecordType::Excel9File, nullptr, 0); }

void TvteExcelWriter::WriteTABID(ByteStream& s)
{
    BiffRecordData data;
    for (int i = 0; i < Workbook->GetSheetsCount(); ++i)
        data.U16(static_cast<std::uint16_t>(i));
    WriteRecord(s, RecordType::RRTabId, data);
}

void TvteExcelWriter::WriteFNGROUPCOUNT(ByteStream& s) { WriteU16(s, RecordType::BuiltInFnGroupCount, 14); }
void TvteExcelWriter::WriteWINDOWPROTECT(ByteStream& s) { WriteU16(s, RecordType::WinProtect, 0); }
void TvteExcelWriter::WritePROTECT(ByteStream& s) { WriteU16(s, RecordType::Protect, 0); }
void TvteExcelWriter::WritePASSWORD(ByteStream& s) { WriteU16(s, RecordType::Password, 0); }
void TvteExcelWriter::WritePROT4REV(ByteStream& s) { WriteU16(s, RecordType::Prot4Rev, 0); }
void TvteExcelWriter::WritePROT4REVPASS(ByteStream& s) { WriteU16(s, RecordType::Prot4RevPass, 0); }

void TvteExcelWriter::WriteWINDOW1(ByteStream& s)
{
    using namespace biff::window1;
    WriteRecord(s, RecordType::Window1,
                BiffRecordData(18)
                    .U16(360)  // x, twips
                    .U16(30)   // y
                    .U16(7454) // width
                    .U16(6240) // height
                    .U16(fDspHScroll | fDspVScroll | fBotAdornment)
                    .U16(0)     // active sheet
                    .U16(0)     // first visible tab
                    .U16(1)     // selected tabs
                    .U16(600)); // tab ratio
}

void TvteExcelWriter::WriteBACKUP(ByteStream& s) { WriteU16(s, RecordType::Backup, 0); }
void TvteExcelWriter::WriteHIDEOBJ(ByteStream& s) { WriteU16(s, RecordType::HideObj, 0); }
void TvteExcelWriter::Write1904(ByteStream& s) { WriteU16(s, RecordType::Date1904, 0); }
void TvteExcelWriter::WritePRECISION(ByteStream& s) { WriteU16(s, RecordType::CalcPrecision, 1); }
void TvteExcelWriter::WriteREFRESHALL(ByteStream& s) { WriteU16(s, RecordType::RefreshAll, 0); }
void TvteExcelWriter::WriteBOOKBOOL(ByteStream& s) { WriteU16(s, RecordType::BookBool, 0); }

void TvteExcelWriter::WriteFONT(ByteStream& s, const CellFont& font)
{
    const std::u16string name = Utf8ToUtf16(font.Name);
    const bool bold = font.Style.Contains(CellFontStyle::Bold);
    // Bit 0 repeats the weight's boldness; [MS-XLS] tells readers to ignore it, but some
    // readers take boldness from it alone.
    using namespace biff::font;
    const std::uint16_t options = static_cast<std::uint16_t>(
        (bold ? fBold : 0) | (font.Style.Contains(CellFontStyle::Italic) ? fItalic : 0)
        | (font.Style.Contains(CellFontStyle::StrikeOut) ? fStrikeOut : 0));
    WriteRecord(s, RecordType::Font,
                BiffRecordData(16 + 2 * name.size())
                    .U16(static_cast<std::uint16_t>(static_cast<std::uint32_t>(font.Size)
                                                    * 20u)) // twips, low 16 bits
                    .U16(options)
                    .U16(static_cast<std::uint16_t>(GetColorPaletteIndex(font.Color) + 8))
                    .U16(bold ? 1000 : 100) // weight
                    .U16(0)                 // escapement
                    .U8(font.Style.Contains(CellFontStyle::Underline) ? ulsSingle : 0)
                    .U8(static_cast<std::uint8_t>(font.Pitch)) // family
                    .U8(font.Charset)
                    .U8(0) // reserved
                    .Text8(name));
}

void TvteExcelWriter::WriteFORMAT(ByteStream& s, const FormatEntry& format)
{
    const std::u16string text = Utf8ToUtf16(format.Format);
    WriteRecord(s, RecordType::Format, BiffRecordData(5 + 2 * text.size()).U16(format.Index).Text16(text));
}

void TvteExcelWriter::WriteStyleXFs(ByteStream& s)
{
    // Style XFs 0-14: Normal, then the built-in styles that Excel expects in fonts 1 and 2
    // and the rest in font 0; those take number format, alignment, border, fill and
    // protection from their cells.
    using namespace biff::xf;
    constexpr std::uint16_t kInherits = fAtrNum | fAtrAlc | fAtrBdr | fAtrPat | fAtrProt;
    WriteXF(s, rb8XF::StyleXF(0, 0).ToBytes());
    for (std::uint16_t font : {1, 1, 2, 2})
        WriteXF(s, rb8XF::StyleXF(font, kInherits).ToBytes());
    for (int i = 5; i < 15; ++i)
        WriteXF(s, rb8XF::StyleXF(0, kInherits).ToBytes());
}

void TvteExcelWriter::WriteXF(ByteStream& s, const rb8XF::Bytes& xf)
{
    WriteRecord(s, RecordType::XF, xf.data(), xf.size());
}

void TvteExcelWriter::WritePALETTE(ByteStream& s)
{
    BiffRecordData data(2 + 4 * Palette.size());
    data.U16(static_cast<std::uint16_t>(Palette.size()));
    for (CellColor color : Palette)
        data.U32(color); // 0x00BBGGRR: the bytes R, G, B, 0
    WriteRecord(s, RecordType::Palette, data);
}

void TvteExcelWriter::WriteSTYLE(ByteStream& s)
{
    // Only Normal: the other built-in styles would point at XFs 16-20, which are cell XFs
    // here, not style XFs.
    using namespace biff::style;
    WriteRecord(s, RecordType::Style,
                BiffRecordData(4)
                    .U16(fBuiltIn | 0) // on style XF 0
                    .U8(istyNormal)
                    .U8(iLevelNone));
}

void TvteExcelWriter::WriteUSESELFS(ByteStream& s) { WriteU16(s, RecordType::UsesELFs, 0); }

void TvteExcelWriter::WriteBOUNDSHEET(ByteStream& s, const TvteXLSWorksheet& sheet, rXLSSheetRec& rec)
{
    rec.BoundSheetPatchPos = static_cast<std::int32_t>(s.Position() + 4);
    const std::u16string title = Utf8ToUtf16(sheet.Title());
    WriteRecord(s, RecordType::BoundSheet8,
                BiffRecordData(8 + 2 * title.size())
                    .U32(0) // the BOF position, patched after the substreams
                    .U8(0)  // visible
                    .U8(0)  // worksheet
                    .Text8(title));
}

void TvteExcelWriter::WriteCOUNTRY(ByteStream& s)
{
    WriteRecord(s, RecordType::Country, BiffRecordData(4).U16(7).U16(7));
}

template <typename Add>
void TvteExcelWriter::ForEachSharedString(Add&& add)
{
    std::string form; // the text of a kind that is no text
    ForEachSavedRange([&](const TvteXLSRange& range, const rXLSRangeRec& rec) {
        if (rec.SSTIndex >= 0)
            add(range.HoldsText() ? range.Text() : std::string_view(form = range.Value().AsText()));
    });
}

void TvteExcelWriter::WriteSSTAndEXTSST(ByteStream& s, std::size_t strings)
{
    // Strings per bucket as [MS-XLS] requires it: 8, or more so that there are at most 128.
    const auto perBucket =
        std::max<std::uint32_t>(static_cast<std::uint32_t>(strings / 128 + 1), kStringsPerBucket);
    const SharedStringWriter sst(s, strings, perBucket, [this](auto&& add) { ForEachSharedString(add); });
    BiffRecordData extsst(2 + 8 * sst.Buckets().size());
    extsst.U16(static_cast<std::uint16_t>(perBucket));
    for (const SharedStringWriter::Bucket& b : sst.Buckets())
        extsst.U32(b.streamPosition).U16(b.recordOffset).U16(0);
    WriteRecord(s, RecordType::ExtSST, extsst);
}

void TvteExcelWriter::WriteEOF(ByteStream& s) { WriteRecord(s, RecordType::EOF_, nullptr, 0); }

} // namespace fendrel
