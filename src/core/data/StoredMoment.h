#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// A date-time as a row stores it ("yyyy-MM-dd HH:mm:ss"), turned into a
// QDateTime only when asked. A local QDateTime costs a look at the system's
// time zone each (several microseconds), so a list page of orders with four
// or five of them per row spent most of its time there; the page keeps the
// stored text and the grid formats the few cells it shows straight from it.
class StoredMoment {
public:
    StoredMoment() = default;
    // The stored value of a column: a text, NULL, or a date-time the driver
    // already converted.
    static StoredMoment fromDb(const QVariant& value);
    // A column's text as stored.
    static StoredMoment fromStoredText(const QString& text);
    StoredMoment(const QDateTime& moment); // NOLINT: a known moment is a stored one

    bool isNull() const { return m_text.isNull() && !m_moment.isValid(); }
    // The moment (invalid when nothing or nothing readable is stored).
    QDateTime toDateTime() const;
    operator QDateTime() const { return toDateTime(); } // NOLINT: reads as the moment it stores
    QDate date() const { return toDateTime().date(); }
    bool isValid() const { return toDateTime().isValid(); }
    // "dd.MM.yyyy HH:mm", as the lists show a moment; empty for none.
    QString shown() const;
    // "dd.MM.yyyy HH:mm:ss", as a statement shows a moment; empty for none.
    QString shownToSecond() const;

    // The day and time of the stored form "yyyy-MM-dd HH:mm:ss", read by its
    // fixed positions; false for any other text or a day or time that does
    // not exist.
    static bool readStoredForm(const QString& s, QDate& day, QTime& time);

    friend bool operator==(const StoredMoment& a, const StoredMoment& b) { return a.toDateTime() == b.toDateTime(); }
    friend bool operator==(const StoredMoment& a, const QDateTime& b) { return a.toDateTime() == b; }

private:
    QString shownAs(bool seconds) const;

    QString m_text;      // the stored form, when read from a row
    QDateTime m_moment;  // when given as a moment
};
