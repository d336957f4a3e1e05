/*
 * Records, lists, totals, deletes and prints rows of the expenses table. save checks the entered
 * amount and name, stamps the row with the drawer and inserts it. page, total and report share
 * where(), which turns an ExpenseFilter into a WHERE text and appends its binds in placeholder
 * order. remove asks first and, once confirmed, deletes inside a transaction that also logs the
 * action.
 */
#include "Expenses.h"
#include "admin/IslemGunlugu.h"
#include "admin/Rights.h"

#include "cash/CashTexts.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/DateRange.h"
#include "common/NumberEntry.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "data/DrawerStamp.h"
#include "cash/DayCloseTexts.h"
#include "common/Clock.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

const QString& Table = TableNames::Expenses;

// Quotes a column name for the SQL text.
QString f(const char* field) { return Database::q(QString::fromUtf8(field)); }

} // namespace

Expenses::Expenses(Database& db) : m_db(db) {}

ExpenseOutcome Expenses::save(const QString& name, const QString& note, const AmountInput& amount,
                              const QDate& today, bool cash)
{
    // The checks run in order: an empty amount is reported before an empty name, and both before a
    // malformed amount. Each refusal names the field to focus.
    if (amount.isEmpty())
        return ExpenseOutcome::refused(CashTexts::AmountEmpty, ExpenseField::Amount);
    if (name.trimmed().isEmpty())
        return ExpenseOutcome::refused(CashTexts::NameEmpty, ExpenseField::Name);
    // Exactly what the field takes: digits, one comma, the digit limits.
    // Anything else is refused, never read as some other amount.
    if (!amount.isAmount() || !NumberEntry::fitsDigits(amount.amount.toPlainText(), AmountLimits::AmountDigits)
        || amount.amount < Money())
        return ExpenseOutcome::refused(AmountText::NotANumber, ExpenseField::Amount);
    const Money m = amount.amount;
    Row row{{QStringLiteral("Tarih"), Database::toDb(today)},
            {QStringLiteral("GiderAdi"), name},
            {QStringLiteral("GiderAciklamasi"), note},
            {QStringLiteral("Miktar"), m.toDb()},
            {QStringLiteral("deger"), 1},
            {DayCloseTexts::ExpenseCash, cash ? 1 : 0}};
    // The drawer it was paid from (a non-cash expense too: the day report
    // lists it, only the cash ones leave the drawer).
    DrawerStamp::add(row, m_db, Clock::now());
    m_db.insert(Table, row);
    return ExpenseOutcome::notice(CashTexts::ExpenseSaved);
}

ExpenseOutcome Expenses::checkRange(const QDate& from, const QDate& to, const QDate& today)
{
    return DateRange::check(from, to, today).withField(ExpenseField::None);
}

QString Expenses::where(const ExpenseFilter& filter, QVariantList& binds) const
{
    switch (filter.kind) {
    case ExpenseFilter::Kind::All: return QStringLiteral("1=1");
    case ExpenseFilter::Kind::Last30Days:
        // dayStart of today − 30 makes the bound take in that whole day.
        binds << Database::dayStart(filter.from);
        return QStringLiteral("%1 >= ?").arg(f("Tarih"));
    case ExpenseFilter::Kind::Today:
    case ExpenseFilter::Kind::Range:
        // Today passes the same day as both bounds, so dayStart to dayEnd covers that one day;
        // Range uses its two chosen days the same way.
        binds << Database::dayStart(filter.from) << Database::dayEnd(filter.to);
        return QStringLiteral("%1 >= ? AND %1 <= ?").arg(f("Tarih"));
    }
    // Reached only for a kind outside the enum, which then lists everything.
    return QStringLiteral("1=1");
}

QList<Expense> Expenses::page(const ExpenseFilter& filter, int limit, int offset)
{
    QVariantList b;
    const QString w = where(filter, b);
    QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 ORDER BY %1 DESC")
                      .arg(f("Kimlik"), f("Tarih"), f("GiderAdi"), f("GiderAciklamasi"), f("Miktar"),
                           Database::q(Table), w);
    // A negative limit, as report passes, reads every matching row with no LIMIT.
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        // limit and offset are appended after the filter's binds, matching the order of their
        // placeholders at the end of the SQL.
        b << limit << offset;
    }
    QSqlQuery q = m_db.exec(sql, b);
    QList<Expense> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), Database::dateTimeFrom(q.value(1)).date(), q.value(2).toString(),
                    q.value(3).toString(), Money::fromDb(q.value(4))});
    return out;
}

Money Expenses::total(const ExpenseFilter& filter)
{
    QVariantList b;
    const QString w = where(filter, b);
    // The CAST asks for the sum as a BIGINT integer.
    return Money::fromDb(m_db.scalar(
        QStringLiteral("SELECT CAST(sum(%1) AS BIGINT) FROM %2 WHERE %3").arg(f("Miktar"), Database::q(Table), w), b));
}

ExpenseOutcome Expenses::remove(qint64 kimlik, bool confirmed)
{
    // A non-positive id means nothing was chosen: refused with an empty text.
    if (kimlik <= 0)
        return ExpenseOutcome::refused(QString());
    if (!confirmed)
        return ExpenseOutcome::question(CashTexts::DeleteQuestion, CashTexts::ExpensesTitle);
    const bool removed = m_db.transaction([&] {
        // The amount is read before the delete, while the row still exists, so the log entry can
        // carry it.
        const QVariant amount = m_db.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(f("Miktar"), Database::q(Table), f("Kimlik")), {kimlik});
        // When no row was deleted (already gone), this returns false: no log entry is written and
        // the call reports a refusal.
        if (m_db.remove(Table, QStringLiteral("%1=?").arg(f("Kimlik")), {kimlik}) == 0)
            return false;
        IslemGunlugu::write(m_db, {Rights::text(Rights::Action::DeleteExpense), QStringLiteral("Masraf No: %1").arg(kimlik),
                                   Money::fromDb(amount), Money(), {}, {}});
        return true;
    });
    return removed ? ExpenseOutcome::done() : ExpenseOutcome::refused(QString());
}

ReportData Expenses::report(const ExpenseFilter& filter)
{
    QList<ReportData::Record> rows;
    // A limit of -1 gives every row of the filter, newest first.
    for (const Expense& e : page(filter, -1, 0))
        rows.append({{QStringLiteral("Tarih"), e.tarih.toString(QStringLiteral("dd.MM.yyyy"))},
                     {QStringLiteral("GiderAdi"), e.giderAdi},
                     {QStringLiteral("GiderAciklamasi"), e.aciklama},
                     {QStringLiteral("Miktar"), QVariant::fromValue(e.miktar)}});
    ReportData d;
    d.setList(ReportList, rows, {QStringLiteral("Miktar")});
    d.addBusinessProfile(m_db);
    return d;
}
