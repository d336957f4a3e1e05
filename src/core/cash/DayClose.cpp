/*
 * Works out what a counter's cash drawer should hold between two day closes, records the close,
 * records opening floats, and lists and prints past closes. spanUntil fixes the span: from the
 * last close of this workstation, or from just before its first posting. figures then runs one
 * range-bounded aggregate statement per table over that span. open builds a preview from these,
 * while close recomputes the same figures inside a locked transaction and inserts the close row
 * with a log entry. Every range keeps moments after its start and up to its end, so spans that
 * follow each other neither overlap nor leave gaps.
 */
#include "DayClose.h"
#include "accounts/AccountValues.h"

#include "CashSql.h"
#include "CashTexts.h"
#include "DayCloseTexts.h"
#include "admin/IslemGunlugu.h"
#include "admin/OperatorSession.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/TableNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace C = DayCloseTexts::Col;
namespace F = DayCloseTexts::FloatCol;

namespace {

// Shorthands for quoting a table or column name and for naming a field, used by every statement
// below.
QString q(const QString& name) { return Database::q(name); }
QString f(const char* field) { return CashSql::field(field); }
using CashSql::sum;
using CashSql::when;

// "<counter>=? AND <moment> > ? AND <moment> <= ?" on a drawer posting table.
QString drawerRange(const QString& counter, const QDateTime& from, const QDateTime& to, QVariantList& binds,
                    const QString& counterColumn = TableNames::WorkstationColumn)
{
    // Binds are appended in placeholder order. A caller whose statement has a placeholder before
    // WHERE puts that bind in the list first, and one after the range appends it afterwards.
    binds << counter << Database::toDb(from) << Database::toDb(to);
    // The start is excluded and the end included. With a close at moment T, a posting at exactly T
    // belongs to the span ending at T, and the next span starting at T skips it.
    return QStringLiteral("%1=? AND %2 > ? AND %2 <= ?").arg(q(counterColumn), q(TableNames::DrawerMomentColumn));
}

// The time of day as the older tables keep it (a date-time on 30.12.1899).
QVariant timeOfDay(const QTime& t)
{
    // Seconds are kept and milliseconds dropped, so the stored time compares equal to what the
    // older tables write.
    return Database::toDb(QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second())));
}

// Money goes into report records as a QVariant holding the Money itself, not as text.
QVariant money(Money m) { return QVariant::fromValue(m); }

QString spanText(const QDateTime& from, const QDateTime& to)
{
    // Both ends use day.month.year hour:minute, joined by a spaced dash.
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    return from.toString(format) + QStringLiteral(" - ") + to.toString(format);
}

// Thrown from inside the close transaction when another close of this counter appeared since the
// span was read. It carries that close's number to the catch in close().
struct Stale {
    qint64 no;
};

} // namespace

const QList<int>& DrawerCount::notes()
{
    // Largest note first. text() walks this list, so it lists the denominations in this order,
    // while sum() adds every key in pieces whatever it is.
    static const QList<int> all{200, 100, 50, 20, 10, 5, 1};
    return all;
}

std::optional<DrawerCount> DrawerCount::fromFields(const AmountInput& total, const QMap<int, QString>& pieces,
                                                   const AmountInput& coins)
{
    // An empty field means zero. A filled field must parse and lie between zero and
    // AmountLimits::MaxAmount, otherwise the whole count is refused.
    auto amount = [](const AmountInput& field) -> std::optional<Money> {
        if (field.isEmpty())
            return std::optional<Money>(Money());
        const auto m = field.value();
        if (!m || *m < Money() || *m > AmountLimits::MaxAmount)
            return std::nullopt;
        return m;
    };
    DrawerCount c;
    const auto t = amount(total);
    const auto k = amount(coins);
    if (!t || !k)
        return std::nullopt;
    // total stays unset when its field is empty, so close() can tell "nothing entered" from a
    // counted zero.
    if (!total.isEmpty())
        c.total = *t;
    c.coins = *k;
    for (auto it = pieces.cbegin(); it != pieces.cend(); ++it) {
        // Blank piece fields are skipped, so they leave no key in pieces.
        const QString n = it.value().trimmed();
        if (n.isEmpty())
            continue;
        bool ok = false;
        const int count = n.toInt(&ok);
        // A count must be a non-negative integer of at most six characters. For example "12" is
        // kept, while "-1", "abc" and "1234567" reject the whole count.
        if (!ok || count < 0 || n.size() > 6)
            return std::nullopt;
        c.pieces.insert(it.key(), count);
    }
    return c;
}

// The count is by pieces as soon as coins or any note count is non-zero. Pieces that are all zero
// with no coins fall back to the typed total.
bool DrawerCount::byPieces() const
{
    if (!coins.isZero())
        return true;
    for (int n : pieces)
        if (n != 0)
            return true;
    return false;
}

Money DrawerCount::sum() const
{
    // Without pieces the typed total is used, or zero when it was left empty.
    if (!byPieces())
        return total.value_or(Money());
    Money s = coins;
    for (auto it = pieces.cbegin(); it != pieces.cend(); ++it)
        s += Money::fromInt(it.key()) * Money::fromInt(it.value());
    return s;
}

QString DrawerCount::text() const
{
    // An empty text means the count was a typed total. report() reads this text back by splitting
    // on ';' and '='.
    if (!byPieces())
        return QString();
    QStringList parts;
    for (int note : notes())
        if (pieces.value(note) != 0)
            parts << QStringLiteral("%1=%2").arg(note).arg(pieces.value(note));
    if (!coins.isZero())
        parts << QStringLiteral("madeni=") + coins.toText();
    return parts.join(QLatin1Char(';'));
}

DayClose::DayClose(Database& db) : m_db(db) {}

QString DayClose::operatorName(Database& db)
{
    // The operator logged in at this counter; with nobody logged in (a
    // shop that never added operators), the shop's own user.
    if (const Operator who = OperatorSession::current(db); who.known())
        return who.name;
    // Users row number 1 is taken as the shop's own user.
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=1")
                         .arg(f("KullaniciAdi"), Database::q(TableNames::Users), f("no")))
        .toString();
}

QString DayClose::differenceWord(Money difference)
{
    // The sign alone picks the word: positive gives Surplus, negative gives Shortage and zero
    // gives Even.
    if (difference > Money())
        return DayCloseTexts::Surplus;
    if (difference < Money())
        return DayCloseTexts::Shortage;
    return DayCloseTexts::Even;
}

DayFigures DayClose::figures(Database& db, const QString& counter, const QDateTime& from, const QDateTime& to)
{
    // Each block below builds its own bind list, because drawerRange appends the range binds to
    // the list it is given.
    DayFigures out;
    SalesFigures& s = out.sales;
    {
        QVariantList b;
        const QString w = drawerRange(counter, from, to, b);
        // The sale totals and the payment split go into out.sales through CashSql, both bounded to
        // this counter and span.
        CashSql::saleTotals(db, w, b, s);
    }
    {
        QVariantList b;
        const QString w = drawerRange(counter, from, to, b);
        CashSql::paymentSplit(db, w, b, s);
    }
    {
        // Returns taken at this counter; the cash part of this counter's own
        // sales among them.
        QVariantList b{counter};
        const QString w = drawerRange(counter, from, to, b);
        // Three sums over returns taken here: their total, the amount handed back, and the cash
        // part only of those whose sale was made at this counter.
        QSqlQuery r = db.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5")
                                  .arg(sum(f("Tutar")), sum(q(DayCloseTexts::ReturnHandedBack)),
                                       when(q(DayCloseTexts::ReturnSaleCounter) + QStringLiteral("=?"),
                                            q(DayCloseTexts::ReturnCashPart)),
                                       q(TableNames::Returns), w),
                              b);
        if (r.next()) {
            s.returns = Money::fromDb(r.value(0));
            out.returnHandedBack = Money::fromDb(r.value(1));
            out.returnCashOwn = Money::fromDb(r.value(2));
        }
    }
    {
        // This counter's sales returned at another counter: their cash part
        // left that drawer, not this one.
        QVariantList b;
        // The range runs on the sale's counter column instead of the workstation column. The
        // appended counter then keeps only the returns that another workstation took.
        const QString w = drawerRange(counter, from, to, b, DayCloseTexts::ReturnSaleCounter);
        b << counter;
        out.returnCashOthers = Money::fromDb(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4<>?")
                                                           .arg(sum(q(DayCloseTexts::ReturnCashPart)),
                                                                q(TableNames::Returns), w,
                                                                q(TableNames::WorkstationColumn)),
                                                       b));
    }
    {
        // A record the statement cancelled gave its money back: it is not in the drawer.
        QVariantList b;
        const QString w = drawerRange(counter, from, to, b);
        // A null deger counts as a live record, and only an explicit 0 is left out.
        CashSql::finance(db, w + QStringLiteral(" AND COALESCE(%1, 1)<>0").arg(f("deger")), b, s);
    }
    {
        QVariantList b;
        const QString w = drawerRange(counter, from, to, b);
        // All expenses go into the sales figures, and those flagged as paid in cash are summed
        // separately for the drawer.
        QSqlQuery r = db.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                                  .arg(sum(f("Miktar")), when(q(DayCloseTexts::ExpenseCash) + QStringLiteral("<>0"), f("Miktar")),
                                       q(TableNames::Expenses), w),
                              b);
        if (r.next()) {
            s.expenses = Money::fromDb(r.value(0));
            out.expensesCash = Money::fromDb(r.value(1));
        }
    }
    {
        QVariantList b;
        const QString w = drawerRange(counter, from, to, b);
        // Only orders marked as paid count here, split into cash, card and credit.
        QSqlQuery r = db.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 AND %6=1")
                                  .arg(sum(f("nakit")), sum(f("kart")), sum(f("borc")), q(TableNames::Orders), w,
                                       f("ParaAlindi")),
                              b);
        if (r.next()) {
            out.orderCash = Money::fromDb(r.value(0));
            out.orderCard = Money::fromDb(r.value(1));
            out.orderCredit = Money::fromDb(r.value(2));
        }
    }
    return out;
}

DayClose::LastClose DayClose::lastClose()
{
    // The highest close number of this workstation is taken as its last close. When none exists,
    // the default LastClose is returned, and every caller reads no > 0 as "a close exists".
    QSqlQuery r = m_db.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4=? ORDER BY %1 DESC LIMIT 1")
                                .arg(q(C::No), q(C::Moment), q(DayCloseTexts::Table), q(TableNames::WorkstationColumn)),
                            {m_db.workstation()});
    if (!r.next())
        return {};
    return {r.value(0).toLongLong(), Database::dateTimeFrom(r.value(1))};
}

DrawerSpan DayClose::spanUntil(const QDateTime& to)
{
    DrawerSpan span;
    span.counter = m_db.workstation();
    span.to = to;
    const LastClose last = lastClose();
    span.previousNo = last.no;
    // After a close, the span starts at that close's moment, and the half-open range keeps that
    // moment's postings in the earlier span.
    if (last.no > 0) {
        span.from = last.at;
        return span;
    }
    // Never closed: from the first opening float or the first posting of
    // the counter, whichever came first (the second before it, so what was
    // posted in that very second counts), else from the start of the day.
    QStringList firsts{QStringLiteral("SELECT min(%1) FROM %2 WHERE %3=?")
                           .arg(q(F::Moment), q(DayCloseTexts::FloatTable), q(TableNames::WorkstationColumn))};
    QVariantList b{span.counter};
    for (const QString& table : TableNames::drawerPostingTables()) {
        firsts << QStringLiteral("SELECT min(%1) FROM %2 WHERE %3=?")
                      .arg(q(TableNames::DrawerMomentColumn), q(table), q(TableNames::WorkstationColumn));
        b << span.counter;
    }
    QDateTime first;
    // One min() per table joined by UNION ALL. A table with no rows gives null, which becomes an
    // invalid date-time and is skipped.
    QSqlQuery r = m_db.exec(firsts.join(QStringLiteral(" UNION ALL ")), b);
    while (r.next()) {
        const QDateTime t = Database::dateTimeFrom(r.value(0));
        if (t.isValid() && (!first.isValid() || t < first))
            first = t;
    }
    // Going back one second lets a posting in the very first second pass the "> from" test. For
    // example, a first posting at 09:15:00 gives a start of 09:14:59. With no postings at all, the
    // start is 23:59:59 of the day before `to`.
    span.from = first.isValid() ? first.addSecs(-1) : QDateTime(to.date(), QTime(0, 0, 0)).addSecs(-1);
    return span;
}

Money DayClose::floatIn(const DrawerSpan& span)
{
    // Floats use the same half-open bounds as the postings, so a float recorded one second after a
    // close falls in the new span.
    return Money::fromDb(m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=? AND %4 > ? AND %4 <= ?")
                                         .arg(sum(q(F::Amount)), q(DayCloseTexts::FloatTable),
                                              q(TableNames::WorkstationColumn), q(F::Moment)),
                                     {span.counter, Database::toDb(span.from), Database::toDb(span.to)}));
}

Money DayClose::lateChanges(const QDateTime& until)
{
    // The closed spans of a counter follow each other without a gap: all of
    // them together run from the first close's start to the last close. What
    // their postings sum to now, less what the closes recorded as the spans'
    // own cash and the late changes taken in since, is what changed later
    // and was not yet taken into a close.
    const QString counter = m_db.workstation();
    // The closes considered are those up to `until`. count(*) is read because min and sum give
    // null on no rows, and no closes means no late change.
    QSqlQuery r = m_db.exec(QStringLiteral("SELECT min(%1), max(%2), %3, count(*) FROM %4 WHERE %5=? AND %2 <= ?")
                                .arg(q(C::Start), q(C::Moment),
                                     sum(QStringLiteral("%1 - COALESCE(%2, 0)").arg(q(C::Expected), q(C::Float))),
                                     q(DayCloseTexts::Table), q(TableNames::WorkstationColumn)),
                            {counter, Database::toDb(until)});
    if (!r.next() || r.value(3).toInt() == 0)
        return Money();
    const QDateTime first = Database::dateTimeFrom(r.value(0));
    const QDateTime last = Database::dateTimeFrom(r.value(1));
    const Money recorded = Money::fromDb(r.value(2));
    // For example, with one earlier close that recorded 1000 and postings over its span that now
    // sum to 1030, the result is 30.
    return figures(m_db, counter, first, last).ownCash() - recorded;
}

QList<OperatorFigures> DayClose::operators(const DrawerSpan& span)
{
    QMap<QString, OperatorFigures> byName;
    {
        QVariantList b;
        const QString w = drawerRange(span.counter, span.from, span.to, b);
        // Sale payments are grouped by user name. A missing name groups under an empty name, and
        // each row adds a sale count with its cash and card amounts.
        QSqlQuery r = m_db.exec(QStringLiteral("SELECT COALESCE(%1, ''), count(*), %2, %3 FROM %4 WHERE %5 GROUP BY 1")
                                    .arg(f("KullaniciAdi"), sum(f("nakit")), sum(f("kart")),
                                         q(TableNames::SalePayments), w),
                                b);
        while (r.next()) {
            OperatorFigures& o = byName[r.value(0).toString()];
            o.name = r.value(0).toString();
            o.saleCount += r.value(1).toInt();
            o.cash += Money::fromDb(r.value(2));
            o.card += Money::fromDb(r.value(3));
        }
    }
    {
        // TypeCash binds the placeholder in the first sum and TypeCard the one in the second,
        // followed by the range binds.
        QVariantList b{AccountValues::TypeCash, AccountValues::TypeCard};
        const QString w = drawerRange(span.counter, span.from, span.to, b);
        const QString is = f("islemTipi") + QStringLiteral("=?");
        QSqlQuery r = m_db.exec(QStringLiteral("SELECT COALESCE(%1, ''), %2, %3 FROM %4 WHERE %5 AND COALESCE(%6, 1)<>0 "
                                               "GROUP BY 1")
                                    .arg(f("KullaniciAdi"),
                                         sum(QStringLiteral("CASE WHEN %1 THEN COALESCE(%2, 0) - COALESCE(%3, 0) END")
                                                 .arg(is, f("TahsilatMiktari"), f("OdemeMiktari"))),
                                         when(is, f("TahsilatMiktari")), q(TableNames::Finance), w, f("deger")),
                                b);
        while (r.next()) {
            OperatorFigures& o = byName[r.value(0).toString()];
            o.name = r.value(0).toString();
            o.cash += Money::fromDb(r.value(1));
            o.card += Money::fromDb(r.value(2));
        }
    }
    // Only where several worked.
    if (byName.size() < 2)
        return {};
    return byName.values();
}

DayClose::Open DayClose::open()
{
    Open o;
    // A preview up to the current moment, read without the posting lock and not stored.
    o.span = spanUntil(Clock::now());
    o.figures = figures(m_db, o.span.counter, o.span.from, o.span.to);
    o.figures.openingFloat = floatIn(o.span);
    o.figures.lateChanges = lateChanges(o.span.to);
    o.operators = operators(o.span);
    return o;
}

DayClose::Closed DayClose::close(const DrawerSpan& seen, const DrawerCount& count, const QString& note,
                                 const QString& operatorName)
{
    Closed out;
    // Refused when neither pieces nor a typed total was entered.
    if (!count.byPieces() && !count.total) {
        out.message = DayCloseTexts::CountEmpty;
        return out;
    }
    // The checks are repeated here because a DrawerCount can be built without fromFields.
    for (int n : count.pieces)
        if (n < 0) {
            out.message = AmountText::NotANumber;
            return out;
        }
    if (count.coins < Money() || count.total.value_or(Money()) < Money()) {
        out.message = AmountText::NotANumber;
        return out;
    }
    try {
        out = m_db.transaction([&] {
            // The lock is taken before lastClose is read again. If the number differs from the one
            // seen by open(), another close was made meanwhile, and this close is abandoned with
            // Stale.
            m_db.lockForPosting();
            const LastClose last = lastClose();
            if (last.no != seen.previousNo)
                throw Stale{last.no};
            Closed c;
            c.span = seen;
            // The end moment is at least one second after the start, so the span is never empty
            // under the "> from" bound.
            c.span.to = std::max(Clock::now(), seen.from.addSecs(1));
            // Every figure is computed again under the lock, so the stored close matches the
            // postings at this moment, not the preview.
            c.figures = figures(m_db, c.span.counter, c.span.from, c.span.to);
            c.figures.openingFloat = floatIn(c.span);
            c.figures.lateChanges = lateChanges(c.span.to);
            c.counted = count.sum();
            const DayFigures& d = c.figures;
            const SalesFigures& s = d.sales;
            QJsonArray ops;
            // Operator amounts are stored as unit counts written as strings. report() reads them
            // back with toLongLong and Money::fromUnits.
            for (const OperatorFigures& o : operators(c.span))
                ops.append(QJsonObject{{QStringLiteral("ad"), o.name},
                                       {QStringLiteral("satis"), o.saleCount},
                                       {QStringLiteral("nakit"), QString::number(o.cash.units())},
                                       {QStringLiteral("kart"), QString::number(o.card.units())}});
            // The upper-case columns carry the sales figures under the table's older names. TARIH
            // holds the date and SAAT the time of day in the older time-only form.
            Row row{{QStringLiteral("CIRO"), s.turnover().toDb()},
                    {QStringLiteral("KAR"), s.profit().toDb()},
                    {QStringLiteral("IADE"), s.returns.toDb()},
                    {QStringLiteral("NAKITSATIS"), d.cashSales().toDb()},
                    {QStringLiteral("KARTLISATIS"), s.cardSales.toDb()},
                    {QStringLiteral("BORCLUSATIS"), s.creditSales.toDb()},
                    {QStringLiteral("INDIRIM"), s.discount().toDb()},
                    {QStringLiteral("MASRAFLAR"), s.expenses.toDb()},
                    {QStringLiteral("SATISSAYISI"), s.saleCount},
                    {QStringLiteral("TAHSILATNAKIT"), s.collectedCash.toDb()},
                    {QStringLiteral("TAHSILATKART"), s.collectedCard.toDb()},
                    {QStringLiteral("TAHSILATCEK"), s.collectedCheque.toDb()},
                    {QStringLiteral("ODEMENAKIT"), s.paidCash.toDb()},
                    {QStringLiteral("ODEMEKART"), s.paidCard.toDb()},
                    {QStringLiteral("ODEMECEK"), s.paidCheque.toDb()},
                    {QStringLiteral("INTERNETSATIS"), s.internetSales.toDb()},
                    {QStringLiteral("KULLANICI"), operatorName},
                    {QStringLiteral("TARIH"), Database::toDb(c.span.to.date())},
                    {QStringLiteral("SAAT"), timeOfDay(c.span.to.time())},
                    {C::Moment, Database::toDb(c.span.to)},
                    {TableNames::WorkstationColumn, c.span.counter},
                    {C::Start, Database::toDb(c.span.from)},
                    {C::Float, d.openingFloat.toDb()},
                    {C::Expected, d.expectedCash().toDb()},
                    {C::Counted, c.counted.toDb()},
                    {C::Difference, c.difference().toDb()},
                    {C::Note, note},
                    {C::LateChanges, d.lateChanges.toDb()},
                    {C::ReturnCash, d.returnHandedBack.toDb()},
                    {C::CashExpenses, d.expensesCash.toDb()},
                    {C::OrderCash, d.orderCash.toDb()},
                    {C::OrderCard, d.orderCard.toDb()},
                    {C::OrderCredit, d.orderCredit.toDb()},
                    {C::Denominations, count.text()},
                    {C::Operators, ops.isEmpty() ? QString()
                                                 : QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact))}};
            // The insert returns the new close number, which goes into the log entry and the
            // message.
            c.no = m_db.insert(DayCloseTexts::Table, row);
            IslemGunlugu::Entry entry;
            entry.action = IslemGunlugu::DayClose;
            entry.record = QStringLiteral("Rapor No: %1").arg(c.no);
            // The log keeps the expected cash as the value before and the counted cash as the
            // value after.
            entry.before = d.expectedCash();
            entry.after = c.counted;
            entry.text = note;
            IslemGunlugu::write(m_db, entry);
            c.kind = Closed::Kind::Closed;
            c.message = DayCloseTexts::closed(c.no);
            return c;
        });
    } catch (const Stale& s) {
        // A stale close is reported with the number of the close made meanwhile, so the window can
        // name it.
        out = Closed{};
        out.kind = Closed::Kind::Stale;
        out.no = s.no;
        out.message = DayCloseTexts::closedMeanwhile(s.no);
    } catch (const PostingRefused& e) {
        // A refused posting keeps the default kind and only passes on the refusal's own text.
        out = Closed{};
        out.message = e.text();
    }
    return out;
}

bool DayClose::needsFloat()
{
    // A float is asked for only after at least one close, and only while none has been recorded
    // since that close.
    return lastClose().no > 0 && !floatRecorded();
}

bool DayClose::floatRecorded()
{
    const LastClose last = lastClose();
    QVariantList b{m_db.workstation()};
    // Before any close, any float of this workstation counts as recorded. After a close, only
    // floats strictly later than its moment count.
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(q(DayCloseTexts::FloatTable), q(TableNames::WorkstationColumn));
    if (last.no > 0) {
        sql += QStringLiteral(" AND %1 > ?").arg(q(F::Moment));
        b << Database::toDb(last.at);
    }
    // scalar gives an invalid value when no row matches.
    return m_db.scalar(sql + QStringLiteral(" LIMIT 1"), b).isValid();
}

DayClose::FloatSaved DayClose::recordFloat(Money amount, const QString& operatorName)
{
    // Negative amounts and amounts above AmountLimits::MaxAmount are refused before the
    // transaction starts.
    if (amount < Money() || amount > AmountLimits::MaxAmount)
        return FloatSaved::Invalid;
    return m_db.transaction([&] {
        m_db.lockForPosting();
        // Checked again under the lock, so two sessions cannot both record a float for the same
        // span.
        if (floatRecorded())
            return FloatSaved::AlreadyRecorded;
        // Inside the new span even when the close was in this same second.
        const LastClose last = lastClose();
        // For example, with a close at 18:00:00 and a float entered in that same second, the float
        // is stored at 18:00:01 and so counts in the new span.
        const QDateTime at = last.no > 0 ? std::max(Clock::now(), last.at.addSecs(1)) : Clock::now();
        m_db.insert(DayCloseTexts::FloatTable, {{TableNames::WorkstationColumn, m_db.workstation()},
                                                {F::Moment, Database::toDb(at)},
                                                {F::Amount, amount.toDb()},
                                                {F::Operator, operatorName}});
        return FloatSaved::Saved;
    });
}

QList<ClosedDay> DayClose::closedDays(int limit, int offset)
{
    // A page of this workstation's closes, with the newest number first.
    QSqlQuery r = m_db.exec(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, %10 FROM %11 WHERE %12=? ORDER BY %1 DESC LIMIT ? OFFSET ?")
            .arg(q(C::No), q(C::Start), q(C::Moment), f("KULLANICI"), q(C::Expected), q(C::Counted), q(C::Difference),
                 q(C::Float), q(C::LateChanges), f("CIRO"), q(DayCloseTexts::Table), q(TableNames::WorkstationColumn)),
        {m_db.workstation(), limit, offset});
    QList<ClosedDay> out;
    QList<std::pair<Money, Money>> recorded; // own cash, turnover
    while (r.next()) {
        ClosedDay d;
        d.no = r.value(0).toLongLong();
        d.from = Database::dateTimeFrom(r.value(1));
        d.to = Database::dateTimeFrom(r.value(2));
        d.operatorName = r.value(3).toString();
        d.expected = Money::fromDb(r.value(4));
        d.counted = Money::fromDb(r.value(5));
        d.difference = Money::fromDb(r.value(6));
        // The own cash a close recorded is Expected less Float less LateChanges. For example, 1500
        // − 200 − 0 gives 1300.
        recorded.append({d.expected - Money::fromDb(r.value(7)) - Money::fromDb(r.value(8)), Money::fromDb(r.value(9))});
        out << d;
    }
    // The result set is released before figures() runs further statements on the same database.
    r.finish();
    // Each listed span summed again from its rows as they are now.
    for (int i = 0; i < out.size(); ++i) {
        const DayFigures now = figures(m_db, m_db.workstation(), out[i].from, out[i].to);
        // If the span's postings now give 1320 against the recorded 1300, changedLater becomes 20.
        const Money cash = now.ownCash() - recorded[i].first;
        const Money turnover = now.sales.turnover() - recorded[i].second;
        // A cash difference takes precedence. Only when the cash still matches does a change in
        // turnover, such as an edited card sale, get shown.
        if (!cash.isZero())
            out[i].changedLater = cash;
        else if (!turnover.isZero())
            out[i].changedLater = turnover;
    }
    return out;
}

ReportData DayClose::report(qint64 no)
{
    QSqlQuery r = m_db.exec(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(q(DayCloseTexts::Table), q(C::No)), {no});
    ReportData d;
    // An unknown close number gives empty report data.
    if (!r.next())
        return d;
    auto m = [&](const QString& field) { return Money::fromDb(r.value(field)); };
    ReportData::Record rec;
    for (const char* field : {"CIRO", "KAR", "IADE", "NAKITSATIS", "KARTLISATIS", "BORCLUSATIS", "INDIRIM", "MASRAFLAR",
                              "TAHSILATNAKIT", "TAHSILATKART", "TAHSILATCEK", "ODEMENAKIT", "ODEMEKART", "ODEMECEK",
                              "INTERNETSATIS"})
        rec.insert(QString::fromUtf8(field), money(m(QString::fromUtf8(field))));
    for (const QString& field : {C::Float, C::Expected, C::Counted, C::LateChanges, C::ReturnCash, C::CashExpenses,
                                 C::OrderCash, C::OrderCard, C::OrderCredit})
        rec.insert(field, money(m(field)));
    const Money difference = m(C::Difference);
    const QDateTime from = Database::dateTimeFrom(r.value(C::Start));
    const QDateTime to = Database::dateTimeFrom(r.value(C::Moment));
    rec.insert(C::No, no);
    rec.insert(QStringLiteral("SATISSAYISI"), r.value(QStringLiteral("SATISSAYISI")).toInt());
    rec.insert(QStringLiteral("KULLANICI"), r.value(QStringLiteral("KULLANICI")).toString());
    rec.insert(C::Note, r.value(C::Note).toString());
    rec.insert(C::Start, from.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    rec.insert(QStringLiteral("BITIS"), to.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    rec.insert(QStringLiteral("DONEM"), spanText(from, to));
    // The difference is printed as a positive amount, and FARKYONU carries its direction as the
    // word from differenceWord.
    rec.insert(C::Difference, money(difference < Money() ? -difference : difference));
    rec.insert(QStringLiteral("FARKYONU"), differenceWord(difference));
    QStringList pieces;
    // The stored count text is turned into print wording. For example, "100=3;madeni=1.50" becomes
    // "100 TL x 3, Madeni: 1.50".
    for (const QString& part : r.value(C::Denominations).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString what = part.section(QLatin1Char('='), 0, 0);
        const QString n = part.section(QLatin1Char('='), 1);
        pieces << (what == QLatin1String("madeni") ? QStringLiteral("Madeni: %1").arg(n)
                                                   : QStringLiteral("%1 TL x %2").arg(what, n));
    }
    rec.insert(C::Denominations, pieces.join(QStringLiteral(", ")));
    d.setList(DayCloseTexts::ReportSource, {rec});

    QList<ReportData::Record> ops;
    // An empty operator text does not parse as JSON and yields an empty array, so the operator
    // list then stays empty.
    for (const QJsonValue& v : QJsonDocument::fromJson(r.value(C::Operators).toString().toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        ops << ReportData::Record{{QStringLiteral("AD"), o.value(QStringLiteral("ad")).toString()},
                                  {QStringLiteral("SATIS"), o.value(QStringLiteral("satis")).toInt()},
                                  {QStringLiteral("NAKIT"),
                                   money(Money::fromUnits(o.value(QStringLiteral("nakit")).toString().toLongLong()))},
                                  {QStringLiteral("KART"),
                                   money(Money::fromUnits(o.value(QStringLiteral("kart")).toString().toLongLong()))}};
    }
    d.setList(DayCloseTexts::OperatorSource, ops);
    r.finish();
    // The business profile is added after the query is finished, so it reads with no open result
    // set.
    d.addBusinessProfile(m_db);
    return d;
}
