/*
 * Feeds customers to a grid through LazyTableModel, which reads them in pages of PageSize.
 * setQuery records the query kind and its text and installs a reader, and each page request runs
 * fetch, which calls the matching Customers search. data and headerData pick their columns from
 * the layout.
 */
#include "CustomerListModel.h"

#include <QColor>

CustomerListModel::CustomerListModel(Database& db, QObject* parent, Layout layout)
    : LazyTableModel(PageSize, parent), m_db(db), m_layout(layout)
{
}

int CustomerListModel::rowOf(qint64 customerNo) const
{
    // Walks only the rows read so far, so a customer on a page not yet read gives -1.
    for (int i = 0; i < rowCount(); ++i)
        if (rowAt(i).no == customerNo)
            return i;
    return -1;
}

QList<Customer> CustomerListModel::fetch(int limit, int offset) const
{
    switch (m_query) {
    // Every case hands the base class's limit and offset straight to the query, so each page comes
    // from the database with the same ordering.
    case Query::All: return Customers::all(m_db, false, limit, offset);
    case Query::AllNewestFirst: return Customers::all(m_db, true, limit, offset);
    case Query::Name: return Customers::searchByName(m_db, m_text, limit, offset);
    case Query::PhoneContains: return Customers::searchByPhoneContaining(m_db, m_text, limit, offset);
    // The same search as PhoneContains, ordered by phone number instead of by name.
    case Query::PhoneContainsByPhone: return Customers::searchByPhoneContaining(m_db, m_text, limit, offset, true);
    }
    return {};
}

void CustomerListModel::setQuery(Query query, const QString& text)
{
    m_query = query;
    m_text = text;
    // The lambda reads m_query and m_text when each page is fetched; installing it again is what
    // makes reload start over with the same query.
    setReader([this](int limit, int offset) { return fetch(limit, offset); });
}

int CustomerListModel::columnCount(const QModelIndex& parent) const
{
    // Zero for any valid parent keeps the model flat; the picker shows five columns and the
    // finance list two.
    return parent.isValid() ? 0 : m_layout == Layout::Picker ? 5 : 2;
}

QVariant CustomerListModel::data(const QModelIndex& index, int role) const
{
    // Guards against rows beyond those read so far.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Customer& c = rowAt(index.row());
    if (m_layout == Layout::FinanceList) {
        if (role == Qt::DisplayRole)
            return index.column() == 0 ? c.name : c.phone;
        if (role == Qt::BackgroundRole && c.blacklisted)
            return QColor(158, 158, 158);
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return QString::number(c.no);
        case 1: return c.name;
        case 2: return c.phone;
        case 3: return c.address;
        case 4: return c.balance.toText();
        }
    }
    // The number and balance columns are right-aligned so their digits line up.
    if (role == Qt::TextAlignmentRole && (index.column() == 4 || index.column() == 0))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && c.blacklisted)
        return QColor(158, 158, 158);
    return {};
}

QVariant CustomerListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (m_layout == Layout::FinanceList)
        return section == 0 ? QStringLiteral("Adı Soyadı") : QStringLiteral("Telefon");
    static const QStringList titles{QStringLiteral("CARİ NO"), QStringLiteral("ADI SOYADI"),
                                    QStringLiteral("TELEFON"), QStringLiteral("ADRES"),
                                    QStringLiteral("BORÇ/BAKİYE")};
    return titles.value(section);
}
