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

// What an amount field holds, as the window hands it to a rule: nothing
// typed, an amount, or text that is not an amount (Invalid: the rule
// answers NotANumber).
struct Typed {
    enum class Kind { Empty, Amount, Invalid };
    Kind kind = Kind::Empty;
    Money amount; // Kind::Amount only

    static Typed of(Money m) { return {Kind::Amount, m}; }
    bool isEmpty() const { return kind == Kind::Empty; }
    bool isAmount() const { return kind == Kind::Amount; }
    // The amount, an empty field read as 0; nothing when it is not a number.
    std::optional<Money> orZero() const
    {
        if (kind == Kind::Invalid)
            return std::nullopt;
        return amount;
    }
};

// The text read as read() does; blank text is Empty.
Typed typed(const QString& text, int maxWholeDigits);

} // namespace AmountText
