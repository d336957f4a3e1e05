#pragma once

#include "ServiceOrderValues.h"
#include "intake/IntakeTexts.h"

#include <QString>

// The operator-facing texts of the order follow-up windows and the split
// payment dialog, kept in one place.
namespace OrderTexts {

inline const QString ConfirmTitle = QStringLiteral("POS");
inline const QString Confirm = QStringLiteral("Bu işlemi yapmak istediğinize emin misiniz?");
// The question names the order it is about.
inline QString confirmFor(int hizmetNo, const QString& customer)
{
    return QStringLiteral("Fiş No: %1 - %2\n").arg(hizmetNo).arg(customer) + Confirm;
}

// A payment's question names what is taken and how, and whether the lot
// leaves with it.
inline QString paymentQuestion(int hizmetNo, const QString& customer, const QString& payment, bool delivering)
{
    return QStringLiteral("Fiş No: %1 - %2\n%3%4\n")
               .arg(hizmetNo)
               .arg(customer, payment, delivering ? QStringLiteral("; ürün teslim edilecek.") : QStringLiteral("."))
           + Confirm;
}
inline QString paymentTaken(const QString& amount, const QString& kind)
{
    return QStringLiteral("Alınacak: %1 TL %2").arg(amount, kind);
}
inline QString paymentOnAccount(const QString& amount)
{
    return QStringLiteral("Müşterinin hesabına yazılacak: %1 TL").arg(amount);
}
inline QString splitParts(const QString& nakit, const QString& kart, const QString& borc)
{
    return QStringLiteral("(NAKİT %1 + KART %2 + VERESİYE %3)").arg(nakit, kart, borc);
}

// Short notices after an action (shown for a moment, no tap needed).
inline QString readyNotice(int hizmetNo)
{
    return QStringLiteral("Fiş No: %1 hazır olarak işaretlendi.").arg(hizmetNo);
}
inline QString deliveredNotice(int hizmetNo)
{
    return QStringLiteral("Fiş No: %1 teslim edildi.").arg(hizmetNo);
}
inline QString paidNotice(int hizmetNo)
{
    return QStringLiteral("Fiş No: %1 ödemesi alındı.").arg(hizmetNo);
}
inline QString printedNotice(int hizmetNo)
{
    return QStringLiteral("Fiş No: %1 yazdırıldı.").arg(hizmetNo);
}

inline const QString AlreadyPaid = QStringLiteral("Ödemesi Zaten Alınmış.");
inline const QString SelectReceipt = QStringLiteral("Lütfen Fiş Seçiniz.");
inline const QString& IntakeInProgress = IntakeTexts::ReprintBusy;

// Checks of our own where the shop's windows had none.
inline const QString DiscountTooLarge = QStringLiteral("İndirim tutarı, fişin tutarından büyük olamaz.");
inline const QString OrderGone =
    QStringLiteral("Fiş bulunamadı; başka bir ekranda değiştirilmiş olabilir. Liste yenilendi.");
inline const QString DeliverUnpaid =
    QStringLiteral("Bu fişin ödemesi alınmamış. Lütfen önce ödemeyi alınız.");

// Order search ("SİPARİŞ ARAMA").
inline const QString NothingToExport = QStringLiteral("Lütfen Önce Hizmet Ekleyiniz.");
inline const QString RangeReversed = QStringLiteral("Başlangıç değeri, Bitiş değerinden büyük olamaz.");

// Payment kinds written to islemTipi.
inline const QString& TipNakit = ServiceOrderValues::KindNakit;
inline const QString& TipKart = ServiceOrderValues::KindKart;
inline const QString& TipVeresiye = ServiceOrderValues::KindVeresiye;
inline const QString SplitNakit = QStringLiteral("NAKİT");
inline const QString SplitKart = QStringLiteral(" KART");
inline const QString SplitBorc = QStringLiteral(" BORÇ");

// Receipt header values.
inline const QString& Alindi = ServiceOrderValues::Alindi;
inline const QString& Yok = ServiceOrderValues::Yok;

} // namespace OrderTexts
