/*
 * Keeps a range's value compactly, with its kind in kind_ as the CellValue::Storage index: text
 * goes to the sheet's text arena through RangeStore, and every other kind sits as raw bytes in the
 * 8-byte payload. Tables built at compile time, one entry per Storage alternative, turn kind_ into
 * a rebuilt CellValue, a number or a TvteCellDataType without a switch. Format fields live in
 * RangeStore's appearance list, reached through look_, and a block is made only when Edit is first
 * called.
 */
#include "TvteXLSRange.h"

#include "RangeStore.h"
#include "TextConversion.h"
#include "TvteXLSWorksheet.h"

#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

namespace fendrel {
namespace {

using Storage = CellValue::Storage;
using Payload = unsigned char[8];

// Every kind but the two texts is a plain value of at most 8 bytes, kept as its bytes.
template <typename T>
constexpr bool kKeptAsBytes = !std::is_same_v<T, std::string> && !std::is_same_v<T, std::u16string>;

// Rebuilds a kept kind by copying its bytes back; the static_assert stops compilation if a new
// kind is not trivially copyable or is larger than 8 bytes.
template <std::size_t I>
CellValue FromBytes(const Payload& bytes)
{
    using T = std::variant_alternative_t<I, Storage>;
    if constexpr (kKeptAsBytes<T>) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Payload));
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return CellValue(value);
    } else {
        // Value() handles kTextKind itself, and SetValue stores UTF-16 text under kTextKind as
        // well, so this branch only fills the table slot.
        return CellValue(); // texts are read from the arena
    }
}

// Writers ask every cell for its type and number: read them from the bytes, without making
// a CellValue.
template <std::size_t I>
double NumberFromBytes(const Payload& bytes)
{
    using T = std::variant_alternative_t<I, Storage>;
    if constexpr (kKeptAsBytes<T>) {
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return NumberOf(value);
    } else {
        return 0.0; // a text
    }
}

template <std::size_t... I>
constexpr auto MakeReaders(std::index_sequence<I...>)
{
    return std::array<CellValue (*)(const Payload&), sizeof...(I)> {&FromBytes<I>...};
}

template <std::size_t... I>
constexpr auto MakeNumberReaders(std::index_sequence<I...>)
{
    return std::array<double (*)(const Payload&), sizeof...(I)> {&NumberFromBytes<I>...};
}

template <std::size_t... I>
constexpr auto MakeDataTypes(std::index_sequence<I...>)
{
    return std::array<TvteCellDataType, sizeof...(I)> {
        DataTypeOf<std::variant_alternative_t<I, Storage>>()...};
}

// The tables follow the variant's own order, so the index stored by SetValue picks the matching
// reader and type.
constexpr auto kKinds = std::make_index_sequence<std::variant_size_v<Storage>>();
constexpr auto kReaders = MakeReaders(kKinds);
constexpr auto kNumberReaders = MakeNumberReaders(kKinds);
constexpr auto kDataTypes = MakeDataTypes(kKinds);

// The text with every CR LF pair reduced to LF; `scratch` holds it when it had any.
std::string_view WithoutCrLf(std::string_view text, std::string& scratch)
{
    // Most texts have no CR at all: one memchr tells, where find("\r\n") costs more.
    if (text.empty() || !std::memchr(text.data(), '\r', text.size())
        || text.find("\r\n") == std::string_view::npos)
        return text;
    scratch.clear();
    // For example "a\r\nb" becomes "a\nb", while a lone CR, as in "a\rb", is kept.
    for (std::size_t in = 0; in < text.size(); ++in)
        if (!(text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n'))
            scratch += text[in]; // the LF that follows is kept
    return scratch;
}

} // namespace

TvteXLSRange::TvteXLSRange(TvteXLSWorksheet* worksheet, const CellRect& place)
    : place_(place)
    , worksheet_(worksheet)
{ }

TvteXLSWorkbook* TvteXLSRange::GetWorkbook() const { return worksheet_ ? worksheet_->Workbook() : nullptr; }

RangeStore& TvteXLSRange::Store() const { return worksheet_->Store(); }

void* TvteXLSRange::ExportData() const { return Store().ExportData(*this); }

void TvteXLSRange::SetExportData(void* data) const { Store().SetExportData(*this, data); }

CellValue TvteXLSRange::Value() const
{
    // The text is copied out of the arena, so the returned value outlives later changes to the
    // sheet.
    if (kind_ == kTextKind)
        return CellValue(std::string(Text()));
    return kReaders[kind_](payload_.bytes);
}

std::string_view TvteXLSRange::Text() const
{
    // The arena record and its short length together give back the text; any other kind answers an
    // empty view.
    return kind_ == kTextKind ? TextArena::View(payload_.text, textLength_) : std::string_view();
}

double TvteXLSRange::AsNumber() const { return kNumberReaders[kind_](payload_.bytes); }

TvteCellDataType TvteXLSRange::GetCellDataType() const { return kDataTypes[kind_]; }

void TvteXLSRange::SetValue(const CellValue& value)
{
    RangeStore& store = Store();
    if (value.Holds<std::string>() || value.Holds<std::u16string>()) {
        std::string converted, scratch;
        if (value.Holds<std::u16string>())
            converted = Utf16ToUtf8(value.Get<std::u16string>());
        const std::string_view text =
            WithoutCrLf(value.Holds<std::string>() ? value.Get<std::string>() : converted, scratch);
        // The new text is stored before the old record is released, so a Store that throws leaves
        // the range holding its previous text.
        const TextArena::Record record = store.Texts().Store(text);
        if (kind_ == kTextKind)
            store.Texts().Release(payload_.text, textLength_);
        payload_.text = record;
        textLength_ = TextArena::ShortLength(text);
        kind_ = kTextKind;
        // Compaction can move texts of other ranges too, which is why a view from Text() lasts
        // only until the next SetValue on the sheet.
        store.CompactTextsIfWorthIt();
        return;
    }
    if (kind_ == kTextKind)
        store.Texts().Release(payload_.text, textLength_);
    // Zeroing first matters because the copy below writes only sizeof v bytes; for a 4-byte kind
    // the other 4 stay zero.
    payload_ = {};
    textLength_ = 0;
    std::visit(
        [this](const auto& v) {
            if constexpr (kKeptAsBytes<std::decay_t<decltype(v)>>)
                std::memcpy(payload_.bytes, &v, sizeof v);
        },
        value.Data());
    // kind_ is an 8-bit field, so Storage must keep fewer than 256 alternatives.
    kind_ = static_cast<std::uint8_t>(value.Data().index());
}

// One shared format answers every range whose look_ is still 0.
const RangeAppearance TvteXLSRange::kDefaultLook;

// look_ is the format number plus one, since 0 means the shared default.
const RangeAppearance& TvteXLSRange::OwnLook() const { return Store().Appearance(look_ - 1); }

RangeAppearance& TvteXLSRange::Edit()
{
    // The first edit adds a format block and records its number plus one; later edits reuse that
    // block.
    if (!look_)
        look_ = Store().AddAppearance() + 1;
    return Store().Appearance(look_ - 1);
}

} // namespace fendrel
