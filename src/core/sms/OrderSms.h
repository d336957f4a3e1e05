#pragma once

#include "SmsClient.h"
#include "SmsTemplates.h"
#include "common/Money.h"
#include "common/Outcome.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The messages sent about an order after its intake. Each returns the send's
// result, with what to tell in its `said`; failed() only when a request
// itself failed: the caller then skips its remaining steps (the preparation
// window does not mark the order ready). Nothing sent because SMS is off or
// the machine is offline is not a failure: the caller goes on.
namespace OrderSms {

// Preparation window, "HAZIR" / "SMS GÖNDER" and auto-ready: the window's
// memo (ready template A, as edited) with the SMS_OK2_UYARI notice; sent
// only when AKTIFLIK is 1.
SmsResult sendReady(SmsClient& client, const QString& phone, const QString& memo);

// Preparation window, "Tekrar SMS Gönder(Alım)": received template B of the
// order with the SMS_OK_UYARI notice; only when AKTIFLIK is 1.
SmsResult resendReceived(SmsClient& client, const QString& phone, const QString& name, Money hazelnutKg,
                         const QDateTime& delivery);

// Delivery window ("Tekrar SMS Gönder(Hazır)", auto SMS on scan; from =
// Delivery) and order search (from = Search): ready template B with the
// SMS_OK_UYARI notice; only when AKTIFLIK is 1.
SmsResult resendReady(SmsClient& client, const QString& phone, const QString& name, const QString& receiptNo,
                      SmsTemplates::ReadyFrom from);

struct ReceiptRow {
    QString name;      // MusteriAdiSoyadi
    QString phone;     // Telefon
    QString receiptNo; // KaraListe of the receipt list
};

// Per-receipt bulk send ("SMS TOPLU FİŞ "): the connection and the provider
// address are checked once; then one request per row in list order with
// ready template B (search variant), no notice, AKTIFLIK not consulted. A
// failed request does not stop the rest, nor is it said on its own: the
// result sorts the rows.
struct ReceiptSendResult {
    bool offline = false;        // nothing sent: `said` tells why
    Outcome<> said;              // offline: no connection, or no provider address
    QList<ReceiptRow> sent;      // the provider answered
    QList<ReceiptRow> failed;    // not sent: may be sent again
    QList<ReceiptRow> maybeSent; // went out, the answer was lost: never sent again by the program
    QString firstFailure;        // why the first one failed
    bool allSent() const { return !offline && failed.isEmpty() && maybeSent.isEmpty(); }
};
ReceiptSendResult sendReadyToReceipts(SmsClient& client, const QList<ReceiptRow>& rows);
// How many were sent, how many failed and which (receipt numbers).
QString summaryText(const ReceiptSendResult& r);

} // namespace OrderSms
