#pragma once

#include "common/Money.h"
#include "data/Rows.h"
#include "data/StoredMoment.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class Database;
class QSqlQuery;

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
    // Kept as stored; turned into QDateTime when asked.
    StoredMoment verilisTarihi;
    StoredMoment tarih;
    StoredMoment teslimatTarihi;
    StoredMoment tamamlamaTarihi;
    QString kullaniciAdi;
    int sms = 0;
    QString siparisNotu;
    StoredMoment iptalTarihi; // cancelled orders only (İptal_Tarihi)

    bool paid() const { return paraAlindi == 1; }

    // The record's columns, quoted and in the order fromRow() reads them,
    // for "SELECT <selectList> FROM …": every statement that reads orders
    // names them, so a column added to the table anywhere changes nothing.
    // cancelled: İptal_Tarihi follows (uretim_hizmet_iptal).
    static const QString& selectList(bool cancelled = false);
    // Reads the current row of a query that selected selectList(cancelled),
    // each field at its known position.
    static ServiceOrder fromRow(const Rows& q, bool cancelled = false);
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
    StoredMoment tarih;

    // The lines of an order in the order they were written.
    static QList<ServiceOrderLine> of(Database& db, int hizmetNo);
    // The same, `limit` lines from `offset` on (all with limit < 0); a
    // cancelled order's lines come from uretim_hizmette_islemler_iptal.
    static QList<ServiceOrderLine> of(Database& db, int hizmetNo, bool cancelled, int limit, int offset = 0);
};

// Which orders a window works on.
enum class OrderStage {
    Waiting,   // received, being prepared: Hazir=0, Teslimat=0
    Ready,     // ready, not handed back: Hazir=1, Teslimat=0
    Completed, // handed back: Teslimat=1
    Cancelled, // cancelled, moved to uretim_hizmet_iptal
    All,       // every order of uretim_hizmet, in any state (not the cancelled ones)
};

// The counts and sums under an order list.
struct OrderTotals {
    int count = 0;
    Money findikMiktari;
    Money unpaid; // Tutar of the orders with ParaAlindi=0
    Money paid;   // Tutar of the orders with ParaAlindi=1
};

// A selection of orders of one stage: the whole stage, or a search, optionally
// narrowed by one filter (a date range, hazelnut amounts or amounts due).
// List and totals are always computed over the same rows. The list is read
// in pages (limit, offset) so a window over a million orders opens at once.
//
// The order of the whole stage: waiting and ready orders by intake, oldest
// first (newestFirst() turns it); completed orders by the time of their last
// change (the delivery), newest first; cancelled orders by the day of
// cancelling, newest first; all orders by receipt number. A search orders by
// the searched field. Typed text matches only itself: '%' and '_' are plain
// letters. A name or phone of blanks is no search (an empty field); a blank
// receipt number lists the stage by number.
class OrderSelection {
public:
    // Name: the name contains the text (letter case aside). NameWords: every
    // word occurs in the name, Turkish letters folded (NameSearch).
    enum class Search { None, ReceiptNo, Name, NameWords, Phone };
    enum class DateField {
        Delivery, // TeslimatTarihi, the appointment
        Intake,   // VerilisTarihi
        Change,   // Tarih, the last change (the delivery for completed orders)
        Cancel,   // İptal_Tarihi of a cancelled order
    };

    explicit OrderSelection(OrderStage stage = OrderStage::Waiting) : m_stage(stage) {}

    // The whole stage.
    static OrderSelection all(OrderStage stage) { return OrderSelection(stage); }
    // Receipt numbers containing the text (12 finds 112 and 120), by number.
    static OrderSelection byReceiptNo(OrderStage stage, const QString& text);
    // Customer names containing the text, by name.
    static OrderSelection byName(OrderStage stage, const QString& text);
    // Customer names containing every word of the text, by name.
    static OrderSelection byNameWords(OrderStage stage, const QString& text);
    // Phone numbers containing the text, by phone.
    static OrderSelection byPhone(OrderStage stage, const QString& text);
    static OrderSelection bySearch(OrderStage stage, Search kind, const QString& text);

    // Waiting and ready orders by intake, newest first.
    OrderSelection newestFirst() const;

    // Narrows to appointments from the start of `from` to the end of `to`.
    OrderSelection withDeliveryDates(const QDate& from, const QDate& to) const;
    // Narrows to a date field from the start of `from` to the end of `to`.
    OrderSelection withDates(DateField field, const QDate& from, const QDate& to) const;
    // Narrows to hazelnut amounts within [from, to].
    OrderSelection withAmounts(Money from, Money to) const;
    // Narrows to amounts due (Tutar) within [from, to].
    OrderSelection withTutar(Money from, Money to) const;
    OrderSelection withoutFilter() const;

    OrderStage stage() const { return m_stage; }
    Search search() const { return m_search; }
    const QString& text() const { return m_text; }
    bool filtered() const { return !m_filter.isEmpty(); }
    // The table the stage lives in.
    QString table() const;

    // The orders, `limit` of them from `offset` on (all with limit < 0).
    QList<ServiceOrder> orders(Database& db, int limit = -1, int offset = 0) const;
    // Every order in list order, one at a time (an export of many rows).
    void forEach(Database& db, const std::function<void(const ServiceOrder&)>& f) const;
    OrderTotals totals(Database& db) const;

private:
    QString where(Database& db, QVariantList& binds) const;
    QString orderBy() const;
    QString select(Database& db, QVariantList& binds) const;

    OrderStage m_stage;
    bool m_newestFirst = false;
    Search m_search = Search::None;
    QString m_text;
    // Filter condition (on quoted fields) and its values.
    QString m_filter;
    QVariantList m_filterBinds;
};
