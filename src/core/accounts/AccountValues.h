#pragma once

#include <QString>

// Values the account postings store and other rules find again: each is
// written by one rule (a sale, an intake, a collection, a return) and read
// by others (the statement, the cash summary, the cancellations, the
// numbering), so writer and reader both use these.
namespace AccountValues {

// cariHareketleri.HareketTipi: the kind of a customer's movement.
inline const QString KindCollection = QStringLiteral("Tahsilat");
inline const QString KindPayment = QStringLiteral("Ödeme");
inline const QString KindSale = QStringLiteral("POS Satış");
inline const QString KindReturn = QStringLiteral("POS İade");
inline const QString KindService = QStringLiteral("Üretim Hizmet");

// Finans.islemTipi: the only payment types a collection or payment takes
// (the cash summary and the day close count by these).
inline const QString TypeCash = QStringLiteral("Nakit");
inline const QString TypeCard = QStringLiteral("Kredi Kartı");
inline const QString TypeCheque = QStringLiteral("Çek");

} // namespace AccountValues
