#pragma once

#include "common/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

class Database;
class QSqlQuery;
class QSqlRecord;

// One service order (a row of uretim_hizmet) as the follow-up windows see it.
struct ServiceOrder {
    qint64 islemID = 0;
    int hizmetNo = 0;
    int musteriNo = 0;
    QString musteriAdi;
    QString musteriTelefon;
    Money findikMiktari;
    Money tutar;
    Money indirim;
    Money nakit;
    Money kart;
    Money borc;
    int paraAlindi = 0;
    int hazir = 0;
    int teslimat = 0;
    QString islemTipi;
    QDateTime verilisTarihi;
    QDateTime tarih;
    QDateTime teslimatTarihi;
    QDateTime tamamlamaTarihi;
    QString kullaniciAdi;
    int sms = 0;
    QString siparisNotu;

    bool paid() const { return paraAlindi == 1; }

    // Reads the current row of a "SELECT * FROM uretim_hizmet" query.
    static ServiceOrder fromQuery(const QSqlQuery& q);
    // The same, with the query's field layout read once for many rows.
    static ServiceOrder fromQuery(const QSqlQuery& q, const QSqlRecord& layout);
    // The order with this receipt number, in any state.
    static std::optional<ServiceOrder> byNo(Database& db, int hizmetNo);
};

// One operation line of an order (uretim_hizmette_islemler).
struct ServiceOrderLine {
    qint64 id = 0;
    int hizmetNo = 0;
    QString islemAdi;
    Money miktar;
    Money fiyat;
    Money tutar;
    QDateTime tarih;

    // The lines of an order in the order they were written.
    static QList<ServiceOrderLine> of(Database& db, int hizmetNo);
};

// Which orders a follow-up window works on.
enum class OrderStage {
    Waiting, // received, being prepared: Hazir=0, Teslimat=0
    Ready,   // ready, not handed back: Hazir=1, Teslimat=0
};

// The counts and sums under an order list.
struct OrderTotals {
    int count = 0;
    Money findikMiktari;
    Money unpaid; // Tutar of the orders with ParaAlindi=0
    Money paid;   // Tutar of the orders with ParaAlindi=1
};

// A selection of orders of one stage: the whole stage, or a search, optionally
// narrowed by a delivery-date or hazelnut-amount filter. List and totals are
// always computed over the same rows.
class OrderSelection {
public:
    enum class Search { None, ReceiptNo, Name, Phone };

    explicit OrderSelection(OrderStage stage = OrderStage::Waiting) : m_stage(stage) {}

    // The whole stage, oldest intake first.
    static OrderSelection all(OrderStage stage) { return OrderSelection(stage); }
    // Receipt numbers containing the text (12 finds 112 and 120), by number.
    static OrderSelection byReceiptNo(OrderStage stage, const QString& text);
    // Customer names containing the text, by name.
    static OrderSelection byName(OrderStage stage, const QString& text);
    // Phone numbers containing the text, by phone.
    static OrderSelection byPhone(OrderStage stage, const QString& text);

    // Narrows to appointments from the start of `from` to the end of `to`.
    OrderSelection withDeliveryDates(const QDate& from, const QDate& to) const;
    // Narrows to hazelnut amounts within [from, to].
    OrderSelection withAmounts(Money from, Money to) const;
    OrderSelection withoutFilter() const;

    OrderStage stage() const { return m_stage; }
    Search search() const { return m_search; }
    bool filtered() const { return !m_filter.isEmpty(); }

    QList<ServiceOrder> orders(Database& db) const;
    OrderTotals totals(Database& db) const;

private:
    QString where(Database& db, QVariantList& binds) const;
    QString orderBy() const;

    OrderStage m_stage;
    Search m_search = Search::None;
    QString m_text;
    // Filter condition (on quoted fields) and its values.
    QString m_filter;
    QVariantList m_filterBinds;
};
