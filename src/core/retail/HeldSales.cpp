/*
 * Moves a counter's cart into one of the shared hold tables and back. Each move runs in one
 * transaction after taking the posting lock, so another counter cannot come between the slot check
 * and the write, or between the read and the delete. Amounts are stored as plain text and parsed
 * back. The cart's own rows are deleted, or deleted and re-added, in the same transaction.
 */
#include "HeldSales.h"

#include "data/Database.h"
#include "data/TableNames.h"
#include "data/HoldSlots.h"

#include <QSqlQuery>

namespace {

QString text(const std::optional<Money>& m)
{
    // No value is stored as an empty text.
    return m ? m->toPlainText() : QString();
}

} // namespace

QString HeldSales::table(int slot)
{
    return TableNames::heldSale(slot);
}

QList<HeldSales::SlotState> HeldSales::states(Database& db)
{
    return HoldSlots::states(db, table, Slots);
}

bool HeldSales::park(Database& db, int slot, Cart& cart, const QList<CartLine>& lines,
                     const std::optional<Money>& generalDiscount)
{
    // With nothing to park, false comes back before any transaction or lock.
    if (lines.isEmpty())
        return false;
    return db.transaction([&] {
        db.lockForPosting();
        // Checked under the lock, so two counters cannot both park into one empty slot.
        if (HoldSlots::occupied(db, table(slot)))
            return false;
        // Every held row carries the general discount in Alan2; restore reads it from the first
        // row only.
        for (const CartLine& l : lines)
            db.insert(table(slot), {{QStringLiteral("Alan1"), QString::number(l.productNo)},
                                    {QStringLiteral("Alan3"), QString::number(l.saleNo)},
                                    {QStringLiteral("Alan4"), l.name},
                                    {QStringLiteral("Alan5"), l.quantity.toPlainText()},
                                    {QStringLiteral("Alan6"), l.addedAt.toString(Qt::ISODate)},
                                    {QStringLiteral("Alan7"), text(l.price)},
                                    {QStringLiteral("Alan8"), l.amount.toPlainText()},
                                    {QStringLiteral("Alan9"), text(l.cost)},
                                    {QStringLiteral("Alan10"), l.unitDiscount.toPlainText()},
                                    {QStringLiteral("Alan2"), text(generalDiscount)}});
        // The cart's rows leave in the same commit in which the held rows arrive.
        cart.clear();
        return true;
    });
}

std::optional<HeldSales::Restored> HeldSales::restore(Database& db, int slot, Cart& cart)
{
    return db.transaction([&]() -> std::optional<Restored> {
        db.lockForPosting();
        QList<CartLine> lines;
        std::optional<Money> general;
        // Held rows come back in Kimlik order.
        db.readPrepared(QStringLiteral("SELECT \"Alan1\", \"Alan3\", \"Alan4\", \"Alan5\", \"Alan6\", \"Alan7\", "
                                       "\"Alan8\", \"Alan9\", \"Alan10\", \"Alan2\" FROM %1 ORDER BY \"Kimlik\"")
                            .arg(Database::q(table(slot))),
                        {}, [&](Rows& q) {
            while (q.next()) {
                CartLine l;
                l.productNo = q.value(0).toLongLong();
                l.saleNo = q.value(1).toLongLong();
                l.name = q.value(2).toString();
                // A quantity or amount that does not parse becomes zero.
                l.quantity = Money::parseOrZero(q.value(3).toString()).value_or(Money());
                l.addedAt = QDateTime::fromString(q.value(4).toString(), Qt::ISODate);
                l.price = Money::parse(q.value(5).toString());
                l.amount = Money::parseOrZero(q.value(6).toString()).value_or(Money());
                l.cost = Money::parse(q.value(7).toString());
                // Rows held before discounts were kept carry none.
                l.unitDiscount = Money::parseOrZero(q.value(8).toString()).value_or(Money());
                if (lines.isEmpty())
                    general = Money::parse(q.value(9).toString());
                lines << l;
            }
        });
        // An empty slot means another counter restored it first: nothing is removed and the cart
        // stays as it was.
        if (lines.isEmpty())
            return std::nullopt;
        db.remove(table(slot));
        // Any lines already in the cart are dropped. The held lines are added anew, so they get
        // new keys but keep their sale number.
        cart.clear();
        Restored restored{{}, general};
        for (const CartLine& l : lines)
            restored.lines << cart.add(l);
        return restored;
    });
}
