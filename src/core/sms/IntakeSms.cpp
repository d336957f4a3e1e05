#include "IntakeSms.h"

#include "SmsAccount.h"
#include "SmsClient.h"
#include "SmsTemplates.h"

namespace IntakeSms {

bool send(SmsClient& client, const QString& phone, const QString& memo, qint64 receiptNo)
{
    if (!client.account().sendingOn())
        return true;
    return !client.sendPerNumber(phone, SmsTemplates::intakeMessage(memo, receiptNo), SmsNotice::OkUyari)
                .failed();
}

} // namespace IntakeSms
