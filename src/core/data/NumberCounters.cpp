#include "NumberCounters.h"
#include "accounts/AccountValues.h"

#include "Database.h"
#include "TableNames.h"
#include "orders/ServiceOrderValues.h"
#include "retail/RetailTexts.h"
#include "retail/ReturnTexts.h"

#include <QSqlQuery>

namespace {

const QString KindColumn = QStringLiteral("Tur");
const QString LastColumn = QStringLiteral("SonNumara");

// Nothing issued yet: the stored value before the first number.
constexpr qint64 NoneIssued = NumberCounters::FirstNumber - 1;

QString table()
{
    return Database::q(TableNames::NumberCounters);
}

// The highest whole number in a text column (rows whose text is not a
// number are passed over), 0 when there is none.
qint64 highestInText(Database& db, const QString& tableName, const QString& column, const QString& where = {},
                     const QVariantList& binds = {})
{
    const QString c = Database::q(column);
    const QString numeric = db.dialect() == Database::Dialect::SQLite
                                ? QStringLiteral("%1 <> '' AND length(%1) <= 18 AND %1 NOT GLOB '*[^0-9]*'").arg(c)
                                : QStringLiteral("%1 ~ '^[0-9]{1,18}$'").arg(c);
    return db
        .scalar(QStringLiteral("SELECT max(CAST(%1 AS BIGINT)) FROM %2 WHERE %3%4")
                    .arg(c, Database::q(tableName), numeric, where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
                binds)
        .toLongLong();
}

qint64 highest(Database& db, const QString& tableName, const QString& column)
{
    return db.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(Database::q(column), Database::q(tableName)))
        .toLongLong();
}

qint64 next(qint64 issued, qint64 workstationLast)
{
    if (issued <= NoneIssued)
        return NumberCounters::FirstNumber;
    return std::max(issued, workstationLast) + 1;
}

} // namespace

QString NumberCounters::kindText(Kind kind)
{
    return kind == Kind::Sale ? QStringLiteral("SatisNo") : QStringLiteral("HizmetNo");
}

qint64 NumberCounters::recordOf(const QString& settingsText)
{
    bool ok = false;
    const qint64 n = settingsText.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

qint64 NumberCounters::peek(Database& db, Kind kind, qint64 workstationLast)
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(Database::q(LastColumn), table(), Database::q(KindColumn));
    const QVariant issued = db.readPrepared(sql, {kindText(kind)},
                                            [](Rows& q) { return q.next() ? q.value(0) : QVariant(); });
    return next(issued.isValid() ? issued.toLongLong() : NoneIssued, workstationLast);
}

qint64 NumberCounters::issue(Database& db, Kind kind, qint64 workstationLast)
{
    // The first number while nothing was issued; else one above the higher
    // of the issued number and the workstation's record.
    static const QString sql = QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %2 < CAST(? AS BIGINT) THEN CAST(? AS BIGINT) "
                                              "WHEN %2 < CAST(? AS BIGINT) THEN CAST(? AS BIGINT) ELSE %2 + 1 END "
                                              "WHERE %3=? RETURNING %2")
                                   .arg(table(), Database::q(LastColumn), Database::q(KindColumn));
    const QVariant issued = db.readPrepared(sql,
                                            {FirstNumber, FirstNumber, workstationLast, workstationLast + 1, kindText(kind)},
                                            [](Rows& q) { return q.next() ? q.value(0) : QVariant(); });
    if (!issued.isValid())
        throw DbError(QStringLiteral("%1 sayacı yok").arg(kindText(kind)));
    return issued.toLongLong();
}

void NumberCounters::createAndSeed(Database& db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 TEXT NOT NULL PRIMARY KEY, %3 BIGINT NOT NULL)")
                .arg(table(), Database::q(KindColumn), Database::q(LastColumn)));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) SELECT CAST(? AS TEXT), CAST(? AS BIGINT) WHERE NOT EXISTS "
                                          "(SELECT 1 FROM %1 WHERE %2 = ?)")
                               .arg(table(), Database::q(KindColumn), Database::q(LastColumn));
    for (Kind kind : {Kind::Sale, Kind::ServiceReceipt})
        db.exec(insert, {kindText(kind), NoneIssued, kindText(kind)});
    seed(db);
}

void NumberCounters::seed(Database& db)
{
    const QString movementKind = QStringLiteral("\"HareketTipi\" IN (?, ?)");
    const qint64 sale = std::max(
        {highest(db, TableNames::Sales, QStringLiteral("SatisNo")),
         highest(db, TableNames::SoldLines, QStringLiteral("SatisNo")),
         highestInText(db, TableNames::SalePayments, QStringLiteral("satisNo")),
         highestInText(db, TableNames::Movements, QStringLiteral("SatisNo"), movementKind,
                       {AccountValues::KindSale, AccountValues::KindReturn})});
    const qint64 service = std::max(
        {highest(db, TableNames::Orders, QStringLiteral("HizmetNo")),
         highest(db, TableNames::OrderLines, QStringLiteral("HizmetNo")),
         highest(db, TableNames::CancelledOrders, QStringLiteral("HizmetNo")),
         highest(db, TableNames::CancelledOrderLines, QStringLiteral("HizmetNo")),
         highestInText(db, TableNames::Movements, QStringLiteral("SatisNo"), movementKind,
                       {AccountValues::KindService, AccountValues::KindService})});
    const QString raise = QStringLiteral("UPDATE %1 SET %2 = CAST(? AS BIGINT) WHERE %3 = ? AND %2 < CAST(? AS BIGINT)")
                              .arg(table(), Database::q(LastColumn), Database::q(KindColumn));
    db.exec(raise, {sale, kindText(Kind::Sale), sale});
    db.exec(raise, {service, kindText(Kind::ServiceReceipt), service});
}
