#pragma once

#include "common/Money.h"
#include "data/StoredMoment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Database;

// One account movement (cariHareketleri): a posting that moved a
// customer's balance by Borc − Alacak.
struct AccountMovement {
    qint64 no = 0;
    StoredMoment tarih;        // the day of the posting
    StoredMoment detayliTarih; // its moment
    qint64 customerNo = 0;  // stored as text in MusteriNo
    QString customerName;
    QString kind;     // HareketTipi
    QString islemTipi;
    QString satisNo;  // the document behind it, as text
    QString aciklama;
    Money borc;
    Money alacak;
    Money bakiye;

    // How much the posting moved the balance.
    Money effect() const { return borc - alacak; }

    static std::optional<AccountMovement> byNo(Database& db, qint64 no);
    // A customer's movements, optionally within [from, to] by posting day.
    // byMoment: newest DetayliTarih first (the finance list); otherwise
    // newest posting day first (the statement).
    struct Query {
        qint64 customerNo = 0;
        QDate from;
        QDate to;
        bool byMoment = false;
    };
    static QList<AccountMovement> list(Database& db, const Query& query, int limit = -1, int offset = 0);
    static int count(Database& db, const Query& query);
    // Each movement of list() in its order, read one at a time (a history
    // of any length in the memory of one).
    static void each(Database& db, const Query& query, const std::function<void(const AccountMovement&)>& visit);
    // The last movement list() gives (the oldest), if any.
    static std::optional<AccountMovement> last(Database& db, const Query& query);
    // These movements in the order of `nos`; a number no longer there is
    // left out.
    static QList<AccountMovement> byNumbers(Database& db, const QList<qint64>& nos);
    // Whether the customer has any movement at all.
    static bool any(Database& db, qint64 customerNo);
};
