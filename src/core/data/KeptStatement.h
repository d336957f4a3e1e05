#pragma once

#include <QSqlQuery>
#include <QString>
#include <memory>

struct sqlite3_stmt;

// A statement the connection keeps prepared for its life: on SQLite its
// own prepared statement on the driver's handle, on a server the driver's
// prepared query. `step` is the result of the latest step (SQLite).
struct KeptStatement {
    QString sql;
    sqlite3_stmt* stmt = nullptr;
    std::unique_ptr<QSqlQuery> query;
    int step = 0;

    KeptStatement() = default;
    KeptStatement(const KeptStatement&) = delete;
    KeptStatement& operator=(const KeptStatement&) = delete;
    ~KeptStatement();
};
