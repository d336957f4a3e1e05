/*
 * Keeps the intake working list in the database, scoped to this connection's workstation. Every
 * read, update and delete of the list filters with Mine and binds m_db.workstation(), and every
 * insert writes that column. The same file also reads the operation catalogue through static
 * helpers. These share OperationColumns and operationFrom, whose column positions must match.
 */
#include "WorkingList.h"

#include "common/Clock.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>

namespace {
const QString& Table = TableNames::WorkingList;
const QString Quoted = Database::q(TableNames::WorkingList);
// The rows of this counter.
const QString Mine = Database::q(TableNames::WorkstationColumn) + QStringLiteral("=?");

// The column indexes follow OperationColumns: no, name, Sira, Fiyat and IslemicinFindikMiktari.
Operation operationFrom(const Rows& q)
{
    Operation op;
    op.no = q.whole(0);
    op.name = q.text(1);
    op.order = q.value(2).toInt();
    op.price = Money::fromDb(q.value(3));
    // usesLot is set only when the stored amount equals exactly 1; 0 or any other value gives
    // false.
    op.usesLot = Money::fromDb(q.value(4)) == Money::fromInt(1);
    return op;
}

const QString OperationColumns =
    QStringLiteral("SELECT \"no\", \"YapilacakIslemAdi\", \"Sira\", \"Fiyat\", \"IslemicinFindikMiktari\" FROM %1")
        .arg(Database::q(TableNames::Operations));
} // namespace

QList<WorkingLine> WorkingList::lines() const
{
    // Ordering by ID returns the lines in the order they were inserted.
    static const QString sql = QStringLiteral("SELECT \"ID\", \"IslemAdi\", \"miktar\", \"fiyat\", \"tutar\", "
                                              "\"islemID\" FROM %1 WHERE %2 ORDER BY \"ID\"").arg(Quoted, Mine);
    return m_db.readPrepared(sql, {m_db.workstation()}, [](Rows& q) {
        QList<WorkingLine> out;
        while (q.next()) {
            WorkingLine l{q.whole(0), q.text(1), Money::fromDb(q.value(2)), Money::fromDb(q.value(3)),
                          Money::fromDb(q.value(4)), std::nullopt};
            // A NULL islemID stays nullopt.
            if (!q.value(5).isNull())
                l.islemID = q.whole(5);
            out.append(l);
        }
        return out;
    });
}

bool WorkingList::isEmpty() const
{
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(Quoted, Mine),
                        {m_db.workstation()})
                .isValid();
}

Money WorkingList::sumTotal() const
{
    return Money::fromDb(m_db.scalar(QStringLiteral("SELECT sum(\"tutar\") FROM %1 WHERE %2").arg(Quoted, Mine),
                                     {m_db.workstation()}));
}

Money WorkingList::sumAmount() const
{
    return Money::fromDb(m_db.scalar(QStringLiteral("SELECT sum(\"miktar\") FROM %1 WHERE %2").arg(Quoted, Mine),
                                     {m_db.workstation()}));
}

WorkingLine WorkingList::add(const Operation& op, Money amount)
{
    // The total is worked out here as price times amount, for example 2.50 × 4 = 10.00. The id is
    // filled in from the insert, and islemID is neither set nor written.
    WorkingLine l{0, op.name, amount, op.price, op.price * amount, std::nullopt};
    l.id = m_db.insert(Table, {{QStringLiteral("IslemAdi"), l.name},
                               {QStringLiteral("miktar"), l.amount.toDb()},
                               {QStringLiteral("fiyat"), l.price.toDb()},
                               {QStringLiteral("tutar"), l.total.toDb()},
                               {TableNames::WorkstationColumn, m_db.workstation()}});
    return l;
}

qint64 WorkingList::append(const WorkingLine& line)
{
    // A missing islemID is written as a NULL typed as a long long, and lines() reads it back as
    // nullopt.
    return m_db.insert(Table, {{QStringLiteral("IslemAdi"), line.name},
                               {QStringLiteral("miktar"), line.amount.toDb()},
                               {QStringLiteral("fiyat"), line.price.toDb()},
                               {QStringLiteral("tutar"), line.total.toDb()},
                               {QStringLiteral("islemID"), line.islemID ? QVariant::fromValue<qlonglong>(*line.islemID)
                                                                        : QVariant(QMetaType::fromType<qlonglong>())},
                               {TableNames::WorkstationColumn, m_db.workstation()}});
}

void WorkingList::remove(qint64 id)
{
    // An ID that belongs to another counter matches no row, so nothing is deleted.
    m_db.remove(Table, QStringLiteral("\"ID\"=? AND ") + Mine, {id, m_db.workstation()});
}

void WorkingList::update(const WorkingLine& line)
{
    // The name is not rewritten, only the three amounts, and only on this counter's row.
    m_db.update(Table, {{QStringLiteral("miktar"), line.amount.toDb()},
                        {QStringLiteral("fiyat"), line.price.toDb()},
                        {QStringLiteral("tutar"), line.total.toDb()}},
                QStringLiteral("\"ID\"=? AND ") + Mine, {line.id, m_db.workstation()});
}

void WorkingList::clear()
{
    m_db.remove(Table, Mine, {m_db.workstation()});
}

QList<Operation> WorkingList::catalogue(Database& db)
{
    // Records with the same Sira value keep their no order.
    static const QString sql = OperationColumns + QStringLiteral(" ORDER BY \"Sira\" ASC, \"no\" ASC");
    return db.readPrepared(sql, {}, [](Rows& q) {
        QList<Operation> out;
        while (q.next())
            out.append(operationFrom(q));
        return out;
    });
}

std::optional<Operation> WorkingList::operationByName(Database& db, const QString& name)
{
    // When several records share a name, the one with the lowest no is returned.
    static const QString sql = OperationColumns + QStringLiteral(" WHERE \"YapilacakIslemAdi\"=? ORDER BY \"no\"");
    return db.readPrepared(sql, {name}, [](Rows& q) {
        return q.next() ? std::optional<Operation>(operationFrom(q)) : std::nullopt;
    });
}
