/*
 * Reads a statement's rows in one of three ways: through a Qt query, through a kept SQLite
 * statement stepped here, or through a libpq result kept in the statement and walked by a row
 * index. Every reader checks m_query first, then whether the kept statement has a SQLite handle,
 * so the paths never mix for one Rows. The typed readers text, whole and moment read the native
 * column straight when they can, and otherwise fall back on value() and its QVariant conversions.
 */
#include "Rows.h"

#include "Database.h"
#include "KeptStatement.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>

// Releases whichever native handle the kept statement holds. A Rows keeps only a pointer to it, so
// the Rows must not be read after the kept statement is gone.
KeptStatement::~KeptStatement()
{
    if (stmt)
        sqlite3_finalize(stmt);
    if (result)
        PQclear(result);
}

// A kept statement of the driver's is read through its query; SQLite's
// and libpq's are read here.
Rows::Rows(KeptStatement& kept, Database& db)
    : m_query(kept.direct() ? nullptr : kept.query.get()), m_kept(kept.direct() ? &kept : nullptr), m_db(&db)
{
}

namespace {

// A kept statement without a SQLite handle is one whose rows sit in a libpq result.
bool onServer(const KeptStatement* k)
{
    return !k->stmt;
}

} // namespace

bool Rows::next()
{
    if (m_query)
        return m_query->next();
    // Moves the row index on by one and reports whether it still lies inside the result; a missing
    // result reads as no rows.
    if (onServer(m_kept))
        return m_kept->result && ++m_kept->row < PQntuples(m_kept->result);
    // The first step was taken when the statement ran (so a write runs even
    // when nobody reads its rows).
    if (!m_started) {
        m_started = true;
        return m_kept->step == SQLITE_ROW;
    }
    // Once a step has ended, done or failed, no further step is taken, so later calls keep
    // returning false.
    if (m_kept->step != SQLITE_ROW)
        return false;
    m_kept->step = sqlite3_step(m_kept->stmt);
    if (m_kept->step == SQLITE_ROW)
        return true;
    // Any step result other than a row or done is an error, handed to the database to report.
    if (m_kept->step != SQLITE_DONE)
        m_db->failStep(*m_kept);
    return false;
}

namespace {

// The stored UTF-8 of a text column, converted by Qt (faster than having
// SQLite make UTF-16 of it).
QString textOf(sqlite3_stmt* s, int column)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(s, column));
}

// True only when the reader stands on a row and the column lies inside it. On the server, that
// needs a row index within the result; on SQLite, a last step that gave a row.
bool isColumn(const KeptStatement* k, int column)
{
    if (onServer(k))
        return k->result && k->row >= 0 && k->row < PQntuples(k->result) && column >= 0
               && column < PQnfields(k->result);
    return k->step == SQLITE_ROW && column >= 0 && column < sqlite3_column_count(k->stmt);
}

} // namespace

QVariant Rows::value(int column) const
{
    if (m_query)
        return m_query->value(column);
    if (!isColumn(m_kept, column))
        return {};
    if (onServer(m_kept)) {
        // As the driver gives them: an INTEGER as an int, a BIGINT as a
        // 64-bit one (unsigned when not negative), a text as a QString;
        // NULL as a null of that type.
        const unsigned type = PQftype(m_kept->result, column);
        const bool null = PQgetisnull(m_kept->result, m_kept->row, column);
        if (type == ServerColumn::Int4 || type == ServerColumn::Int2)
            return null ? QVariant(QMetaType::fromType<int>()) : QVariant(int(whole(column)));
        if (type == ServerColumn::Int8) {
            if (null)
                return QVariant(QMetaType::fromType<qlonglong>());
            const qint64 v = whole(column);
            // Example: -5 comes back as qlonglong -5, and 5 as qulonglong 5.
            return v < 0 ? QVariant(qlonglong(v)) : QVariant(qulonglong(v));
        }
        // Every other server type, including numeric and date ones, comes back as its text.
        return null ? QVariant(QMetaType::fromType<QString>()) : QVariant(text(column));
    }
    sqlite3_stmt* s = m_kept->stmt;
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, column));
    // A SQLite NULL is a null QString, whatever the column was declared as.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        // The blob's bytes are copied into the QByteArray, so the value outlives the next step.
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, column)),
                                   sqlite3_column_bytes(s, column)));
    default: return QVariant(text(column));
    }
}

QString Rows::text(int column) const
{
    // Outside a row, value() gives an invalid QVariant, whose string is empty.
    if (m_query || !isColumn(m_kept, column))
        return value(column).toString();
    if (onServer(m_kept)) {
        if (PQgetisnull(m_kept->result, m_kept->row, column))
            return {};
        return QString::fromUtf8(PQgetvalue(m_kept->result, m_kept->row, column),
                                 PQgetlength(m_kept->result, m_kept->row, column));
    }
    switch (sqlite3_column_type(m_kept->stmt, column)) {
    case SQLITE_TEXT: return textOf(m_kept->stmt, column);
    case SQLITE_NULL: return {};
    default: return value(column).toString();
    }
}

qint64 Rows::whole(int column) const
{
    if (m_query || !isColumn(m_kept, column))
        return value(column).toLongLong();
    if (onServer(m_kept)) {
        if (PQgetisnull(m_kept->result, m_kept->row, column))
            return 0;
        if (ServerColumn::isWhole(PQftype(m_kept->result, column)))
            return std::strtoll(PQgetvalue(m_kept->result, m_kept->row, column), nullptr, 10);
        return text(column).toLongLong();
    }
    switch (sqlite3_column_type(m_kept->stmt, column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(m_kept->stmt, column);
    case SQLITE_NULL: return 0;
    default: return value(column).toLongLong();
    }
}

StoredMoment Rows::moment(int column) const
{
    if (m_query || !isColumn(m_kept, column))
        return StoredMoment::fromDb(value(column));
    if (onServer(m_kept)) {
        if (PQgetisnull(m_kept->result, m_kept->row, column))
            return {};
        return StoredMoment::fromStoredText(text(column));
    }
    // A non-text SQLite value, a number or NULL, goes to StoredMoment::fromDb as value() gives it.
    if (sqlite3_column_type(m_kept->stmt, column) != SQLITE_TEXT)
        return StoredMoment::fromDb(value(column));
    return StoredMoment::fromStoredText(textOf(m_kept->stmt, column));
}

int Rows::numRowsAffected() const
{
    if (m_query)
        return m_query->numRowsAffected();
    if (onServer(m_kept))
        return m_kept->result ? std::atoi(PQcmdTuples(m_kept->result)) : 0;
    // Counts the rows changed by the connection's most recent insert, update or delete, whichever
    // statement ran it.
    return sqlite3_changes(sqlite3_db_handle(m_kept->stmt));
}

QVariant Rows::lastInsertId() const
{
    if (m_query)
        return m_query->lastInsertId();
    if (onServer(m_kept))
        return {}; // a server's insert gives its key by RETURNING
    // The rowid of the connection's most recent successful insert, whichever statement made it.
    return QVariant(qlonglong(sqlite3_last_insert_rowid(sqlite3_db_handle(m_kept->stmt))));
}
