/*
 * Applies one key to a copy of the phone field's state and returns either the new state or the old
 * one with the reason. The Prefix value carried between calls records whether "05" is still a
 * placeholder or was replaced by a typed "0", so a caller must pass back the state it was given.
 */
#include "PhoneEntry.h"

#include "Phone.h"

namespace PhoneEntry {

State empty()
{
    return State{Phone::EmptyField, int(Phone::EmptyField.size()), 0, 0, Prefix::Placeholder};
}

Outcome type(const State& before, QChar key)
{
    State s = before;
    // A changed state leaves the placeholder state unless a branch below sets it again.
    s.prefix = Prefix::Typed;
    // The caret is clamped so that remove and insert stay inside the text.
    s.cursor = qBound(0, s.cursor, int(s.text.size()));
    const bool selected = s.selectionLength > 0;

    if (key == QChar(Backspace)) {
        if (selected) {
            s.text.remove(s.selectionStart, s.selectionLength);
            s.cursor = s.selectionStart;
        } else if (s.cursor > 0) {
            s.text.remove(s.cursor - 1, 1);
            --s.cursor;
        } else {
            return {Result::Refused, before};
        }
        s.selectionLength = 0;
        if (s.text.isEmpty())
            s = empty();
        return {Result::Changed, s};
    }

    // isDigit also accepts digits of other scripts; the bound keeps only ASCII 0 to 9.
    if (!key.isDigit() || key.unicode() > u'9')
        return {Result::Refused, before};

    // The whole number typed over the prefix: its first "0" replaces "05".
    if (before.prefix == Prefix::Placeholder && !selected && s.text == Phone::EmptyField
        && s.cursor == s.text.size() && key == u'0')
        return {Result::Changed, State{QStringLiteral("0"), 1, 0, 0, Prefix::Replaced}};
    // "0" then anything but "5": it was the rest of a 050x number.
    if (before.prefix == Prefix::Replaced && !selected && s.text == QStringLiteral("0") && s.cursor == 1
        && key != u'5') {
        // "0" then "6" gives "0506" with the caret at its end.
        const QString text = Phone::EmptyField + QStringLiteral("0") + key;
        return {Result::Changed, State{text, int(text.size()), 0, 0, Prefix::Typed}};
    }

    if (selected) {
        s.text.remove(s.selectionStart, s.selectionLength);
        s.cursor = s.selectionStart;
        s.selectionLength = 0;
    }
    // Checked after the selection is removed, so a digit typed over a selected digit of a full
    // number still goes in.
    if (s.text.size() >= MaxDigits)
        return {Result::TooLong, before};
    s.text.insert(s.cursor, key);
    ++s.cursor;
    return {Result::Changed, s};
}

} // namespace PhoneEntry
