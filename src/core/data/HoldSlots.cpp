#include "HoldSlots.h"

#include "Database.h"

#include <QSqlQuery>

QList<HoldSlots::SlotState> HoldSlots::states(Database& db, const std::function<QString(int)>& table, int count)
{
    QList<SlotState> out;
    for (int slot = 1; slot <= count; ++slot) {
        SlotState s;
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"Alan8\" FROM %1").arg(Database::q(table(slot))));
        while (q.next()) {
            s.occupied = true;
            s.amount += Money::parseOrZero(q.value(0).toString()).value_or(Money());
        }
        out << s;
    }
    return out;
}

bool HoldSlots::occupied(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Database::q(table))).isValid();
}
