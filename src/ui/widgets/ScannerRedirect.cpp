#include "ScannerRedirect.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

ScannerRedirect::ScannerRedirect(QWidget* from, QLineEdit* field, Options options)
    : QObject(from), m_from(from), m_field(field), m_options(options)
{
    // Keys go to the focused widget, not to its window: a window watches
    // every key of the program and keeps its own.
    if (from->isWindow())
        qApp->installEventFilter(this);
    else
        from->installEventFilter(this);
}

ScannerRedirect* ScannerRedirect::install(QWidget* from, QLineEdit* field, Options options)
{
    return new ScannerRedirect(from, field, options);
}

bool ScannerRedirect::watches(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    if (!m_from->isWindow())
        return w == m_from;
    return w->window() == m_from && !qobject_cast<QLineEdit*>(w);
}

bool ScannerRedirect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_sending || !m_field || !watches(watched))
        return QObject::eventFilter(watched, event);
    // A key typed in the field itself that it passes on to its parents (its
    // Enter has run already).
    if (QApplication::focusWidget() == m_field && static_cast<QWidget*>(watched)->isAncestorOf(m_field))
        return QObject::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const QString t = k->text();
    const bool digit = t.size() == 1 && t.at(0).isDigit();
    const bool enter = m_options.enter && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                       && !m_field->text().isEmpty();
    if (!digit && !enter)
        return QObject::eventFilter(watched, event);
    if (digit && m_options.startOver)
        m_field->clear();
    m_field->setFocus();
    QKeyEvent copy(QEvent::KeyPress, k->key(), k->modifiers(), t);
    m_sending = true;
    QCoreApplication::sendEvent(m_field, &copy);
    m_sending = false;
    return true;
}
