/*
 * Converts Money between Turkish amount text, database integers and ten-thousandth units, and does
 * the products and quotients that need rounding. parse and toText share the convention of dots
 * between thousands and a comma before decimals. Each product or quotient is worked out in a
 * 128-bit intermediate and rounded by roundedQuotient. A result outside the 64-bit range then
 * throws through refuseOverflow (operator*) or gives no value (timesWithin, dividedBy).
 */
#include "Money.h"

#include "data/DbError.h"

namespace {

// Puts a dot before each group of three digits counted from the right: "1234567" (n = 7) gets dots
// before i = 1 and i = 4, giving "1.234.567". Expects digits only, with no sign.
QString groupDigits(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

} // namespace

std::optional<Money> Money::parse(const QString& input)
{
    QString text = input.trimmed();
    // Dots are dropped wherever they stand, so "1.2.3" reads as 123.
    text.remove(QLatin1Char('.'));
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1Char('+'))) {
        text.remove(0, 1);
    }
    // Only the first comma splits; a second comma lands in frac and fails the digit test below.
    const int comma = text.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? text : text.left(comma);
    const QString frac = comma < 0 ? QString() : text.mid(comma + 1);
    // A lone sign or a lone comma ("-", ",") gives no value.
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    if (comma >= 0 && frac.isEmpty() && whole.isEmpty())
        return std::nullopt;
    auto allDigits = [](const QString& s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!allDigits(whole) || !allDigits(frac))
        return std::nullopt;

    // 922 337 203 685 477 is the largest whole part that fits in ten-thousandths.
    QString w = whole;
    // Leading zeros are stripped before the length test, so "000012" counts as two digits; an
    // empty whole part (",5") stays empty and adds 0.
    while (w.size() > 1 && w.startsWith(QLatin1Char('0')))
        w.remove(0, 1);
    // Fifteen digits can still exceed the range once scaled (999…9 × 10000 > INT64_MAX); the
    // 128-bit sum is checked against INT64_MAX below.
    if (w.size() > 15)
        return std::nullopt;
    __int128 units = 0;
    for (QChar c : w)
        units = units * 10 + (c.unicode() - '0');
    units *= Scale;
    std::int64_t fracUnits = 0;
    // The decimals are padded to four places: "5" gives 5000 units and "1234" gives 1234.
    for (int i = 0; i < 4; ++i) {
        fracUnits *= 10;
        if (i < frac.size())
            fracUnits += frac[i].unicode() - '0';
    }
    units += fracUnits;
    // Only the fifth decimal decides the rounding: "0,00005" gives 1 unit. It acts on the
    // magnitude before the sign is applied, so "-0,00005" gives -1.
    if (frac.size() > 4 && frac[4].unicode() >= '5')
        units += 1;
    if (units > INT64_MAX)
        return std::nullopt;
    auto v = static_cast<std::int64_t>(units);
    return fromUnits(negative ? -v : v);
}

std::optional<Money> Money::parseOrZero(const QString& text)
{
    if (text.trimmed().isEmpty())
        return Money();
    return parse(text);
}

Money Money::fromDb(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return Money();
    return fromUnits(v.toLongLong());
}

QString Money::toText() const
{
    const bool negative = m_units < 0;
    // Round to hundredths, half away from zero, on the magnitude.
    unsigned __int128 mag = negative ? -static_cast<__int128>(m_units) : m_units;
    // +50 then ÷100 rounds ten-thousandths to hundredths: 12350 units (1,2350) becomes 124 cents,
    // shown as "1,24".
    const unsigned __int128 cents = (mag + 50) / 100;
    const auto whole = static_cast<unsigned long long>(cents / 100);
    const auto frac = static_cast<unsigned>(cents % 100);
    QString out = groupDigits(QString::number(whole)) + QLatin1Char(',')
                  + QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
    // An amount that rounds to zero shows no minus sign: -49 units gives "0,00".
    if (negative && cents != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString Money::toPlainText() const
{
    const bool negative = m_units < 0;
    // Subtracting from 0ULL takes the magnitude without signed overflow, even for INT64_MIN.
    unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(m_units)
                                      : static_cast<unsigned long long>(m_units);
    QString out = QString::number(mag / Scale);
    // Trailing zeros of the decimals are trimmed: 12500 units gives "1,25", and 10000 gives "1"
    // with no comma.
    unsigned frac = mag % Scale;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        out += QLatin1Char(',') + f;
    }
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

void Money::refuseOverflow()
{
    throw PostingRefused(OverflowText);
}

namespace {

// n ÷ d rounded half away from zero (d not 0).
__int128 roundedQuotient(__int128 n, __int128 d)
{
    // The sign is moved onto n so that d is positive for the remainder test.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 q = n / d; // toward zero
    const __int128 r = n % d;
    // When twice the remainder reaches the divisor, the quotient moves away from zero: -15 ÷ 10
    // gives q = -1 and r = -5, and 10 ≥ 10, so the result is -2.
    if ((r < 0 ? -r : r) * 2 >= d)
        return q + (n < 0 ? -1 : 1);
    return q;
}

} // namespace

Money Money::operator*(Money o) const
{
    // The product of two unit counts is in hundred-millionths, and dividing by Scale brings it
    // back: 2,5 × 3 is 25000 × 30000 = 750 000 000, ÷ 10000 = 75000 (7,5).
    const __int128 r = roundedQuotient(static_cast<__int128>(m_units) * o.m_units, Scale);
    if (r > INT64_MAX || r < INT64_MIN)
        refuseOverflow();
    return fromUnits(static_cast<std::int64_t>(r));
}

std::optional<Money> Money::timesWithin(Money o, Money limit) const
{
    const __int128 r = roundedQuotient(static_cast<__int128>(m_units) * o.m_units, Scale);
    // Out of ±limit, this gives no value where operator* would throw.
    if (r > limit.m_units || r < -static_cast<__int128>(limit.m_units))
        return std::nullopt;
    return fromUnits(static_cast<std::int64_t>(r));
}

std::optional<Money> Money::dividedBy(Money o) const
{
    if (o.m_units == 0)
        return std::nullopt;
    // The numerator is scaled first so that the quotient stays in ten-thousandths: 1 ÷ 3 is 10000
    // × 10000 ÷ 30000 = 3333,33…, which rounds to 3333 (0,3333).
    const __int128 r = roundedQuotient(static_cast<__int128>(m_units) * Scale, o.m_units);
    if (r > INT64_MAX || r < INT64_MIN)
        return std::nullopt;
    return fromUnits(static_cast<std::int64_t>(r));
}

std::optional<std::int64_t> Money::percentOf(Money base) const
{
    if (base.m_units == 0)
        return std::nullopt;
    // Integer division truncates toward zero: 1250 units of 10000 gives 12.
    return static_cast<std::int64_t>(static_cast<__int128>(m_units) * 100 / base.m_units);
}
