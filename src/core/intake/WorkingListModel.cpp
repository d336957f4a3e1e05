/*
 * Holds a copy of the working lines for the grid. The copy is replaced as a whole by setLines, and
 * the model is read-only.
 */
#include "WorkingListModel.h"

void WorkingListModel::setLines(const QList<WorkingLine>& lines)
{
    // A full reset makes every attached view reload its rows.
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

std::optional<WorkingLine> WorkingListModel::line(int row) const
{
    // A negative row or one past the end gives nullopt.
    if (row < 0 || row >= m_lines.size())
        return std::nullopt;
    return m_lines[row];
}

int WorkingListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int WorkingListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WorkingListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return QVariant();
    const WorkingLine& l = m_lines[index.row()];
    // Alignment is answered before the role check, so every column except Name is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() != Name)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case Name: return l.name;
    case Amount: return l.amount.toText();
    case Price: return l.price.toText();
    case Total: return l.total.toText();
    default: return QVariant();
    }
}

QVariant WorkingListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other orientations and roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Name: return QStringLiteral("İşlem Adı");
    case Amount: return QStringLiteral("Miktar");
    case Price: return QStringLiteral("Fiyat");
    case Total: return QStringLiteral("Tutar");
    default: return QVariant();
    }
}
