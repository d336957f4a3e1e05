#include "IslemGunlugu.h"

#include "common/Clock.h"
#include "data/Database.h"

#include <QSqlQuery>

namespace {

QVariant amount(const std::optional<Money>& m)
{
    return m ? m->toDb() : QVariant(QMetaType(QMetaType::LongLong));
}

std::optional<Money> amountFrom(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return Money::fromDb(v);
}

QString t()
{
    return Database::q(IslemGunlugu::Table);
}

} // namespace

void IslemGunlugu::write(Database& db, const Entry& entry)
{
    const Operator who = entry.by ? *entry.by : db.loggedInOperator();
    const Operator& approver = db.approver();
    const QVariant noOne(QMetaType(QMetaType::LongLong));
    db.exec(QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
                .arg(t(), Database::q(Zaman), Database::q(KullaniciNo), Database::q(KullaniciAdi),
                     Database::q(OnaylayanNo), Database::q(OnaylayanAdi), Database::q(Istasyon), Database::q(Islem),
                     Database::q(Kayit), Database::q(Onceki), Database::q(Sonraki))
                .arg(Database::q(Aciklama)),
            {Database::toDb(Clock::now()), who.known() ? QVariant(who.no) : noOne, who.name,
             approver.known() ? QVariant(approver.no) : noOne, approver.known() ? approver.name : QString(),
             db.workstation(), entry.action, entry.record, amount(entry.before), amount(entry.after), entry.text});
}

QStringList IslemGunlugu::createStatements(const QString& autoNumberType)
{
    QStringList out;
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 %3, %4 TEXT NOT NULL, %5 BIGINT, %6 TEXT, %7 BIGINT, "
                          "%8 TEXT, %9 TEXT, %10 TEXT NOT NULL, %11 TEXT, %12 BIGINT, %13 BIGINT, %14 TEXT)")
               .arg(t(), Database::q(No), autoNumberType, Database::q(Zaman), Database::q(KullaniciNo),
                    Database::q(KullaniciAdi), Database::q(OnaylayanNo), Database::q(OnaylayanAdi),
                    Database::q(Istasyon))
               .arg(Database::q(Islem), Database::q(Kayit), Database::q(Onceki), Database::q(Sonraki),
                    Database::q(Aciklama));
    for (const QStringList& cols : {QStringList{Zaman}, QStringList{KullaniciAdi, Zaman}, QStringList{Islem, Zaman}}) {
        QStringList quoted;
        for (const QString& c : cols)
            quoted << Database::q(c);
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(Database::q(QStringLiteral("ix_%1_%2").arg(Table, cols.join(QLatin1Char('_')))), t(),
                        quoted.join(QLatin1Char(',')));
    }
    return out;
}

QList<IslemGunlugu::Row> IslemGunlugu::read(Database& db, const Filter& filter, int limit)
{
    QStringList where;
    QVariantList binds;
    if (filter.from.isValid()) {
        where << Database::q(Zaman) + QStringLiteral(" >= ?");
        binds << Database::dayStart(filter.from);
    }
    if (filter.to.isValid()) {
        where << Database::q(Zaman) + QStringLiteral(" <= ?");
        binds << Database::dayEnd(filter.to);
    }
    if (!filter.operatorName.isEmpty()) {
        where << Database::q(KullaniciAdi) + QStringLiteral(" = ?");
        binds << filter.operatorName;
    }
    if (!filter.action.isEmpty()) {
        where << Database::q(Islem) + QStringLiteral(" = ?");
        binds << filter.action;
    }
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1,%2,%3,%4,%5,%6,%7,%8,%9,%10 FROM %11%12 ORDER BY %2 DESC, %1 DESC LIMIT %13")
            .arg(Database::q(No), Database::q(Zaman), Database::q(KullaniciAdi), Database::q(OnaylayanAdi),
                 Database::q(Istasyon), Database::q(Islem), Database::q(Kayit), Database::q(Onceki),
                 Database::q(Sonraki))
            .arg(Database::q(Aciklama), t(),
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
            .arg(limit),
        binds);
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), Database::dateTimeFrom(q.value(1)), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                     amountFrom(q.value(7)), amountFrom(q.value(8)), q.value(9).toString()});
    return rows;
}

namespace {

QStringList distinct(Database& db, const QString& column)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' ORDER BY %1")
                              .arg(Database::q(column), t()));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

QStringList IslemGunlugu::operatorNames(Database& db)
{
    return distinct(db, KullaniciAdi);
}

QStringList IslemGunlugu::actions(Database& db)
{
    return distinct(db, Islem);
}

QStringList IslemGunlugu::captions()
{
    return {QStringLiteral("Zaman"),      QStringLiteral("Kullanıcı"), QStringLiteral("Onaylayan"),
            QStringLiteral("İstasyon"),   QStringLiteral("İşlem"),     QStringLiteral("Kayıt"),
            QStringLiteral("Önceki"),     QStringLiteral("Sonraki"),   QStringLiteral("Açıklama")};
}
