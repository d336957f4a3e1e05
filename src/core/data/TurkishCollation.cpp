/*
 * Compares texts in Turkish alphabetical order over their UTF-8 bytes and plugs that comparison
 * into the databases. compareUtf8 decodes both texts code point by code point and compares their
 * primary weights. A tie is broken by bytes and then by length, so only identical texts compare
 * equal. The same function serves compare for QStrings and, through sqliteCompare, the collation
 * registered on an SQLite connection. orderBy and nameIndexStatement pick the ICU collation
 * instead on PostgreSQL.
 */
#include "TurkishCollation.h"

#include "Database.h"
#include "TableNames.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <sqlite3.h>

namespace TurkishCollation {
namespace {

// The Turkish alphabet; upper and lower case share a place, a circumflex
// vowel comes right after its plain vowel.
constexpr char32_t Alphabet[][2] = {
    {U'A', U'a'}, {U'B', U'b'}, {U'C', U'c'}, {U'Ç', U'ç'}, {U'D', U'd'}, {U'E', U'e'}, {U'F', U'f'},
    {U'G', U'g'}, {U'Ğ', U'ğ'}, {U'H', U'h'}, {U'I', U'ı'}, {U'İ', U'i'}, {U'J', U'j'}, {U'K', U'k'},
    {U'L', U'l'}, {U'M', U'm'}, {U'N', U'n'}, {U'O', U'o'}, {U'Ö', U'ö'}, {U'P', U'p'}, {U'Q', U'q'},
    {U'R', U'r'}, {U'S', U's'}, {U'Ş', U'ş'}, {U'T', U't'}, {U'U', U'u'}, {U'Ü', U'ü'}, {U'V', U'v'},
    {U'W', U'w'}, {U'X', U'x'}, {U'Y', U'y'}, {U'Z', U'z'},
};

// The primary weight of a character: blanks and signs first, then digits,
// then letters in Turkish order, then everything else by its code.
quint32 weight(char32_t c)
{
    // An ASCII blank or sign weighs its own code, below 0x80, so it sorts before the digits at
    // 0x100 to 0x109.
    if (c < 0x80 && !((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')))
        return c; // blanks and signs
    if (c >= U'0' && c <= U'9')
        return 0x100 + (c - U'0');
    switch (c) {
    // A letter weighs 0x200 + 4 × its place in Alphabet. Â gets 0x201: after a (0x200), before b
    // (0x204). Î follows i (place 11), and Û follows u (place 25).
    case U'Â': case U'â': return 0x200 + 0 * 4 + 1;
    case U'Î': case U'î': return 0x200 + 11 * 4 + 1;
    case U'Û': case U'û': return 0x200 + 25 * 4 + 1;
    default: break;
    }
    for (int i = 0; i < int(std::size(Alphabet)); ++i)
        if (Alphabet[i][0] == c || Alphabet[i][1] == c)
            return 0x200 + quint32(i) * 4;
    // Characters outside the table start at 0x10000, above every letter weight, and keep their
    // code point order.
    return 0x10000 + c;
}

// Reads one code point of UTF-8 text (a broken byte counts as itself).
char32_t next(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    // The lead byte gives the count of continuation bytes; a stray continuation byte (0x80 to
    // 0xBF) reads with none.
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // 0x3F >> more keeps the lead byte's payload bits: 5 for a two-byte lead, 4 for three, 3 for
    // four.
    char32_t c = b & (0x3F >> more);
    // Decoding stops at the text's end or at a byte that is not a continuation, which is left for
    // the next call.
    while (more-- > 0 && p < end && (*p & 0xC0) == 0x80)
        c = (c << 6) | (*p++ & 0x3F);
    return c;
}

int compareUtf8(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB)
{
    const unsigned char* pa = a;
    const unsigned char* pb = b;
    const unsigned char* ea = a + lengthA;
    const unsigned char* eb = b + lengthB;
    while (pa < ea && pb < eb) {
        const quint32 wa = weight(next(pa, ea));
        const quint32 wb = weight(next(pb, eb));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // Every weight matched but one text ran out first: the shorter one sorts first.
    if ((pa < ea) != (pb < eb))
        return pa < ea ? 1 : -1;
    // Equal in Turkish order: the bytes decide, so the order is total.
    const int c = std::memcmp(a, b, size_t(std::min(lengthA, lengthB)));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

int sqliteCompare(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareUtf8(static_cast<const unsigned char*>(a), lengthA, static_cast<const unsigned char*>(b), lengthB);
}

} // namespace

int compare(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char*>(ua.constData()), int(ua.size()),
                       reinterpret_cast<const unsigned char*>(ub.constData()), int(ub.size()));
}

bool install(const QSqlDatabase& sqlite)
{
    // The driver hands back the sqlite3* inside a QVariant; its type name is checked before the
    // pointer is taken out.
    const QVariant handle = sqlite.driver() ? sqlite.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    return install(*static_cast<sqlite3* const*>(handle.data()));
}

bool install(sqlite3* handle)
{
    if (!handle)
        return false;
    // No user data is passed, and sqliteCompare ignores its first argument.
    return sqlite3_create_collation(handle, SqliteName.toUtf8().constData(), SQLITE_UTF8, nullptr, &sqliteCompare)
           == SQLITE_OK;
}

QString orderBy(const Database& db, const QString& quotedColumn)
{
    return db.dialect() == Database::Dialect::PostgreSQL
               ? quotedColumn + QStringLiteral(" COLLATE \"tr-TR-x-icu\"")
               : quotedColumn + QStringLiteral(" COLLATE ") + SqliteName;
}

QString nameIndexStatement(const Database& db)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3, %4)")
        .arg(Database::q(NameIndex), Database::q(TableNames::Customers),
             orderBy(db, Database::q(QStringLiteral("AdiSoyadi"))), Database::q(QStringLiteral("MusteriNo")));
}

} // namespace TurkishCollation
