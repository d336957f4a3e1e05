#pragma once

#include "Products.h"
#include "common/LazyTableModel.h"


class Database;

// Products for a grid, read lazily in pages by name: "Barkod", "Stok Adı",
// "Miktar", "Grup Adı", "Satış Fiyatı". An empty search text lists every
// product.
class ProductListModel : public LazyTableModel<Product> {
    Q_OBJECT
public:
    explicit ProductListModel(Database& db, QObject* parent = nullptr);
    void setSearch(const QString& text);
    QString search() const { return m_text; }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    const Product& product(int row) const { return rowAt(row); }

    static constexpr int PageSize = 200;

private:
    Database& m_db;
    QString m_text;
};
