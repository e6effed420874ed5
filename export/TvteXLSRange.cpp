#include "TvteXLSRange.h"

#include "TextConversion.h"
#include "TvteXLSWorksheet.h"

namespace fendrel {
namespace {

std::string WithoutCrLf(std::string text)
{
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size(); ++in) {
        if (text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n')
            continue; // the LF that follows is kept
        text[out++] = text[in];
    }
    text.resize(out);
    return text;
}

} // namespace

TvteXLSRange::TvteXLSRange(TvteXLSWorksheet* worksheet, const CellRect& place)
    : worksheet_(worksheet)
    , place_(place)
{ }

TvteXLSRange::~TvteXLSRange() = default;

TvteXLSWorkbook* TvteXLSRange::GetWorkbook() const { return worksheet_ ? worksheet_->Workbook() : nullptr; }

void TvteXLSRange::SetValue(CellValue value)
{
    if (value.Holds<std::u16string>())
        value_ = WithoutCrLf(Utf16ToUtf8(value.Get<std::u16string>()));
    else if (value.Holds<std::string>())
        value_ = WithoutCrLf(value.Get<std::string>());
    else
        value_ = std::move(value);
}

const TvteXLSRange::Appearance& TvteXLSRange::Current() const
{
    static const Appearance defaults;
    return look_ ? *look_ : defaults;
}

TvteXLSRange::Appearance& TvteXLSRange::Edit()
{
    if (!look_)
        look_ = std::make_unique<Appearance>();
    return *look_;
}

} // namespace fendrel
