#pragma once

#include <QString>

// How the phone field takes keys. The field holds "05" while empty, and the
// operator may type either the rest of the number after it or the whole
// number over it:
//  - The untouched "05" with the caret at its end, then "0": a whole number
//    is being typed, so the "0" replaces the prefix. A "0" followed by
//    anything but "5" was the rest of a 050x number after all, and the
//    prefix comes back ("05" + "06…" gives "0506…"). (A 0505 number read
//    both ways begins "0505"; it is typed whole.)
//  - Otherwise a digit goes in at the caret (over the selection, if any).
//  - A number has at most eleven digits: a twelfth is refused as a whole
//    (nothing is dropped from the middle), and the field shows the refusal.
//  - Backspace removes the selection or the character before the caret; a
//    field emptied this way holds "05" again.
// Anything but digits and Backspace is refused without a change.
namespace PhoneEntry {

constexpr int MaxDigits = 11;
constexpr char16_t Backspace = u'\b';

// Where the text stands towards the "05" prefix.
enum class Prefix {
    Typed,       // the operator's own text
    Placeholder, // the "05" of an empty field
    Replaced,    // "0" typed over the placeholder
};

struct State {
    QString text;
    int cursor = 0;          // caret position, 0..text.size()
    int selectionStart = 0;  // selected characters (none when selectionLength is 0)
    int selectionLength = 0;
    Prefix prefix = Prefix::Typed;
};

enum class Result {
    Changed,  // the key went in (state is the new text and caret)
    Refused,  // not a key the field takes; nothing changed
    TooLong,  // a twelfth digit; nothing changed, the field shows it
};

struct Outcome {
    Result result;
    State state;
};

// The field's state after the key.
Outcome type(const State& before, QChar key);

// The state of an empty field: "05" with the caret at its end.
State empty();

} // namespace PhoneEntry
