#pragma once

#include <QString>

// The operator-facing texts of the intake panel and its save, kept in one place.
namespace IntakeTexts {

// Adding a line and the line operations.
inline const QString HazelnutFirst = QStringLiteral("Lütfen Önce Fındık Miktarı Giriniz.");
inline const QString OperationAmountMissing = QStringLiteral("Lütfen İşlem Miktarı Giriniz.");
inline const QString EmptyList = QStringLiteral("Üretim Yapılacak Hizmet Listeniz Boş.");

// Checks before a save, in their order.
inline const QString NameEmpty = QStringLiteral("Müşteri Adı Boş Olamaz.");
inline const QString PhoneEmpty = QStringLiteral("Müşteri Telefon Boş Olamaz.");
inline const QString PhoneLength = QStringLiteral("Müşteri Telefon Numarası 11 haneli olmalı.");
inline const QString PhonePrefix = QStringLiteral("Müşteri Telefon Numarası 05 ile başlamalı.");
inline const QString ReceivedMissing = QStringLiteral(
    "Para Alındı olarak işaretlemişsiniz ama Tutar Yazmamışsınız. Tutar Sıfırdan büyük olmalıdır.");

// "SON FİŞİ\r\nYAZDIR" while an intake is in progress.
inline const QString ReprintBusy =
    QStringLiteral("Lütfen Önce Üretim Hizmet İşleminizi tamamlayınız ya da Beklemeye Alınız.");

// Checks of our own where the shop's panel had none.
inline const QString DiscountTooLarge = QStringLiteral("İndirim toplam tutardan büyük olamaz.");

// After a save: the order is written, but something after it failed.
inline const QString ReceiptFailed = QStringLiteral("Sipariş kaydedildi, ancak fiş yazdırılamadı.");
inline const QString SmsFailed = QStringLiteral("Sipariş kaydedildi, ancak SMS gönderilemedi.");

// Held intakes ("MÜŞTERİ\r\nBEKLET").
inline const QString HoldButton = QStringLiteral("MÜŞTERİ\r\nBEKLET");
inline const QString HoldButtonHeld = QStringLiteral("BEKLEYEN\r\nÇEK");
inline const QString HoldCaption = QStringLiteral("BEKLEMEYE AL/ÇEK");
inline const QString SlotFree = QStringLiteral("BEKLEMEYE\r\nAL");
inline const QString SlotHeld = QStringLiteral("BEKLEYEN\r\nÇEK");
inline const QString NothingToHold = QStringLiteral("Beklemeye Alınacak Hizmet Listesi Boş.");
// Slots 1 and 2 write the amount right after the colon, slot 3 after a blank.
inline QString slotAmount(int slot, const QString& amount)
{
    return (slot < 3 ? QStringLiteral("Tutar :") : QStringLiteral("Tutar : ")) + amount;
}
inline const QString SlotTakenMeanwhile =
    QStringLiteral("Bu bölmeye başka bir kasada müşteri bekletildi. Lütfen başka bir bölme seçiniz.");
inline const QString SlotResumedMeanwhile = QStringLiteral("Bu bekleyen müşteri başka bir kasada geri alındı.");
inline const QString HeldValueUnreadable = QStringLiteral("Bekleyen kayıtta okunamayan bir değer var: ");
inline QString held(int slot)
{
    return QStringLiteral("Hizmet %1 numaralı bölmede beklemeye alındı.").arg(slot);
}
inline QString resumed(int slot)
{
    return QStringLiteral("%1 numaralı bölmedeki bekleyen hizmet geri alındı.").arg(slot);
}

// Templates.
inline const QString TemplateOperationMissing = QStringLiteral("Şablondaki işlem bulunamadı: ");
inline QString defaultTemplateButton(int n)
{
    return QStringLiteral("ŞABLON\r\n%1").arg(n);
}

// The intake's SMS switch while the SMS settings do not send.
inline const QString SmsSettingsOff = QStringLiteral("SMS gönderimi SMS Ayarları'nda kapalı.");

// After a save.
inline QString saved(int receiptNo)
{
    return QStringLiteral("Sipariş kaydedildi. Fiş No: %1").arg(receiptNo);
}

} // namespace IntakeTexts
