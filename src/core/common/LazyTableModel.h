#pragma once

#include "common/LazyRows.h"

#include <QAbstractTableModel>
#include <utility>

// A read-only grid model over rows read a page at a time (LazyRows): the
// grid asks for the next page as it scrolls (canFetchMore / fetchMore). A
// model derives from it and says only what its columns show.
template <class T>
class LazyTableModel : public QAbstractTableModel {
public:
    explicit LazyTableModel(int pageSize, QObject* parent = nullptr) : QAbstractTableModel(parent), m_rows(pageSize)
    {
    }

    // Starts over: the first page of the new reader (none: an empty list).
    void setReader(typename LazyRows<T>::Reader reader)
    {
        beginResetModel();
        m_rows.restart(std::move(reader));
        endResetModel();
    }
    // A fixed list, shown whole.
    void setRows(const QList<T>& rows)
    {
        beginResetModel();
        m_rows.restart([rows](int limit, int offset) { return rows.mid(offset, limit); });
        while (m_rows.hasMore())
            m_rows.append(m_rows.nextPage());
        endResetModel();
    }
    void clear() { setReader({}); }

    // The rows read so far.
    const QList<T>& loaded() const { return m_rows.rows(); }
    // A row read so far; nullptr outside them.
    const T* at(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr; }
    const T& rowAt(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && m_rows.hasMore(); }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid())
            return;
        const QList<T> page = m_rows.nextPage();
        if (page.isEmpty())
            return;
        beginInsertRows({}, m_rows.size(), m_rows.size() + int(page.size()) - 1);
        m_rows.append(page);
        endInsertRows();
    }

private:
    LazyRows<T> m_rows;
};
