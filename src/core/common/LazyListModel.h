#pragma once

#include "common/LazyRows.h"

#include <QAbstractTableModel>
#include <functional>
#include <utility>

// A read-only grid model over rows read a page at a time (LazyRows): the
// columns are a title and a function from the row to its display value.
template <class T>
class LazyListModel : public QAbstractTableModel {
public:
    struct Column {
        QString title;
        std::function<QVariant(const T&)> value;
        bool rightAligned = false;
    };

    LazyListModel(QList<Column> columns, int pageSize, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_columns(std::move(columns)), m_rows(pageSize)
    {
    }

    // Starts over: the first page of the new reader.
    void setReader(typename LazyRows<T>::Reader reader)
    {
        beginResetModel();
        m_rows.restart(std::move(reader));
        endResetModel();
    }
    void clear() { setReader({}); }

    const T* at(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr; }
    const QList<T>& loaded() const { return m_rows.rows(); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const T* r = at(index.row());
        if (!r || index.column() < 0 || index.column() >= m_columns.size())
            return {};
        const Column& c = m_columns[index.column()];
        if (role == Qt::TextAlignmentRole)
            return QVariant(int(c.rightAligned ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
        if (role != Qt::DisplayRole)
            return {};
        return c.value(*r);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return m_columns[section].title;
        return QAbstractTableModel::headerData(section, o, role);
    }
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
    QList<Column> m_columns;
    LazyRows<T> m_rows;
};
