#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The tables of the shop's database: every field with its kind, and the
// indexes the windows search, filter, sort and join on.
namespace Schema {

enum class Kind {
    AutoNumber, // key assigned on insert
    Integer,    // 32-bit whole number (flags 0/1)
    BigInt,     // whole number without decimals (a decimal(18,0) field)
    Text,       // text of at most `length` characters (not enforced by the store)
    Memo,       // long text
    DateTime,   // stored as "yyyy-MM-dd HH:mm:ss", which sorts and compares as time does
    Money,      // exact, four decimals: stored as a 64-bit count of ten-thousandths
    YesNo,      // 0 / 1
};

struct Field {
    QString name;
    Kind kind;
    int length = 0;
};

struct Index {
    QStringList columns;
    bool unique = false;
};

struct Table {
    QString name;
    std::vector<Field> fields;
    std::vector<Index> indexes;

    const Field* field(const QString& name) const;
    QString key() const; // the autonumber field
};

const std::vector<Table>& tables();
const Table* table(const QString& name);

} // namespace Schema
