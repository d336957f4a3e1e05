/*
 * Serves the product grid from pages of 200 read through Products::list with the search text kept
 * here, the LazyTableModel base holding the rows and calling the reader that setSearch installs;
 * data shows five text columns, with stock and price right-aligned.
 */
#include "ProductListModel.h"

ProductListModel::ProductListModel(Database& db, QObject* parent) : LazyTableModel(PageSize, parent), m_db(db) {}

void ProductListModel::setSearch(const QString& text)
{
    m_text = text;
    // The lambda reads m_text at each call, so every page read after this uses the newly stored
    // text.
    setReader([this](int limit, int offset) { return Products::list(m_db, m_text, limit, offset); });
}

int ProductListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ProductListModel::data(const QModelIndex& index, int role) const
{
    // A row at or past rowCount() gives an empty value.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Product& p = rowAt(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return p.barcode;
        case 1: return p.name;
        case 2: return p.stock.toPlainText();
        case 3: return p.group;
        // A product without a price shows an empty cell.
        case 4: return p.price ? p.price->toText() : QString();
        }
    }
    if (role == Qt::TextAlignmentRole && (index.column() == 2 || index.column() == 4))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ProductListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{QStringLiteral("Barkod"), QStringLiteral("Stok Adı"), QStringLiteral("Miktar"),
                                    QStringLiteral("Grup Adı"), QStringLiteral("Satış Fiyatı")};
    // value() gives an empty title for a section outside the five.
    return titles.value(section);
}
