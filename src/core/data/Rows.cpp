#include "Rows.h"

#include "Database.h"
#include "KeptStatement.h"

#include <sqlite3.h>

KeptStatement::~KeptStatement()
{
    if (stmt)
        sqlite3_finalize(stmt);
}

// A server's kept statement is the driver's query; SQLite's is read here.
Rows::Rows(KeptStatement& kept, Database& db)
    : m_query(kept.stmt ? nullptr : kept.query.get()), m_kept(kept.stmt ? &kept : nullptr), m_db(&db)
{
}

bool Rows::next()
{
    if (m_query)
        return m_query->next();
    // The first step was taken when the statement ran (so a write runs even
    // when nobody reads its rows).
    if (!m_started) {
        m_started = true;
        return m_kept->step == SQLITE_ROW;
    }
    if (m_kept->step != SQLITE_ROW)
        return false;
    m_kept->step = sqlite3_step(m_kept->stmt);
    if (m_kept->step == SQLITE_ROW)
        return true;
    if (m_kept->step != SQLITE_DONE)
        m_db->failStep(*m_kept);
    return false;
}

QVariant Rows::value(int column) const
{
    if (m_query)
        return m_query->value(column);
    sqlite3_stmt* s = m_kept->stmt;
    if (m_kept->step != SQLITE_ROW || column < 0 || column >= sqlite3_column_count(s))
        return {};
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, column));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, column)),
                                   sqlite3_column_bytes(s, column)));
    default: return QVariant(text(column));
    }
}

namespace {

// The stored UTF-8 of a text column, converted by Qt (faster than having
// SQLite make UTF-16 of it).
QString textOf(sqlite3_stmt* s, int column)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(s, column));
}

bool isColumn(const KeptStatement* kept, int column)
{
    return kept->step == SQLITE_ROW && column >= 0 && column < sqlite3_column_count(kept->stmt);
}

} // namespace

QString Rows::text(int column) const
{
    if (m_query || !isColumn(m_kept, column))
        return value(column).toString();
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
    switch (sqlite3_column_type(m_kept->stmt, column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(m_kept->stmt, column);
    case SQLITE_NULL: return 0;
    default: return value(column).toLongLong();
    }
}

StoredMoment Rows::moment(int column) const
{
    if (m_query || !isColumn(m_kept, column) || sqlite3_column_type(m_kept->stmt, column) != SQLITE_TEXT)
        return StoredMoment::fromDb(value(column));
    return StoredMoment::fromStoredText(textOf(m_kept->stmt, column));
}

int Rows::numRowsAffected() const
{
    if (m_query)
        return m_query->numRowsAffected();
    return sqlite3_changes(sqlite3_db_handle(m_kept->stmt));
}

QVariant Rows::lastInsertId() const
{
    if (m_query)
        return m_query->lastInsertId();
    return QVariant(qlonglong(sqlite3_last_insert_rowid(sqlite3_db_handle(m_kept->stmt))));
}
