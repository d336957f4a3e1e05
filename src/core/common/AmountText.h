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

// What an amount field holds when a rule reads it: nothing typed, an amount,
// or text that is no amount (each has its own answer).
struct AmountInput {
    enum class State { Empty, Amount, NotANumber };
    State state = State::Empty;
    Money amount; // with Amount

    static AmountInput of(Money m) { return {State::Amount, m}; }
    static AmountInput notANumber() { return {State::NotANumber, Money()}; }
    // Text as the shop writes amounts (grouping dots read); blanks only: empty.
    static AmountInput fromText(const QString& text);
    // Text as an amount field takes it (AmountText::read: digits, one comma,
    // at most maxWholeDigits before it); blanks only: empty.
    static AmountInput fromField(const QString& text, int maxWholeDigits);

    bool isAmount() const { return state == State::Amount; }
    // The amount, an empty field read as 0; nothing when it is not a number.
    std::optional<Money> orZero() const
    {
        if (state == State::NotANumber)
            return std::nullopt;
        return amount;
    }

    bool isEmpty() const { return state == State::Empty; }
    std::optional<Money> value() const
    {
        return state == State::Amount ? std::optional<Money>(amount) : std::nullopt;
    }
};
