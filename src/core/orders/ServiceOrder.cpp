#include "ServiceOrder.h"

#include "data/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString OrderTable = QStringLiteral("uretim_hizmet");

QString f(const char* field) { return Database::q(QString::fromUtf8(field)); }

// Pattern for "contains": the text between two '%'.
QString contains(const QString& text) { return QLatin1Char('%') + text + QLatin1Char('%'); }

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
    QList<ServiceOrderLine> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1,%2,%3,%4,%5,%6,%7 FROM %8 WHERE %2=? ORDER BY %1")
                              .arg(f("ID"), f("HizmetNo"), f("IslemAdi"), f("miktar"), f("fiyat"),
                                   f("tutar"), f("tarih"), Database::q(QStringLiteral("uretim_hizmette_islemler"))),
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

OrderSelection OrderSelection::byReceiptNo(OrderStage stage, const QString& text)
{
    OrderSelection s(stage);
    s.m_search = Search::ReceiptNo;
    s.m_text = text;
    return s;
}

OrderSelection OrderSelection::byName(OrderStage stage, const QString& text)
{
    OrderSelection s(stage);
    s.m_search = Search::Name;
    s.m_text = text;
    return s;
}

OrderSelection OrderSelection::byPhone(OrderStage stage, const QString& text)
{
    OrderSelection s(stage);
    s.m_search = Search::Phone;
    s.m_text = text;
    return s;
}

OrderSelection OrderSelection::withDeliveryDates(const QDate& from, const QDate& to) const
{
    OrderSelection s = *this;
    s.m_filter = QStringLiteral("%1>=? AND %1<=?").arg(f("TeslimatTarihi"));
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

OrderSelection OrderSelection::withoutFilter() const
{
    OrderSelection s = *this;
    s.m_filter.clear();
    s.m_filterBinds.clear();
    return s;
}

QString OrderSelection::where(Database& db, QVariantList& binds) const
{
    QString w = QStringLiteral("%1=0 AND %2=%3")
                    .arg(f("Teslimat"), f("Hazir"), m_stage == OrderStage::Ready ? QStringLiteral("1")
                                                                                 : QStringLiteral("0"));
    switch (m_search) {
    case Search::None:
        break;
    case Search::ReceiptNo:
        // The number as text, so the typed digits match anywhere in it.
        w += QStringLiteral(" AND CAST(%1 AS TEXT) LIKE ?").arg(f("HizmetNo"));
        binds << contains(m_text);
        break;
    case Search::Name:
        w += QStringLiteral(" AND %1 %2 ?").arg(f("MusteriAdi"), db.likeOperator());
        binds << contains(m_text);
        break;
    case Search::Phone:
        w += QStringLiteral(" AND %1 LIKE ?").arg(f("MusteriTelefon"));
        binds << contains(m_text);
        break;
    }
    if (!m_filter.isEmpty()) {
        w += QStringLiteral(" AND ") + m_filter;
        binds << m_filterBinds;
    }
    return w;
}

QString OrderSelection::orderBy() const
{
    switch (m_search) {
    case Search::ReceiptNo: return QStringLiteral("%1, %2").arg(f("HizmetNo"), f("islemID"));
    case Search::Name: return QStringLiteral("%1 ASC, %2").arg(f("MusteriAdi"), f("islemID"));
    case Search::Phone: return QStringLiteral("%1, %2").arg(f("MusteriTelefon"), f("islemID"));
    case Search::None: break;
    }
    return QStringLiteral("%1 ASC, %2").arg(f("VerilisTarihi"), f("islemID"));
}

QList<ServiceOrder> OrderSelection::orders(Database& db) const
{
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                            .arg(Database::q(OrderTable), where(db, binds), orderBy());
    QSqlQuery q = db.exec(sql, binds);
    const QSqlRecord r = q.record();
    QList<ServiceOrder> out;
    while (q.next())
        out << ServiceOrder::fromQuery(q, r);
    return out;
}

OrderTotals OrderSelection::totals(Database& db) const
{
    QVariantList binds;
    const QString w = where(db, binds);
    const QString sql =
        QStringLiteral("SELECT count(*), CAST(sum(%1) AS BIGINT), "
                       "CAST(sum(CASE WHEN %2=1 THEN %3 ELSE 0 END) AS BIGINT), "
                       "CAST(sum(CASE WHEN %2=1 THEN 0 ELSE %3 END) AS BIGINT) FROM %4 WHERE %5")
            .arg(f("FindikMiktari"), f("ParaAlindi"), f("Tutar"), Database::q(OrderTable), w);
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
