#pragma once

#include <QString>

class Messages;
class SheetWriter;
class SmsClient;
class SmsSendList;

// The send actions of the bulk windows. Each refuses an empty list (or an
// empty text) with a message and sends nothing.
namespace BulkSms {

// "GÖNDER" of the customer list: the typed text to the numbers as the grid
// shows them, in its order, in one one-to-many request. True when the
// request was made.
bool sendToCustomers(SmsClient& client, Messages& messages, const SmsSendList& list, const QString& text);

// "SMS GÖNDER" of the receipt list: ready template B (search variant) to
// every listed receipt in grid order, one request each. True when every
// request was made.
bool sendToReceipts(SmsClient& client, Messages& messages, const SmsSendList& list);

// "SMS GÖNDERİLECEKLERİ EXCELE AKTAR": "FİŞ NO", "MÜŞTERİ ADI SOYADI",
// "TELEFON NUMARASI" in row 2, one listed receipt per row from row 3 in grid
// order. False (after "SMS GÖNDERİLECEKLR LİSTESİ BOŞ.") for an empty list.
bool fillReceiptSheet(SheetWriter& sheet, Messages& messages, const SmsSendList& list);

} // namespace BulkSms
