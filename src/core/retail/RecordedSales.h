#pragma once

#include "common/LazyTableModel.h"
#include "common/Money.h"

#include <QDate>
#include <QList>
#include <optional>

class Database;

// A recorded sale header (Satislar) as the lists show it.
struct RecordedSale {
    qint64 key = 0; // SatisNom
    qint64 saleNo = 0;
    QDate date;
    QString time; // SatisSaati
    Money total;
    Money discount; // Kazanc
    qint64 customerNo = 0;
    QString note; // MusteriAdi: the sale note
    QString mode; // SatisTipi
    QString userName;
};

// A sold line (SatilanUrunler).
struct RecordedLine {
    qint64 key = 0; // UrunSatisNo
    qint64 saleNo = 0;
    qint64 productNo = 0;
    QString name;
    Money quantity;
    std::optional<Money> price;
    Money amount;
    QString customerName; // MusteriAdi
};

// Which sales a list shows. Empty texts and unset parts select everything;
// a number or amount text lists in ascending number order, otherwise the
// newest number comes first.
struct SalesFilter {
    std::optional<qint64> customerNo;
    std::optional<QDate> from, to;
    QString saleNoText; // the number contains it
    QString amountText; // the total written without grouping ("145,50") contains it
    bool ascending() const { return !saleNoText.isEmpty() || !amountText.isEmpty(); }
};

namespace RecordedSales {

QList<RecordedSale> list(Database& db, const SalesFilter& filter, int limit, int offset);
std::optional<RecordedSale> byNo(Database& db, qint64 saleNo);
QList<RecordedLine> lines(Database& db, qint64 saleNo);
// The number of the newest sale, 0 without sales.
qint64 lastSaleNo(Database& db);

} // namespace RecordedSales

// The sales of a list, read lazily in pages. Returns shows "Fiş No", "Cari
// No", "Tarih", "Saat", "Toplam Tutar", "İndirim"; Receipts shows "FİŞ NO",
// "TARİH", "SAAT", "İNDİRİM", "TUTAR", "İŞLEM", "CARİ NO", "NOT".
class SalesListModel : public LazyTableModel<RecordedSale> {
    Q_OBJECT
public:
    enum class Columns { Returns, Receipts };
    SalesListModel(Database& db, Columns columns, QObject* parent = nullptr);

    void setFilter(const SalesFilter& filter);
    const SalesFilter& filter() const { return m_filter; }
    // Reads the list again with the same filter.
    void reload() { setFilter(m_filter); }
    const RecordedSale& sale(int row) const { return rowAt(row); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    static constexpr int PageSize = 200;

private:
    Database& m_db;
    Columns m_columns;
    SalesFilter m_filter;
};

// The lines of one sale: "Stok No", "Stok Adı", "Adet", "Tutar".
class SaleLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SaleLinesModel(Database& db, QObject* parent = nullptr);
    // 0 or a sale that is gone: no lines.
    void showSale(qint64 saleNo);
    qint64 saleNo() const { return m_saleNo; }
    const RecordedLine& line(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    Database& m_db;
    qint64 m_saleNo = 0;
    QList<RecordedLine> m_rows;
};
