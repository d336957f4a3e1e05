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
