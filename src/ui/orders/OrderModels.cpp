/*
 * Two read-only Qt table models for the order screens. One shows one row per order in eight fixed
 * columns, and the other shows one row per order line in three columns: name, quantity and amount.
 * Each model keeps its own copy of the list it is given, and setOrders or setLines replaces that
 * list whole inside a model reset. Views read cells through data, which formats dates as
 * day.month.year hour:minute and amounts through toText, and right-aligns the figure columns.
 */
#include "OrderModels.h"

namespace {

// The enumerator order is the on-screen column order and must match headerData's title list.
// OrderColumns is not a column but the count (8) that columnCount returns, so a new column belongs
// before it and needs its own title.
enum OrderColumn { VerilisTarihi, HizmetNo, MusteriAdi, MusteriTelefon, Tutar, FindikMiktari, TeslimatTarihi,
                   SiparisNotu, OrderColumns };

QString moment(const QDateTime& t)
{
    // An invalid (null) date-time gives an empty cell rather than a placeholder text.
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

} // namespace

void OrderTableModel::setOrders(const QList<ServiceOrder>& orders)
{
    // The reset pair tells attached views that every row may have changed. Without it they would
    // keep the old row count and read past the new list.
    beginResetModel();
    m_orders = orders;
    endResetModel();
}

const ServiceOrder* OrderTableModel::at(int row) const
{
    // Rows out of range, including -1 from an invalid current index, give null, so callers must
    // check the pointer. The pointer points into m_orders and does not survive the next setOrders.
    return row >= 0 && row < m_orders.size() ? &m_orders[row] : nullptr;
}

int OrderTableModel::rowOf(int hizmetNo) const
{
    // This is a linear scan, so with duplicate numbers the first row wins.
    for (int i = 0; i < m_orders.size(); ++i)
        if (m_orders[i].hizmetNo == hizmetNo)
            return i;
    return -1;
}

int OrderTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent would mean a child level, and that level has no rows.
    return parent.isValid() ? 0 : int(m_orders.size());
}

int OrderTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : OrderColumns;
}

QVariant OrderTableModel::data(const QModelIndex& index, int role) const
{
    // at() guards the row, so a stale index past the end returns an empty variant for every role.
    const ServiceOrder* o = at(index.row());
    if (!o)
        return {};
    // Alignment is answered before the display-role check so it applies to every row. The amount
    // and quantity columns are right-aligned so their figures line up.
    if (role == Qt::TextAlignmentRole)
        return index.column() == Tutar || index.column() == FindikMiktari
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case VerilisTarihi: return moment(o->verilisTarihi);
    // The receipt number is returned as a number, not text, so the view formats it itself.
    case HizmetNo: return o->hizmetNo;
    case MusteriAdi: return o->musteriAdi;
    case MusteriTelefon: return o->musteriTelefon;
    case Tutar: return o->tutar.toText();
    case FindikMiktari: return o->findikMiktari.toText();
    case TeslimatTarihi: return moment(o->teslimatTarihi);
    case SiparisNotu: return o->siparisNotu;
    default: return {};
    }
}

QVariant OrderTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    static const QStringList titles{QStringLiteral("VerilisTarihi"), QStringLiteral("Fiş No"),
                                    QStringLiteral("MusteriAdi"),    QStringLiteral("Telefon"),
                                    QStringLiteral("Tutar"),         QStringLiteral("FindikMiktari"),
                                    QStringLiteral("TeslimatTarihi"), QStringLiteral("Siparis Notu")};
    // value() gives an empty title for a section outside the eight names instead of failing.
    return titles.value(section);
}

void OrderLinesModel::setLines(const QList<ServiceOrderLine>& lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

int OrderLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int OrderLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const
{
    // There is no at() here, so the row is range-checked inline before the reference is taken.
    if (index.row() < 0 || index.row() >= m_lines.size())
        return {};
    const ServiceOrderLine& l = m_lines[index.row()];
    // The line name is left-aligned; the quantity and amount columns are right-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return l.islemAdi;
    case 1: return l.miktar.toText();
    case 2: return l.tutar.toText();
    default: return {};
    }
}

QVariant OrderLinesModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    static const QStringList titles{QStringLiteral("İşlem Adı"), QStringLiteral("Miktar"), QStringLiteral("Tutar")};
    return titles.value(section);
}
