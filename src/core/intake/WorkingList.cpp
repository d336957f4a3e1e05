#include "WorkingList.h"

#include "common/Clock.h"
#include "data/Database.h"

#include <QSqlQuery>

namespace {
const QString Table = QStringLiteral("gecici_uretim_hizmet");

Operation operationFrom(const QSqlQuery& q)
{
    Operation op;
    op.no = q.value(0).toLongLong();
    op.name = q.value(1).toString();
    op.order = q.value(2).toInt();
    op.price = Money::fromDb(q.value(3));
    op.usesLot = Money::fromDb(q.value(4)) == Money::fromInt(1);
    return op;
}

const QString OperationColumns = QStringLiteral(
    "SELECT \"no\", \"YapilacakIslemAdi\", \"Sira\", \"Fiyat\", \"IslemicinFindikMiktari\" FROM \"YapilacakIslemler\"");
} // namespace

QList<WorkingLine> WorkingList::lines() const
{
    QList<WorkingLine> out;
    QSqlQuery q = m_db.exec(QStringLiteral(
        "SELECT \"ID\", \"IslemAdi\", \"miktar\", \"fiyat\", \"tutar\" FROM \"gecici_uretim_hizmet\" ORDER BY \"ID\""));
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), Money::fromDb(q.value(2)),
                    Money::fromDb(q.value(3)), Money::fromDb(q.value(4))});
    return out;
}

bool WorkingList::isEmpty() const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM \"gecici_uretim_hizmet\"")).toInt() == 0;
}

Money WorkingList::sumTotal() const
{
    return Money::fromDb(m_db.scalar(QStringLiteral("SELECT sum(\"tutar\") FROM \"gecici_uretim_hizmet\"")));
}

Money WorkingList::sumAmount() const
{
    return Money::fromDb(m_db.scalar(QStringLiteral("SELECT sum(\"miktar\") FROM \"gecici_uretim_hizmet\"")));
}

WorkingLine WorkingList::add(const Operation& op, Money amount)
{
    WorkingLine l{0, op.name, amount, op.price, op.price * amount};
    l.id = m_db.insert(Table, {{QStringLiteral("IslemAdi"), l.name},
                               {QStringLiteral("miktar"), l.amount.toDb()},
                               {QStringLiteral("fiyat"), l.price.toDb()},
                               {QStringLiteral("tutar"), l.total.toDb()}});
    return l;
}

void WorkingList::remove(qint64 id)
{
    m_db.remove(Table, QStringLiteral("\"ID\"=?"), {id});
}

void WorkingList::setAmount(qint64 id, Money amount)
{
    const Money price = Money::fromDb(m_db.scalar(
        QStringLiteral("SELECT \"fiyat\" FROM \"gecici_uretim_hizmet\" WHERE \"ID\"=?"), {id}));
    m_db.update(Table, {{QStringLiteral("miktar"), amount.toDb()}, {QStringLiteral("tutar"), (amount * price).toDb()}},
                QStringLiteral("\"ID\"=?"), {id});
}

void WorkingList::setPrice(qint64 id, Money price)
{
    const Money amount = Money::fromDb(m_db.scalar(
        QStringLiteral("SELECT \"miktar\" FROM \"gecici_uretim_hizmet\" WHERE \"ID\"=?"), {id}));
    m_db.update(Table, {{QStringLiteral("fiyat"), price.toDb()}, {QStringLiteral("tutar"), (price * amount).toDb()}},
                QStringLiteral("\"ID\"=?"), {id});
}

void WorkingList::clear()
{
    m_db.remove(Table);
}

QList<Operation> WorkingList::catalogue(Database& db)
{
    QList<Operation> out;
    QSqlQuery q = db.exec(OperationColumns + QStringLiteral(" ORDER BY \"Sira\" ASC, \"no\" ASC"));
    while (q.next())
        out.append(operationFrom(q));
    return out;
}

std::optional<Operation> WorkingList::operationByName(Database& db, const QString& name)
{
    QSqlQuery q = db.exec(OperationColumns + QStringLiteral(" WHERE \"YapilacakIslemAdi\"=? ORDER BY \"no\""), {name});
    if (!q.next())
        return std::nullopt;
    return operationFrom(q);
}
