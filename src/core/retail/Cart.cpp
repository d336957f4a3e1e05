/*
 * Stores the counter's cart lines as rows of the cart table, each tagged with this counter's
 * workstation value. Every read, update and delete filters on that value as well as on the line
 * key. Money columns go through Money's database form, and an absent price or cost is written as a
 * typed null and read back as no value.
 */
#include "Cart.h"

#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>

namespace {

const QString& Workstation = TableNames::WorkstationColumn;

std::optional<Money> optionalMoney(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return Money::fromDb(v);
}

QVariant toDb(const std::optional<Money>& m)
{
    return m ? m->toDb() : QVariant(QMetaType::fromType<qlonglong>());
}

} // namespace

const QString Cart::Table = TableNames::Cart;

Money CartLine::discount() const
{
    if (unitDiscount.isZero())
        return Money();
    return quantity * unitDiscount;
}

Cart::Cart(Database& db, QString workstation) : m_db(db), m_workstation(std::move(workstation)) {}

QList<CartLine> Cart::lines() const
{
    // Built once on the first call; the table and workstation column names are constants, so one
    // build serves every call.
    static const QString sql =
        QStringLiteral("SELECT \"UrunSatisNo\", \"SatisNo\", \"UrunNo\", \"UrunAdi\", \"UrunAciklamasi\", "
                       "\"BirimAdedi\", \"BirimSatisFiyati\", \"UrunSatisTutari\", \"AlisFiyati\", \"barkod\", \"Kazanc\" "
                       "FROM %1 WHERE %2=? ORDER BY \"UrunSatisNo\"")
            .arg(Database::q(Table), Database::q(Workstation));
    QList<CartLine> out;
    // Rows come in UrunSatisNo order, which is the grid's order.
    m_db.readPrepared(sql, {m_workstation}, [&](Rows& q) {
        while (q.next()) {
            CartLine l;
            l.id = q.whole(0);
            l.saleNo = q.whole(1);
            l.productNo = q.whole(2);
            l.name = q.text(3);
            // The line's time is kept in the UrunAciklamasi column.
            l.addedAt = Database::dateTimeFrom(q.value(4));
            l.quantity = Money::fromDb(q.value(5));
            l.price = optionalMoney(q.value(6));
            l.amount = Money::fromDb(q.value(7));
            l.cost = optionalMoney(q.value(8));
            l.barcode = q.text(9);
            l.unitDiscount = Money::fromDb(q.value(10));
            out.append(l);
        }
    });
    return out;
}

CartLine Cart::add(CartLine line)
{
    // The key returned by insert becomes the line's id; callers must keep the returned line, since
    // later update and remove go by that id.
    line.id = m_db.insert(Table, {{QStringLiteral("SatisNo"), line.saleNo},
                                  {QStringLiteral("UrunNo"), line.productNo},
                                  {QStringLiteral("UrunAdi"), line.name},
                                  {QStringLiteral("UrunAciklamasi"), Database::toDb(line.addedAt)},
                                  {QStringLiteral("BirimAdedi"), line.quantity.toDb()},
                                  {QStringLiteral("BirimSatisFiyati"), toDb(line.price)},
                                  {QStringLiteral("UrunSatisTutari"), line.amount.toDb()},
                                  {QStringLiteral("AlisFiyati"), toDb(line.cost)},
                                  {QStringLiteral("barkod"), line.barcode},
                                  {QStringLiteral("Kazanc"), line.unitDiscount.toDb()},
                                  {Workstation, m_workstation}});
    return line;
}

void Cart::update(const CartLine& line)
{
    // Only quantity, price, amount and unit discount are rewritten; name, product, cost and time
    // keep their stored values. The workstation condition leaves another counter's line with the
    // same key untouched.
    m_db.update(Table,
                {{QStringLiteral("BirimAdedi"), line.quantity.toDb()},
                 {QStringLiteral("BirimSatisFiyati"), toDb(line.price)},
                 {QStringLiteral("UrunSatisTutari"), line.amount.toDb()},
                 {QStringLiteral("Kazanc"), line.unitDiscount.toDb()}},
                QStringLiteral("\"UrunSatisNo\"=? AND %1=?").arg(Database::q(Workstation)),
                {line.id, m_workstation});
}

void Cart::remove(qint64 id)
{
    m_db.remove(Table, QStringLiteral("\"UrunSatisNo\"=? AND %1=?").arg(Database::q(Workstation)),
                {id, m_workstation});
}

void Cart::clear()
{
    // Deletes every line of this counter and none of the other counters' lines.
    m_db.remove(Table, QStringLiteral("%1=?").arg(Database::q(Workstation)), {m_workstation});
}
