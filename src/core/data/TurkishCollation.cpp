#include "TurkishCollation.h"

#include "Database.h"

#include <QCollator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace TurkishCollation {
namespace {

const QCollator& collator()
{
    static const QCollator c = [] {
        QCollator t(QLocale(QLocale::Turkish, QLocale::Turkey));
        t.setCaseSensitivity(Qt::CaseSensitive);
        t.setNumericMode(false);
        return t;
    }();
    return c;
}

int sqliteCompare(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compare(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                   QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

} // namespace

int compare(const QString& a, const QString& b)
{
    const int c = collator().compare(a, b);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a == b ? 0 : (a < b ? -1 : 1);
}

bool install(const QSqlDatabase& sqlite)
{
    const QVariant handle = sqlite.driver() ? sqlite.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    auto* h = *static_cast<sqlite3* const*>(handle.data());
    if (!h)
        return false;
    return sqlite3_create_collation(h, SqliteName.toUtf8().constData(), SQLITE_UTF8, nullptr, &sqliteCompare)
           == SQLITE_OK;
}

QString orderBy(const Database& db, const QString& quotedColumn)
{
    return db.dialect() == Database::Dialect::PostgreSQL
               ? quotedColumn + QStringLiteral(" COLLATE \"tr-TR-x-icu\"")
               : quotedColumn + QStringLiteral(" COLLATE ") + SqliteName;
}

} // namespace TurkishCollation
