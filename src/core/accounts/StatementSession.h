#pragma once

#include "AccountMovement.h"
#include "AccountPostings.h"
#include "StatementChart.h"
#include "StatementRules.h"
#include "common/Outcome.h"

class Database;
class PrintSink;
class SettingsStore;
class SheetWriter;

// What the statement window ("Cari Hesap Ekstresi") does for one customer:
// narrow the list to a range, report it, fill its sheet, open a collection
// or payment for editing, cancel one, show a movement's receipt again.
class StatementSession {
public:
    using Field = StatementRules::Field;
    using Result = Outcome<Field>;

    StatementSession(Database& db, qint64 customerNo);

    qint64 customerNo() const { return m_customerNo; }
    const QString& customerName() const { return m_customerName; }
    // What the list shows: the whole history until a "Tamam" narrowed it.
    const AccountMovement::Query& query() const { return m_query; }

    // "Tamam": the range checked, and refused when the customer never had a
    // movement; else the list's query becomes the range (by number: a
    // same-named customer's movements stay out).
    Result narrow(const QDate& from, const QDate& to);
    // "Raporla": the range of the pickers (see StatementRules::reportRange)
    // in preview.
    Result report(bool startChosen, const QDate& start, bool endChosen, const QDate& end, PrintSink& sink);
    // The balance picture over a range.
    StatementChart chart(const QDate& from, const QDate& to) const;
    // "Excel": the listed movements into the sheet; refused when none.
    Result fillSheet(SheetWriter& sheet);

    // A double-click: the movement's fields for the edit window (throws
    // PostingRefused when it is no collection or payment, or gone).
    AccountPostings::EditForm editForm(qint64 movementNo);
    // The menu's "Sil": refused for other kinds, else the question; then
    // the cancel, which says so.
    Result askCancel(const AccountMovement& m) const;
    Result cancel(const AccountMovement& m);
    // The menu's "Geriye Dönük Fişe Bak".
    Result retroReceipt(const SettingsStore& settings, PrintSink& sink, const AccountMovement& m);

private:
    Database& m_db;
    qint64 m_customerNo;
    QString m_customerName;
    AccountMovement::Query m_query;
};
