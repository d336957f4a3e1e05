/*
 * Holds a row's date-time either as its stored text or as a given QDateTime, and builds a
 * QDateTime only when the moment itself is asked for. fromDb keeps whichever form the driver
 * handed back. toDateTime prefers the held moment and otherwise reads the text through
 * Database::dateTimeFrom. shownAs formats straight from the text's fixed positions when it has the
 * stored form, so a shown cell skips the QDateTime conversion.
 */
#include "StoredMoment.h"

#include "Database.h"

namespace {

// The number in s[from, from+len) when it is all digits, else -1.
int digits(const QString& s, int from, int len)
{
    int v = 0;
    for (int i = from; i < from + len; ++i) {
        // A character below '0' gives a negative d and one above '9' gives a d over 9, so any
        // non-digit ends the read with -1.
        const int d = s[i].unicode() - '0';
        if (d < 0 || d > 9)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

} // namespace

bool StoredMoment::readStoredForm(const QString& s, QDate& day, QTime& time)
{
    if (s.size() != 19 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || s[10] != QLatin1Char(' ')
        || s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':'))
        return false;
    // A part that is not all digits becomes -1, which QDate and QTime reject, so the check below
    // catches it; so does a day 31 in month 04.
    day = QDate(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
    time = QTime(digits(s, 11, 2), digits(s, 14, 2), digits(s, 17, 2));
    return day.isValid() && time.isValid();
}

StoredMoment StoredMoment::fromDb(const QVariant& value)
{
    StoredMoment m;
    if (value.isNull())
        return m;
    if (value.metaType().id() == QMetaType::QDateTime)
        m.m_moment = value.toDateTime();
    else
        m.m_text = value.toString();
    return m;
}

StoredMoment StoredMoment::fromStoredText(const QString& text)
{
    StoredMoment m;
    m.m_text = text;
    return m;
}

StoredMoment::StoredMoment(const QDateTime& moment) : m_moment(moment) {}

QDateTime StoredMoment::toDateTime() const
{
    // A valid held moment wins. A default or moment-built value has a null text, so it returns
    // m_moment even when that is invalid.
    if (m_moment.isValid() || m_text.isNull())
        return m_moment;
    return Database::dateTimeFrom(m_text);
}

// "dd.MM.yyyy HH:mm" or, with seconds, "dd.MM.yyyy HH:mm:ss": from the stored
// text's fixed positions when it holds the stored form.
QString StoredMoment::shownAs(bool seconds) const
{
    QDate day;
    QTime time;
    if (!m_moment.isValid() && readStoredForm(m_text, day, time)) {
        QString out;
        out.reserve(19);
        // The output is rebuilt by position: characters 8-9 (day), 5-6 (month), 0-3 (year), then
        // from 11 on, 5 characters for HH:mm or 8 for HH:mm:ss.
        out.append(QStringView(m_text).mid(8, 2)).append(QLatin1Char('.')).append(QStringView(m_text).mid(5, 2));
        out.append(QLatin1Char('.')).append(QStringView(m_text).left(4)).append(QLatin1Char(' '));
        out.append(QStringView(m_text).mid(11, seconds ? 8 : 5));
        return out;
    }
    const QDateTime t = toDateTime();
    return t.isValid() ? t.toString(seconds ? QStringLiteral("dd.MM.yyyy HH:mm:ss") : QStringLiteral("dd.MM.yyyy HH:mm"))
                       : QString();
}

QString StoredMoment::shown() const
{
    return shownAs(false);
}

QString StoredMoment::shownToSecond() const
{
    return shownAs(true);
}
