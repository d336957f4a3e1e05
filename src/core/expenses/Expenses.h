#pragma once

#include "common/AmountText.h"
#include "common/Money.h"
#include "common/Outcome.h"
#include "report/ReportData.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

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

// The fields of the expenses window an outcome sends the caret to.
enum class ExpenseField { None, Name, Amount };
using ExpenseOutcome = Outcome<ExpenseField>;

// The shop's expenses: recording, listing, totals, deleting and the
// "GİDERLER LİSTESİ" printout. A refusal writes nothing.
class Expenses {
public:
    explicit Expenses(Database& db);

    // The amount as the field takes it (AmountLimits::AmountDigits before
    // the comma); an empty field or one that is not a number is refused.
    // The row is dated today. `cash`: paid from the drawer (the day close
    // counts it out of the expected cash); otherwise paid another way. Saved:
    // a notice.
    ExpenseOutcome save(const QString& name, const QString& note, const AmountInput& amount,
                        const QDate& today, bool cash = true);

    // A range filter's checks ("Filtrele").
    static ExpenseOutcome checkRange(const QDate& from, const QDate& to, const QDate& today);

    QList<Expense> page(const ExpenseFilter& filter, int limit, int offset);
    Money total(const ExpenseFilter& filter);
    // Asks "Seçili Kaydı Silmek…" first; confirmed, deletes. Nothing chosen
    // (kimlik 0) or a row already gone: not gone ahead, nothing to say.
    ExpenseOutcome remove(qint64 kimlik, bool confirmed = false);

    // The rows of the filter, newest first, for the printout ("GIDERLER").
    ReportData report(const ExpenseFilter& filter);
    inline static const QString ReportList = QStringLiteral("GIDERLER");

private:
    QString where(const ExpenseFilter& filter, QVariantList& binds) const;

    Database& m_db;
};
