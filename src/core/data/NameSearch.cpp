#include "NameSearch.h"

#include "Database.h"

#include <QRegularExpression>

namespace {

// The letters that change, and what each becomes. A-Z is folded to a-z by
// the same table, so the two databases fold identically (PostgreSQL's
// lower() would follow the server's locale).
const QString From = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZıİöÖüÜçÇğĞşŞ");
const QString To = QStringLiteral("abcdefghijklmnopqrstuvwxyziioouuccggss");

QString sqlText(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

QStringList NameSearch::words(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

QString NameSearch::fold(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const auto i = From.indexOf(c);
        if (i >= 0)
            c = To.at(i);
    }
    return out;
}

QString NameSearch::foldExpression(const Database& db, const QString& quotedColumn)
{
    if (db.dialect() == Database::Dialect::PostgreSQL)
        return QStringLiteral("translate(%1, %2, %3)").arg(quotedColumn, sqlText(From), sqlText(To));
    // SQLite's lower() folds A-Z only: the other letters are replaced first.
    QString e = quotedColumn;
    for (qsizetype i = 26; i < From.size(); ++i)
        e = QStringLiteral("replace(%1, '%2', '%3')").arg(e, From.at(i), To.at(i));
    return QStringLiteral("lower(%1)").arg(e);
}

NameSearch::Condition NameSearch::condition(const Database& db, const QString& quotedColumn, const QString& text)
{
    const QStringList ws = words(text);
    Condition c;
    if (ws.isEmpty())
        return c;
    const QString folded = foldExpression(db, quotedColumn);
    const bool sqlite = db.dialect() == Database::Dialect::SQLite;
    QStringList parts;
    for (const QString& w : ws) {
        if (sqlite) {
            // A quick sieve first, on the column as it is: SQLite's LIKE
            // already ignores the case of A-Z, and a letter with a class is
            // one character whichever member it is ('_'). Only the names it
            // lets through are folded.
            parts << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(quotedColumn);
            QString sieve = Database::containsPattern(w);
            for (QChar& ch : sieve)
                if (From.indexOf(ch) >= 26 || QStringLiteral("IiOoUuCcGgSs").contains(ch))
                    ch = QLatin1Char('_');
            c.binds << sieve;
        }
        parts << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(folded);
        c.binds << Database::containsPattern(fold(w));
    }
    c.sql = QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    return c;
}
