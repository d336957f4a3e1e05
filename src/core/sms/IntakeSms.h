#pragma once

#include "SmsClient.h"

#include <QString>

// The intake message: after a saved service order, with the panel's "SMS"
// switch on (the caller checks it), the memo + " Fiş No: " + the receipt
// number to the phone field's number, followed by the SMS_OK_UYARI notice.
namespace IntakeSms {

// Sends when the account's AKTIFLIK is 1 (read now); with any other value
// nothing is sent. failed() only when the request itself failed (refused,
// unreachable, timed out) and the caller must skip its remaining steps; not
// when nothing was sent because SMS is off, the machine is offline or the
// provider address is missing. `said` is what the window tells.
SmsResult send(SmsClient& client, const QString& phone, const QString& memo, qint64 receiptNo);

} // namespace IntakeSms
