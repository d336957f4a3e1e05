#include "LoadPanel.h"

#include "data/BusinessProfileField.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QHash>
#include <QSqlQuery>

namespace LoadPanel {
namespace {

Money takenInOn(Database& db, const QDate& day)
{
    // A range on the date-time text: "a day" is [00:00:00, 23:59:59]. The
    // index on (VerilisTarihi, FindikMiktari) holds both: the day's entries
    // are summed without reading an order row.
    static const QString sql = QStringLiteral("SELECT CAST(COALESCE(SUM(%1), 0) AS BIGINT) FROM %2 "
                                              "WHERE %3 >= ? AND %3 <= ?")
                                   .arg(Database::q(QStringLiteral("FindikMiktari")),
                                        Database::q(TableNames::Orders),
                                        Database::q(QStringLiteral("VerilisTarihi")));
    return db.readPrepared(sql, {Database::dayStart(day), Database::dayEnd(day)},
                           [](Rows& q) { return q.next() ? Money::fromDb(q.value(0)) : Money(); });
}

struct DueAndReady {
    Money due;
    Money ready;
};

// Due and ready sums per delivery day between two days, in one range scan
// of the TeslimatTarihi index (the day is the text's first ten characters).
QHash<QString, DueAndReady> dueBetween(Database& db, const QDate& first, const QDate& last)
{
    // The cash summary's index (TeslimatTarihi, Hazir, …, FindikMiktari, …)
    // holds every field read here.
    static const QString sql =
        QStringLiteral("SELECT substr(%1, 1, 10), CAST(COALESCE(SUM(%2), 0) AS BIGINT), "
                       "CAST(COALESCE(SUM(CASE WHEN %3 = 1 THEN %2 ELSE 0 END), 0) AS BIGINT) "
                       "FROM %4 WHERE %1 >= ? AND %1 <= ? GROUP BY substr(%1, 1, 10)")
            .arg(Database::q(QStringLiteral("TeslimatTarihi")), Database::q(QStringLiteral("FindikMiktari")),
                 Database::q(QStringLiteral("Hazir")), Database::q(TableNames::Orders));
    return db.readPrepared(sql, {Database::dayStart(first), Database::dayEnd(last)}, [](Rows& q) {
        QHash<QString, DueAndReady> out;
        while (q.next())
            out.insert(q.value(0).toString(), {Money::fromDb(q.value(1)), Money::fromDb(q.value(2))});
        return out;
    });
}

bool sundaysSkipped(Database& db)
{
    return BusinessProfile::field(db, QStringLiteral("PazarGunuAktiflik")).toInt() == 1;
}

} // namespace

QString weekdayName(int dayOfWeek)
{
    static const char* const names[] = {"Pazartesi", "Salı",      "Çarşamba", "Perşembe",
                                        "Cuma",      "Cumartesi", "Pazar"};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return QString::fromUtf8(names[dayOfWeek - 1]);
}

QString Day::amountText() const
{
    return due.toText() + QStringLiteral(" / ") + ready.toText();
}

QString Day::dateText() const
{
    return date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\n') + name;
}

Figures compute(Database& db, const QDate& today)
{
    Figures f;
    f.todayIntake = takenInOn(db, today);

    const bool skipSunday = sundaysSkipped(db);
    QDate c = today;
    for (int i = 1; i <= DayCount; ++i) {
        if (skipSunday && c.dayOfWeek() == Qt::Sunday)
            c = c.addDays(1);
        Day d;
        d.date = c;
        d.name = i == 1   ? QStringLiteral("Bugün")
                 : i == 2 ? QStringLiteral("Yarın")
                          : weekdayName(c.dayOfWeek());
        f.days.append(d);
        c = c.addDays(1);
    }
    // The skipped Sundays' orders are read too, but shown nowhere.
    const QHash<QString, DueAndReady> sums = dueBetween(db, f.days.first().date, f.days.last().date);
    for (Day& d : f.days) {
        const DueAndReady s = sums.value(d.date.toString(QStringLiteral("yyyy-MM-dd")));
        d.due = s.due;
        d.ready = s.ready;
    }
    return f;
}

} // namespace LoadPanel
