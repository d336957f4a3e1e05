/*
 * Stores held intakes as plain text rows in the numbered slot tables that table() names, and
 * restores them. write turns each working line, plus the customer fields shared by the whole
 * intake, into one row. read walks the rows in Kimlik order and parses the ids and amounts back,
 * throwing PostingRefused when a stored value does not parse. empty removes the slot's rows. None
 * of these functions opens a transaction or takes a lock: ordering and locking are left to the
 * caller.
 */
#include "HeldIntakes.h"

#include "IntakeTexts.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "data/DbError.h"
#include "data/HoldSlots.h"

#include <QSqlQuery>

namespace {

// A missing id becomes empty text, which idFrom reads back as no id, so a line or customer without
// a number survives the round trip.
QString idText(const std::optional<qint64>& id)
{
    return id ? QString::number(*id) : QString();
}

// When parseOrZero gives no value, the whole read is refused, so a slot is never resumed with a
// wrong amount.
Money amountFrom(const QString& text)
{
    const auto m = Money::parseOrZero(text);
    if (!m)
        throw PostingRefused(IntakeTexts::HeldValueUnreadable + text);
    return *m;
}

std::optional<qint64> idFrom(const QString& text)
{
    // Blank or whitespace-only text means no id. Anything else must parse as a whole number: " 42
    // " gives 42, while "4a" refuses the read.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw PostingRefused(IntakeTexts::HeldValueUnreadable + text);
    return id;
}

} // namespace

QString HeldIntakes::table(int slot)
{
    return TableNames::heldIntake(slot);
}

QList<HeldIntakes::SlotState> HeldIntakes::states(Database& db)
{
    return HoldSlots::states(db, table, Slots);
}

bool HeldIntakes::anyHeld(Database& db)
{
    for (int slot = 1; slot <= Slots; ++slot)
        if (occupied(db, slot))
            return true;
    return false;
}

bool HeldIntakes::occupied(Database& db, int slot)
{
    return HoldSlots::occupied(db, table(slot));
}

void HeldIntakes::write(Database& db, int slot, const QList<WorkingLine>& lines, const HeldCustomer& c)
{
    const QString customerNo = idText(c.customerNo);
    for (const WorkingLine& l : lines) {
        const QString id = idText(l.islemID);
        // Alan1 and Alan3 both receive the line id, but read takes it back only from Alan3. The
        // customer fields are repeated on every row.
        db.insert(table(slot), {{QStringLiteral("Alan1"), id},
                                {QStringLiteral("Alan2"), c.name},
                                {QStringLiteral("Alan3"), id},
                                {QStringLiteral("Alan4"), l.name},
                                {QStringLiteral("Alan5"), l.amount.toPlainText()},
                                {QStringLiteral("Alan6"), c.phone},
                                {QStringLiteral("Alan7"), l.price.toPlainText()},
                                {QStringLiteral("Alan8"), l.total.toPlainText()},
                                {QStringLiteral("Alan9"), c.hazelnut},
                                {QStringLiteral("Alan10"), customerNo}});
    }
}

HeldIntakes::Held HeldIntakes::read(Database& db, int slot)
{
    Held held;
    // The columns are selected in the order the lambda reads them by index, 0 to 8.
    db.readPrepared(QStringLiteral("SELECT \"Alan3\", \"Alan4\", \"Alan5\", \"Alan7\", \"Alan8\", \"Alan2\", "
                                   "\"Alan6\", \"Alan9\", \"Alan10\" FROM %1 ORDER BY \"Kimlik\"")
                        .arg(Database::q(table(slot))),
                    {}, [&](Rows& q) {
        while (q.next()) {
            WorkingLine l;
            l.islemID = idFrom(q.value(0).toString());
            l.name = q.value(1).toString();
            l.amount = amountFrom(q.value(2).toString());
            l.price = amountFrom(q.value(3).toString());
            l.total = amountFrom(q.value(4).toString());
            held.lines << l;
            // The customer fields are overwritten on each row, so the last row's values win. A
            // slot with no rows leaves the customer at its defaults.
            held.customer.name = q.value(5).toString();
            held.customer.phone = q.value(6).toString();
            held.customer.hazelnut = q.value(7).toString();
            held.customer.customerNo = idFrom(q.value(8).toString());
        }
    });
    return held;
}

void HeldIntakes::empty(Database& db, int slot)
{
    db.remove(table(slot));
}
