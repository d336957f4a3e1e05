#pragma once

#include "StoredMoment.h"

#include <QSqlQuery>
#include <QVariant>

class Database;
struct KeptStatement;

// The rows of a read, a row at a time, each value by its column's position:
// over a Qt query, or straight over a kept SQLite statement (no copy of the
// row into the driver's cache, no lookup of the statement's text). Values
// come as the SQLite driver gives them: an integer as a 64-bit one, a real
// as a double, text as a QString, NULL as a null QString.
class Rows {
public:
    explicit Rows(QSqlQuery& q) : m_query(&q) {}
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // On to the next row; false after the last one. A step that fails on the
    // way (a damaged page, a full disk) throws DbError as any statement does.
    bool next();
    // The current row's value in column `column` (invalid outside them).
    QVariant value(int column) const;
    // The same value read straight as what the reader wants, with the
    // conversions value() would give: text (a null QString for NULL), a
    // whole number (0 for NULL), a stored moment.
    QString text(int column) const;
    qint64 whole(int column) const;
    StoredMoment moment(int column) const;
    // What a write did: the rows it changed, the key of the row it added.
    int numRowsAffected() const;
    QVariant lastInsertId() const;

private:
    friend class Database;
    Rows(KeptStatement& kept, Database& db);

    QSqlQuery* m_query = nullptr;
    KeptStatement* m_kept = nullptr;
    Database* m_db = nullptr;
    bool m_started = false;
};
