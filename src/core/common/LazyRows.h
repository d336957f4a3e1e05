#pragma once

#include <QList>
#include <functional>
#include <utility>

// The rows of a list read lazily in pages, so a grid over a large table
// opens at once: a page is read with one row more, to know whether another
// page follows. The grid's model announces the rows a page adds.
template <class T>
class LazyRows {
public:
    // Reads `limit` rows from `offset` on.
    using Reader = std::function<QList<T>(int limit, int offset)>;

    explicit LazyRows(int pageSize) : m_pageSize(pageSize) {}

    // Starts over with a new reader: the first page.
    void restart(Reader reader)
    {
        m_reader = std::move(reader);
        m_rows = page(0);
    }
    bool hasMore() const { return m_more; }
    // The page after the rows read so far, for the model to announce and append.
    QList<T> nextPage() { return m_more ? page(int(m_rows.size())) : QList<T>(); }
    void append(const QList<T>& rows) { m_rows += rows; }

    const QList<T>& rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    const T& at(int row) const { return m_rows.at(row); }

private:
    QList<T> page(int offset)
    {
        QList<T> r = m_reader ? m_reader(m_pageSize + 1, offset) : QList<T>();
        m_more = r.size() > m_pageSize;
        if (m_more)
            r.removeLast();
        return r;
    }

    int m_pageSize;
    Reader m_reader;
    QList<T> m_rows;
    bool m_more = false;
};
