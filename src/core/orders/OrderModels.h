#pragma once

#include "common/LazyTableModel.h"
#include "orders/ServiceOrder.h"

class Database;

// The fields an order grid can show.
enum class OrderColumn {
    IslemID, HizmetNo, MusteriNo, MusteriAdi, MusteriTelefon, FindikMiktari, Tutar, Indirim, Nakit, Kart, Borc,
    ParaAlindi, Hazir, Teslimat, IslemTipi, VerilisTarihi, Tarih, TeslimatTarihi, TamamlamaTarihi, KullaniciAdi,
    Sms, SiparisNotu, IptalTarihi
};

// Orders for a grid, one row per order, read lazily in pages so a list of a
// million orders opens at once (setSelection); or a fixed list (setOrders).
// Titles: Turkish words for every column; the follow-up lists keep "Fiş No",
// "Telefon" and "Siparis Notu" as the shop knows them.
class OrderTableModel : public LazyTableModel<ServiceOrder> {
    Q_OBJECT
public:
    // Readable: Turkish words for each column ("Müşteri Adı", "Fındık
    // Miktarı", …); Named: the same, but "Fiş No", "Telefon" and "Siparis
    // Notu" written as the follow-up lists write them.
    enum class Titles { Named, Readable };

    // The follow-up windows' columns ("İşleme Ait Fişler").
    explicit OrderTableModel(QObject* parent = nullptr);
    OrderTableModel(const QList<OrderColumn>& columns, Titles titles, QObject* parent);

    static QList<OrderColumn> followUpColumns();
    // Every field of a cancelled order, in the table's order.
    static QList<OrderColumn> cancelledColumns();

    // Reads the selection a page at a time, from the first page.
    void setSelection(Database& db, const OrderSelection& selection);
    void setOrders(const QList<ServiceOrder>& orders) { setRows(orders); }
    // The rows read so far.
    const QList<ServiceOrder>& orders() const { return loaded(); }
    // The receipt numbers of the rows read so far, in list order.
    QList<int> numbers() const;
    // The row of the order among the rows read so far; -1 when not there.
    int rowOf(int hizmetNo) const;
    const QList<OrderColumn>& columns() const { return m_columns; }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    static constexpr int PageSize = 200;

private:
    QList<OrderColumn> m_columns;
    Titles m_titles = Titles::Named;
};

// Grid "Fiş İçeriği": the lines of one order, read lazily like the orders.
class OrderLinesModel : public LazyTableModel<ServiceOrderLine> {
    Q_OBJECT
public:
    static constexpr int PageSize = 100;

    explicit OrderLinesModel(QObject* parent = nullptr) : LazyTableModel(PageSize, parent) {}

    // The lines of the order (of a cancelled order: from the cancelled lines).
    void setOrder(Database& db, int hizmetNo, bool cancelled = false);
    void setLines(const QList<ServiceOrderLine>& lines) { setRows(lines); }
    const QList<ServiceOrderLine>& lines() const { return loaded(); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
};
