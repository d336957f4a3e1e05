#pragma once

#include "ExchangeCredit.h"
#include "accounts/Customers.h"
#include "common/Money.h"
#include "common/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// One returned line as the return slip prints it.
struct ReturnedLine {
    QString name;
    Money quantity;
    Money amount; // the line's amount as sold
    Money refund; // what the return gave back for it
};

// What a return came to, for the window to show: the question to ask
// before it, a refusal (the line or sale changed since the list was read, or
// the posting was refused: nothing written), or done. Done without
// `returned` is nothing selected.
struct ReturnOutcome {
    Outcome<> outcome;
    bool returned = false; // written

    qint64 saleNo = 0;
    Money saleTotal;    // the sale's ToplamTutar before the return
    Money saleDiscount; // the sale's Kazanc
    bool saleRemoved = false;
    QList<ReturnedLine> lines;

    Money refund;     // everything the return gave back
    Money toAccount;  // of it, credited to the sale's customer's account
    Money handedBack; // of it, money handed back over the counter
    // The credit an exchange starts with: what was not put on an account,
    // by the kind it had been paid in.
    ExchangeCredit credit;
    const ExchangeCredit& exchangeCredit() const { return credit; }
};

// Taking back sold goods: one line of a recorded sale, or the whole sale.
// Every return asks first and is written in one transaction: the stock,
// the returned-goods row, the account credit, the sold line, the payment
// breakdown and the sale header land together or not at all.
//
// The money a return gives back is never more than the sale took: a line
// gives back its amount, at most what is left of the sale's total, and the
// sale's last line gives back all that is left (a discounted sale ends at
// 0, its header goes with its last line). That amount comes off the sale's
// payment breakdown in the order cash, credit, card, internet, no part going
// below 0. Only what comes off the credit part is credited to an account,
// always the sale's own customer; the rest is handed back.
//
// A sale of the same day has its breakdown row changed (and removed with the
// whole sale). A sale of an earlier day keeps its row, so that day's figures
// still equal what its drawer took: what came off is written as a row of its
// own, dated the day of the return, with the parts as negative amounts.
class SaleReturn {
public:
    enum class Question {
        Cancel, // "Satış İptali": the line return, "FİŞİ İADE" / "AL", the exchange
        Return, // "Satış İade": "FİŞİ İADE AL" / "YAZDIR"
    };

    explicit SaleReturn(Database& db);

    // The customer chosen in "Cari Adı" (0: none). It names the amount to
    // hand back in the question and is recorded with the returned goods of a
    // sale without a customer of its own.
    void setChosenCustomer(qint64 no, const QString& name)
    {
        m_chosenNo = no;
        m_chosenName = name;
    }
    // "Cari Adı" as it is typed: the distinct names of the first customers
    // that match, for the completer.
    QStringList customerNamesLike(const QString& typed) const;
    // "Cari Adı" chosen by its whole name: that customer becomes the chosen
    // one and is returned; an unknown name chooses nobody.
    std::optional<Customer> chooseCustomerNamed(const QString& name);

    // The logged-in user; empty: nobody.
    void setUser(const QString& type, const QString& name)
    {
        m_userType = type;
        m_userName = name;
    }

    // Every return is asked first: ask… gives the question (or nothing
    // selected, or the refusal of a stale row) and return… writes it after
    // "Evet", checking the row again.

    // "SEÇİLİ STOK" / "İADE AL": the sold line with this key (UrunSatisNo).
    ReturnOutcome askLine(qint64 lineKey) const;
    ReturnOutcome returnLine(qint64 lineKey);
    // The whole sale with this key (SatisNom) as the list showed it: a sale
    // whose total is no longer `seenTotal` is stale.
    // preface: said before the question (empty: nothing).
    ReturnOutcome askSale(qint64 saleKey, Money seenTotal, Question question, const QString& preface = {}) const;
    ReturnOutcome returnSale(qint64 saleKey, Money seenTotal);

private:
    template <class F>
    ReturnOutcome post(F&& fn);

    Database& m_db;
    qint64 m_chosenNo = 0;
    QString m_chosenName;
    QString m_userType;
    QString m_userName;
};
