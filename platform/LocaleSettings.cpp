#include "LocaleSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <unicode/unum.h>

#include <array>
#include <memory>

namespace fendrel {
namespace {

// Stands in for the symbol while the locale's pattern is read, as it does in the core's
// patterns, so a locale with an empty symbol still shows where the symbol would go.
const QString kSymbolMark = QStringLiteral("\u00a4");

QString FromCodePoint(char32_t c) { return QString::fromUcs4(&c, 1); }

char32_t ZeroDigit(const QLocale& locale)
{
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    return zero.isEmpty() ? U'0' : static_cast<char32_t>(zero.front());
}

// Every decimal digit system of Unicode runs from zero to nine in consecutive code points.
std::array<std::string, 10> Digits(char32_t zero)
{
    std::array<std::string, 10> digits;
    for (char32_t i = 0; i < 10; ++i)
        digits[i] = FromCodePoint(zero + i).toStdString();
    return digits;
}

// The locale's own text of one unit with the number replaced by "#": parentheses, spaces,
// the negative sign and its direction marks stay exactly as the locale data writes them.
// Empty when the text does not show both the number and the symbol.
std::string CurrencyPattern(const QLocale& locale, double one, char32_t zero)
{
    QString text = locale.toCurrencyString(one, kSymbolMark, 0);
    const QString digitOne = FromCodePoint(zero + 1);
    const qsizetype at = text.indexOf(digitOne);
    if (at < 0 || !text.contains(kSymbolMark))
        return {};
    text.replace(at, digitOne.size(), QStringLiteral("#"));
    return text.toStdString();
}

qsizetype CodePoints(const QString& text) { return text.toUcs4().size(); }

// Qt keeps the group sizes to itself, so they are read off a long formatted number: the
// lengths of its groups from the right, then the shortest whole part that is grouped.
void ReadGrouping(const QLocale& locale, RegionalSettings& settings)
{
    const QString separator = locale.groupSeparator();
    const QStringList groups = locale.toString(Q_INT64_C(1234567890123456)).split(separator);
    if (separator.isEmpty() || groups.size() < 3 || (locale.numberOptions() & QLocale::OmitGroupSeparator)) {
        settings.thousandSeparator.clear();
        settings.primaryGroupSize = 0;
        return;
    }
    settings.thousandSeparator = separator.toStdString();
    settings.primaryGroupSize = static_cast<int>(CodePoints(groups.back()));
    settings.secondaryGroupSize = static_cast<int>(CodePoints(groups[groups.size() - 2]));
    qint64 smallest = 1;
    for (int i = 0; i < settings.primaryGroupSize; ++i)
        smallest *= 10;
    for (int minimum = 1; minimum <= 4; ++minimum, smallest *= 10) {
        if (locale.toString(smallest).contains(separator)) {
            settings.minimumGroupingDigits = minimum;
            return;
        }
    }
}

std::array<std::string, 12> ShortMonthNames(const QLocale& locale)
{
    // The form Qt's date picker shows and reads back for "MMM", so the picker, the summary,
    // the grid and the reports all name a month alike.
    std::array<std::string, 12> names;
    for (int m = 1; m <= 12; ++m)
        names[static_cast<std::size_t>(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    return names;
}

// The locale's own text of 1 % with the number replaced by "#" ("# %" in Germany, "%#" in
// Turkey). Qt keeps its percent formats to itself, so the text comes from ICU's copy of the
// same CLDR data. Empty when ICU does not know the locale or the text shows no 1.
std::string PercentPattern(const QLocale& locale, char32_t zero)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.name().toLatin1();
    const std::unique_ptr<UNumberFormat, decltype(&unum_close)> format(
        unum_open(UNUM_PERCENT, nullptr, 0, name.constData(), nullptr, &status), &unum_close);
    if (U_FAILURE(status))
        return {};
    UChar buffer[64];
    const int32_t length = unum_formatDouble(format.get(), 0.01, buffer, std::size(buffer), nullptr, &status);
    if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(std::size(buffer)))
        return {};
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
    for (const QString& one : {FromCodePoint(zero + 1), QStringLiteral("1")}) {
        const qsizetype at = text.indexOf(one);
        if (at >= 0)
            return text.replace(at, one.size(), QStringLiteral("#")).toStdString();
    }
    return {};
}

} // namespace

RegionalSettings RegionalSettingsFromLocale(const QLocale& locale)
{
    RegionalSettings settings;
    const char32_t zero = ZeroDigit(locale);
    settings.digits = Digits(zero);
    settings.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol).toStdString();
    settings.negativeSign = locale.negativeSign().toStdString();
    settings.decimalSeparator = locale.decimalPoint().toStdString();
    ReadGrouping(locale, settings);
    settings.shortMonthNames = ShortMonthNames(locale);
    const std::string percent = PercentPattern(locale, zero);
    if (!percent.empty())
        settings.percentPattern = percent;

    const std::string positive = CurrencyPattern(locale, 1.0, zero);
    if (!positive.empty())
        settings.positiveCurrencyPattern = positive;
    const std::string negative = CurrencyPattern(locale, -1.0, zero);
    settings.negativeCurrencyPattern =
        negative.empty() ? settings.negativeSign + settings.positiveCurrencyPattern : negative;
    return settings;
}

} // namespace fendrel
