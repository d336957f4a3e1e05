#include "ServiceOrder.h"

#include "data/Database.h"
#include "data/NameSearch.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString OrderTable = QStringLiteral("uretim_hizmet");
const QString CancelledTable = QStringLiteral("uretim_hizmet_iptal");
const QString LineTable = QStringLiteral("uretim_hizmette_islemler");
const QString CancelledLineTable = QStringLiteral("uretim_hizmette_islemler_iptal");

QString f(const char* field) { return Database::q(QString::fromUtf8(field)); }

QString limitClause(int limit, int offset)
{
    if (limit < 0)
        return QString();
    QString s = QStringLiteral(" LIMIT %1").arg(limit);
    if (offset > 0)
        s += QStringLiteral(" OFFSET %1").arg(offset);
    return s;
}

} // namespace

ServiceOrder ServiceOrder::fromQuery(const QSqlQuery& q)
{
    return fromQuery(q, q.record());
}

ServiceOrder ServiceOrder::fromQuery(const QSqlQuery& q, const QSqlRecord& r)
{
    auto v = [&](const char* name) { return q.value(r.indexOf(QString::fromUtf8(name))); };
    ServiceOrder o;
    o.islemID = v("islemID").toLongLong();
    o.hizmetNo = v("HizmetNo").toInt();
    o.musteriNo = v("MusteriNo").toInt();
    o.musteriAdi = v("MusteriAdi").toString();
    o.musteriTelefon = v("MusteriTelefon").toString();
    o.findikMiktari = Money::fromDb(v("FindikMiktari"));
    o.tutar = Money::fromDb(v("Tutar"));
    o.indirim = Money::fromDb(v("indirim"));
    o.nakit = Money::fromDb(v("nakit"));
    o.kart = Money::fromDb(v("kart"));
    o.borc = Money::fromDb(v("borc"));
    o.paraAlindi = v("ParaAlindi").toInt();
    o.hazir = v("Hazir").toInt();
    o.teslimat = v("Teslimat").toInt();
    o.islemTipi = v("islemTipi").toString();
    o.verilisTarihi = Database::dateTimeFrom(v("VerilisTarihi"));
    o.tarih = Database::dateTimeFrom(v("Tarih"));
    o.teslimatTarihi = Database::dateTimeFrom(v("TeslimatTarihi"));
    o.tamamlamaTarihi = Database::dateTimeFrom(v("TamamlamaTarihi"));
    o.kullaniciAdi = v("KullaniciAdi").toString();
    o.sms = v("SMS").toInt();
    o.siparisNotu = v("SiparisNotu").toString();
    const int cancelled = r.indexOf(QStringLiteral("İptal_Tarihi"));
    if (cancelled >= 0)
        o.iptalTarihi = Database::dateTimeFrom(q.value(cancelled));
    return o;
}

std::optional<ServiceOrder> ServiceOrder::byNo(Database& db, int hizmetNo)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 WHERE %2=? ORDER BY %3")
                              .arg(Database::q(OrderTable), f("HizmetNo"), f("islemID")),
                          {hizmetNo});
    if (!q.next())
        return std::nullopt;
    return fromQuery(q);
}

QList<ServiceOrderLine> ServiceOrderLine::of(Database& db, int hizmetNo)
{
    return of(db, hizmetNo, false, -1);
}

QList<ServiceOrderLine> ServiceOrderLine::of(Database& db, int hizmetNo, bool cancelled, int limit, int offset)
{
    QList<ServiceOrderLine> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1,%2,%3,%4,%5,%6,%7 FROM %8 WHERE %2=? ORDER BY %1")
                                  .arg(f("ID"), f("HizmetNo"), f("IslemAdi"), f("miktar"), f("fiyat"), f("tutar"),
                                       f("tarih"), Database::q(cancelled ? CancelledLineTable : LineTable))
                              + limitClause(limit, offset),
                          {hizmetNo});
    while (q.next()) {
        ServiceOrderLine l;
        l.id = q.value(0).toLongLong();
        l.hizmetNo = q.value(1).toInt();
        l.islemAdi = q.value(2).toString();
        l.miktar = Money::fromDb(q.value(3));
        l.fiyat = Money::fromDb(q.value(4));
        l.tutar = Money::fromDb(q.value(5));
        l.tarih = Database::dateTimeFrom(q.value(6));
        out << l;
    }
    return out;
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
    const char* name = field == DateField::Delivery ? "TeslimatTarihi"
                       : field == DateField::Intake ? "VerilisTarihi"
                       : field == DateField::Change ? "Tarih"
                                                    : "İptal_Tarihi";
    OrderSelection s = *this;
    s.m_filter = QStringLiteral("%1>=? AND %1<=?").arg(f(name));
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
    return m_stage == OrderStage::Cancelled ? CancelledTable : OrderTable;
}

QString OrderSelection::where(Database& db, QVariantList& binds) const
{
    QStringList parts;
    switch (m_stage) {
    case OrderStage::Waiting: parts << QStringLiteral("%1=0 AND %2=0").arg(f("Teslimat"), f("Hazir")); break;
    case OrderStage::Ready: parts << QStringLiteral("%1=0 AND %2=1").arg(f("Teslimat"), f("Hazir")); break;
    case OrderStage::Completed: parts << QStringLiteral("%1=1").arg(f("Teslimat")); break;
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
            parts << QStringLiteral("CAST(%1 AS TEXT) LIKE ? ESCAPE '\\'").arg(f("HizmetNo"));
            binds << Database::containsPattern(m_text);
        }
        break;
    case Search::Name:
        if (!blank) {
            parts << QStringLiteral("%1 %2 ? ESCAPE '\\'").arg(f("MusteriAdi"), db.likeOperator());
            binds << Database::containsPattern(m_text);
        }
        break;
    case Search::NameWords: {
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
    if (!m_filter.isEmpty()) {
        parts << m_filter;
        binds << m_filterBinds;
    }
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
    return m_newestFirst ? QStringLiteral("%1 DESC, %2 DESC").arg(f("VerilisTarihi"), f("islemID"))
                         : QStringLiteral("%1 ASC, %2").arg(f("VerilisTarihi"), f("islemID"));
}

QString OrderSelection::select(Database& db, QVariantList& binds) const
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
        .arg(Database::q(table()), where(db, binds), orderBy());
}

QList<ServiceOrder> OrderSelection::orders(Database& db, int limit, int offset) const
{
    QVariantList binds;
    const QString sql = select(db, binds) + limitClause(limit, offset);
    QSqlQuery q = db.exec(sql, binds);
    const QSqlRecord r = q.record();
    QList<ServiceOrder> out;
    while (q.next())
        out << ServiceOrder::fromQuery(q, r);
    return out;
}

void OrderSelection::forEach(Database& db, const std::function<void(const ServiceOrder&)>& f) const
{
    QVariantList binds;
    const QString sql = select(db, binds);
    QSqlQuery q = db.exec(sql, binds);
    const QSqlRecord r = q.record();
    while (q.next())
        f(ServiceOrder::fromQuery(q, r));
}

OrderTotals OrderSelection::totals(Database& db) const
{
    QVariantList binds;
    const QString w = where(db, binds);
    const QString sql =
        QStringLiteral("SELECT count(*), CAST(sum(%1) AS BIGINT), "
                       "CAST(sum(CASE WHEN %2=1 THEN %3 ELSE 0 END) AS BIGINT), "
                       "CAST(sum(CASE WHEN %2=1 THEN 0 ELSE %3 END) AS BIGINT) FROM %4 WHERE %5")
            .arg(f("FindikMiktari"), f("ParaAlindi"), f("Tutar"), Database::q(table()), w);
    QSqlQuery q = db.exec(sql, binds);
    OrderTotals t;
    if (q.next()) {
        t.count = q.value(0).toInt();
        t.findikMiktari = Money::fromDb(q.value(1));
        t.paid = Money::fromDb(q.value(2));
        t.unpaid = Money::fromDb(q.value(3));
    }
    return t;
}
