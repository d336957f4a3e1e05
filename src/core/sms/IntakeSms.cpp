/*
 * Builds the intake text from the memo and receipt number, then sends it through the client's
 * switch-checked per-number send with the OkUyari notice.
 */
#include "IntakeSms.h"

#include "SmsClient.h"
#include "SmsTemplates.h"

namespace IntakeSms {

SmsResult send(SmsClient& client, const QString& phone, const QString& memo, qint64 receiptNo)
{
    return client.sendPerNumberIfOn(phone, SmsTemplates::intakeMessage(memo, receiptNo), SmsNotice::OkUyari);
}

} // namespace IntakeSms
