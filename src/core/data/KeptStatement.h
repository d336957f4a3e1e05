#pragma once

#include <QSqlQuery>
#include <QString>
#include <memory>

struct sqlite3_stmt;
struct pg_result;

// A statement the connection keeps prepared for its life: on SQLite its
// own prepared statement on the driver's handle (`step`: the result of the
// latest step); on a server, when every column it gives is a whole number
// or a text, a statement prepared through libpq on the driver's connection
// (`pgName`; `result` and `row` while it is read); otherwise the driver's
// prepared query.
struct KeptStatement {
    QString sql;
    sqlite3_stmt* stmt = nullptr;
    QByteArray pgName;
    pg_result* result = nullptr;
    int row = -1;
    std::unique_ptr<QSqlQuery> query;
    int step = 0;

    bool direct() const { return stmt || !pgName.isEmpty(); }

    KeptStatement() = default;
    KeptStatement(const KeptStatement&) = delete;
    KeptStatement& operator=(const KeptStatement&) = delete;
    ~KeptStatement();
};
