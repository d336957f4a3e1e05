#pragma once

#include "cash/CashSummary.h"
#include "common/AmountText.h"
#include "common/Money.h"
#include "report/ReportData.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class Database;

// The cash counted in a drawer: a total as typed, or counts per note
// (200, 100, 50, 20, 10, 5, 1 TL) with the coins as an amount.
struct DrawerCount {
    static const QList<int>& notes();

    std::optional<Money> total; // typed total; used when no piece was counted
    QMap<int, int> pieces;      // note value → count
    Money coins;

    // From the window's fields: a total, note counts (whole numbers) and
    // the coins; empty fields are 0. No value when a field holds anything
    // else (an amount below 0 or past the largest amount too).
    static std::optional<DrawerCount> fromFields(const AmountInput& total, const QMap<int, QString>& pieces,
                                                 const AmountInput& coins);

    bool byPieces() const;
    Money sum() const;
    // "200=3;100=2;madeni=12,50" (empty for a typed total).
    QString text() const;
};

// The span a counter's drawer closes: after `from`, up to and including
// `to`. It starts where the counter's previous close ended (a shop may
// work past midnight); a counter that never closed starts at its first
// opening float, else at the start of the day.
struct DrawerSpan {
    QString counter;
    QDateTime from;
    QDateTime to;
    qint64 previousNo = 0; // the close it follows (0: none)
};

// A drawer's figures over a span, each summed by the database from the
// rows the counter posted in it.
struct DayFigures {
    SalesFigures sales;        // the cash summary's figures over the span
    Money returnHandedBack;    // handed back over the counter for returns
    Money returnCashOwn;       // of it, what came off this counter's sales' cash part
    Money returnCashOthers;    // this counter's sales' cash part handed back at other counters
    Money expensesCash;        // expenses paid from the drawer
    Money orderCash, orderCard, orderCredit; // service orders paid at this counter
    Money openingFloat;
    Money lateChanges;         // changes to this counter's closed spans not yet taken in

    // Cash sales as taken (before returns took their cash part off).
    Money cashSales() const { return sales.cashSales + returnCashOwn + returnCashOthers; }
    // What the span's own postings put into the drawer.
    Money ownCash() const
    {
        return cashSales() - returnHandedBack + sales.collectedCash - sales.paidCash - expensesCash + orderCash;
    }
    Money expectedCash() const { return openingFloat + ownCash() + lateChanges; }
};

// One operator's part of a span (sales and collections they posted).
struct OperatorFigures {
    QString name;
    int saleCount = 0;
    Money cash;
    Money card;
};

// A row of the closed days' list.
struct ClosedDay {
    qint64 no = 0;
    QDateTime from;
    QDateTime to;
    QString operatorName;
    Money expected;
    Money counted;
    Money difference;
    // Set when the span's rows were changed after the close: by how much
    // its cash (or, when the cash stayed, its turnover) differs now.
    std::optional<Money> changedLater;
};

// The day close ("GÜN SONU") of this counter's drawer and its opening float.
class DayClose {
public:
    explicit DayClose(Database& db);

    // Who closes or opens the drawer: the operator the program knows at
    // this counter. Today that is the login's user row (row 1: the login
    // does not tell users apart); this is the one place that names them.
    static QString operatorName(Database& db);

    // The counter's open span up to now with its figures: what "GÜN SONU" shows.
    struct Open {
        DrawerSpan span;
        DayFigures figures;
        QList<OperatorFigures> operators;
    };
    Open open();

    // "GÜNÜ KAPAT": writes the day end of `seen` (the span open() returned),
    // summed again at the moment of the close, in one transaction. A span
    // that another close took meanwhile is refused (Stale) and nothing is
    // written.
    struct Closed {
        enum class Kind { Closed, Refused, Stale };
        Kind kind = Kind::Refused;
        QString message;
        qint64 no = 0;
        DrawerSpan span;
        DayFigures figures;
        Money counted;
        Money difference() const { return counted - figures.expectedCash(); }
    };
    Closed close(const DrawerSpan& seen, const DrawerCount& count, const QString& note, const QString& operatorName);

    // The opening float: asked once at the first posting after a close (a
    // counter that never closed is not asked).
    bool needsFloat();
    // A float is recorded for the open span.
    bool floatRecorded();
    // Invalid: below 0 or beyond the largest amount.
    enum class FloatSaved { Saved, AlreadyRecorded, Invalid };
    FloatSaved recordFloat(Money amount, const QString& operatorName);

    // Closed days of this counter, newest first.
    QList<ClosedDay> closedDays(int limit, int offset);
    // The day report of a closed day exactly as recorded at its close.
    ReportData report(qint64 no);

    // "Fazla" / "Eksik" / "Tam" for a difference.
    static QString differenceWord(Money difference);

    // The figures of a counter's drawer over (from, to]: without float and
    // late changes.
    static DayFigures figures(Database& db, const QString& counter, const QDateTime& from, const QDateTime& to);

private:
    struct LastClose {
        qint64 no = 0;
        QDateTime at;
    };
    LastClose lastClose();
    DrawerSpan spanUntil(const QDateTime& to);
    Money floatIn(const DrawerSpan& span);
    Money lateChanges(const QDateTime& until);
    QList<OperatorFigures> operators(const DrawerSpan& span);

    Database& m_db;
};
