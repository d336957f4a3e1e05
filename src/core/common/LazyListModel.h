/*
 * Adapts LazyTableModel to a list of column descriptions. Each column holds a header title, a
 * function that turns a row into its display value and an alignment flag. data looks the row up
 * through at() and then asks the matching column.
 */
#pragma once

#include "common/LazyTableModel.h"

#include <functional>
#include <utility>

// A lazy grid model (LazyTableModel) whose columns are a title and a
// function from the row to its display value.
template <class T>
class LazyListModel : public LazyTableModel<T> {
public:
    struct Column {
        QString title;
        std::function<QVariant(const T&)> value;
        bool rightAligned = false;
    };

    LazyListModel(QList<Column> columns, int pageSize, QObject* parent = nullptr)
        : LazyTableModel<T>(pageSize, parent), m_columns(std::move(columns))
    {
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const T* r = this->at(index.row());
        // A null row from at() or a column out of range yields an empty value for every role.
        if (!r || index.column() < 0 || index.column() >= m_columns.size())
            return {};
        const Column& c = m_columns[index.column()];
        // Alignment is answered for every column and always centres vertically. Roles other than
        // alignment and display stay empty.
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
        // Vertical headers and other roles fall back to the base model's answer.
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    QList<Column> m_columns;
};
