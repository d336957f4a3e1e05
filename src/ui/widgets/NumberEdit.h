#pragma once

#include "common/NumberEntry.h"

#include <QLineEdit>

// A line edit that takes only the keys of the number-entry rule: amounts
// (digits, Backspace, one ',' not first) or counts (digits only).
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(NumberEntry::Kind kind = NumberEntry::Kind::Amount, QWidget* parent = nullptr);
    NumberEntry::Kind kind() const { return m_kind; }
    // The most digits before the comma (and, for amounts, four after it)
    // the operator can type; 0, the default: no limit.
    void setMaxWholeDigits(int digits) { m_maxWholeDigits = digits; }
    int maxWholeDigits() const { return m_maxWholeDigits; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    NumberEntry::Kind m_kind;
    int m_maxWholeDigits = 0;
};
