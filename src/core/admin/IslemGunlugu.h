#pragma once

#include "Operator.h"
#include "data/TableNames.h"
#include "common/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Database;
class QTextDocument;
class SheetWriter;

// The record of who did what: an append-only table. A posting writes its
// entry with IslemGunlugu::write inside its own transaction, so the entry
// lands exactly when the posting does. No window edits or deletes it.
namespace IslemGunlugu {

inline const QString& Table = TableNames::ActionRecord;
// Column names, in the table's order.
inline const QString No = QStringLiteral("No");
inline const QString Zaman = QStringLiteral("Zaman");
inline const QString KullaniciNo = QStringLiteral("KullaniciNo");
inline const QString KullaniciAdi = QStringLiteral("KullaniciAdi");
inline const QString OnaylayanNo = QStringLiteral("OnaylayanNo");
inline const QString OnaylayanAdi = QStringLiteral("OnaylayanAdi");
inline const QString Istasyon = QStringLiteral("Istasyon");
inline const QString Islem = QStringLiteral("Islem");
inline const QString Kayit = QStringLiteral("Kayit");
inline const QString Onceki = QStringLiteral("Onceki");
inline const QString Sonraki = QStringLiteral("Sonraki");
inline const QString Aciklama = QStringLiteral("Aciklama");

// Action names besides those of Rights::text.
inline const QString Login = QStringLiteral("Giriş");
inline const QString WrongPin = QStringLiteral("Hatalı PIN");
inline const QString Logout = QStringLiteral("Kullanıcı Değiştir");
inline const QString ApprovalRefused = QStringLiteral("Onay Verilmedi");
inline const QString DayClose = QStringLiteral("Gün Sonu");

struct Entry {
    QString action;            // Islem
    QString record;            // Kayit: the record it touched ("Fiş No: 7000012")
    std::optional<Money> before;
    std::optional<Money> after;
    QString text;              // Aciklama, a short text
    // Whose entry it is; unset: the operator logged in on the connection.
    std::optional<Operator> by;
};

// Appends one entry: now, the operator (or entry.by), the manager who
// approved the action on the spot if any, the workstation. Joins the
// caller's transaction.
void write(Database& db, const Entry& entry);
// For an action done outside the database (a settings file, a design, a
// backup file): called once it stood, the entry in a transaction of its
// own. The action stands even when the entry cannot be written then: the
// failure goes to the error log (a damaged database is still thrown).
// False when it was not written.
bool writeAfter(Database& db, const Entry& entry);

// CREATE statements of the table and its indexes (autonumber type of the
// dialect given).
QStringList createStatements(const QString& autoNumberType);

// A page of the list: newest first, filtered.
struct Filter {
    QDate from;
    QDate to;
    QString operatorName; // empty: everyone
    QString action;       // empty: every action
};
struct Row {
    qint64 no = 0;
    QDateTime moment;
    QString operatorName;
    QString approverName;
    QString workstation;
    QString action;
    QString record;
    std::optional<Money> before;
    std::optional<Money> after;
    QString text;
};
QList<Row> read(Database& db, const Filter& filter, int limit = 5000);
// The names and actions found in the record, for the filters' choices.
QStringList operatorNames(Database& db);
QStringList actions(Database& db);
// The list's column captions, as the window, the A4 print and the sheet
// show them.
QStringList captions();

// The A4 list of the filtered entries (built-in design "islem_gunlugu").
std::unique_ptr<QTextDocument> report(Database& db, const Filter& filter);
// The filtered entries into a sheet: captions in row 1, then one row each.
void writeSheet(Database& db, const Filter& filter, SheetWriter& sheet);
// The filter in words, for the print's heading.
QString filterText(const Filter& filter);

} // namespace IslemGunlugu
