/*
 * Reads service orders and their operation lines from the database and builds the SQL for order
 * lists. ServiceOrder::selectList and fromRow share one column order, defined by Column and
 * ColumnNames, so every order query selects exactly the columns fromRow reads by position.
 * OrderSelection is a value: each factory or with... call returns a modified copy, and where(),
 * orderBy() and select() turn it into a statement whose placeholders are filled in the same order
 * as its binds list. orders() reads pages, forEach() streams every row and totals() aggregates
 * over the same WHERE clause, so list and sums agree. Statements that never change are built once
 * in function-level statics and run prepared.
 */
#include "ServiceOrder.h"

#include "data/Database.h"
#include "data/NameSearch.h"
#include "data/TableNames.h"

#include <QSqlQuery>
#include <QStringList>

#include <array>
#include <iterator>

namespace {

const QString& OrderTable = TableNames::Orders;
const QString& CancelledTable = TableNames::CancelledOrders;

// The name is taken as UTF-8 so that non-ASCII column names such as İptal_Tarihi are quoted
// correctly.
QString f(const char* field) { return Database::q(QString::fromUtf8(field)); }

// A page's bounds and their values; nothing for all rows (limit < 0).
QString limitClause(int limit, int offset, QVariantList& binds)
{
    // The clause text comes from Database::page, which also appends the page values to binds.
    return limit < 0 ? QString() : Database::page(limit, offset, binds);
}

// The order record's columns; Column names their positions in selectList().
enum Column {
    // Positions must match ColumnNames entry for entry; IptalTarihi is last before ColumnCount, so
    // the first IptalTarihi columns are exactly those of the open table.
    IslemID, HizmetNo, MusteriNo, MusteriAdi, MusteriTelefon, FindikMiktari, Tutar, Indirim, Nakit, Kart, Borc,
    ParaAlindi, Hazir, Teslimat, IslemTipi, VerilisTarihi, Tarih, TeslimatTarihi, TamamlamaTarihi, KullaniciAdi,
    Sms, SiparisNotu, IptalTarihi, ColumnCount
};
const char* const ColumnNames[] = {
    "islemID", "HizmetNo", "MusteriNo", "MusteriAdi", "MusteriTelefon", "FindikMiktari", "Tutar", "indirim",
    "nakit", "kart", "borc", "ParaAlindi", "Hazir", "Teslimat", "islemTipi", "VerilisTarihi", "Tarih",
    "TeslimatTarihi", "TamamlamaTarihi", "KullaniciAdi", "SMS", "SiparisNotu", "İptal_Tarihi",
};
// Compilation fails if a column is added to one list and not the other.
static_assert(std::size(ColumnNames) == ColumnCount);

// A whole-number column as an int.
int whole(const Rows& q, int column)
{
    return int(q.whole(column));
}

QString columnList(int count)
{
    QStringList quoted;
    for (int i = 0; i < count; ++i)
        quoted << f(ColumnNames[i]);
    return quoted.join(QLatin1Char(','));
}

} // namespace

const QString& ServiceOrder::selectList(bool cancelled)
{
    // Built once on first call: the open list has the 22 columns before IptalTarihi, the cancelled
    // list all 23.
    static const QString open = columnList(IptalTarihi);
    static const QString withCancel = columnList(ColumnCount);
    return cancelled ? withCancel : open;
}

ServiceOrder ServiceOrder::fromRow(const Rows& q, bool cancelled)
{
    ServiceOrder o;
    o.islemID = q.whole(IslemID);
    o.hizmetNo = whole(q, HizmetNo);
    o.musteriNo = whole(q, MusteriNo);
    o.musteriAdi = q.text(MusteriAdi);
    o.musteriTelefon = q.text(MusteriTelefon);
    // Amounts are stored as whole numbers of Money units.
    o.findikMiktari = Money::fromUnits(q.whole(FindikMiktari));
    o.tutar = Money::fromUnits(q.whole(Tutar));
    o.indirim = Money::fromUnits(q.whole(Indirim));
    o.nakit = Money::fromUnits(q.whole(Nakit));
    o.kart = Money::fromUnits(q.whole(Kart));
    o.borc = Money::fromUnits(q.whole(Borc));
    o.paraAlindi = whole(q, ParaAlindi);
    o.hazir = whole(q, Hazir);
    o.teslimat = whole(q, Teslimat);
    o.islemTipi = q.text(IslemTipi);
    o.verilisTarihi = q.moment(VerilisTarihi);
    o.tarih = q.moment(Tarih);
    o.teslimatTarihi = q.moment(TeslimatTarihi);
    o.tamamlamaTarihi = q.moment(TamamlamaTarihi);
    o.kullaniciAdi = q.text(KullaniciAdi);
    o.sms = whole(q, Sms);
    o.siparisNotu = q.text(SiparisNotu);
    // Column 22 exists only when the query selected selectList(true).
    if (cancelled)
        o.iptalTarihi = q.moment(IptalTarihi);
    return o;
}

std::optional<ServiceOrder> ServiceOrder::byNo(Database& db, int hizmetNo)
{
    // Only the open-orders table is searched. Only the first row is read, so if several rows share
    // the number, ORDER BY islemID makes the lowest islemID the one returned.
    static const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3=? ORDER BY %4")
                                   .arg(selectList(), Database::q(OrderTable), f("HizmetNo"), f("islemID"));
    return db.readPrepared(sql, {hizmetNo}, [](Rows& q) -> std::optional<ServiceOrder> {
        if (!q.next())
            return std::nullopt;
        return fromRow(q);
    });
}

QList<ServiceOrderLine> ServiceOrderLine::of(Database& db, int hizmetNo)
{
    return of(db, hizmetNo, false, -1);
}

QList<ServiceOrderLine> ServiceOrderLine::of(Database& db, int hizmetNo, bool cancelled, int limit, int offset)
{
    // Read at every order a list selects: the four statements (open or
    // cancelled, all lines or a page) are written once and kept prepared.
    auto statement = [](const QString& table, bool paged) {
        QVariantList unused;
        // Lines are ordered by ID, which gives the order they were written in.
        return QStringLiteral("SELECT %1,%2,%3,%4,%5,%6,%7 FROM %8 WHERE %2=? ORDER BY %1")
                   .arg(f("ID"), f("HizmetNo"), f("IslemAdi"), f("miktar"), f("fiyat"), f("tutar"), f("tarih"),
                        Database::q(table))
               + limitClause(paged ? 0 : -1, 0, unused);
    };
    // Indexed as [cancelled][paged]. The paged text is built with bounds 0 and 0 whose binds are
    // thrown away, since only the clause text is kept.
    static const QString statements[2][2] = {
        {statement(TableNames::OrderLines, false), statement(TableNames::OrderLines, true)},
        {statement(TableNames::CancelledOrderLines, false), statement(TableNames::CancelledOrderLines, true)}};
    const bool paged = limit >= 0;
    QVariantList binds{hizmetNo};
    // Only the binds matter here: the real limit and offset are appended after hizmetNo and the
    // returned text is dropped, because the cached statement already holds the clause. With limit
    // -1 nothing is appended.
    limitClause(limit, offset, binds);
    return db.readPrepared(statements[cancelled][paged], binds, [](Rows& q) {
        QList<ServiceOrderLine> out;
        while (q.next()) {
            ServiceOrderLine l;
            l.id = q.whole(0);
            l.hizmetNo = whole(q, 1);
            l.islemAdi = q.text(2);
            l.miktar = Money::fromUnits(q.whole(3));
            l.fiyat = Money::fromUnits(q.whole(4));
            l.tutar = Money::fromUnits(q.whole(5));
            l.tarih = q.moment(6);
            out << l;
        }
        return out;
    });
}

OrderSelection OrderSelection::bySearch(OrderStage stage, Search kind, const QString& text)
{
    OrderSelection s(stage);
    // A name or phone of blanks is an empty field: no search. A blank
    // receipt number lists the stage by number.
    if (kind != Search::ReceiptNo && text.trimmed().isEmpty())
        return s;
    s.m_search = kind;
    s.m_text = text;
    return s;
}

OrderSelection OrderSelection::byReceiptNo(OrderStage stage, const QString& text)
{
    return bySearch(stage, Search::ReceiptNo, text);
}

OrderSelection OrderSelection::byName(OrderStage stage, const QString& text)
{
    return bySearch(stage, Search::Name, text);
}

OrderSelection OrderSelection::byNameWords(OrderStage stage, const QString& text)
{
    return bySearch(stage, Search::NameWords, text);
}

OrderSelection OrderSelection::byPhone(OrderStage stage, const QString& text)
{
    return bySearch(stage, Search::Phone, text);
}

OrderSelection OrderSelection::newestFirst() const
{
    OrderSelection s = *this;
    s.m_newestFirst = true;
    return s;
}

OrderSelection OrderSelection::withDeliveryDates(const QDate& from, const QDate& to) const
{
    return withDates(DateField::Delivery, from, to);
}

OrderSelection OrderSelection::withDates(DateField field, const QDate& from, const QDate& to) const
{
    // Any field other than the first three falls through to İptal_Tarihi, which exists only in the
    // cancelled table.
    const char* name = field == DateField::Delivery ? "TeslimatTarihi"
                       : field == DateField::Intake ? "VerilisTarihi"
                       : field == DateField::Change ? "Tarih"
                                                    : "İptal_Tarihi";
    OrderSelection s = *this;
    // Each with... call replaces the previous filter, so at most one filter applies; %1 appears
    // twice, once per bound.
    s.m_filter = QStringLiteral("%1>=? AND %1<=?").arg(f(name));
    // The bounds are whole days: from 1 May to 3 May covers the start of 1 May to the end of 3
    // May, both days included.
    s.m_filterBinds = {Database::dayStart(from), Database::dayEnd(to)};
    return s;
}

OrderSelection OrderSelection::withAmounts(Money from, Money to) const
{
    OrderSelection s = *this;
    s.m_filter = QStringLiteral("%1>=? AND %1<=?").arg(f("FindikMiktari"));
    s.m_filterBinds = {from.toDb(), to.toDb()};
    return s;
}

OrderSelection OrderSelection::withTutar(Money from, Money to) const
{
    OrderSelection s = *this;
    s.m_filter = QStringLiteral("%1>=? AND %1<=?").arg(f("Tutar"));
    s.m_filterBinds = {from.toDb(), to.toDb()};
    return s;
}

OrderSelection OrderSelection::withoutFilter() const
{
    OrderSelection s = *this;
    s.m_filter.clear();
    s.m_filterBinds.clear();
    return s;
}

QString OrderSelection::table() const
{
    // Cancelled orders live in their own table; every other stage, All included, reads the
    // open-orders table.
    return m_stage == OrderStage::Cancelled ? CancelledTable : OrderTable;
}

QString OrderSelection::where(Database& db, QVariantList& binds) const
{
    QStringList parts;
    switch (m_stage) {
    // Stage conditions take no binds, so the binds stay in step with the placeholders of the
    // search and filter parts that follow.
    case OrderStage::Waiting: parts << QStringLiteral("%1=0 AND %2=0").arg(f("Teslimat"), f("Hazir")); break;
    case OrderStage::Ready: parts << QStringLiteral("%1=0 AND %2=1").arg(f("Teslimat"), f("Hazir")); break;
    case OrderStage::Completed: parts << QStringLiteral("%1=1").arg(f("Teslimat")); break;
    // Cancelled needs no condition because table() already picks the cancelled table; All takes
    // every open order.
    case OrderStage::Cancelled:
    case OrderStage::All: break;
    }
    // A text of blanks searches for nothing: the field counts as empty.
    const bool blank = m_text.trimmed().isEmpty();
    switch (m_search) {
    case Search::None:
        break;
    case Search::ReceiptNo:
        // The number as text, so the typed digits match anywhere in it.
        if (!blank) {
            // The number is cast to text so the typed digits match anywhere in it. The pattern
            // comes from Database::containsPattern, with backslash as the escape character.
            parts << QStringLiteral("CAST(%1 AS TEXT) LIKE ? ESCAPE '\\'").arg(f("HizmetNo"));
            binds << Database::containsPattern(m_text);
        }
        break;
    case Search::Name:
        if (!blank) {
            // The LIKE operator is taken from the database, as its form depends on the dialect;
            // this is why where() needs the Database.
            parts << QStringLiteral("%1 %2 ? ESCAPE '\\'").arg(f("MusteriAdi"), db.likeOperator());
            binds << Database::containsPattern(m_text);
        }
        break;
    case Search::NameWords: {
        // NameSearch builds the SQL and its binds together; an empty condition adds neither.
        const NameSearch::Condition c = NameSearch::condition(db, f("MusteriAdi"), m_text);
        if (!c.isEmpty()) {
            parts << c.sql;
            binds << c.binds;
        }
        break;
    }
    case Search::Phone:
        if (!blank) {
            parts << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(f("MusteriTelefon"));
            binds << Database::containsPattern(m_text);
        }
        break;
    }
    // The filter comes last in both parts and binds, matching where its placeholders appear in the
    // joined text.
    if (!m_filter.isEmpty()) {
        parts << m_filter;
        binds << m_filterBinds;
    }
    // With no part at all, 1=1 keeps the WHERE clause valid.
    return parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" AND "));
}

QString OrderSelection::orderBy() const
{
    // The key breaks ties in the same direction, so one index serves the
    // whole order and a page is read without sorting the stage.
    switch (m_search) {
    case Search::ReceiptNo: return QStringLiteral("%1, %2").arg(f("HizmetNo"), f("islemID"));
    case Search::Name:
    case Search::NameWords: return QStringLiteral("%1 ASC, %2").arg(f("MusteriAdi"), f("islemID"));
    case Search::Phone: return QStringLiteral("%1, %2").arg(f("MusteriTelefon"), f("islemID"));
    case Search::None: break;
    }
    switch (m_stage) {
    case OrderStage::Completed: return QStringLiteral("%1 DESC, %2 DESC").arg(f("Tarih"), f("islemID"));
    case OrderStage::Cancelled: return QStringLiteral("%1 DESC, %2 DESC").arg(f("İptal_Tarihi"), f("islemID"));
    case OrderStage::All: return f("HizmetNo"); // unique
    case OrderStage::Waiting:
    case OrderStage::Ready: break;
    }
    // Waiting and Ready sort by intake, oldest first unless newestFirst() was called; islemID
    // follows in the same direction to break ties.
    return m_newestFirst ? QStringLiteral("%1 DESC, %2 DESC").arg(f("VerilisTarihi"), f("islemID"))
                         : QStringLiteral("%1 ASC, %2").arg(f("VerilisTarihi"), f("islemID"));
}

QString OrderSelection::select(Database& db, QVariantList& binds) const
{
    // binds is filled by where() while this text is formatted, so callers must pass it on together
    // with the statement.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
        .arg(ServiceOrder::selectList(m_stage == OrderStage::Cancelled), Database::q(table()), where(db, binds),
             orderBy());
}

QList<ServiceOrder> OrderSelection::orders(Database& db, int limit, int offset) const
{
    QVariantList binds;
    QString sql;
    // Without a search or filter, the WHERE holds only the fixed stage condition and no binds, so
    // the text can be cached.
    if (m_search == Search::None && m_filter.isEmpty()) {
        // A whole stage's pages are read at every opening and scroll: the
        // statements of the plain lists (each stage, either direction,
        // paged or whole) are written once; nothing in them depends on the
        // database's dialect.
        constexpr int Stages = int(OrderStage::All) + 1;
        // Built once on the first such call, from the Database passed then: 5 stages × 2
        // directions × whole or paged gives 20 statements.
        static const auto plain = [&db] {
            std::array<std::array<std::array<QString, 2>, 2>, Stages> all;
            for (int stage = 0; stage < Stages; ++stage)
                for (const bool newest : {false, true})
                    for (const bool paged : {false, true}) {
                        OrderSelection s{OrderStage(stage)};
                        s.m_newestFirst = newest;
                        QVariantList none;
                        // The paged text is built with bounds 0 and 0 into a bind list that is
                        // discarded; the real values are supplied when the statement runs.
                        all[size_t(stage)][newest][paged] = s.select(db, none) + limitClause(paged ? 0 : -1, 0, none);
                    }
            return all;
        }();
        sql = plain[size_t(m_stage)][m_newestFirst][limit >= 0];
        // Only the page values are appended; the clause text is already in the cached statement.
        limitClause(limit, offset, binds);
    } else {
        // Searches and filters are built per call, with the page clause and its binds appended
        // after the WHERE binds.
        sql = select(db, binds);
        sql += limitClause(limit, offset, binds);
    }
    const bool cancelled = m_stage == OrderStage::Cancelled;
    // A page statement differs by stage, search kind and filter only: kept
    // prepared, each page and each typed text one run of it.
    return db.readPrepared(sql, binds, [cancelled](Rows& q) {
        QList<ServiceOrder> out;
        while (q.next())
            out << ServiceOrder::fromRow(q, cancelled);
        return out;
    });
}

void OrderSelection::forEach(Database& db, const std::function<void(const ServiceOrder&)>& f) const
{
    QVariantList binds;
    const QString sql = select(db, binds);
    // Unlike orders(), this runs the full unpaged statement with exec and hands each row to f as
    // it is read, without collecting a list.
    QSqlQuery q = db.exec(sql, binds);
    Rows rows(q);
    const bool cancelled = m_stage == OrderStage::Cancelled;
    while (rows.next())
        f(ServiceOrder::fromRow(rows, cancelled));
}

OrderTotals OrderSelection::totals(Database& db) const
{
    QVariantList binds;
    const QString w = where(db, binds);
    // Uses the same where() as the list, so count and sums cover the listed rows. Paid and unpaid
    // split Tutar by ParaAlindi: orders of 100 paid and 50 unpaid give paid 100 and unpaid 50. The
    // sums are cast to BIGINT and passed to Money::fromDb as read, which includes SQL NULL when no
    // row matches.
    const QString sql =
        QStringLiteral("SELECT count(*), CAST(sum(%1) AS BIGINT), "
                       "CAST(sum(CASE WHEN %2=1 THEN %3 ELSE 0 END) AS BIGINT), "
                       "CAST(sum(CASE WHEN %2=1 THEN 0 ELSE %3 END) AS BIGINT) FROM %4 WHERE %5")
            .arg(f("FindikMiktari"), f("ParaAlindi"), f("Tutar"), Database::q(table()), w);
    return db.readPrepared(sql, binds, [](Rows& q) {
        OrderTotals t;
        // An aggregate without GROUP BY yields one row; the zero defaults remain only if none is
        // read.
        if (q.next()) {
            t.count = int(q.whole(0));
            t.findikMiktari = Money::fromDb(q.value(1));
            t.paid = Money::fromDb(q.value(2));
            t.unpaid = Money::fromDb(q.value(3));
        }
        return t;
    });
}
