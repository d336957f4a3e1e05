/*
 * A phone line edit whose typed characters and Backspace all go through PhoneEntry::type. That
 * call gets the text, caret, selection and prefix state, and returns a new state, a refusal or
 * TooLong. A new state is applied with m_applying set, so the textChanged handler does not
 * overwrite the prefix state the rule chose. Other keys go to QLineEdit. m_prefix records whether
 * the leading "05" is the placeholder or was typed. A TooLong result shows a red frame, a beep and
 * a tool tip, which go away on the timer, the next key or focus loss.
 */
#include "PhoneEdit.h"

#include "common/Phone.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

PhoneEdit::PhoneEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMethodHints(Qt::ImhDigitsOnly);
    setMaxLength(PhoneEntry::MaxDigits);
    // Pasted text: digits only, eleven at most.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), this));
    setText(Phone::EmptyField);
    m_refusalTimer = new QTimer(this);
    m_refusalTimer->setSingleShot(true);
    m_refusalTimer->setInterval(1200);
    connect(m_refusalTimer, &QTimer::timeout, this, [this] { showRefusal(false); });
    // Text set by the program: "05" is the empty field's placeholder again.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_applying)
            return;
        // Text equal to Phone::EmptyField counts as the placeholder again; any other text counts
        // as typed.
        m_prefix = t == Phone::EmptyField ? PhoneEntry::Prefix::Placeholder : PhoneEntry::Prefix::Typed;
    });
}

void PhoneEdit::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool typed = t.size() == 1 && t.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!backspace && !typed) {
        // Navigation, Enter, Delete, shortcuts (a paste meets the validator).
        QLineEdit::keyPressEvent(event);
        // A Delete or cut that empties the field brings the placeholder back.
        if (text().isEmpty())
            setText(Phone::EmptyField);
        return;
    }
    PhoneEntry::State before;
    before.text = text();
    before.cursor = cursorPosition();
    if (hasSelectedText()) {
        before.selectionStart = selectionStart();
        before.selectionLength = int(selectedText().size());
    }
    before.prefix = m_prefix;
    // Backspace reaches the rule as the PhoneEntry::Backspace character.
    const PhoneEntry::Outcome o = PhoneEntry::type(before, backspace ? QChar(PhoneEntry::Backspace) : t.at(0));
    // Accepted in every case, so QLineEdit never inserts the key itself.
    event->accept();
    if (o.result == PhoneEntry::Result::TooLong) {
        showRefusal(true);
        emit tooLong();
        return;
    }
    // Any other handled key clears a refusal that is showing.
    showRefusal(false);
    if (o.result == PhoneEntry::Result::Refused)
        return;
    m_applying = true;
    setText(o.state.text);
    setCursorPosition(o.state.cursor);
    m_prefix = o.state.prefix;
    m_applying = false;
    // setText does not emit textEdited, so it is emitted here for listeners of the operator's
    // edits.
    emit textEdited(text());
}

void PhoneEdit::focusOutEvent(QFocusEvent* event)
{
    if (text().isEmpty())
        setText(Phone::EmptyField);
    showRefusal(false);
    QLineEdit::focusOutEvent(event);
}

void PhoneEdit::showRefusal(bool on)
{
    // Skips re-polishing when nothing changes.
    if (on == m_refused)
        return;
    m_refused = on;
    // The frame turns red for a moment (QLineEdit[reddedildi="true"] in the
    // style sheets); the tip says why.
    setProperty("reddedildi", on);
    // Re-polishing makes the style sheet re-read the property selector.
    style()->unpolish(this);
    style()->polish(this);
    update();
    if (on) {
        QApplication::beep();
        QToolTip::showText(mapToGlobal(QPoint(0, height())),
                           QStringLiteral("Telefon numarası en fazla 11 hanedir."), this);
        // Single-shot after 1200 ms, clearing the refusal.
        m_refusalTimer->start();
    } else {
        QToolTip::hideText();
    }
}
