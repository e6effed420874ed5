/*
 * Owns the sheets as unique_ptrs in list order and saves through a writer made for each call. A
 * sheet is constructed before it is appended, so the title it picks counts only the sheets already
 * present. The destructor clears the list through ClearSheets.
 */
#include "TvteXLSWorkbook.h"

#include "Error.h"
#include "TextConversion.h"
#include "TvteExcelWriter.h"
#include "TvteHTMLWriter.h"

#include <stdexcept>
#include <utility>

namespace fendrel {

TvteXLSWorkbook::TvteXLSWorkbook() { SetUserNameOfExcel("Corvane"); }

TvteXLSWorkbook::~TvteXLSWorkbook() { ClearSheets(); }

void TvteXLSWorkbook::SetUserNameOfExcel(std::string_view name)
{
    // The name is cut to 66 characters first and trimmed afterwards.
    userNameOfExcel_ = TrimText(Utf8Left(name, kUserNameMaxChars));
}

TvteXLSWorksheet& TvteXLSWorkbook::AddSheet()
{
    // The sheet picks its title before it is in the list.
    auto sheet = std::make_unique<TvteXLSWorksheet>(this);
    return *sheets_.emplace_back(std::move(sheet));
}

TvteXLSWorksheet& TvteXLSWorkbook::GetXLSWorkSheet(int position)
{
    // The non-const overload goes through the const one, so both share its bounds check.
    return const_cast<TvteXLSWorksheet&>(std::as_const(*this).GetXLSWorkSheet(position));
}

const TvteXLSWorksheet& TvteXLSWorkbook::GetXLSWorkSheet(int position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= sheets_.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
    return *sheets_[static_cast<std::size_t>(position)];
}

void TvteXLSWorkbook::ClearSheets()
{
    // Resetting each pointer in turn destroys the sheets front to back, an order clear() alone
    // does not specify.
    for (auto& sheet : sheets_)
        sheet.reset(); // front to back
    sheets_.clear();
}

void TvteXLSWorkbook::SaveAsXLSToFile(const std::string& fileName) const
{
    TvteExcelWriter writer;
    writer.Save(*this, fileName);
}

void TvteXLSWorkbook::SaveAsHTMLToFile(const std::string& fileName) const
{
    TvteHTMLWriter writer;
    writer.Save(*this, fileName);
}

} // namespace fendrel
