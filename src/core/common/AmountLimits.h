#pragma once

#include "Money.h"

#include <QString>

// The largest figures a shop can mean. Amount fields take no more digits
// than these, and a posting never stores more.
namespace AmountLimits {

// Hazelnut amount in kilograms: 9.999.999 kg.
inline constexpr Money MaxKilograms = Money::fromInt(9'999'999);
// A price, a total, a discount, a payment: 999.999.999,99.
inline constexpr Money MaxAmount = Money::fromUnits(99'999'999'999 * 100);
// Digits before the comma that a field takes for each.
inline constexpr int KilogramDigits = 7;
// Quantities (stock in and out, a line's quantity) are counted like kilograms.
inline constexpr int QuantityDigits = KilogramDigits;
inline constexpr int AmountDigits = 9;

inline QString kilogramsTooLargeText()
{
    return QStringLiteral("Fındık miktarı en fazla 9.999.999 kg olabilir.");
}
inline QString quantityTooLargeText()
{
    return QStringLiteral("Miktar en fazla 9.999.999 olabilir.");
}
inline QString amountTooLargeText()
{
    return QStringLiteral("Tutar en fazla 999.999.999,99 olabilir.");
}

} // namespace AmountLimits
