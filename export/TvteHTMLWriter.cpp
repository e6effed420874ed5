/*
 * Writes a workbook as linked HTML documents: a frameset file at the given name, a "_files" folder
 * beside it holding header.htm (a strip of sheet tabs), and one SheetN.htm per sheet. Output
 * buffers a document and commits it whole. StreamScope points the writer's Stream at the document
 * being written, and every output helper writes through that pointer. For each sheet a grid gets
 * one entry per cell: a range's top-left entry holds the range's 1-based number and style class,
 * and its other entries are marked covered and skipped when rows are written. Save checks every
 * sheet's geometry before creating any file, and commits the frameset file only after all sheet
 * files are done.
 */
#include "TvteHTMLWriter.h"

#include "AsciiText.h"
#include "AtomicFile.h"
#include "Error.h"
#include "TvteXLSWorkbook.h"

#include <algorithm>
#include <array>
#include <sys/stat.h>

namespace fendrel {
namespace {

// Ends every line that WriteLine writes.
constexpr std::string_view vteBLOCKSEPARATOR = "\r\n";
// WriteLine takes at most this many spaces of indent.
constexpr std::string_view vteMAXMARGINSTRING = "                                "; // 32
constexpr std::string_view kDocType = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">";
// Without it a browser guesses the encoding, and "€" or "déc." come out garbled.
constexpr std::string_view kCharsetMeta =
    "<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";

// CSS side names of the edge borders, by TvteXLSBorderType.
constexpr std::array<std::string_view, kBorderTypeCount> aHtmlCellBorders = {"",     "",      "bottom",
                                                                             "left", "right", "top"};

// Indexed by line style. BorderStyleText turns any value past the end into "none".
constexpr std::array<std::string_view, vtelsSlantedDashDot + 1> aBorderLineStyles = {
    "none",           ".5pt solid",        "1.0pt solid",        ".5pt dashed",           ".5pt dotted",
    "1.5pt solid",    "2.0pt double",      ".5pt hairline",      "1.0pt dashed",          ".5pt dot-dash",
    "1.0pt dot-dash", ".5pt dot-dot-dash", "1.0pt dot-dot-dash", "1.0pt dot-dash-slanted"};

// Output writes its buffer to the file once it reaches 64 KiB.
constexpr std::size_t kFlushSize = 1 << 16;

std::string_view BorderStyleText(TvteXLSLineStyleType style)
{
    return style < aBorderLineStyles.size() ? aBorderLineStyles[style] : "none";
}

// Alignments not listed add no declaration, so the browser's default applies.
std::string_view VerticalAlignmentCss(TvteXLSVerticalAlignmentType alignment)
{
    switch (alignment) {
    case vtexlVAlignTop: return "vertical-align:text-top;";
    case vtexlVAlignCenter: return "vertical-align:middle;";
    case vtexlVAlignBottom: return "vertical-align:text-bottom;";
    default: return "";
    }
}

std::string_view HorizontalAlignmentCss(TvteXLSHorizontalAlignmentType alignment)
{
    switch (alignment) {
    case vtexlHAlignLeft: return "text-align:left;";
    case vtexlHAlignCenter: return "text-align:center;";
    case vtexlHAlignRight: return "text-align:right;";
    case vtexlHAlignJustify: return "text-align:justify;";
    default: return "";
    }
}

// Underline alone gives "underline", and underline with strike-out gives "underline line-through
// ". Neither gives "none".
std::string DecorationCss(const CellFontStyles& style)
{
    std::string text;
    if (style.Contains(CellFontStyle::Underline))
        text = "underline";
    if (style.Contains(CellFontStyle::StrikeOut)) {
        if (!text.empty())
            text += ' ';
        text += "line-through ";
    }
    return text.empty() ? "none" : text;
}

// For example, a thin black edge gives ".5pt solid #000000;".
std::string BorderCss(const TvteXLSBorder& border)
{
    return std::string(BorderStyleText(border.LineStyle)) + " " + TvteHTMLWriter::ColorToHtml(border.Color)
        + ";";
}

// Four equal edges collapse into one "border:" declaration, even when none is drawn.
std::string BordersCss(const TvteXLSBorders& borders)
{
    std::string text;
    bool allEqual = true;
    // Walks the edges from bottom to top, comparing each with the one before it. One difference is
    // enough to keep the separate per-side declarations, and only drawn edges get one.
    for (int type = vtexlEdgeBottom; type <= vtexlEdgeTop; ++type) {
        const auto& border = borders.GetItem(static_cast<TvteXLSBorderType>(type));
        if (type > vtexlEdgeBottom && !(border == borders.GetItem(static_cast<TvteXLSBorderType>(type - 1))))
            allEqual = false;
        if (border.LineStyle != vtelsNone)
            text += "border-" + std::string(aHtmlCellBorders[type]) + ": " + BorderCss(border);
    }
    // When all four match, the top edge speaks for all, so four undrawn edges still give
    // "border:none" with a colour.
    return allEqual ? "border:" + BorderCss(borders.GetItem(vtexlEdgeTop)) : text;
}

} // namespace

// A document under construction: buffered, then renamed into place by Commit().
class TvteHTMLWriter::Output {
public:
    explicit Output(const std::string& path)
        : file_(path)
    { }

    // Text is collected in memory and handed to the file in chunks of at least kFlushSize, apart
    // from the last.
    void Put(std::string_view text)
    {
        pending_ += text;
        if (pending_.size() >= kFlushSize)
            Flush();
    }

    // Flushes what remains first, so the committed file holds every Put.
    void Commit()
    {
        Flush();
        file_.Commit();
    }

private:
    void Flush()
    {
        file_.Write(pending_);
        pending_.clear();
    }

    AtomicFile file_;
    std::string pending_;
};

// Points the writer's Stream at a document for one scope.
class TvteHTMLWriter::StreamScope {
public:
    // Keeps the previous target and restores it when the scope ends, even on an exception. This
    // lets SaveHeadFiles write the main file in an inner scope.
    StreamScope(TvteHTMLWriter& writer, Output& output)
        : writer_(writer)
        , previous_(writer.Stream)
    {
        writer_.Stream = &output;
    }
    ~StreamScope() { writer_.Stream = previous_; }
    StreamScope(const StreamScope&) = delete;
    StreamScope& operator=(const StreamScope&) = delete;

private:
    TvteHTMLWriter& writer_;
    Output* previous_;
};

TvteHTMLWriter::TvteHTMLWriter()
{
    // Registered first so it takes index 0. AddRange relies on no range style ever getting c0.
    StyleIndexOf("border-collapse:collapse"); // class c0, the table's own
}

TvteHTMLWriter::~TvteHTMLWriter() = default;

// ---- output helpers

void TvteHTMLWriter::WriteLine(std::string_view text, int level)
{
    // The clamp keeps substr within the 32-space string. A level of 40 indents by 32.
    const auto indent = static_cast<std::size_t>(std::clamp(level, 0, 32));
    Stream->Put(vteMAXMARGINSTRING.substr(0, indent));
    Stream->Put(text);
    Stream->Put(vteBLOCKSEPARATOR);
}

void TvteHTMLWriter::OpenTag(std::string_view name, int level)
{
    WriteLine("<" + std::string(name) + ">", level);
}

void TvteHTMLWriter::CloseTag(std::string_view name, int level)
{
    WriteLine("</" + std::string(name) + ">", level);
}

// Only the double quote, ampersand and angle brackets are replaced; everything else, the single
// quote included, passes through. For example, a<b becomes a&lt;b.
std::string TvteHTMLWriter::HtmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string TvteHTMLWriter::HtmlText(std::string_view text)
{
    std::string out;
    std::size_t start = 0;
    // Each newline becomes <BR>, and a carriage return just before it is dropped. For example,
    // "a\r\nb" becomes "a<BR>b".
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out += HtmlEscape(line) + "<BR>";
    }
    return out + HtmlEscape(text.substr(start));
}

std::string TvteHTMLWriter::ColorToHtml(CellColor color)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    // The low byte is red. For example, 0x0000FF gives "#FF0000", and 0xFF0000 gives "#0000FF".
    for (int shift = 0; shift <= 16; shift += 8) { // red, green, blue
        const unsigned byte = (color >> shift) & 0xFF;
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

// ---- styles and cells

std::string TvteHTMLWriter::GenStyle(const TvteXLSRange& range)
{
    const CellFont& font = range.Font();
    const bool filled = range.FillPattern() != vtefpNone;
    std::string css;
    css.reserve(224);
    css +=
        "font-family : '" + font.Name + "'; font-size : " + std::to_string(font.Size) + "pt; font-weight : ";
    css += font.Style.Contains(CellFontStyle::Bold) ? "bold" : "normal";
    css += "; font-style : ";
    css += font.Style.Contains(CellFontStyle::Italic) ? "italic" : "normal";
    css +=
        ";  text-decoration : " + DecorationCss(font.Style) + " ; color : " + ColorToHtml(font.Color) + "; ";
    css += VerticalAlignmentCss(range.VerticalAlignment());
    css += ' ';
    css += HorizontalAlignmentCss(range.HorizontalAlignment());
    css += ' ';
    // The fill colour is used only when some fill pattern is set.
    if (filled)
        css += "background-color:" + ColorToHtml(range.ForegroundFillPatternColor()) + ";";
    css += ' ';
    css += BordersCss(range.Borders());
    return css;
}

std::string TvteHTMLWriter::GetCellTagString(const TvteXLSRange& range)
{
    const CellRect& place = range.Place();
    // Computed in 64 bits, so extreme coordinates cannot overflow. Rows 2..3 and columns 0..2 give
    // " rowspan=2 colspan=3".
    const std::int64_t rows = std::int64_t {place.Bottom} - place.Top + 1;
    const std::int64_t cols = std::int64_t {place.Right} - place.Left + 1;
    std::string text;
    if (rows > 1)
        text += " rowspan=" + std::to_string(rows);
    if (cols > 1)
        text += " colspan=" + std::to_string(cols);
    return text;
}

// Styles that differ only in letter case share one class, the first one's text.
std::uint32_t TvteHTMLWriter::StyleIndexOf(std::string style)
{
    // The key is the lowercased text, and a new style's index is the list's current size. A
    // case-only duplicate returns the first index and adds nothing to StyleList.
    const auto [it, added] =
        styleByLowerText_.try_emplace(LowerAscii(style), static_cast<std::uint32_t>(StyleList.size()));
    if (added)
        StyleList.push_back(std::move(style));
    return it->second;
}

TvteHTMLWriter::GridCell* TvteHTMLWriter::CellAt(std::int32_t row, std::int32_t col)
{
    // Any cell outside the grid, including row or column -1, yields null.
    if (row < 0 || col < 0 || row >= RowCount || col >= ColCount)
        return nullptr;
    return &CellGrid[static_cast<std::size_t>(row) * static_cast<std::size_t>(ColCount)
                     + static_cast<std::size_t>(col)];
}

void TvteHTMLWriter::AddRange(const TvteXLSRange& range, std::uint32_t number)
{
    // Ranges with the default format share one class, built from the first such range.
    // defaultStyleIndex_ of 0 means none has been built yet, since c0 is never a range's.
    std::uint32_t style = 0;
    if (!range.HasDefaultFormat()) {
        style = StyleIndexOf(GenStyle(range));
    } else {
        if (defaultStyleIndex_ == 0) // c0 is the table's own class, never a range's
            defaultStyleIndex_ = StyleIndexOf(GenStyle(range));
        style = defaultStyleIndex_;
    }
    const CellRect& place = range.Place();
    for (std::int32_t r = place.Top; r <= place.Bottom; ++r)
        for (std::int32_t c = place.Left; c <= place.Right; ++c) {
            GridCell* cell = CellAt(r, c); // CheckGeometry keeps it inside the grid
            if (r == place.Top && c == place.Left) {
                // number is 1-based, so a Range of 0 marks a grid cell that starts no range.
                cell->Range = number;
                cell->StyleIndex = style;
            } else {
                // Covered cells are skipped when rows are written, leaving room for the rowspan
                // and colspan of their range's top-left cell.
                cell->Covered = true;
                HasSpans = true;
            }
        }
}

void TvteHTMLWriter::WriteStyles()
{
    OpenTag("STYLE", 2);
    for (std::size_t k = 0; k < StyleList.size(); ++k)
        Stream->Put(".c" + std::to_string(k) + " { " + StyleList[k] + " } \r\n");
    CloseTag("STYLE", 2);
}

void TvteHTMLWriter::WriteRowTag(const TvteXLSWorksheet& sheet, std::int32_t row, int indent)
{
    // Row -1, the extra first row written when a range spans cells, has no model row and so no
    // height.
    const TvteXLSRow* record = row >= 0 ? sheet.FindRow(row) : nullptr;
    if (record)
        WriteLine("<TR style=\"height:" + std::to_string(record->Height) + "pt\" >", indent);
    else
        OpenTag("TR", indent);
}

std::string_view TvteHTMLWriter::WriteCellTag(const TvteXLSWorksheet& sheet, std::int32_t row, int indent,
                                              std::int32_t col)
{
    const CellRect& headed = sheet.HtmlTable().Headed;
    // Inside the headed rectangle, the top row right of the corner holds column headers and the
    // left column below it holds row headers. The corner cell stays a TD.
    const bool inTable = sheet.HtmlTable().IsTable() && PointInRect(col, row, headed);
    std::string tag = "<TD";
    if (inTable && row == headed.Top && col > headed.Left)
        tag = "<TH scope=\"col\"";
    else if (inTable && col == headed.Left && row > headed.Top)
        tag = "<TH scope=\"row\"";
    // Widths go only on the first written row: 256 width units make 1em, so 2560 gives 10em.
    // Column -1 gets none.
    if (row == FirstIndex && col >= 0) {
        if (const TvteXLSCol* column = sheet.FindCol(col))
            tag += " style=\"width:" + std::to_string(column->Width / 256) + "em\"";
    }
    const GridCell* cell = CellAt(row, col);
    if (cell && cell->Range != 0) {
        tag += GetCellTagString(sheet.GetXLSRange(static_cast<int>(cell->Range - 1)));
        tag += " CLASS=c" + std::to_string(cell->StyleIndex);
    }
    tag += '>';
    WriteLine(tag, indent);
    // The tag name is returned so that WriteRows closes the cell with the same name it opened.
    return tag.compare(0, 3, "<TH") == 0 ? "TH" : "TD";
}

// ---- one sheet

// A grid entry per cell of the used area: refuse a sheet that would need billions of
// them, or cells at negative coordinates, before any file is created.
void TvteHTMLWriter::CheckGeometry(const TvteXLSWorksheet& sheet)
{
    const CellRect& d = sheet.Dimensions();
    // -1 stands for an empty side and gives a grid of zero rows or columns. Larger values must
    // leave Bottom+1 and Right+1 within the limits.
    bool fits = d.Left >= -1 && d.Top >= -1 && d.Right >= -1 && d.Bottom >= -1
        && std::int64_t {d.Bottom} + 1 <= kMaxRows && std::int64_t {d.Right} + 1 <= kMaxCols;
    for (int i = 0; fits && i < sheet.GetRangesCount(); ++i) {
        const CellRect& place = sheet.GetXLSRange(i).Place();
        const bool hasCells = place.Left <= place.Right && place.Top <= place.Bottom;
        // A range with no cells is exempt. Any other range must start at row and column 0 or
        // later.
        fits = !hasCells || (place.Left >= 0 && place.Top >= 0);
    }
    if (!fits)
        throw Error("Cannot write sheet \"" + sheet.Title() + "\": its cells must lie within "
                    + std::to_string(kMaxRows) + " rows and " + std::to_string(kMaxCols) + " columns");
}

// HEAD is left open so that callers can add STYLE or other content before closing it.
void TvteHTMLWriter::WriteDocumentHead(std::string_view title)
{
    WriteLine(kDocType, 0);
    OpenTag("HTML", 0);
    OpenTag("HEAD", 0);
    WriteLine(kCharsetMeta, 1);
    OpenTag("TITLE", 1);
    WriteLine(HtmlEscape(title), 2);
    CloseTag("TITLE", 1);
}

void TvteHTMLWriter::WriteRows(const TvteXLSWorksheet& sheet)
{
    const bool table = sheet.HtmlTable().IsTable();
    // From FirstIndex: when any range spans, -1 adds an empty first row and first column, whose
    // CellAt is null and which become plain cells.
    for (std::int32_t r = FirstIndex; r < RowCount; ++r) {
        WriteRowTag(sheet, r, 1);
        for (std::int32_t c = FirstIndex; c < ColCount; ++c) {
            const GridCell* cell = CellAt(r, c);
            if (cell && cell->Covered)
                continue;
            const std::string_view tag = WriteCellTag(sheet, r, 2, c);
            if (cell && cell->Range != 0) {
                const auto& range = sheet.GetXLSRange(static_cast<int>(cell->Range - 1));
                // Table sheets show line breaks as <BR>. Other sheets keep the text as it is,
                // escaped, inside PRE.
                if (table)
                    WriteLine(HtmlText(range.Value().AsText()), 2);
                else
                    WriteLine("<PRE>" + HtmlEscape(range.Value().AsText()) + "</PRE>", 2);
            }
            CloseTag(tag, 1);
        }
        CloseTag("TR", 1);
    }
}

void TvteHTMLWriter::SaveSheet(const TvteXLSWorksheet& sheet, const std::string& fileName)
{
    // Checked before Output exists, so a refused sheet leaves no file behind.
    CheckGeometry(sheet);
    Output file(fileName);
    StreamScope scope(*this, file);
    // Frees the grid's memory on every exit from SaveSheet, including one by exception.
    struct GridRelease {
        std::vector<GridCell>& grid;
        ~GridRelease() { std::vector<GridCell>().swap(grid); }
    } release {CellGrid};

    HasSpans = false;
    // A Bottom or Right of -1 gives 0, and the grid is then empty.
    RowCount = sheet.Dimensions().Bottom + 1;
    ColCount = sheet.Dimensions().Right + 1;
    CellGrid.assign(static_cast<std::size_t>(RowCount) * static_cast<std::size_t>(ColCount), GridCell {});
    for (int i = 0; i < sheet.GetRangesCount(); ++i)
        AddRange(sheet.GetXLSRange(i), static_cast<std::uint32_t>(i) + 1);
    // Set only after every range is placed, because any one spanning range changes it for the
    // whole sheet.
    FirstIndex = HasSpans ? -1 : 0;

    WriteDocumentHead(sheet.Title());
    WriteStyles();
    CloseTag("HEAD", 0);
    OpenTag("BODY", 0);
    OpenTag("FORM", 0);
    OpenTag("TABLE class=c0 ", 0);
    WriteRows(sheet);
    CloseTag("TABLE", 1);
    CloseTag("FORM", 0);
    CloseTag("BODY", 0);
    CloseTag("HTML", 0);
    file.Commit();
}

// ---- the frameset set

void TvteHTMLWriter::InitStrings(const std::string& fileName)
{
    // For "out/book.html" this gives Extension ".html", BasePath "out/book", FilesFolder
    // "out/book_files" and FilesFolderName "book_files". A dot that lies only in a directory name,
    // as in "a.b/c", means no extension.
    FileName = fileName;
    const auto slash = FileName.find_last_of('/');
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = FileName.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    Extension = hasExtension ? FileName.substr(dot) : std::string();
    BasePath = hasExtension ? FileName.substr(0, dot) : FileName;
    FilesFolder = BasePath + "_files";
    const auto folderSlash = FilesFolder.find_last_of('/');
    FilesFolderName = folderSlash == std::string::npos ? FilesFolder : FilesFolder.substr(folderSlash + 1);
}

std::string TvteHTMLWriter::GetSheetFileName(int n) const
{
    // For example, sheet 2 gives "<FilesFolder>/Sheet2.htm", the name that the tab links and the
    // main frameset use.
    return FilesFolder + "/Sheet" + std::to_string(n) + ".htm";
}

void TvteHTMLWriter::SaveMainFile()
{
    // Links in the main file are relative, by folder name only, so the set can be moved as a
    // whole.
    const std::string folder = HtmlEscape(FilesFolderName);
    WriteDocumentHead(BasePath);
    CloseTag("HEAD", 0);
    // The first 39 pixels hold the tab strip frame, and the rest holds the sheet frame, which
    // opens on Sheet0.htm.
    WriteLine("<FRAMESET rows=\"39,*\" border=0 width=0 frameborder=no framespacing=0>", 1);
    WriteLine("<FRAME name=\"header\" src=\"" + folder + "/header.htm\" marginwidth=0 marginheight=0>", 2);
    WriteLine("<FRAME name=\"sheet\" src=\"" + folder + "/Sheet0.htm\">", 2);
    CloseTag("FRAMESET", 1);
    CloseTag("HTML", 0);
}

void TvteHTMLWriter::SaveHeadFile()
{
    Output file(FilesFolder + "/header.htm");
    StreamScope scope(*this, file);
    WriteDocumentHead(BasePath);
    OpenTag("STYLE", 0);
    WriteLine("<!--\r\nA { text-decoration:none; color:#000000; font-size:9pt; } "
              "A:Active { color : #0000E0}\r\n-->",
              1);
    CloseTag("STYLE", 0);
    CloseTag("HEAD", 0);
    WriteLine("<body topmargin=0 leftmargin=0 bgcolor=\"#808080\">", 0);
    WriteLine("<table border=0 cellspacing=1 height=100%>", 0);
    WriteLine("<tr height=10><TD>", 1);
    // The tabs are put without line breaks or indent, so they form one line.
    OpenTag("tr", 1);
    // The tabs form one line, closed by the row's end tag.
    for (int n = 0; n < Workbook->GetSheetsCount(); ++n)
        Stream->Put("<td bgcolor=\"#FFFFFF\" nowrap><b><small><small>&nbsp;<A href=\"Sheet"
                    + std::to_string(n) + ".htm\" target=sheet><font face=\"Arial\">"
                    + HtmlEscape(Workbook->GetXLSWorkSheet(n).Title())
                    + "</FONT></A>&nbsp;</small></small></b></td>");
    CloseTag("TR", 0);
    CloseTag("TABLE", 0);
    CloseTag("BODY", 0);
    CloseTag("HTML", 0);
    file.Commit();
}

void TvteHTMLWriter::SaveHeadFiles(Output& mainFile)
{
    struct stat info { };
    // A folder that already exists is left as it is.
    if (::stat(FilesFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        ::mkdir(FilesFolder.c_str(), 0777); // a failure shows when header.htm is created
    {
        // The main file is written but not committed here. Save commits it after the sheet files.
        StreamScope scope(*this, mainFile);
        SaveMainFile();
    }
    SaveHeadFile();
}

void TvteHTMLWriter::Save(const TvteXLSWorkbook& workbook, const std::string& fileName)
{
    InitStrings(fileName);
    // Every sheet is checked before any file is created, so one bad sheet stops the whole set.
    for (int n = 0; n < workbook.GetSheetsCount(); ++n)
        CheckGeometry(workbook.GetXLSWorkSheet(n));
    Output mainFile(FileName);
    Workbook = &workbook;
    SaveHeadFiles(mainFile);
    // Each sheet document numbers its own style classes from c0.
    for (int n = 0; n < workbook.GetSheetsCount(); ++n)
        TvteHTMLWriter().SaveSheet(workbook.GetXLSWorkSheet(n), GetSheetFileName(n));
    // Reached only if every sheet was saved, so the frameset file appears last.
    mainFile.Commit();
    Workbook = nullptr;
}

} // namespace fendrel
