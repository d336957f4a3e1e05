#pragma once

#include "NumberEdit.h"
#include "common/AmountText.h"
#include "common/Money.h"

#include <optional>

// An amount field: takes the keys of an amount (digits, one comma that is
// not first, no more digits than its limit) and reads as Money. The window
// names it and sets its limit as for any field.
class AmountEdit : public NumberEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);

    // The amount the field holds; nothing when it is empty or its text is not
    // an amount (grouping dots are read as the shop writes amounts).
    std::optional<Money> value() const;
    // value(), an empty field read as 0 (a discount nobody typed).
    std::optional<Money> valueOrZero() const;
    // What the field holds for a rule: empty, an amount as the field takes
    // it (digits, one comma, within its digit limit), or not a number.
    AmountInput input() const { return AmountInput::fromField(text(), maxWholeDigits()); }
    // Whether the field holds an amount.
    bool isValid() const { return m_valid; }
    // Shows the amount as the operator would type it ("1234,5").
    void setValue(Money m);

Q_SIGNALS:
    // The field went from holding an amount to not holding one, or back.
    void validityChanged(bool valid);

private:
    bool m_valid = false;
};
