#pragma once

#include "common/Outcome.h"

#include <QSet>
#include <QString>

class SheetWriter;
class SmsClient;
class SmsSendList;

// The send actions of the bulk windows. Each refuses an empty list (or an
// empty text) and sends nothing. Their boxes carry the SMS title.
namespace BulkSms {

// "GÖNDER" of the customer list: the typed text to the numbers as the grid
// shows them, in its order, in one one-to-many request. Goes ahead when the
// provider answered.
Outcome<> sendToCustomers(SmsClient& client, const SmsSendList& list, const QString& text);

// "SMS GÖNDER" of the receipt list: ready template B (search variant) to
// every listed receipt in grid order, one request each, going on past a
// failed one. Ends with how many were sent, how many failed and which;
// `notSent` becomes the receipt numbers not sent (never those whose answer
// was lost: they may have been sent). With `onlyNotSent` ("TEKRAR
// GÖNDER") only the listed receipts in `notSent` are sent. The summary is a
// notice when every one was sent, else a refusal with the warning icon.
Outcome<> sendToReceipts(SmsClient& client, const SmsSendList& list, QSet<QString>& notSent,
                         bool onlyNotSent = false);

// "SMS GÖNDERİLECEKLERİ EXCELE AKTAR": "FİŞ NO", "MÜŞTERİ ADI SOYADI",
// "TELEFON NUMARASI" in row 2, one listed receipt per row from row 3 in grid
// order. Refused ("SMS GÖNDERİLECEKLR LİSTESİ BOŞ.") for an empty list.
Outcome<> fillReceiptSheet(SheetWriter& sheet, const SmsSendList& list);

} // namespace BulkSms
