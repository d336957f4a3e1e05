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
inline const QString NotANumber = QStringLiteral("Girilen değer geçerli bir sayı değil: ");
inline const QString OperationAmountNotNumber = QStringLiteral("İşlem miktarı geçerli bir sayı değil.");

// After a save: the order is written, but something after it failed.
inline const QString ReceiptFailed = QStringLiteral("Sipariş kaydedildi, ancak fiş yazdırılamadı.");
inline const QString SmsFailed = QStringLiteral("Sipariş kaydedildi, ancak SMS gönderilemedi.");

// After a save.
inline QString saved(int receiptNo)
{
    return QStringLiteral("Sipariş kaydedildi. Fiş No: %1").arg(receiptNo);
}

} // namespace IntakeTexts
