#include "BulkSms.h"

#include "OrderSms.h"
#include "SmsClient.h"
#include "SmsSendList.h"
#include "SmsTexts.h"
#include "common/Messages.h"

#include <QSet>
#include "sheet/SheetWriter.h"

namespace BulkSms {

bool sendToCustomers(SmsClient& client, Messages& messages, const SmsSendList& list, const QString& text)
{
    if (list.isEmpty()) {
        messages.info(SmsText::EmptySendList, SmsText::Title);
        return false;
    }
    if (list.rowCount() == 0) {
        messages.info(SmsText::NothingShown, SmsText::Title);
        return false;
    }
    if (text.trimmed().isEmpty()) {
        messages.info(SmsText::EmptyMessage, SmsText::Title);
        return false;
    }
    return client.sendOneToMany(list.shownPhones(), text).answered();
}

bool sendToReceipts(SmsClient& client, Messages& messages, const SmsSendList& list, QSet<QString>& notSent,
                    bool onlyNotSent)
{
    if (list.rowCount() == 0) {
        messages.info(list.isEmpty() ? SmsText::EmptyReceiptList : SmsText::NothingShown, SmsText::Title);
        return false;
    }
    QList<OrderSms::ReceiptRow> rows;
    for (const SmsRecipient& r : list.shown())
        if (!onlyNotSent || notSent.contains(r.mark))
            rows.append({r.name, r.phone, r.mark});
    if (rows.isEmpty())
        return true;
    const OrderSms::ReceiptSendResult result = OrderSms::sendReadyToReceipts(client, rows);
    if (result.offline)
        return false;
    notSent.clear();
    for (const OrderSms::ReceiptRow& row : result.failed)
        notSent.insert(row.receiptNo);
    messages.info(OrderSms::summaryText(result), SmsText::Title,
                  result.allSent() ? Messages::Icon::Information : Messages::Icon::Warning);
    return result.allSent();
}

bool fillReceiptSheet(SheetWriter& sheet, Messages& messages, const SmsSendList& list)
{
    if (list.isEmpty()) {
        messages.info(SmsText::ExportEmpty, SmsText::Title);
        return false;
    }
    sheet.setText(2, 1, QStringLiteral("FİŞ NO"));
    sheet.setText(2, 2, QStringLiteral("MÜŞTERİ ADI SOYADI"));
    sheet.setText(2, 3, QStringLiteral("TELEFON NUMARASI"));
    int row = 3;
    for (const SmsRecipient& r : list.shown()) {
        bool isNumber = false;
        const qint64 no = r.mark.toLongLong(&isNumber);
        if (isNumber)
            sheet.setNumber(row, 1, no);
        else
            sheet.setText(row, 1, r.mark);
        sheet.setText(row, 2, r.name);
        sheet.setText(row, 3, r.phone);
        ++row;
    }
    return true;
}

} // namespace BulkSms
