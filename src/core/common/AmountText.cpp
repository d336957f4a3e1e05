#include "AmountText.h"

#include "NumberEntry.h"

std::optional<Money> AmountText::read(const QString& text, int maxWholeDigits)
{
    const QString a = text.trimmed();
    if (a.isEmpty() || !NumberEntry::isValidText(NumberEntry::Kind::Amount, a)
        || !NumberEntry::fitsDigits(a, maxWholeDigits))
        return std::nullopt;
    return Money::parse(a);
}

AmountText::Typed AmountText::typed(const QString& text, int maxWholeDigits)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<Money> m = read(text, maxWholeDigits);
    return m ? Typed::of(*m) : Typed{Typed::Kind::Invalid, Money()};
}
