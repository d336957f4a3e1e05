/*
 * Runs the bulk SMS windows' actions on an SmsSendList: one-to-many sending to customers,
 * per-receipt sending with the not-sent set tracked between attempts, and filling an export sheet
 * with the listed receipts. The checks on the list and text run before anything is sent, and every
 * refusal is boxed with the SMS title.
 */
#include "BulkSms.h"

#include "OrderSms.h"
#include "SmsClient.h"
#include "SmsSendList.h"
#include "SmsTexts.h"

#include <QSet>
#include "sheet/SheetWriter.h"

namespace {

// The icon defaults to Information; only the mixed send summary uses Warning.
Outcome<> refused(const QString& text, Messages::Icon icon = Messages::Icon::Information)
{
    return Outcome<>::refused(text).boxed(SmsText::Title, icon);
}

} // namespace

namespace BulkSms {

Outcome<> sendToCustomers(SmsClient& client, const SmsSendList& list, const QString& text)
{
    // isEmpty() means the list has no entries, while rowCount() == 0 means entries exist but none
    // are shown, so each case gets its own message.
    if (list.isEmpty())
        return refused(SmsText::EmptySendList);
    if (list.rowCount() == 0)
        return refused(SmsText::NothingShown);
    if (text.trimmed().isEmpty())
        return refused(SmsText::EmptyMessage);
    const SmsResult sent = client.sendOneToMany(list.shownPhones(), text);
    // An answer from the provider counts as done whatever it said; only a missing answer passes
    // the client's message on.
    return sent.answered() ? Outcome<>::done() : sent.said;
}

Outcome<> sendToReceipts(SmsClient& client, const SmsSendList& list, QSet<QString>& notSent, bool onlyNotSent)
{
    if (list.rowCount() == 0)
        return refused(list.isEmpty() ? SmsText::EmptyReceiptList : SmsText::NothingShown);
    QList<OrderSms::ReceiptRow> rows;
    for (const SmsRecipient& r : list.shown())
        if (!onlyNotSent || notSent.contains(r.mark))
            rows.append({r.name, r.phone, r.mark});
    // When the retry filter leaves no receipt, the action ends quietly with no box and notSent
    // unchanged.
    if (rows.isEmpty())
        return Outcome<>::done();
    const OrderSms::ReceiptSendResult result = OrderSms::sendReadyToReceipts(client, rows);
    // Offline or missing address: notSent is left as it was, so a later retry still covers the
    // same receipts.
    if (result.offline)
        return result.said;
    // Rebuilt from failed only; receipts whose answer was lost are kept out of the retry set.
    notSent.clear();
    for (const OrderSms::ReceiptRow& row : result.failed)
        notSent.insert(row.receiptNo);
    if (result.allSent())
        return Outcome<>::notice(OrderSms::summaryText(result)).boxed(SmsText::Title, Messages::Icon::Information);
    return refused(OrderSms::summaryText(result), Messages::Icon::Warning);
}

Outcome<> fillReceiptSheet(SheetWriter& sheet, const SmsSendList& list)
{
    if (list.isEmpty())
        return refused(SmsText::ExportEmpty);
    // Row 1 is left empty and the headers go in row 2.
    sheet.setText(2, 1, QStringLiteral("FİŞ NO"));
    sheet.setText(2, 2, QStringLiteral("MÜŞTERİ ADI SOYADI"));
    sheet.setText(2, 3, QStringLiteral("TELEFON NUMARASI"));
    int row = 3;
    for (const SmsRecipient& r : list.shown()) {
        bool isNumber = false;
        // A mark that parses as a whole number, such as "4512", is written as a number; a mark
        // like "A-17" stays text.
        const qint64 no = r.mark.toLongLong(&isNumber);
        if (isNumber)
            sheet.setNumber(row, 1, no);
        else
            sheet.setText(row, 1, r.mark);
        sheet.setText(row, 2, r.name);
        sheet.setText(row, 3, r.phone);
        ++row;
    }
    return Outcome<>::done();
}

} // namespace BulkSms
