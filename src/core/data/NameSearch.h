#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// The customer-name search of the order lists: every word of the typed text
// must occur somewhere in the name, in any order, without telling letter
// case or the Turkish letter pairs apart (ı i I İ, o ö, u ü, c ç, g ğ, s ş
// count as one letter each). "ALİ ŞEN" finds "ŞEN ALİ" and "Ali Şen";
// "İSMAİL" finds "ISMAIL" and "İsmail". '%', '_' and '[' are plain letters.
// The condition is evaluated by the database (SQLite and PostgreSQL alike)
// with bound values.
namespace NameSearch {

// The words of the text: split at blanks, empty words dropped. A text of
// blanks has no words: a search for it is no search at all.
QStringList words(const QString& text);

// The letter every member of its class becomes; letters without a class
// become lower case (A-Z), any other character stays as it is.
QString fold(const QString& text);

struct Condition {
    QString sql; // empty when the text has no words
    QVariantList binds;
    bool isEmpty() const { return sql.isEmpty(); }
};

// The condition on a quoted column ("\"MusteriAdi\"").
Condition condition(const Database& db, const QString& quotedColumn, const QString& text);

// The SQL expression that folds a column as fold() does, on the database's dialect.
QString foldExpression(const Database& db, const QString& quotedColumn);

} // namespace NameSearch
