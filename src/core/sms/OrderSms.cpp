#include "OrderSms.h"

#include "SmsAccount.h"
#include "SmsClient.h"
#include "SmsTexts.h"

#include <memory>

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

ReceiptSendResult sendReadyToReceipts(SmsClient& client, const QList<ReceiptRow>& rows)
{
    ReceiptSendResult r;
    if (!client.connectionAvailable()) {
        r.offline = true;
        return r;
    }
    // Quiet for the loop, whatever ends it.
    client.setQuiet(true);
    const std::unique_ptr<SmsClient, void (*)(SmsClient*)> loud(&client, [](SmsClient* c) { c->setQuiet(false); });
    for (const ReceiptRow& row : rows) {
        const QString text =
            SmsTemplates::readyB(client.account(), row.name, row.receiptNo, SmsTemplates::ReadyFrom::Search);
        const SmsResult sent = client.sendPerNumber(row.phone, text, SmsNotice::None, SmsClient::Check::Skip);
        if (!sent.failed()) {
            r.sent << row;
            continue;
        }
        (sent.maybeSent() ? r.maybeSent : r.failed) << row;
        if (r.firstFailure.isEmpty())
            r.firstFailure = sent.failure;
    }
    return r;
}

QString summaryText(const ReceiptSendResult& r)
{
    auto numbers = [](const QList<ReceiptRow>& rows) {
        QStringList out;
        for (const ReceiptRow& row : rows)
            out << row.receiptNo;
        return out.join(QStringLiteral(", "));
    };
    QString text = SmsText::BulkDone.arg(r.sent.size()).arg(r.failed.size() + r.maybeSent.size());
    if (!r.maybeSent.isEmpty())
        text += QLatin1Char('\n') + SmsText::BulkMaybeSent.arg(numbers(r.maybeSent));
    if (!r.failed.isEmpty())
        text += QLatin1Char('\n') + SmsText::BulkNotSent.arg(numbers(r.failed));
    if (!r.firstFailure.isEmpty())
        text += QLatin1Char('\n') + r.firstFailure;
    return text;
}

} // namespace OrderSms
