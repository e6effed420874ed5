#pragma once

#include "TvteXLSWorksheet.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel {

// The in-memory spreadsheet document: an ordered list of owned sheets and the user name
// that the Excel writer stores as the file's last author. Text is UTF-8 throughout.
class TvteXLSWorkbook {
public:
    static constexpr std::size_t kUserNameMaxChars = 66;

    TvteXLSWorkbook();
    TvteXLSWorkbook(const TvteXLSWorkbook&) = delete;
    TvteXLSWorkbook& operator=(const TvteXLSWorkbook&) = delete;
    virtual ~TvteXLSWorkbook();

    const std::string& UserNameOfExcel() const { return userNameOfExcel_; }
    // Keeps the first 66 characters, then trims characters at or below the space.
    void SetUserNameOfExcel(std::string_view name);

    TvteXLSWorksheet& AddSheet();
    int GetSheetsCount() const { return static_cast<int>(sheets_.size()); }
    // Throws std::out_of_range for a position outside 0 .. count - 1.
    TvteXLSWorksheet& GetXLSWorkSheet(int position);
    const TvteXLSWorksheet& GetXLSWorkSheet(int position) const;
    void ClearSheets();
    void Clear() { ClearSheets(); }

    // Write the workbook with a writer made for this one save; the writer's error
    // (fendrel::Error with the user's message) reaches the caller.
    void SaveAsXLSToFile(const std::string& fileName) const;
    void SaveAsHTMLToFile(const std::string& fileName) const;

private:
    std::string userNameOfExcel_;
    std::vector<std::unique_ptr<TvteXLSWorksheet>> sheets_;
};

} // namespace fendrel
