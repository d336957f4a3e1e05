#pragma once

#include <QString>
#include <QStringList>

// The rules of the on-screen keyboard without its keys: the one-line
// buffer, the case key and the keys a digit-only opening leaves enabled.
// A key is named by its capital caption ("Q", "İ", "1", ".").
class KeyboardBuffer {
public:
    explicit KeyboardBuffer(bool digitsOnly = false) : m_digitsOnly(digitsOnly) {}

    // The key rows as printed on the keyboard, capitals.
    static const QStringList& digits();
    static const QList<QStringList>& letterRows();
    static const QStringList& signs();
    static inline const QString SpaceKey = QStringLiteral("BOŞLUK");
    static inline const QString EraseKey = QStringLiteral("SİL");
    static inline const QString CloseKey = QStringLiteral("KAPAT");
    static inline const QString LowerCaseCaption = QStringLiteral("Harfleri\r\nKüçült");
    static inline const QString UpperCaseCaption = QStringLiteral("Harfleri\r\nBüyüt");

    const QString& text() const { return m_text; }
    bool digitsOnly() const { return m_digitsOnly; }

    // A character key: appends its current caption. false (nothing changes)
    // for a key that is disabled in this opening.
    bool press(const QString& key);
    bool space();
    // Removes the last character; false on an empty buffer.
    bool erase();

    bool isEnabled(const QString& key) const;
    // The caption a key shows now: a letter in the current case (ı for I,
    // i for İ).
    QString caption(const QString& key) const;
    bool lowerCase() const { return m_lower; }
    void toggleCase() { m_lower = !m_lower; }
    QString caseCaption() const { return m_lower ? UpperCaseCaption : LowerCaseCaption; }

    static QString lower(const QString& letter);

private:
    QString m_text;
    bool m_digitsOnly;
    bool m_lower = false;
};
