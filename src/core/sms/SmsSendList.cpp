/*
 * Table model of SMS recipients, keyed by name for the Customers kind and by mark otherwise.
 * m_rows keeps rows in insertion order and m_keys holds their keys for duplicate checks. m_view
 * lists indices into m_rows in display order, filtered by m_search and sorted by name, or by mark
 * when a non-customer list is searched. Every change resets the whole model and keeps m_view's
 * indices valid.
 */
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
    // An empty key, or one already present, refuses the row and returns false.
    if (key.isEmpty() || m_keys.contains(key))
        return false;
    beginResetModel();
    m_rows.append(r);
    m_keys.insert(key);
    if (m_search.isEmpty()) {
        // Into its place in the name order, without sorting the rest again.
        const int at = int(m_rows.size()) - 1;
        // upper_bound puts the new row after any equal names, the same order stable_sort would
        // give.
        const auto pos = std::upper_bound(m_view.begin(), m_view.end(), at, [this](int a, int b) {
            return TurkishCollation::compare(m_rows.at(a).name, m_rows.at(b).name) < 0;
        });
        m_view.insert(pos, at);
    } else {
        rebuildView();
    }
    endResetModel();
    return true;
}

int SmsSendList::addAll(const QList<SmsRecipient>& recipients, bool skipBlacklisted)
{
    beginResetModel();
    const int first = int(m_rows.size());
    // Duplicates inside recipients are caught too, as each key goes into m_keys at once.
    for (const SmsRecipient& r : recipients) {
        if (skipBlacklisted && r.blacklisted())
            continue;
        const QString key = keyOf(r);
        if (key.isEmpty() || m_keys.contains(key))
            continue;
        m_rows.append(r);
        m_keys.insert(key);
    }
    const int added = int(m_rows.size()) - first;
    if (m_search.isEmpty() && m_kind == Kind::Customers) {
        // The new rows come in name order from the list: merged into the
        // view instead of sorting it all again.
        const auto byName = [this](int a, int b) {
            return TurkishCollation::compare(m_rows.at(a).name, m_rows.at(b).name) < 0;
        };
        const qsizetype middle = m_view.size();
        for (int i = first; i < m_rows.size(); ++i)
            m_view.append(i);
        // The tail is sorted only when needed, then merged stably: a view of Ali, Cem plus new
        // Bora, Can gives Ali, Bora, Can, Cem.
        if (!std::is_sorted(m_view.begin() + middle, m_view.end(), byName))
            std::stable_sort(m_view.begin() + middle, m_view.end(), byName);
        std::inplace_merge(m_view.begin(), m_view.begin() + middle, m_view.end(), byName);
    } else {
        rebuildView();
    }
    endResetModel();
    return added;
}

bool SmsSendList::removeShown(int viewRow)
{
    // viewRow is a display position, not an index into m_rows.
    if (viewRow < 0 || viewRow >= m_view.size())
        return false;
    beginResetModel();
    const int at = m_view.at(viewRow);
    m_keys.remove(keyOf(m_rows.at(at)));
    m_rows.removeAt(at);
    // The view keeps its order; the rows after the removed one move up.
    m_view.removeAt(viewRow);
    // Example: view 3,1,0,2 with viewRow 1 removes row 1, leaving 3,0,2, then 2,0,1 after the
    // shift.
    for (int& i : m_view)
        if (i > at)
            --i;
    endResetModel();
    return true;
}

int SmsSendList::removeBlacklisted()
{
    beginResetModel();
    // Every blacklisted row, also when several follow one another; the
    // others keep their place in the view.
    QList<int> newIndex(m_rows.size(), -1);
    QList<SmsRecipient> kept;
    kept.reserve(m_rows.size());
    // Rows A (blacklisted), B, C (blacklisted), D give newIndex -1,0,-1,1, and the view drops the
    // -1 entries.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).blacklisted()) {
            m_keys.remove(keyOf(m_rows.at(i)));
            continue;
        }
        newIndex[i] = int(kept.size());
        kept.append(m_rows.at(i));
    }
    const int removed = int(m_rows.size() - kept.size());
    QList<int> view;
    view.reserve(m_view.size());
    for (int i : std::as_const(m_view))
        if (newIndex.at(i) >= 0)
            view.append(newIndex.at(i));
    m_rows = kept;
    m_view = view;
    endResetModel();
    return removed;
}

void SmsSendList::clear()
{
    beginResetModel();
    m_rows.clear();
    m_keys.clear();
    // The search text stays; with no rows, the rebuild leaves an empty view.
    rebuildView();
    endResetModel();
}

void SmsSendList::setSearch(const QString& text)
{
    beginResetModel();
    // Matches case-insensitive substrings of the key; an empty text shows every row.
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
    // Without a search every list is name-sorted, which is also the order add() and addAll() keep.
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
        // 9 sorts before 10 as numbers; if either mark is not a whole number, both compare as
        // text.
        return okX && okY ? nx < ny : x.mark < y.mark;
    });
}

QList<SmsRecipient> SmsSendList::shown() const
{
    QList<SmsRecipient> out;
    out.reserve(m_view.size());
    // The rows come in display order and filtered by the search, as the operator sees them.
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
    // Customers show only the name; the other kind shows the mark in column 0 and the name in
    // column 1.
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
    // Only customer rows are greyed when blacklisted; the other kind has no background.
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
