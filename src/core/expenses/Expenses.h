#pragma once

#include "common/Money.h"
#include "report/ReportData.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;
class Messages;

// One expense (a row of MasrafGiderler).
struct Expense {
    qint64 kimlik = 0;
    QDate tarih;
    QString giderAdi;
    QString aciklama;
    Money miktar;
};

// Which expenses the grid shows: all, today's ("Günlük Gider"), the last
// 30 days' ("Aylık Gider", today − 30 on, no upper bound) or a range of days.
struct ExpenseFilter {
    enum class Kind { All, Today, Last30Days, Range };
    Kind kind = Kind::All;
    QDate from;
    QDate to;

    static ExpenseFilter all() { return {}; }
    static ExpenseFilter today(const QDate& today) { return {Kind::Today, today, today}; }
    static ExpenseFilter last30Days(const QDate& today) { return {Kind::Last30Days, today.addDays(-30), QDate()}; }
    static ExpenseFilter range(const QDate& from, const QDate& to) { return {Kind::Range, from, to}; }
};

// The shop's expenses: recording, listing, totals, deleting and the
// "GİDERLER LİSTESİ" printout. Refusals are said through Messages and
// write nothing.
class Expenses {
public:
    Expenses(Database& db, Messages& messages);

    enum class Saved { Done, AmountEmpty, NameEmpty, AmountInvalid };
    // The amount as the field takes it: digits and one comma, at most
    // AmountLimits::AmountDigits before it and NumberEntry::MaxDecimals
    // after it ("12,50" is 12,50); anything else is refused. The row is
    // dated today. `cash`: paid from the drawer (the day close counts it
    // out of the expected cash); otherwise paid another way.
    Saved save(const QString& name, const QString& note, const QString& amount, const QDate& today,
               bool cash = true);

    // A range filter's checks ("Filtrele"); false after saying why.
    bool checkRange(const QDate& from, const QDate& to, const QDate& today);

    QList<Expense> page(const ExpenseFilter& filter, int limit, int offset);
    Money total(const ExpenseFilter& filter);
    // After the question "Seçili Kaydı Silmek…"; false when not confirmed.
    bool remove(qint64 kimlik);

    // The rows of the filter, newest first, for the printout ("GIDERLER").
    ReportData report(const ExpenseFilter& filter);
    inline static const QString ReportList = QStringLiteral("GIDERLER");

private:
    QString where(const ExpenseFilter& filter, QVariantList& binds) const;

    Database& m_db;
    Messages& m_messages;
};
