#pragma once

#include "TvteCustomWriter.h"
#include "vteExcelTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fendrel {

class AtomicFile;
class TvteXLSRange;
class TvteXLSWorkbook;
class TvteXLSWorksheet;

// Renders the workbook model as HTML 4.0: one table per sheet whose spans, fonts, colours,
// alignment and borders follow the ranges; a sheet's HtmlTable adds header cells. Lines end in CR LF. Text is written as the
// model holds it, UTF-8, and every document says so in its HEAD.
//
// Every document is written beside its target under a temporary name and renamed over it
// only when complete, so a failed save leaves an earlier file of that name as it was.
class TvteHTMLWriter : public TvteCustomWriter {
public:
    // A sheet must fit this grid; it is also the limit of an Excel sheet.
    static constexpr std::int64_t kMaxRows = 65536;
    static constexpr std::int64_t kMaxCols = 256;

    TvteHTMLWriter();
    ~TvteHTMLWriter() override;

    // The frameset set: the document at `fileName`, and beside it the folder
    // <name>_files with header.htm (one tab per sheet) and Sheet0.htm, Sheet1.htm, ...
    void Save(const TvteXLSWorkbook& workbook, const std::string& fileName) override;
    // One self-contained document of one sheet. The style classes continue from an
    // earlier SaveSheet of the same writer.
    void SaveSheet(const TvteXLSWorksheet& sheet, const std::string& fileName);

    // The CSS declarations of a range, the text of its style class.
    static std::string GenStyle(const TvteXLSRange& range);
    // " rowspan=n" and " colspan=n" for a range of more than one row or column.
    static std::string GetCellTagString(const TvteXLSRange& range);
    static std::string HtmlEscape(std::string_view text);
    // Escaped, each line break a <BR>: a table's text, which no <PRE> keeps in lines.
    static std::string HtmlText(std::string_view text);
    // "#RRGGBB"; the top byte, a system colour's mark, is ignored.
    static std::string ColorToHtml(CellColor color);

private:
    class Output;
    class StreamScope;
    struct GridCell {
        std::uint32_t Range = 0; // position in the sheet's ranges + 1; 0: none
        std::uint32_t StyleIndex = 0;
        bool Covered = false;
    };

    static void CheckGeometry(const TvteXLSWorksheet& sheet);
    void InitStrings(const std::string& fileName);
    std::string GetSheetFileName(int n) const;
    void SaveHeadFiles(Output& mainFile);
    void SaveMainFile();
    void SaveHeadFile();
    void WriteDocumentHead(std::string_view title);
    void WriteStyles();
    void WriteRows(const TvteXLSWorksheet& sheet);
    void WriteRowTag(const TvteXLSWorksheet& sheet, std::int32_t row, int indent);
    // Opens the cell; answers its element, "TD" or "TH".
    std::string_view WriteCellTag(const TvteXLSWorksheet& sheet, std::int32_t row, int indent,
                                  std::int32_t col);
    void AddRange(const TvteXLSRange& range, std::uint32_t number);
    std::uint32_t StyleIndexOf(std::string style);
    GridCell* CellAt(std::int32_t row, std::int32_t col);

    void WriteLine(std::string_view text, int level);
    void OpenTag(std::string_view name, int level);
    void CloseTag(std::string_view name, int level);

    Output* Stream = nullptr; // the document being written
    std::string FileName;
    std::string FilesFolder;
    std::string BasePath;
    std::string Extension;
    std::string FilesFolderName;
    const TvteXLSWorkbook* Workbook = nullptr;
    std::vector<GridCell> CellGrid;
    std::int32_t FirstIndex = 0;
    std::int32_t RowCount = 0;
    std::int32_t ColCount = 0;
    std::vector<std::string> StyleList;
    std::unordered_map<std::string, std::uint32_t> styleByLowerText_;
    bool HasSpans = false;
    std::uint32_t defaultStyleIndex_ = 0; // class of an unformatted range; 0: not seen yet
};

} // namespace fendrel
