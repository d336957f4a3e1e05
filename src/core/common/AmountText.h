#pragma once

#include "Money.h"

#include <QString>
#include <optional>

// Amount text as the operator types it into an amount field, and the one
// answer to text that is not an amount.
namespace AmountText {

// Said wherever a typed amount is not a number.
inline const QString NotANumber = QStringLiteral("Lütfen geçerli bir sayı giriniz.");

// The amount an amount field's text stands for: digits and one comma (never
// first), at most maxWholeDigits digits before it (0: no limit) and four
// after it; blanks around the text are ignored. Empty text, or anything
// else (grouping dots too): nothing.
std::optional<Money> read(const QString& text, int maxWholeDigits);

} // namespace AmountText

// What an amount field holds, for a rule that answers an empty field
// otherwise than text that is not an amount: nothing typed, an amount, or
// not a number.
class AmountInput {
public:
    AmountInput() = default; // nothing typed
    explicit AmountInput(Money amount) : m_kind(Kind::Amount), m_amount(amount) {}
    static AmountInput notANumber()
    {
        AmountInput in;
        in.m_kind = Kind::NotANumber;
        return in;
    }
    // Typed text: blank is nothing typed; read as Money::parse reads it
    // (grouping dots as the shop writes amounts, "1.250,75").
    static AmountInput read(const QString& typed)
    {
        if (typed.trimmed().isEmpty())
            return {};
        const std::optional<Money> m = Money::parse(typed);
        return m ? AmountInput(*m) : notANumber();
    }

    bool isEmpty() const { return m_kind == Kind::Empty; }
    // The amount; nothing when the field is empty or not a number.
    std::optional<Money> amount() const { return m_kind == Kind::Amount ? std::optional<Money>(m_amount) : std::nullopt; }

private:
    enum class Kind { Empty, Amount, NotANumber };
    Kind m_kind = Kind::Empty;
    Money m_amount;
};
