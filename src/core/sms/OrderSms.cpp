#include "OrderSms.h"

#include "SmsAccount.h"
#include "SmsClient.h"

namespace OrderSms {

bool sendReady(SmsClient& client, const QString& phone, const QString& memo)
{
    return !client.sendPerNumberIfOn(phone, memo, SmsNotice::Ok2Uyari).failed();
}

bool resendReceived(SmsClient& client, const QString& phone, const QString& name, Money hazelnutKg,
                    const QDateTime& delivery)
{
    const SmsAccount account = client.account();
    if (!account.sendingOn())
        return true;
    return !client
                .sendPerNumber(phone, SmsTemplates::receivedB(account, name, hazelnutKg, delivery),
                               SmsNotice::OkUyari)
                .failed();
}

bool resendReady(SmsClient& client, const QString& phone, const QString& name, const QString& receiptNo,
                 SmsTemplates::ReadyFrom from)
{
    const SmsAccount account = client.account();
    if (!account.sendingOn())
        return true;
    return !client.sendPerNumber(phone, SmsTemplates::readyB(account, name, receiptNo, from), SmsNotice::OkUyari)
                .failed();
}

bool sendReadyToReceipts(SmsClient& client, const QList<ReceiptRow>& rows)
{
    if (!client.connectionAvailable())
        return false;
    for (const ReceiptRow& row : rows) {
        const QString text =
            SmsTemplates::readyB(client.account(), row.name, row.receiptNo, SmsTemplates::ReadyFrom::Search);
        if (client.sendPerNumber(row.phone, text, SmsNotice::None, SmsClient::Check::Skip).failed())
            return false;
    }
    return true;
}

} // namespace OrderSms
