#include "SmsSendList.h"

#include "data/TurkishCollation.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

SmsSendList::SmsSendList(Kind kind, QObject* parent) : QAbstractTableModel(parent), m_kind(kind) {}

QString SmsSendList::keyOf(const SmsRecipient& r) const
{
    return m_kind == Kind::Customers ? r.name : r.mark;
}

bool SmsSendList::add(const SmsRecipient& r)
{
    const QString key = keyOf(r);
    if (key.isEmpty() || m_keys.contains(key))
        return false;
    beginResetModel();
    m_rows.append(r);
    m_keys.insert(key);
    rebuildView();
    endResetModel();
    return true;
}

int SmsSendList::addAll(const QList<SmsRecipient>& recipients, bool skipBlacklisted)
{
    beginResetModel();
    int added = 0;
    for (const SmsRecipient& r : recipients) {
        if (skipBlacklisted && r.blacklisted())
            continue;
        const QString key = keyOf(r);
        if (key.isEmpty() || m_keys.contains(key))
            continue;
        m_rows.append(r);
        m_keys.insert(key);
        ++added;
    }
    rebuildView();
    endResetModel();
    return added;
}

bool SmsSendList::removeShown(int viewRow)
{
    if (viewRow < 0 || viewRow >= m_view.size())
        return false;
    beginResetModel();
    const int at = m_view.at(viewRow);
    m_keys.remove(keyOf(m_rows.at(at)));
    m_rows.removeAt(at);
    rebuildView();
    endResetModel();
    return true;
}

int SmsSendList::removeBlacklisted()
{
    beginResetModel();
    // Every blacklisted row, also when several follow one another.
    const auto n = m_rows.removeIf([this](const SmsRecipient& r) {
        if (!r.blacklisted())
            return false;
        m_keys.remove(keyOf(r));
        return true;
    });
    rebuildView();
    endResetModel();
    return int(n);
}

void SmsSendList::clear()
{
    beginResetModel();
    m_rows.clear();
    m_keys.clear();
    rebuildView();
    endResetModel();
}

void SmsSendList::setSearch(const QString& text)
{
    beginResetModel();
    m_search = text;
    rebuildView();
    endResetModel();
}

void SmsSendList::rebuildView()
{
    m_view.clear();
    const bool byKey = !m_search.isEmpty();
    for (int i = 0; i < m_rows.size(); ++i)
        if (!byKey || keyOf(m_rows.at(i)).contains(m_search, Qt::CaseInsensitive))
            m_view.append(i);
    const bool byName = !byKey || m_kind == Kind::Customers;
    std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
        const SmsRecipient& x = m_rows.at(a);
        const SmsRecipient& y = m_rows.at(b);
        if (byName)
            return TurkishCollation::compare(x.name, y.name) < 0;
        // Receipt numbers: as numbers when both are.
        bool okX = false, okY = false;
        const qlonglong nx = x.mark.toLongLong(&okX);
        const qlonglong ny = y.mark.toLongLong(&okY);
        return okX && okY ? nx < ny : x.mark < y.mark;
    });
}

QList<SmsRecipient> SmsSendList::shown() const
{
    QList<SmsRecipient> out;
    out.reserve(m_view.size());
    for (int i : m_view)
        out.append(m_rows.at(i));
    return out;
}

QStringList SmsSendList::shownPhones() const
{
    QStringList out;
    out.reserve(m_view.size());
    for (int i : m_view)
        out.append(m_rows.at(i).phone);
    return out;
}

int SmsSendList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_view.size());
}

int SmsSendList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_kind == Kind::Customers ? 1 : 2);
}

QVariant SmsSendList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_view.size())
        return {};
    const SmsRecipient& r = m_rows.at(m_view.at(index.row()));
    if (role == Qt::DisplayRole) {
        if (m_kind == Kind::Customers)
            return r.name;
        return index.column() == 0 ? r.mark : r.name;
    }
    if (role == Qt::BackgroundRole && m_kind == Kind::Customers && r.blacklisted())
        return QBrush(QColor(158, 158, 158));
    return {};
}

QVariant SmsSendList::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (m_kind == Kind::Customers)
        return QStringLiteral("Adı Soyadı");
    return section == 0 ? QStringLiteral("Fiş No") : QStringLiteral("Adı Soyadı");
}
