/*
 * Sends the service-order messages: the ready notice, resends of the received and ready templates,
 * and the ready template to many receipts with a per-row tally. summaryText() turns that tally
 * into the message shown.
 */
#include "OrderSms.h"

#include "SmsAccount.h"
#include "SmsClient.h"
#include "SmsTexts.h"

namespace {

// A result carrying only the SendingOff status, with every other field left at its default.
SmsResult sendingOff()
{
    SmsResult off;
    off.status = SmsResult::Status::SendingOff;
    return off;
}

} // namespace

namespace OrderSms {

SmsResult sendReady(SmsClient& client, const QString& phone, const QString& memo)
{
    return client.sendPerNumberIfOn(phone, memo, SmsNotice::Ok2Uyari);
}

SmsResult resendReceived(SmsClient& client, const QString& phone, const QString& name, Money hazelnutKg,
                         const QDateTime& delivery)
{
    // The account is read once. The same copy decides whether to send and fills in the template.
    const SmsAccount account = client.account();
    if (!account.sendingOn())
        return sendingOff();
    return client.sendPerNumber(phone, SmsTemplates::receivedB(account, name, hazelnutKg, delivery),
                                SmsNotice::OkUyari);
}

SmsResult resendReady(SmsClient& client, const QString& phone, const QString& name, const QString& receiptNo,
                      SmsTemplates::ReadyFrom from)
{
    const SmsAccount account = client.account();
    if (!account.sendingOn())
        return sendingOff();
    return client.sendPerNumber(phone, SmsTemplates::readyB(account, name, receiptNo, from), SmsNotice::OkUyari);
}

ReceiptSendResult sendReadyToReceipts(SmsClient& client, const QList<ReceiptRow>& rows)
{
    ReceiptSendResult r;
    // The connection is checked first, and the address only when the connection check passed, so a
    // single refusal stops the run before any row is tried.
    r.said = client.connection();
    // Without a provider address no row can go out: said once, not per
    // row, and no row is counted as sent.
    if (r.said.isDone())
        r.said = client.addressCheck();
    if (r.said.isRefused()) {
        r.offline = true;
        return r;
    }
    for (const ReceiptRow& row : rows) {
        const QString text =
            SmsTemplates::readyB(client.account(), row.name, row.receiptNo, SmsTemplates::ReadyFrom::Search);
        // Check::Skip, because the checks above already ran once for the whole run. The account is
        // reread for each row's text.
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
    // The second count combines both kinds of failure. For example, 5 sent, 1 failed and 1
    // unanswered gives 5 and 2, followed by a line for each non-empty list and then the first
    // failure's text.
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
