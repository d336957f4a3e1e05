#include "NumberEdit.h"

#include <QKeyEvent>

NumberEdit::NumberEdit(NumberEntry::Kind kind, QWidget* parent) : QLineEdit(parent), m_kind(kind)
{
    setInputMethodHints(Qt::ImhDigitsOnly);
}

void NumberEdit::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    // Navigation, Enter, shortcuts and Backspace pass through.
    if (t.isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (event->matches(QKeySequence::Paste))
            return; // pasted text could break the rule
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The text the key would replace counts as gone.
    QString current = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        current.remove(selectionStart(), selectedText().size());
        at = selectionStart();
    }
    if (t.size() == 1 && NumberEntry::replacesPlaceholder(current, t.at(0))) {
        setText(t);
        event->accept();
        return;
    }
    for (QChar c : t)
        if (!NumberEntry::accepts(m_kind, current, c)) {
            event->accept();
            return;
        }
    // The limit counts the digits as the text would read with the key in
    // place, wherever the caret stands.
    if (!NumberEntry::fitsDigits(QString(current).insert(at, t), m_maxWholeDigits)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
