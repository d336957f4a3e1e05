#pragma once

#include "common/LazyTableModel.h"
#include "stock/MovementReport.h"


class Database;

// The stock movements of one product for a grid, read lazily in pages:
// "Tarih", "Giriş", "Çıkış", "Bakiye". Empty until a product is shown.
class StockMovementListModel : public LazyTableModel<MovementReport::Movement> {
    Q_OBJECT
public:
    explicit StockMovementListModel(Database& db, QObject* parent = nullptr);
    void show(qint64 productNo, const std::optional<MovementReport::Range>& range);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    static constexpr int PageSize = 200;

private:
    Database& m_db;
};
