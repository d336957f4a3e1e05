#pragma once

#include <QString>

// The returns window's and the receipt list's texts and stored values.
namespace ReturnTexts {

inline const QString WindowCaption = QStringLiteral("Stok İade Satış İptali");
inline const QString ListCaption = QStringLiteral("FİŞ LISTESİ");

// Question titles.
inline const QString CancelTitle = QStringLiteral("Satış İptali");
inline const QString ReturnTitle = QStringLiteral("Satış İade");

// Questions: without a chosen customer the first part alone (its closing
// blank included), with one the amount to hand back follows.
inline const QString LineQuestion = QStringLiteral("Seçili Stoğu Iade Almak İstediğinizden Emin misiniz ? ");
inline const QString SaleCancelQuestion = QStringLiteral("Seçili Satışı İptal Etmek İstediğinizden Emin misiniz ? ");
inline const QString SaleReturnQuestion = QStringLiteral("Seçili Fişi İade Etmek İstediğinizden Emin misiniz ? ");
// Before the exchange's question when one line of a sale of several is
// selected: the exchange takes back the whole sale.
inline const QString ExchangeTakesWholeSale =
    QStringLiteral("Değişim, seçili satırı değil fişin tamamını iade alır.\n");
inline QString payBack(const QString& question, const QString& amount)
{
    return question + QStringLiteral("Bu İşlem Karşılığında Müşteriye ") + amount + QStringLiteral(" TL Ödemeniz Gerekiyor.");
}

inline const QString Stale = QStringLiteral("Seçili kayıt değişmiş. Liste yenilendi, lütfen tekrar deneyiniz.");
inline const QString SaleCustomerGone =
    QStringLiteral("Satışın carisi artık kayıtlı değil; veresiye kısmı iade edilemez. İşlem yapılmadı.");
inline const QString PrintFailed = QStringLiteral("İade kaydedildi, ancak fiş yazdırılamadı: ");

// Stored values.
inline const QString CreditKind = QStringLiteral("İade");
inline const QString FreeGroupNo = QStringLiteral("0");
inline const QString FreeGroupName = QStringLiteral("Serbest Satış Grubu");

// Printouts.
inline const QString ReturnSlipTitle = QStringLiteral("İADE FİŞİ");
inline const QString ExchangeSlipTitle = QStringLiteral("HEDİYE/DEĞİŞİM FİŞİ");
inline const QString NoFiscalValue = QStringLiteral("***MALİ DEĞERİ YOKTUR***");
inline const QString DiscountPrefix = QStringLiteral("İndirim :");

// Feedback.
// What the return gave back: the money to hand over the counter and what
// went to the customer's account.
inline QString givenBack(const QString& handedBack, const QString& toAccount, bool anyToAccount)
{
    QString s = QStringLiteral(" Müşteriye ödenecek: %1 TL").arg(handedBack);
    if (anyToAccount)
        s += QStringLiteral(", hesabına alacak: %1 TL").arg(toAccount);
    return s;
}
inline QString lineReturned(qint64 saleNo, const QString& givenBack)
{
    return QStringLiteral("Fiş No: %1 satırı iade alındı.").arg(saleNo) + givenBack;
}
inline QString saleReturned(qint64 saleNo, const QString& givenBack)
{
    return QStringLiteral("Fiş No: %1 iade alındı.").arg(saleNo) + givenBack;
}

} // namespace ReturnTexts
