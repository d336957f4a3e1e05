/*
 * Turns typed amount text into Money: read applies the field's rules (trimmed, valid amount text,
 * within the digit limit) before parsing, and the two AmountInput makers sort text into empty, an
 * amount or not a number.
 */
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

AmountInput AmountInput::fromText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const auto m = Money::parse(text);
    // Unlike fromField, this passes the text to Money::parse with no field checks, so that parse
    // alone decides what counts as an amount.
    return m ? of(*m) : notANumber();
}

AmountInput AmountInput::fromField(const QString& text, int maxWholeDigits)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<Money> m = AmountText::read(text, maxWholeDigits);
    return m ? of(*m) : notANumber();
}
