/*
 * Keeps the amount as value_, a non-negative count of ten-thousandths, and treats the text as its
 * view. Edits are checked by AmountValidator against a pattern built from the locale, shown in
 * regional characters and parsed into value_, while setValue, locale changes and leaving the field
 * rewrite the text through formatValue. applyLocale derives the fraction digits, pattern and
 * symbol, and needs the symbol label and validator to exist. The calculator pop-up returns its
 * result through calculatorAccepted, which rounds it to the regional digits.
 */
#include "CurrencyEdit.h"

#include "DesignColours.h"
#include "InputAccessible.h"
#include "MoneyUnit.h"
#include "NumberText.h"
#include "PocketCalculator.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QToolButton>
#include <QValidator>

#include <cmath>

namespace fendrel {

namespace {

constexpr int kButtonWidth = 16;

std::int64_t PowerOfTen(int exponent)
{
    std::int64_t result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

// The regional number of fraction digits of money, as the locale formats a currency amount.
int CurrencyDigits(const QLocale& locale)
{
    // Formats 1.0 with a space as the symbol and counts the digits after the last decimal point,
    // so a sample reading 1.00 gives 2 and one without a point gives 0. The cap keeps the count
    // within the value's four decimals.
    const QString sample = locale.toCurrencyString(1.0, QStringLiteral(" "));
    const qsizetype point = sample.lastIndexOf(locale.decimalPoint());
    if (point < 0)
        return 0;
    int digits = 0;
    for (qsizetype i = point + 1; i < sample.size() && sample.at(i).isDigit(); ++i)
        ++digits;
    return std::min(digits, 4);
}

bool PointGroups(const QLocale& locale) { return locale.groupSeparator() == QLatin1String("."); }

// The separators that show as the regional decimal separator while typing: "." too, unless
// the locale groups digits with it, where what a "." means shows only once the digits after
// it are there.
QString TypedSeparators(const QLocale& locale)
{
    QString separators = locale.decimalPoint();
    if (!PointGroups(locale))
        separators += QLatin1Char('.');
    return separators;
}

// The locale's digits and ASCII ones, up to `wholeDigits` (more in groups of three after a "."
// where "." groups digits; AmountValidator counts them), then a fraction of up to
// `fractionDigits` after the decimal separator or ".".
QRegularExpression AmountPattern(const QLocale& locale, int wholeDigits, int fractionDigits)
{
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    const uint first = zero.isEmpty() ? U'0' : zero.front();
    const QString digit = QStringLiteral("[0-9\\x{%1}-\\x{%2}]").arg(first, 0, 16).arg(first + 9, 0, 16);
    const QString separators = QRegularExpression::escape(locale.decimalPoint()) + QStringLiteral("\\.");
    // Where "." groups digits, each "." must be followed by exactly three digits, and the
    // lookahead refuses a fourth. These grouped digits escape the {0,wholeDigits} count, which is
    // why AmountValidator recounts the whole part.
    const QString groups = PointGroups(locale) ? QStringLiteral("(?:\\.%1{3}(?!%1))*").arg(digit) : QString();
    const QString fraction = fractionDigits > 0
        ? QStringLiteral("(?:[%1]%2{0,%3})?").arg(separators, digit).arg(fractionDigits)
        : QString();
    // With zero fraction digits no separator is accepted at all; otherwise the fraction may stop
    // at any length up to fractionDigits.
    return QRegularExpression(
        QStringLiteral("^%1{0,%2}%3%4$").arg(digit).arg(wholeDigits).arg(groups, fraction));
}

} // namespace

// Takes a text that is an amount or on its way to one, with at most the edit's whole digits.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;

    void setPattern(const QRegularExpression& pattern) { pattern_ = pattern; }

    // A complete match is Acceptable, and a partial one (a prefix that more typing could complete)
    // is Intermediate, so the edit keeps it. The whole part is recounted on the ASCII form because
    // grouped digits bypass the pattern's limit.
    State validate(QString& input, int&) const override
    {
        const QRegularExpressionMatch match =
            pattern_.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
        if (!match.hasMatch() && !match.hasPartialMatch())
            return Invalid;
        const std::optional<QString> ascii = AsciiAmount(input, locale());
        if (ascii && ascii->section(QLatin1Char('.'), 0, 0).size() > CurrencyEdit::kMaxWholeDigits)
            return Invalid;
        return match.hasMatch() ? Acceptable : Intermediate;
    }

private:
    QRegularExpression pattern_;
};

CurrencyEdit::CurrencyEdit(QWidget* parent)
    : QLineEdit(parent)
    , validator_(new AmountValidator(this))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(validator_);

    symbol_ = new QLabel(currencySymbol(), this);
    symbol_->setObjectName(QStringLiteral("currencySymbol"));
    symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("calculatorButton"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setIcon(QIcon(QStringLiteral(":/icons/calculator.svg")));
    button_->setAutoRaise(true);
    button_->setAccessibleName(tr("Calculator"));
    calculator_ = new PocketCalculator(this);

    // textEdited comes only from the user's edits, never from setText, so the rewrites in
    // setValue, applyLocale and textEdited itself do not come back here.
    connect(this, &QLineEdit::textEdited, this, &CurrencyEdit::textEdited);
    connect(button_, &QToolButton::clicked, this, &CurrencyEdit::showCalculator);
    connect(calculator_, &PocketCalculator::accepted, this, &CurrencyEdit::calculatorAccepted);
    applyLocale();
    InputAccessible::Install();
    colours::Follow(this, [this](const colours::Look&) { showFrame(); });
}

void CurrencyEdit::showFrame()
{
    // By class, so that the calculator's display inside keeps its own look.
    setStyleSheet(isInvalid() ? QStringLiteral("fendrel--CurrencyEdit { border: 2px solid %1; }")
                                    .arg(colours::InvalidInput().name())
                              : QString());
}

void CurrencyEdit::setRefusal(const QString& reason)
{
    // An unchanged reason does nothing. The frame is restyled only when the field flips between
    // valid and invalid, while the tooltip and hint follow every new reason.
    if (reason == refusal_)
        return;
    const bool wasInvalid = isInvalid();
    refusal_ = reason;
    setToolTip(reason);
    if (wasInvalid != isInvalid())
        showFrame();
    InputAccessible::NotifyHintChanged(this, wasInvalid != isInvalid());
}

void CurrencyEdit::applyLocale()
{
    fractionDigits_ = CurrencyDigits(locale());
    validator_->setLocale(locale());
    validator_->setPattern(AmountPattern(locale(), kMaxWholeDigits, fractionDigits_));
    symbol_->setText(currencySymbol());
    setText(formatValue(value_));
    placeAdornments();
}

QString CurrencyEdit::currencySymbol() const { return locale().currencySymbol(QLocale::CurrencySymbol); }

void CurrencyEdit::setValue(std::int64_t tenThousandths)
{
    // Negatives become 0. The text is always rewritten, which normalises a half-typed entry, but
    // changed() fires only when the value moves.
    const std::int64_t value = std::max<std::int64_t>(0, tenThousandths);
    const bool moved = value != value_;
    value_ = value;
    setText(formatValue(value_));
    if (moved)
        emit changed();
}

// With two regional digits, 123456 gives "12.3456", 123500 trims to "12.35" and 120000 stops at
// "12.00"; with none, 120000 gives "12". The ASCII result is then put into the regional digits and
// separator.
QString CurrencyEdit::formatValue(std::int64_t tenThousandths) const
{
    QString text = QString::number(tenThousandths / kMoneyUnit);
    QString fraction = QStringLiteral("%1").arg(tenThousandths % kMoneyUnit, 4, 10, QLatin1Char('0'));
    // The regional digits always show; further ones only when the value has them.
    while (fraction.size() > fractionDigits_ && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return RegionalNumber(text, locale());
}

// Unreadable text parses to 0. The fraction is cut or padded to four digits, so "12.3" gives 12
// whole units and 3000 ten-thousandths, and a fifth decimal is dropped.
std::int64_t CurrencyEdit::parse(const QString& text) const
{
    const QStringList parts = AsciiAmount(text, locale()).value_or(QString()).split(QLatin1Char('.'));
    const std::int64_t whole = parts.value(0).toLongLong();
    const QString fraction = parts.value(1).left(4).leftJustified(4, QLatin1Char('0'));
    return whole * kMoneyUnit + fraction.toLongLong();
}

void CurrencyEdit::textEdited(const QString& typed)
{
    // Typed ASCII digits and "." show as the locale writes them, one character for one.
    const QString text = RegionalTyping(typed, locale(), TypedSeparators(locale()));
    if (text != typed) {
        // The rewrite is one character for one, so the old cursor position still fits the new
        // text.
        const int cursor = cursorPosition();
        setText(text);
        setCursorPosition(cursor);
    }
    const std::int64_t value = parse(text);
    if (value == value_)
        return;
    value_ = value;
    emit changed();
}

void CurrencyEdit::calculatorAccepted(double result)
{
    // With two regional digits, 12.345 becomes round(1234.5) = 1235 and then 1235 × 100 = 123500
    // ten-thousandths. The !(units >= 0) form also turns NaN away, since every comparison with NaN
    // is false.
    const double scale = static_cast<double>(PowerOfTen(fractionDigits_));
    const double units = std::round(result * scale);
    // Negative results and results beyond the edit's digits leave the amount as it was.
    if (!(units >= 0) || units >= std::pow(10.0, kMaxWholeDigits) * scale)
        return;
    setValue(static_cast<std::int64_t>(units) * PowerOfTen(4 - fractionDigits_));
}

void CurrencyEdit::showCalculator() { calculator_->popup(this, static_cast<double>(value_) / kMoneyUnit); }

void CurrencyEdit::setCalculatorFonts(const QFont& keysFont, const QString& serviceFamily)
{
    calculator_->setFonts(keysFont, serviceFamily);
}

void CurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        showCalculator();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    // Focus taken by a pop-up such as the calculator leaves the typed text alone; any other exit
    // rewrites it from value_.
    if (event->reason() != Qt::PopupFocusReason)
        setText(formatValue(value_));
    QLineEdit::focusOutEvent(event);
}

void CurrencyEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // A locale change that arrives before the constructor has made symbol_ is skipped; the
    // constructor calls applyLocale itself.
    if (event->type() == QEvent::LocaleChange && symbol_)
        applyLocale();
}

void CurrencyEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeAdornments();
}

void CurrencyEdit::placeAdornments()
{
    // For a 200 by 24 edit and a 10-pixel symbol, the button sits at x 183 and is 16 by 22, and
    // the symbol sits at x 169 and is 14 wide. The right text margin is 31, which keeps typed text
    // clear of both.
    const int symbolWidth = fontMetrics().horizontalAdvance(symbol_->text()) + 4;
    button_->setGeometry(width() - kButtonWidth - 1, 1, kButtonWidth, height() - 2);
    symbol_->setGeometry(button_->x() - symbolWidth, 0, symbolWidth, height());
    setTextMargins(0, 0, symbolWidth + kButtonWidth + 1, 0);
}

} // namespace fendrel
