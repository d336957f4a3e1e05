/*
 * Shows one product's stock movements in a four-column grid, read through LazyTableModel in pages
 * of PageSize rows. show installs the reader that the base class calls with a limit and an offset.
 */
#include "StockMovementListModel.h"

StockMovementListModel::StockMovementListModel(Database& db, QObject* parent) : LazyTableModel(PageSize, parent), m_db(db) {}

void StockMovementListModel::show(qint64 productNo, const std::optional<MovementReport::Range>& range)
{
    // The reader captures this and reads through m_db; a later show replaces it.
    setReader([this, productNo, range](int limit, int offset) {
        return MovementReport::movements(m_db, productNo, range, limit, offset);
    });
}

int StockMovementListModel::columnCount(const QModelIndex& parent) const
{
    // A flat table: child indexes have no columns.
    return parent.isValid() ? 0 : 4;
}

QVariant StockMovementListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MovementReport::Movement& m = rowAt(index.row());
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
