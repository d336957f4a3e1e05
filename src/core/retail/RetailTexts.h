/*
 * Holds the point of sale's fixed Turkish messages, button captions and names as inline constants,
 * plus small helpers that fill the numbered placeholders of the notices. Being inline, each
 * constant is a single object shared by every file that includes the header.
 */
#pragma once

#include <QString>

// The point of sale's own texts and stored values, named once.
namespace RetailTexts {

inline const QString WindowCaption = QStringLiteral("POS - HIZLI SATIŞ");
inline const QString EmptyCart = QStringLiteral("Satılacak Ürünler Listesi Boş.");
inline const QString UnknownBarcode = QStringLiteral("Bu Ürün Kayıtlı Değil.");
inline const QString UnknownName = QStringLiteral("Ürün Mevcut Değil.");
inline const QString FreeSaleLine = QStringLiteral("Serbest Satış İşlem miktarı değiştirilemez..");
inline const QString FreeSaleName = QStringLiteral("Serbest Satış");
// QuickButtonBoard::emptyButtonQuestion returns this text with QuickButtonEmptyTitle as its title.
inline const QString QuickButtonEmptyQuestion =
    QStringLiteral("Ürünü olan butona Ürün eklemek ister misiniz?");
inline const QString QuickButtonEmptyTitle = QStringLiteral("HIZLI SATIŞ BUTONA ÜRÜN EKLE");
inline const QString QuickButtonAdd = QStringLiteral("BUTONA ÜRÜN EKLE");
inline const QString QuickButtonRemove = QStringLiteral("BUTONDAN ÜRÜN KALDIR");
inline const QString PriceCheckCaption = QStringLiteral("FİYAT GÖR");
inline const QString PriceCheckNote = QStringLiteral("5 sn sonra otomatik kapanacaktır.");
inline const QString PickerCaption = QStringLiteral("Ürün/Stok Listesi");
inline const QString PickerTitle = QStringLiteral("STOK LİSTESİ");
inline const QString AmountTooLarge = QStringLiteral("Girilen değer çok büyük.");

// Captions that change with the window's state ("\r\n": two lines).
inline const QString PriceCheckOff = QStringLiteral("FİYAT\r\nGÖR");
// Each Off caption above pairs with the On caption here for the same button, and the window swaps
// between the two as its state changes.
inline const QString PriceCheckOn = QStringLiteral("FİYAT GÖR\r\nAKTİF");
inline const QString SecondPriceOff = QStringLiteral("2. FİYAT");
inline const QString SecondPriceOn = QStringLiteral("2. FİYAT\r\nAKTİF");
// HoldTaken and SlotTaken carry the same text.
inline const QString HoldEmpty = QStringLiteral("MÜŞTERİ\r\nBEKLET");
inline const QString HoldTaken = QStringLiteral("BEKLEYEN\r\nÇEK");

// Completing a sale.
inline const QString NoCustomer = QStringLiteral("Lütfen Önce Müşteriyi Seçiniz.");
inline const QString CustomerGone = QStringLiteral("Seçilen müşteri artık kayıtlı değil. Lütfen müşteriyi yeniden seçiniz.");
inline const QString RetailCustomer = QStringLiteral("Müşteri");
inline const QString DebtKind = QStringLiteral("Borç");
// The %1 takes the sale number; the text ends with a colon and a space so that more text can
// follow it.
inline const QString ReceiptFailed = QStringLiteral("%1 nolu satış kaydedildi, ancak fiş yazdırılamadı: ");
// The line under the cart: what lowers the total besides the lines.
inline const QString GeneralDiscountCaption = QStringLiteral("Genel indirim: %1");
// Like the general discount, the line discount and the exchange credit each take an amount already
// formatted as text in %1.
inline const QString LineDiscountCaption = QStringLiteral("Satır indirimi: %1");
inline const QString ExchangeCreditCaption = QStringLiteral("Değişim alacağı: %1");

// The notices that end a sale and a hold.
inline QString saleSaved(qint64 saleNo)
{
    // The sale number goes in as an integer, with no grouping.
    return QStringLiteral("Satış kaydedildi. Fiş No: %1").arg(saleNo);
}
inline QString changeDue(const QString& change)
{
    return QStringLiteral("Para üstü: %1").arg(change);
}
inline QString tenderedShort(const QString& missing)
{
    return QStringLiteral("Alınan para tutardan az: %1 eksik.").arg(missing);
}
inline QString creditSaleSaved(qint64 saleNo, const QString& customer, const QString& balance)
{
    // The second arg fills %2 and %3 in one pass, so a customer name that itself contains "%3" is
    // not replaced again by the balance.
    return QStringLiteral("Satış kaydedildi. Fiş No: %1\n%2 yeni bakiye: %3").arg(saleNo).arg(customer, balance);
}
inline QString parked(int slot)
{
    // The slot is printed as a plain number.
    return QStringLiteral("Müşteri beklemeye alındı: slot %1").arg(slot);
}

// Held sales.
inline const QString NothingToHold = QStringLiteral("Beklemeye Alınacak Ürünler Listesi Boş.");
// This message and HoldAlreadyRestored cover a hold slot that another till has already used or
// taken back.
inline const QString HoldSlotTaken = QStringLiteral("Bu bölmeye başka bir kasada satış bekletildi. Lütfen başka bir bölme seçiniz.");
inline const QString HoldAlreadyRestored = QStringLiteral("Bu bekleyen satış başka bir kasada geri alındı.");
inline const QString HoldCaption = QStringLiteral("BEKLEMEYE AL/ÇEK");
inline const QString SlotEmpty = QStringLiteral("BEKLEMEYE\r\nAL");
inline const QString SlotTaken = QStringLiteral("BEKLEYEN\r\nÇEK");

} // namespace RetailTexts
