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
        if (c == QChar(Backspace) || !accepts(kind, typed, c))
            return false;
        typed += c;
    }
    return true;
}
