/*
 * Reads account movements from the movements table. Every query selects the same twelve columns
 * and turns each row into an AccountMovement through decode, which reads them by position. list,
 * count, each and last build their statements from where and orderBy, so they share one filter and
 * one order; last reverses that order and keeps one row. byNumbers reads in batches and gives the
 * rows back in the caller's order.
 */
#include "AccountMovement.h"

#include "data/Database.h"
#include "data/TableNames.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// decode reads these columns by position, so adding or moving one means changing decode too.
const QString Columns = QStringLiteral(
    "\"no\", \"Tarih\", \"DetayliTarih\", \"MusteriNo\", \"MusteriAdi\", \"HareketTipi\", \"islemTipi\", "
    "\"SatisNo\", \"Aciklama\", \"Borc\", \"Alacak\", \"Bakiye\"");

void decode(const Rows& q, AccountMovement& m)
{
    m.no = q.whole(0);
    m.tarih = q.moment(1);
    m.detayliTarih = q.moment(2);
    // MusteriNo is text: it is trimmed first, and a value that still isn't a number gives 0.
    m.customerNo = q.text(3).trimmed().toLongLong();
    m.customerName = q.text(4);
    m.kind = q.text(5);
    m.islemTipi = q.text(6);
    m.satisNo = q.text(7);
    m.aciklama = q.text(8);
    m.borc = Money::fromUnits(q.whole(9));
    m.alacak = Money::fromUnits(q.whole(10));
    m.bakiye = Money::fromUnits(q.whole(11));
}

QList<AccountMovement> read(Rows& q)
{
    QList<AccountMovement> out;
    while (q.next()) {
        AccountMovement m;
        decode(q, m);
        out << m;
    }
    return out;
}

// The customer number is stored as text: it is bound as text so the index
// on it serves.
QString where(const AccountMovement::Query& query, QVariantList& binds)
{
    // Values are appended to binds in the order of the placeholders; from and to each add a
    // condition only when valid, so a Query with neither selects all of the customer's movements.
    QString w = QStringLiteral(" WHERE \"MusteriNo\"=?");
    binds << QString::number(query.customerNo);
    if (query.from.isValid()) {
        w += QStringLiteral(" AND \"Tarih\">=?");
        binds << Database::dayStart(query.from);
    }
    if (query.to.isValid()) {
        w += QStringLiteral(" AND \"Tarih\"<=?");
        binds << Database::dayEnd(query.to);
    }
    return w;
}

// list()'s order, or its reverse.
QString orderBy(const AccountMovement::Query& query, bool reversed = false)
{
    // One direction is used for every key. "no" comes last so that rows with equal dates still
    // keep a fixed order from one page to the next.
    const QString dir = reversed ? QStringLiteral("ASC") : QStringLiteral("DESC");
    return query.byMoment ? QStringLiteral(" ORDER BY \"DetayliTarih\" %1, \"no\" %1").arg(dir)
                          : QStringLiteral(" ORDER BY \"Tarih\" %1, \"DetayliTarih\" %1, \"no\" %1").arg(dir);
}

QString selectWhere(const AccountMovement::Query& query, QVariantList& binds)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(Columns, Database::q(TableNames::Movements)) + where(query, binds);
}

} // namespace

std::optional<AccountMovement> AccountMovement::byNo(Database& db, qint64 no)
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE \"no\"=?").arg(Columns, Database::q(TableNames::Movements));
    const auto list = db.readPrepared(sql, {no}, [](Rows& q) { return read(q); });
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

QList<AccountMovement> AccountMovement::list(Database& db, const Query& query, int limit, int offset)
{
    QVariantList binds;
    QString sql = selectWhere(query, binds) + orderBy(query);
    // A limit of 0 or less reads every row. page is given binds so that its values come after the
    // filter's.
    if (limit > 0)
        sql += Database::page(limit, offset, binds);
    return db.readPrepared(sql, binds, [](Rows& q) { return read(q); });
}

int AccountMovement::count(Database& db, const Query& query)
{
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(Database::q(TableNames::Movements))
                        + where(query, binds);
    // A query that returns no row counts as 0.
    return db.readPrepared(sql, binds, [](Rows& q) { return q.next() ? q.value(0).toInt() : 0; });
}

bool AccountMovement::any(Database& db, qint64 customerNo)
{
    static const QString sql =
        QStringLiteral("SELECT 1 FROM %1 WHERE \"MusteriNo\"=? LIMIT 1").arg(Database::q(TableNames::Movements));
    // The customer number is bound as text, as in where.
    return db.readPrepared(sql, {QString::number(customerNo)}, [](Rows& q) { return q.next(); });
}

void AccountMovement::each(Database& db, const Query& query,
                           const std::function<void(const AccountMovement&)>& visit)
{
    QVariantList binds;
    const QString sql = selectWhere(query, binds) + orderBy(query);
    db.readPrepared(sql, binds, [&visit](Rows& q) {
        // One AccountMovement is reused for every row, and decode overwrites each of its fields. A
        // visitor that keeps a movement must copy it, because the reference it gets points at the
        // same object each time.
        AccountMovement m;
        while (q.next()) {
            decode(q, m);
            visit(m);
        }
    });
}

std::optional<AccountMovement> AccountMovement::last(Database& db, const Query& query)
{
    QVariantList binds;
    // With the order reversed, LIMIT 1 gives the row that list() would put last.
    const QString sql = selectWhere(query, binds) + orderBy(query, true) + QStringLiteral(" LIMIT 1");
    const auto list = db.readPrepared(sql, binds, [](Rows& q) { return read(q); });
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

QList<AccountMovement> AccountMovement::byNumbers(Database& db, const QList<qint64>& nos)
{
    // A few hundred numbers a statement, within every engine's bind limit.
    constexpr int Batch = 500;
    // Rows are keyed by number, so the output follows nos. A number given twice is output twice:
    // {7, 3, 7} gives 7, 3, 7.
    QHash<qint64, AccountMovement> found;
    // For example, 1200 numbers are read in three statements of 500, 500 and 200.
    for (qsizetype from = 0; from < nos.size(); from += Batch) {
        const QList<qint64> part = nos.mid(from, Batch);
        QVariantList binds;
        for (qint64 no : part)
            binds << no;
        QStringList marks(part.size(), QStringLiteral("?"));
        QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE \"no\" IN (%3)")
                                  .arg(Columns, Database::q(TableNames::Movements), marks.join(QLatin1Char(','))),
                              binds);
        Rows rows(q);
        while (rows.next()) {
            AccountMovement m;
            decode(rows, m);
            found.insert(m.no, m);
        }
    }
    QList<AccountMovement> out;
    out.reserve(nos.size());
    for (qint64 no : nos)
        if (const auto it = found.constFind(no); it != found.cend())
            out << *it;
    return out;
}
