/*
 * Computes the cash summary's figures and pages of rows over a CashPeriod. Every query bounds a
 * date field with range(), which appends the period's first and last second as two binds.
 * Statements whose text never changes are built once, as function statics, from an empty
 * CashPeriod whose binds are thrown away; they then run through readPrepared with each call's own
 * binds. The sales figures take four or five statements through CashSql, while the production
 * figures come from one statement of filtered counts and sums over the orders by appointment date.
 * The report functions flatten the figures into Alan1, Alan2… fields of two tables in a fixed
 * order.
 */
#include "CashSummary.h"

#include "CashSql.h"
#include "CashTexts.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// Quotes a field name for SQL.
QString f(const char* field) { return Database::q(QString::fromUtf8(field)); }
// Quotes a table name for SQL.
QString t(const QString& table) { return Database::q(table); }

// The sum of a stored amount as an exact integer on both databases.
using CashSql::sum;

// Takes a raw field name and quotes it before building the filtered sum.
QString when(const QString& condition, const char* field) { return CashSql::when(condition, f(field)); }

QString count(const QString& condition)
{
    // A filtered count, cast to BIGINT so both engines return an integer.
    return QStringLiteral("CAST(count(*) FILTER (WHERE %1) AS BIGINT)").arg(condition);
}

// "<field> >= ? AND <field> <= ?" with the period's first and last second.
QString range(const char* field, const CashPeriod& p, QVariantList& binds)
{
    // Binds the day start of from, then the day end of to, matching the two placeholders in the
    // returned text in order; any further binds must be appended after these.
    binds << Database::dayStart(p.from) << Database::dayEnd(p.to);
    return QStringLiteral("%1 >= ? AND %1 <= ?").arg(f(field));
}

// The sum of one amount over the period's "Tarih", kept prepared (its text
// is the same for every period).
Money periodSum(Database& db, const char* amount, const QString& table, const CashPeriod& period)
{
    QVariantList b;
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(sum(f(amount)), t(table), range("Tarih", period, b));
    // When no row comes back the sum is a zero Money.
    return db.readPrepared(sql, b, [](Rows& q) { return q.next() ? Money::fromDb(q.value(0)) : Money(); });
}

QString orderCondition(CashSummary::OrderList list)
{
    switch (list) {
    // The conditions are literal quoted column names and take no binds.
    case CashSummary::OrderList::Hazirlanan: return QStringLiteral("\"Teslimat\"=0 AND \"Hazir\"=0");
    case CashSummary::OrderList::TeslimEdilecek: return QStringLiteral("\"Teslimat\"=0 AND \"Hazir\"=1");
    case CashSummary::OrderList::Tamamlanmis: break;
    }
    // Tamamlanmis, and any value outside the enum, selects the delivered orders.
    return QStringLiteral("\"Teslimat\"=1");
}

ReportData::Record alanRecord(const QStringList& values)
{
    ReportData::Record r;
    // Numbering starts at 1: three values become Alan1, Alan2 and Alan3.
    for (int i = 0; i < values.size(); ++i)
        r.insert(QStringLiteral("Alan%1").arg(i + 1), values[i]);
    return r;
}

} // namespace

CashPeriod CashPeriod::preset(Preset p, const QDate& today)
{
    switch (p) {
    // The presets count days back from today rather than following calendar weeks or months. For
    // example, BuHafta with today on the 10th gives the 3rd to the 10th, eight days inclusive.
    case Preset::Bugun: return {today, today};
    case Preset::Dun: return {today.addDays(-1), today.addDays(-1)};
    case Preset::BuHafta: return {today.addDays(-7), today};
    case Preset::BuAy: return {today.addDays(-30), today};
    case Preset::BuYil: return {today.addDays(-365), today};
    // 5475 days is fifteen 365-day years back.
    case Preset::TumZamanlar: return {today.addDays(-5475), today};
    }
    // An unknown preset falls back to today alone.
    return {today, today};
}

QString CashPeriod::text() const
{
    // Both dates as dd.MM.yyyy, separated by one space.
    return from.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + to.toString(QStringLiteral("dd.MM.yyyy"));
}

ProductionFigures& ProductionFigures::operator+=(const ProductionFigures& o)
{
    // Each field is summed; a field left out here would drop out of the totals that
    // productionWithFigures builds from the chart columns.
    waitingCount += o.waitingCount;
    readyCount += o.readyCount;
    deliveredCount += o.deliveredCount;
    waitingKg += o.waitingKg;
    readyKg += o.readyKg;
    deliveredKg += o.deliveredKg;
    paidAtIntake += o.paidAtIntake;
    dueAtDelivery += o.dueAtDelivery;
    paidCash += o.paidCash;
    paidCard += o.paidCard;
    paidCredit += o.paidCredit;
    paidDiscount += o.paidDiscount;
    return *this;
}

// Each statement builds its own bind list in its own scope, because each bounds a different date
// field: SatisTarihi, tarih, then Tarih.
SalesFigures CashSummary::sales(Database& db, const CashPeriod& period, SalesParts parts)
{
    SalesFigures out;
    {
        QVariantList b;
        const QString w = range("SatisTarihi", period, b);
        CashSql::saleTotals(db, w, b, out);
    }
    out.expenses = periodSum(db, "Miktar", TableNames::Expenses, period);
    out.returns = periodSum(db, "Tutar", TableNames::Returns, period);
    // WithoutPaymentSplit skips this statement and leaves the four payment amounts at their
    // defaults, for callers that fill them from the chart.
    if (parts == SalesParts::All) {
        QVariantList b;
        const QString w = range("tarih", period, b);
        CashSql::paymentSplit(db, w, b, out);
    }
    {
        QVariantList b;
        const QString w = range("Tarih", period, b);
        CashSql::finance(db, w, b, out);
    }
    return out;
}

ProductionFigures CashSummary::production(Database& db, const CashPeriod& period)
{
    // The statement is the same for every period (only its binds differ):
    // kept prepared, so the chart's columns each cost one step.
    static const QString sql = [] {
        // The states: waiting means neither ready nor delivered, ready means ready but not
        // delivered, and delivered means Teslimat=1 whatever Hazir holds.
        const QString waiting = QStringLiteral("\"Hazir\"=0 AND \"Teslimat\"=0");
        const QString ready = QStringLiteral("\"Hazir\"=1 AND \"Teslimat\"=0");
        const QString delivered = QStringLiteral("\"Teslimat\"=1");
        const QString paid = QStringLiteral("\"ParaAlindi\"=1");
        // The order of this list is the order of q.value(0) to q.value(11) below. The amount due
        // at delivery covers every undelivered unpaid order, ready or not. The four payment sums
        // cover every paid order in the period, whatever its state.
        const QStringList columns{count(waiting),
                                  when(waiting, "FindikMiktari"),
                                  when(waiting + QStringLiteral(" AND ") + paid, "Tutar"),
                                  count(ready),
                                  when(ready, "FindikMiktari"),
                                  when(QStringLiteral("\"Teslimat\"=0 AND \"ParaAlindi\"=0"), "Tutar"),
                                  count(delivered),
                                  when(delivered, "FindikMiktari"),
                                  when(paid, "nakit"),
                                  when(paid, "kart"),
                                  when(paid, "borc"),
                                  when(paid, "indirim")};
        // Only the text of range() is wanted here; the binds from the empty period are discarded.
        QVariantList unused;
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(columns.join(QStringLiteral(", ")), Database::q(TableNames::Orders),
                 range("TeslimatTarihi", CashPeriod{}, unused));
    }();
    QVariantList b;
    // The returned text is ignored; only the period's two binds are needed for the static
    // statement.
    range("TeslimatTarihi", period, b);
    return db.readPrepared(sql, b, [](Rows& q) {
        ProductionFigures out;
        // No row leaves every figure at zero.
        if (q.next()) {
            out.waitingCount = q.value(0).toInt();
            out.waitingKg = Money::fromDb(q.value(1));
            out.paidAtIntake = Money::fromDb(q.value(2));
            out.readyCount = q.value(3).toInt();
            out.readyKg = Money::fromDb(q.value(4));
            out.dueAtDelivery = Money::fromDb(q.value(5));
            out.deliveredCount = q.value(6).toInt();
            out.deliveredKg = Money::fromDb(q.value(7));
            out.paidCash = Money::fromDb(q.value(8));
            out.paidCard = Money::fromDb(q.value(9));
            out.paidCredit = Money::fromDb(q.value(10));
            out.paidDiscount = Money::fromDb(q.value(11));
        }
        return out;
    });
}

QList<SaleHeaderRow> CashSummary::salePage(Database& db, const CashPeriod& period, int limit, int offset)
{
    // The page's keys are picked from the covering date index (the whole
    // period is ordered there, without touching a row); only the page's own
    // rows are then read. Sorting the period's rows themselves cost a year
    // of sales a quarter of a second.
    static const QString sql = [] {
        // QString::arg fills placeholders by ascending number, so %7 (the range) and %8 (SatisNom)
        // land where their numbers stand, even though %8 is written first.
        QVariantList unused;
        return QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %8 IN "
                              "(SELECT %8 FROM %6 WHERE %7 ORDER BY %1 DESC, %8 DESC LIMIT ? OFFSET ?) "
                              "ORDER BY %1 DESC, %8 DESC")
            .arg(f("SatisNo"), f("MusteriNo"), f("ToplamTutar"), f("Kazanc"), f("SatisSaati"), t(TableNames::Sales),
                 range("SatisTarihi", CashPeriod{}, unused), f("SatisNom"));
    }();
    QVariantList b;
    range("SatisTarihi", period, b);
    // Bind order matches the placeholders: the inner range's two, then LIMIT, then OFFSET.
    b << limit << offset;
    return db.readPrepared(sql, b, [](Rows& q) {
                               QList<SaleHeaderRow> out;
                               // Amounts are read as whole stored units and turned into Money with
                               // fromUnits.
                               while (q.next())
                                   out.append({q.whole(0), q.whole(1), Money::fromUnits(q.whole(2)),
                                               Money::fromUnits(q.whole(3)), q.text(4)});
                               return out;
                           });
}

QList<ServiceOrderLine> CashSummary::orderLines(Database& db, int hizmetNo)
{
    QList<ServiceOrderLine> lines = ServiceOrderLine::of(db, hizmetNo);
    // stable_sort puts the largest miktar first and keeps lines with equal miktar in the order
    // ServiceOrderLine::of gave them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ServiceOrderLine& a, const ServiceOrderLine& b) { return a.miktar > b.miktar; });
    return lines;
}

QList<SoldLineRow> CashSummary::saleLines(Database& db, qint64 satisNo)
{
    // Lines are ordered by BirimAdedi, largest first; equal quantities are ordered by UrunSatisNo,
    // ascending.
    static const QString sql = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6=? ORDER BY %3 DESC, %7")
                                   .arg(f("UrunNo"), f("UrunAdi"), f("BirimAdedi"), f("UrunSatisTutari"),
                                        t(TableNames::SoldLines), f("SatisNo"), f("UrunSatisNo"));
    return db.readPrepared(sql, {satisNo}, [](Rows& q) {
                               QList<SoldLineRow> out;
                               while (q.next())
                                   out.append({q.whole(0), q.text(1), Money::fromUnits(q.whole(2)),
                                               Money::fromUnits(q.whole(3))});
                               return out;
                           });
}

QList<FinanceRow> CashSummary::financePage(Database& db, const CashPeriod& period, int limit, int offset)
{
    // Here LIMIT and OFFSET apply directly to the period's rows, ordered by Tarih and then
    // FinansNo, both descending.
    static const QString sql = [] {
        QVariantList unused;
        return QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE %10 "
                              "ORDER BY %1 DESC, %11 DESC LIMIT ? OFFSET ?")
            .arg(f("Tarih"), f("saat"), f("MusteriAdi"), f("islemTipi"), f("TahsilatMiktari"), f("OdemeMiktari"),
                 f("Aciklama"), f("indirim"), t(TableNames::Finance), range("Tarih", CashPeriod{}, unused),
                 f("FinansNo"));
    }();
    QVariantList b;
    range("Tarih", period, b);
    b << limit << offset;
    return db.readPrepared(sql, b, [](Rows& q) {
                               QList<FinanceRow> out;
                               while (q.next())
                                   out.append({q.moment(0), q.moment(1), q.text(2), q.text(3),
                                               Money::fromUnits(q.whole(4)), Money::fromUnits(q.whole(5)),
                                               q.text(6), Money::fromUnits(q.whole(7))});
                               return out;
                           });
}

QList<ReturnRow> CashSummary::returnPage(Database& db, const CashPeriod& period, int limit, int offset)
{
    // Returns are ordered by Tarih and then No, both descending, with the same bind order as the
    // other pages.
    static const QString sql = [] {
        QVariantList unused;
        return QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 ORDER BY %7 DESC, %8 DESC LIMIT ? OFFSET ?")
            .arg(f("MusteriNo"), f("UrunAdi"), f("AlisAdedi"), f("Tutar"), t(TableNames::Returns),
                 range("Tarih", CashPeriod{}, unused), f("Tarih"), f("No"));
    }();
    QVariantList b;
    range("Tarih", period, b);
    b << limit << offset;
    return db.readPrepared(sql, b, [](Rows& q) {
                               QList<ReturnRow> out;
                               while (q.next())
                                   out.append({q.text(0), q.text(1), q.whole(2), Money::fromUnits(q.whole(3))});
                               return out;
                           });
}

QList<ServiceOrder> CashSummary::orderPage(Database& db, OrderList list, const CashPeriod& period, int limit,
                                           int offset)
{
    // The page's keys come from the state-and-date index alone; only the
    // page's own rows are read whole.
    QVariantList b;
    // orderCondition adds no placeholders, so the range's two binds still come first, followed by
    // LIMIT and OFFSET; the text differs by list, so it is built on every call rather than kept
    // static.
    const QString w = orderCondition(list) + QStringLiteral(" AND ") + range("TeslimatTarihi", period, b);
    b << limit << offset;
    const QString orders = Database::q(TableNames::Orders);
    // Kept prepared: the statement differs by list only, a page by its binds.
    return db.readPrepared(QStringLiteral("SELECT %5 FROM %1 WHERE %2 IN (SELECT %2 FROM %1 WHERE %3 "
                                          "ORDER BY %4 DESC, %2 DESC LIMIT ? OFFSET ?) ORDER BY %4 DESC, %2 DESC")
                               .arg(orders, f("islemID"), w, f("Tarih"), ServiceOrder::selectList()),
                           b, [](Rows& q) {
                               QList<ServiceOrder> out;
                               while (q.next())
                                   out << ServiceOrder::fromRow(q);
                               return out;
                           });
}

ReportData CashSummary::salesReport(Database& db, const SalesFigures& s, const CashPeriod& period)
{
    ReportData d;
    // A fixed ten values in Alan1 to Alan10; reordering them moves figures into other fields of
    // the design.
    d.setList(CashTexts::ReportTable1,
              {alanRecord({s.turnover().toText(), QString::number(s.saleCount), s.profit().toText(),
                           s.discount().toText(), s.expenses.toText(), s.cashSales.toText(), s.cardSales.toText(),
                           s.creditSales.toText(), s.collectedCash.toText(), s.collectedCard.toText()})});
    // Alan6 holds the period text, and Alan7 is always an empty string.
    d.setList(CashTexts::ReportTable2,
              {alanRecord({s.collectedCheque.toText(), s.paidCash.toText(), s.paidCard.toText(),
                           s.paidCheque.toText(), s.returns.toText(), period.text(), QString(),
                           s.internetSales.toText()})});
    d.addBusinessProfile(db);
    return d;
}

ReportData CashSummary::productionReport(Database& db, const ProductionFigures& p, const CashPeriod& period)
{
    ReportData d;
    // Counts, kilograms, then amounts: ten values in Alan1 to Alan10.
    d.setList(CashTexts::ReportTable1,
              {alanRecord({QString::number(p.waitingCount), QString::number(p.readyCount),
                           QString::number(p.deliveredCount), p.waitingKg.toText(), p.readyKg.toText(),
                           p.deliveredKg.toText(), p.paidAtIntake.toText(), p.dueAtDelivery.toText(),
                           p.paidCash.toText(), p.paidCard.toText()})});
    // The period text is Alan3 of the second table.
    d.setList(CashTexts::ReportTable2, {alanRecord({p.paidCredit.toText(), p.paidDiscount.toText(), period.text()})});
    d.addBusinessProfile(db);
    return d;
}
