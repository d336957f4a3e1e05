/*
 * Decides, key by key, what an amount or count field takes. isValidText replays a whole text
 * through accepts one character at a time, and acceptsWithin adds the digit limit of fitsDigits on
 * top of accepts.
 */
#include "NumberEntry.h"

bool NumberEntry::accepts(Kind kind, const QString& current, QChar key)
{
    if (key == QChar(Backspace))
        return true;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        return true;
    if (kind == Kind::Amount && key == QLatin1Char(','))
        return !current.isEmpty() && !current.contains(QLatin1Char(','));
    return false;
}

bool NumberEntry::isValidText(Kind kind, const QString& text)
{
    QString typed;
    for (QChar c : text) {
        // A Backspace inside a whole text makes it invalid.
        if (c == QChar(Backspace) || !accepts(kind, typed, c))
            return false;
        typed += c;
    }
    return true;
}

bool NumberEntry::fitsDigits(const QString& text, int maxWholeDigits)
{
    if (maxWholeDigits <= 0)
        return true;
    const int comma = text.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? text : text.left(comma);
    const QString decimals = comma < 0 ? QString() : text.mid(comma + 1);
    // Leading zeros add nothing to the amount but still take a place.
    return whole.size() <= maxWholeDigits && decimals.size() <= MaxDecimals;
}

bool NumberEntry::replacesPlaceholder(const QString& current, QChar key)
{
    return current == QLatin1String("0") && key >= QLatin1Char('0') && key <= QLatin1Char('9');
}

bool NumberEntry::acceptsWithin(Kind kind, const QString& current, QChar key, int maxWholeDigits)
{
    if (!accepts(kind, current, key))
        return false;
    // Backspace skips the limit so that an over-long text can still be shortened. Otherwise the
    // text with the key appended is tested: with a limit of 3, "123" then "4" is refused, and
    // "1,2345" then "6" would have five decimals.
    return key == QChar(Backspace) || fitsDigits(current + key, maxWholeDigits);
}
