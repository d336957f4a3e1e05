#include "LoadPanel.h"

#include "data/Database.h"

namespace LoadPanel {
namespace {

QString sumBetween(const QString& dateField, bool readyOnly)
{
    // A range on the indexed date-time text: "a day" is [00:00:00, 23:59:59].
    QString sql = QStringLiteral("SELECT CAST(COALESCE(SUM(%1), 0) AS BIGINT) FROM %2 "
                                 "WHERE %3 >= ? AND %3 <= ?")
                      .arg(Database::q(QStringLiteral("FindikMiktari")),
                           Database::q(QStringLiteral("uretim_hizmet")), Database::q(dateField));
    if (readyOnly)
        sql += QStringLiteral(" AND %1 = 1").arg(Database::q(QStringLiteral("Hazir")));
    return sql;
}

Money sumOfDay(Database& db, const QString& sql, const QDate& day)
{
    return Money::fromDb(db.scalar(sql, {Database::dayStart(day), Database::dayEnd(day)}));
}

bool sundaysSkipped(Database& db)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1")
                         .arg(Database::q(QStringLiteral("PazarGunuAktiflik")),
                              Database::q(QStringLiteral("Ureticiler")),
                              Database::q(QStringLiteral("UreticiNo"))))
               .toInt()
        == 1;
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
    f.todayIntake = sumOfDay(db, sumBetween(QStringLiteral("VerilisTarihi"), false), today);

    const QString dueSql = sumBetween(QStringLiteral("TeslimatTarihi"), false);
    const QString readySql = sumBetween(QStringLiteral("TeslimatTarihi"), true);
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
        d.due = sumOfDay(db, dueSql, c);
        d.ready = sumOfDay(db, readySql, c);
        f.days.append(d);
        c = c.addDays(1);
    }
    return f;
}

} // namespace LoadPanel
