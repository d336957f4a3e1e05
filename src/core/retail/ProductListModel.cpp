#include "ProductListModel.h"

ProductListModel::ProductListModel(Database& db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {}

void ProductListModel::setSearch(const QString& text)
{
    beginResetModel();
    m_text = text;
    // One page and one row more, to know whether another page follows.
    m_rows = Products::list(m_db, m_text, PageSize + 1, 0);
    m_more = m_rows.size() > PageSize;
    if (m_more)
        m_rows.removeLast();
    endResetModel();
}

bool ProductListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more;
}

void ProductListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_more)
        return;
    QList<Product> next = Products::list(m_db, m_text, PageSize + 1, m_rows.size());
    m_more = next.size() > PageSize;
    if (m_more)
        next.removeLast();
    if (next.isEmpty())
        return;
    beginInsertRows({}, m_rows.size(), m_rows.size() + next.size() - 1);
    m_rows += next;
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
