/*
 * Keeps the on-screen keyboard's key sets as function-local statics and applies them to a one-line
 * buffer. press checks that a key is enabled and is one of the printed keys, then appends its
 * caption in the current case. space and erase edit the buffer directly. Apart from the text, the
 * only state is the digit-only mode and the case flag.
 */
#include "KeyboardBuffer.h"

const QStringList& KeyboardBuffer::digits()
{
    static const QStringList d{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                               QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                               QStringLiteral("9"), QStringLiteral("0")};
    return d;
}

const QList<QStringList>& KeyboardBuffer::letterRows()
{
    static const QList<QStringList> rows{
        QStringLiteral("Q W E R T Y U I O P Ğ Ü").split(QLatin1Char(' ')),
        QStringLiteral("A S D F G H J K L Ş İ").split(QLatin1Char(' ')),
        QStringLiteral("Z X C V B N M Ö Ç").split(QLatin1Char(' '))};
    return rows;
}

const QStringList& KeyboardBuffer::signs()
{
    static const QStringList s{QStringLiteral("."), QStringLiteral(","), QStringLiteral("-"),
                               QStringLiteral("+"), QStringLiteral("@"), QStringLiteral("_")};
    return s;
}

QString KeyboardBuffer::lower(const QString& letter)
{
    if (letter == QLatin1String("I"))
        return QStringLiteral("ı");
    if (letter == QStringLiteral("İ"))
        return QStringLiteral("i");
    return letter.toLower();
}

bool KeyboardBuffer::isEnabled(const QString& key) const
{
    // In a digit-only opening only the digits, erase and close stay enabled. Every other key,
    // signs and space included, is enabled only when that mode is off.
    if (digits().contains(key) || key == EraseKey || key == CloseKey)
        return true;
    return !m_digitsOnly;
}

QString KeyboardBuffer::caption(const QString& key) const
{
    // Only letters change with the case, and a key found in no set is returned as given.
    if (!m_lower || digits().contains(key) || signs().contains(key))
        return key;
    for (const QStringList& row : letterRows())
        if (row.contains(key))
            return lower(key);
    return key;
}

bool KeyboardBuffer::press(const QString& key)
{
    if (!isEnabled(key))
        return false;
    // The key must appear in one of the printed sets. Named keys such as BOŞLUK are refused here
    // and go through space or erase instead.
    bool known = digits().contains(key) || signs().contains(key);
    for (const QStringList& row : letterRows())
        known = known || row.contains(key);
    if (!known)
        return false;
    m_text += caption(key);
    return true;
}

bool KeyboardBuffer::space()
{
    if (!isEnabled(SpaceKey))
        return false;
    m_text += QLatin1Char(' ');
    return true;
}

bool KeyboardBuffer::erase()
{
    if (m_text.isEmpty())
        return false;
    m_text.chop(1);
    return true;
}
