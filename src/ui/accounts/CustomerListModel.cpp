/*
 * Serves customers to a five-column grid one page at a time. setQuery resets the model and reads
 * the first page. The view then calls canFetchMore and fetchMore as it scrolls, and each call
 * appends the next page, read with the current row count as the offset. Every read asks for one
 * row beyond PageSize. That extra row only sets m_more and is then dropped, so m_more tells
 * whether another page may follow.
 */
#include "CustomerListModel.h"

#include <QColor>

CustomerListModel::CustomerListModel(Database& db, QObject* parent)
    : QAbstractTableModel(parent), m_db(db)
{
}

QList<Customer> CustomerListModel::fetch(int offset) const
{
    // One page and one row more, to know whether another page follows.
    const int limit = PageSize + 1;
    QList<Customer> all;
    // The query kind stored by setQuery picks the Customers read, and m_text is passed only to the
    // two search kinds.
    switch (m_query) {
    case Query::All: all = Customers::all(m_db, false, limit, offset); break;
    case Query::AllNewestFirst: all = Customers::all(m_db, true, limit, offset); break;
    case Query::Name: all = Customers::searchByName(m_db, m_text, limit, offset); break;
    case Query::PhoneContains: all = Customers::searchByPhoneContaining(m_db, m_text, limit, offset); break;
    }
    return all;
}

void CustomerListModel::setQuery(Query query, const QString& text)
{
    beginResetModel();
    m_query = query;
    m_text = text;
    m_rows = fetch(0);
    // Example: with PageSize 200, a read of 201 rows keeps 200 and sets m_more, while a read of
    // 150 rows keeps all of them and ends paging.
    m_more = m_rows.size() > PageSize;
    if (m_more)
        m_rows.removeLast();
    endResetModel();
}

bool CustomerListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more;
}

void CustomerListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_more)
        return;
    // The offset is the number of rows already held, so pages join without gap or overlap as long
    // as the query's order holds between reads.
    QList<Customer> next = fetch(m_rows.size());
    m_more = next.size() > PageSize;
    if (m_more)
        next.removeLast();
    // An empty last page returns here, before beginInsertRows could be given a last row lower than
    // its first.
    if (next.isEmpty())
        return;
    beginInsertRows({}, m_rows.size(), m_rows.size() + next.size() - 1);
    m_rows += next;
    endInsertRows();
}

int CustomerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int CustomerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant CustomerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Customer& c = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return QString::number(c.no);
        case 1: return c.name;
        case 2: return c.phone;
        case 3: return c.address;
        case 4: return c.balance.toText();
        }
    }
    // The number and balance columns are right-aligned, the others keep the view's default.
    if (role == Qt::TextAlignmentRole && (index.column() == 4 || index.column() == 0))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The grey background covers every column of a blacklisted row.
    if (role == Qt::BackgroundRole && c.blacklisted)
        return QColor(158, 158, 158);
    return {};
}

QVariant CustomerListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    static const QStringList titles{QStringLiteral("CARİ NO"), QStringLiteral("ADI SOYADI"),
                                    QStringLiteral("TELEFON"), QStringLiteral("ADRES"),
                                    QStringLiteral("BORÇ/BAKİYE")};
    // value gives an empty string for a section outside the five titles.
    return titles.value(section);
}
