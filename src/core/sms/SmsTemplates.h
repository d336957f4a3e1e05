#pragma once

#include "common/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

struct SmsAccount;

// Every message text the shop sends, composed from the account row's texts
// and flags. A piece in [ ] below is included only when its flag is set.
namespace SmsTemplates {

// Received template A: the intake memo, recomposed while the operator types.
// [ "Sayın " + name + " " ] + [ amount as typed + " Kg " ] + SMS_MESAJ_KABUL
// + [ " " + date "dd.MM.yyyy" + " " + time "HH:mm" ]. An empty amount leaves
// the amount piece out. The intake sends it through IntakeSms, which appends
// the receipt number.
QString receivedA(const SmsAccount& account, const QString& name, const QString& amountText,
                  const QDate& date, const QTime& time);

// Received template B: the preparation window's resend (no receipt number).
// [ "Sayın " + name + " " ] + [ amount with two decimals + " Kg " ] + " "
// + SMS_MESAJ_KABUL + [ " " + delivery "dd.MM.yyyy HH:mm" ].
QString receivedB(const SmsAccount& account, const QString& name, Money hazelnutKg,
                  const QDateTime& delivery);

// Ready template A: the preparation window's memo.
// "Sayın " + name + " " + SMS_MESAJ_BITTI + " Fiş No :" + receipt, or
// without the name part when SMS_BITT_ISIM is 0.
QString readyA(const SmsAccount& account, const QString& name, const QString& receiptNo);

// Where ready template B is sent from: the delivery window puts no blank
// after the name; the order search and the per-receipt bulk send put one.
enum class ReadyFrom { Delivery, Search };

// Ready template B: [ "Sayın " + name (+ " ") ] + " " + SMS_MESAJ_BITTI
// + "  Fiş No :" + receipt.
QString readyB(const SmsAccount& account, const QString& name, const QString& receiptNo,
               ReadyFrom from);

// The intake message: the memo + " Fiş No: " + the receipt number.
QString intakeMessage(const QString& memo, qint64 receiptNo);

} // namespace SmsTemplates
