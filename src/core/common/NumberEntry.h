#pragma once

#include <QString>

// The keys a number field takes. Amount fields: digits, Backspace and one ','
// that may not be the first character. Count fields: digits (and Backspace).
namespace NumberEntry {

enum class Kind { Amount, Count };

constexpr char16_t Backspace = u'\b';

// Whether a field of the kind holding `current` accepts the typed character.
bool accepts(Kind kind, const QString& current, QChar key);

// Whether a whole text could have been typed under the rule (pasted text,
// text set by a program).
bool isValidText(Kind kind, const QString& text);

// Decimals an amount field with a digit limit takes (amounts keep four).
inline constexpr int MaxDecimals = 4;

// Whether text has at most maxWholeDigits digits before the comma and at
// most MaxDecimals after it. maxWholeDigits 0: no limit at all.
bool fitsDigits(const QString& text, int maxWholeDigits);

// A field that holds only the placeholder "0" (an amount field emptied is
// set back to "0"): a digit typed there takes its place, so "0" then "5"
// reads "5" and the zero never takes one of the digits the field allows.
bool replacesPlaceholder(const QString& current, QChar key);

// accepts(), and the text with the key appended still fits the limit.
bool acceptsWithin(Kind kind, const QString& current, QChar key, int maxWholeDigits);

} // namespace NumberEntry
