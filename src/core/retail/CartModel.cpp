/*
 * Holds the cart lines in memory for a five-column grid and tells attached views of each change
 * through the table model's reset, insert, remove and data-changed notifications.
 */
#include "CartModel.h"

void CartModel::setLines(QList<CartLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void CartModel::append(const CartLine& line)
{
    beginInsertRows({}, m_lines.size(), m_lines.size());
    m_lines.append(line);
    endInsertRows();
}

void CartModel::replace(int row, const CartLine& line)
{
    // row must be an existing row; the whole row, all five columns, is reported as changed.
    m_lines[row] = line;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CartModel::removeLine(int row)
{
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

int CartModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_lines.size();
}

int CartModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant CartModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const CartLine& l = m_lines.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        // A free-sale line shows product number 0.
        case 0: return QString::number(l.productNo);
        case 1: return l.name;
        case 2: return l.quantity.toPlainText();
        // A line without a price shows an empty cell.
        case 3: return l.price ? l.price->toText() : QString();
        case 4: return l.amount.toText();
        }
    }
    // Every column except the name is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() != 1)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant CartModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{QStringLiteral("S.No"), QStringLiteral("Stok Adı"), QStringLiteral("Miktar"),
                                    QStringLiteral("Fiyat"), QStringLiteral("Tutar")};
    // A section outside the five titles gets an empty string.
    return titles.value(section);
}
