/*
 * An amount field on NumberEdit's amount entry kind that tracks whether its text parses as Money,
 * emitting validityChanged only when that changes. value and valueOrZero parse the current text on
 * each call.
 */
#include "AmountEdit.h"

AmountEdit::AmountEdit(QWidget* parent) : NumberEdit(NumberEntry::Kind::Amount, parent)
{
    // m_valid starts false, so an empty field emits nothing and the first parsable amount emits
    // true.
    connect(this, &QLineEdit::textChanged, this, [this] {
        const bool valid = value().has_value();
        if (valid != m_valid) {
            m_valid = valid;
            Q_EMIT validityChanged(valid);
        }
    });
}

std::optional<Money> AmountEdit::value() const
{
    return Money::parse(text());
}

std::optional<Money> AmountEdit::valueOrZero() const
{
    return Money::parseOrZero(text());
}

void AmountEdit::setValue(Money m)
{
    // setText fires textChanged, so setting a value updates the validity as typing does.
    setText(m.toPlainText());
}
