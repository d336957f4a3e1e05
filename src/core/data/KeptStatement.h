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

// The server's column types a kept statement reads itself: whole numbers
// and texts (a statement giving any other is left to the driver).
namespace ServerColumn {
constexpr unsigned Int8 = 20, Int2 = 21, Int4 = 23, Text = 25, Bpchar = 1042, Varchar = 1043;
constexpr bool isWhole(unsigned type) { return type == Int8 || type == Int2 || type == Int4; }
constexpr bool readsDirectly(unsigned type)
{
    return isWhole(type) || type == Text || type == Bpchar || type == Varchar;
}
} // namespace ServerColumn
