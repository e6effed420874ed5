#include "LocaleSettings.h"

#include <QChar>
#include <QString>

#include <array>
#include <string_view>

namespace fendrel {
namespace {

// Stands in for the symbol while the locale's pattern is read, so a locale with an empty
// symbol still shows where the symbol would go.
const QString kSymbolMark = QStringLiteral("\u00a4");

// Reduces a formatted "1" to the pattern letters: S symbol, N number, '-', ' ', '(' and ')'.
// Direction marks and other invisible characters are dropped; runs of spaces become one.
std::string Shape(const QString& formatted, const QLocale& locale)
{
    const QString minus = locale.negativeSign();
    std::string shape;
    for (qsizetype i = 0; i < formatted.size();) {
        char letter = 0;
        qsizetype length = 1;
        const QChar c = formatted[i];
        if (formatted.mid(i).startsWith(kSymbolMark)) {
            letter = 'S';
            length = kSymbolMark.size();
        } else if (!minus.isEmpty() && formatted.mid(i).startsWith(minus)) {
            letter = '-';
            length = minus.size();
        } else if (c == u'-' || c == QChar(0x2212)) {
            letter = '-';
        } else if (c.isDigit()) {
            letter = 'N';
        } else if (c.isSpace()) {
            letter = ' ';
        } else if (c == u'(' || c == u')') {
            letter = c.toLatin1();
        }
        if (letter != 0 && !(letter == ' ' && !shape.empty() && shape.back() == ' '))
            shape += letter;
        i += length;
    }
    return shape;
}

template <std::size_t N>
int PatternIndex(const std::string& shape, const std::array<std::string_view, N>& patterns)
{
    for (std::size_t i = 0; i < N; ++i)
        if (patterns[i] == shape)
            return static_cast<int>(i);
    return -1;
}

constexpr std::array<std::string_view, 4> kPositiveShapes{"SN", "NS", "S N", "N S"};
constexpr std::array<std::string_view, 16> kNegativeShapes{
    "(SN)", "-SN", "S-N", "SN-", "(NS)", "-NS", "N-S", "NS-",
    "-N S", "-S N", "N S-", "S N-", "S -N", "N- S", "(S N)", "(N S)"};

// The minus in front of whatever the positive placement is.
int MinusInFront(int currencyFormat)
{
    constexpr int kByPlacement[4] = {1, 5, 9, 8};
    return kByPlacement[currencyFormat];
}

std::array<std::string, 12> ShortMonthNames(const QLocale& locale)
{
    // "mmm yyyy" names a month on its own, not as part of a day's date, so the stand-alone
    // forms are the right ones where a language declines month names.
    std::array<std::string, 12> names;
    for (int m = 1; m <= 12; ++m)
        names[static_cast<std::size_t>(m - 1)] =
            locale.standaloneMonthName(m, QLocale::ShortFormat).toStdString();
    return names;
}

} // namespace

RegionalSettings RegionalSettingsFromLocale(const QLocale& locale)
{
    RegionalSettings settings;
    settings.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol).toStdString();
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator))
        settings.thousandSeparator = locale.groupSeparator().toStdString();
    else
        settings.thousandSeparator.clear();
    settings.decimalSeparator = locale.decimalPoint().toStdString();
    settings.shortMonthNames = ShortMonthNames(locale);

    const int positive =
        PatternIndex(Shape(locale.toCurrencyString(1.0, kSymbolMark, 0), locale), kPositiveShapes);
    settings.currencyFormat = positive >= 0 ? positive : 0;
    const int negative =
        PatternIndex(Shape(locale.toCurrencyString(-1.0, kSymbolMark, 0), locale), kNegativeShapes);
    settings.negativeCurrencyFormat = negative >= 0 ? negative : MinusInFront(settings.currencyFormat);
    return settings;
}

} // namespace fendrel
