#pragma once

#include <QString>

class SmsClient;

// The intake message: after a saved service order, with the panel's "SMS"
// switch on (the caller checks it), the memo + " Fiş No: " + the receipt
// number to the phone field's number, followed by the SMS_OK_UYARI notice.
namespace IntakeSms {

// Sends when the account's AKTIFLIK is 1 (read now); with any other value
// nothing is sent. Returns false only when the request itself failed
// (refused, unreachable, timed out: the error has been shown) and the
// caller must skip its remaining steps; true otherwise, also when nothing
// was sent because SMS is off, the machine is offline (the message has
// been shown) or the provider address is missing.
bool send(SmsClient& client, const QString& phone, const QString& memo, qint64 receiptNo);

} // namespace IntakeSms
