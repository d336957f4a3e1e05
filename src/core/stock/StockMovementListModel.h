#pragma once

#include "common/LazyRows.h"
#include "stock/MovementReport.h"

#include <QAbstractTableModel>

class Database;

// The stock movements of one product for a grid, read lazily in pages:
// "Tarih", "Giriş", "Çıkış", "Bakiye". Empty until a product is shown.
class StockMovementListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StockMovementListModel(Database& db, QObject* parent = nullptr);
    void show(qint64 productNo, const std::optional<MovementReport::Range>& range);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static constexpr int PageSize = 200;

private:
    Database& m_db;
    LazyRows<MovementReport::Movement> m_rows{PageSize};
};
