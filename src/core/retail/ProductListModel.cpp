#include "ProductListModel.h"

ProductListModel::ProductListModel(Database& db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {}

void ProductListModel::setSearch(const QString& text)
{
    beginResetModel();
    m_text = text;
    m_rows.restart([this](int limit, int offset) { return Products::list(m_db, m_text, limit, offset); });
    endResetModel();
}

bool ProductListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_rows.hasMore();
}

void ProductListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    const QList<Product> next = m_rows.nextPage();
    if (next.isEmpty())
        return;
    beginInsertRows({}, m_rows.size(), m_rows.size() + int(next.size()) - 1);
    m_rows.append(next);
    endInsertRows();
}

int ProductListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ProductListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ProductListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Product& p = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return p.barcode;
        case 1: return p.name;
        case 2: return p.stock.toPlainText();
        case 3: return p.group;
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
    return titles.value(section);
}
