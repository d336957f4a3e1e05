#include "StockMovementListModel.h"

StockMovementListModel::StockMovementListModel(Database& db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {}

void StockMovementListModel::show(qint64 productNo, const std::optional<MovementReport::Range>& range)
{
    beginResetModel();
    m_rows.restart([this, productNo, range](int limit, int offset) {
        return MovementReport::movements(m_db, productNo, range, limit, offset);
    });
    endResetModel();
}

void StockMovementListModel::clear()
{
    beginResetModel();
    m_rows.restart({});
    endResetModel();
}

bool StockMovementListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_rows.hasMore();
}

void StockMovementListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    const auto next = m_rows.nextPage();
    if (next.isEmpty())
        return;
    beginInsertRows({}, m_rows.size(), m_rows.size() + int(next.size()) - 1);
    m_rows.append(next);
    endInsertRows();
}

int StockMovementListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int StockMovementListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant StockMovementListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const MovementReport::Movement& m = m_rows.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return m.day.toString(QStringLiteral("dd.MM.yyyy"));
    case 1: return m.in.toText();
    case 2: return m.out.toText();
    case 3: return m.balance.toText();
    }
    return {};
}

QVariant StockMovementListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{QStringLiteral("Tarih"), QStringLiteral("Giriş"), QStringLiteral("Çıkış"),
                                    QStringLiteral("Bakiye")};
    return titles.value(section);
}
