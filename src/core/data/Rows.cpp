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
    default: {
        const auto* text = static_cast<const QChar*>(sqlite3_column_text16(s, column));
        return QVariant(QString(text, sqlite3_column_bytes16(s, column) / int(sizeof(QChar))));
    }
    }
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
