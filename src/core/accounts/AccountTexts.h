/*
 * Holds the customer account screens' user-facing texts: chart and tab labels, finance list
 * messages, retroactive receipt messages, collection and payment checks and results, and statement
 * messages. Two helpers build texts around a name or a balance. Being inline, each constant has
 * one shared definition across every file that includes this header.
 */
#pragma once

#include <QString>

// The customer accounts' texts and stored values, named once.
namespace AccountTexts {

// The statement's picture.
inline const QString ChartBalance = QStringLiteral("Bakiye");
inline const QString ChartCollections = QStringLiteral("Tahsilat");
inline const QString ChartSales = QStringLiteral("Satış");
// The labels of the statement's two tabs: the movement list and the balance chart.
inline const QString StatementListTab = QStringLiteral("Hareketler");
inline const QString StatementChartTab = QStringLiteral("Bakiye Grafiği");

// Finance list.
inline const QString NoCustomer = QStringLiteral("Lütfen Önce Müşteri Ekleyiniz.");
// Customers::phoneRefusal returns this one, PhoneLength and PhonePrefix in that order: empty phone
// first, then a length other than 11, then a wrong prefix.
inline const QString PhoneEmpty = QStringLiteral("Müşteri Telefon Boş Olamaz.");
inline const QString PhoneLength = QStringLiteral("Müşteri Telefon Numarası 11 haneli olmalı.");
inline const QString PhonePrefix = QStringLiteral("Müşteri Telefon Numarası 05 ile başlamalı.");
inline const QString Updated = QStringLiteral("Müşteri Bilgileri başarılı bir şekilde güncellenmiştir.");
// The two confirmations differ by direction; the caller picks one from the customer's current
// blacklist state, and BlacklistTitle is the box title for both.
inline const QString BlacklistAsk = QStringLiteral("Kara Listeye Almak İstediğinizden Emin misiniz ?");
inline const QString UnblacklistAsk = QStringLiteral("Kara Listeden Çıkarmak İstediğinizden Emin misiniz ?");
inline const QString BlacklistTitle = QStringLiteral("POS");
// Customers::remove throws this when the stored balance is not zero, whatever its sign.
inline const QString DeleteRefused = QStringLiteral(
    "Bu Müşterinin Aktif Tahsilat/Ödemesi Olduğundan Kayıtlardan Silmenize İzin Verilmedi.");
inline const QString DeleteAsk = QStringLiteral("Seçili Kaydı Silmek İstediğinizden Emin misiniz ?");
inline const QString CustomerListTitle = QStringLiteral("Cari Listesi");
// Customers::update throws this when no row has the number, and Customers::remove throws it when
// the balance lookup finds no row.
inline const QString CustomerGone = QStringLiteral("Bu cari kayıtlarda bulunamadı; liste yenilendi.");
inline const QString NoSales = QStringLiteral("Satışı Gerçekleşen Ürün bulunmamaktadır.");
inline QString noFinance(const QString& name)
{
    // The name goes between two fixed parts, and the result keeps its trailing space:
    // noFinance("ALİ") gives "Ödeme/Tahsilat ALİ için veri bulunmamaktadır. ".
    return QStringLiteral("Ödeme/Tahsilat ") + name + QStringLiteral(" için veri bulunmamaktadır. ");
}
inline const QString Note = QStringLiteral(
    "NOT: Seçili Cari Sağ Tıklama ya da dokumatik ekranlarda basılı tutarak farklı seçeneklere ulaşabilirsiniz.");

// Retroactive receipt.
inline const QString IntakeInProgress = QStringLiteral(
    "Lütfen Önce Üretim Hizmet İşleminizi tamamlayınız ya da Beklemeye Alınız.");
inline const QString RetroOnlySaleOrService = QStringLiteral(
    "Geriye Dönük Fiş Sadece Hareket Tipi POS Satış ve Üretim Hizmet olan Harekette görüntülenebilir. ");
inline const QString RetroNotFound = QStringLiteral("Bu harekete ait fiş bulunamadı.");

// Collections and payments.
inline const QString CollectionAmountEmpty = QStringLiteral("Tahsilat Miktarınız boş olamaz.");
inline const QString PaymentAmountEmpty = QStringLiteral("Ödeme Miktarınız boş olamaz.");
inline const QString CollectionTypeEmpty = QStringLiteral("Lütfen Tahsilat Tipini Seçiniz.");
inline const QString PaymentTypeEmpty = QStringLiteral("Lütfen Ödeme Tipini Seçiniz.");
inline const QString CollectionAmountZero = QStringLiteral("Tahsilat Miktarınız \"0\" dan büyük olmalıdır.");
inline const QString PaymentAmountZero = QStringLiteral("Ödeme Miktarınız \"0\" dan büyük olmalıdır.");
inline const QString TypeUnknown = QStringLiteral("Lütfen listeden Nakit, Kredi Kartı veya Çek seçiniz.");
// A collection's or payment's question starts with the balance it left.
inline QString newBalance(const QString& customer, const QString& balance)
{
    // The two-argument arg fills %1 and %2 in one pass, so a name that itself contains "%2" is
    // left as typed. newBalance("ALİ", "150,00") gives "ALİ yeni bakiye: 150,00 TL" and a newline,
    // so the question that follows starts on its own line.
    return QStringLiteral("%1 yeni bakiye: %2 TL\n").arg(customer, balance);
}
// The four result texts each end in a print question, so the caller asks them as yes/no questions.
inline const QString CollectionAdded = QStringLiteral("Tahsilat Başarıyla Eklendi. Yazdırmak İster misiniz?");
inline const QString PaymentAdded = QStringLiteral("Ödeme Başarıyla Eklendi. Yazdırmak İster misiniz?");
inline const QString CollectionUpdated = QStringLiteral("Tahsilat Başarıyla Güncellendi. Yazdırmak İster misiniz?");
inline const QString PaymentUpdated = QStringLiteral("Ödeme Başarıyla Güncellendi. Yazdırmak İster misiniz?");
// Window titles for the two directions of money: a collection is money taken in and a payment is
// money given out.
inline const QString CollectionTitle = QStringLiteral("TAHSİLAT - PARA ALDIM");
inline const QString PaymentTitle = QStringLiteral("ÖDEME - PARA VERDİM");
inline const QString StatementTitle = QStringLiteral("Cari Hesap Ekstresi");
inline const QString Removed = QStringLiteral("Silme İşleminiz Başarılı Bir Şekilde Gerçekleştirilmiştir");
inline const QString FinanceMissing = QStringLiteral("Bu harekete ait tahsilat/ödeme kaydı bulunamadı.");
// Reported when the movement being changed no longer exists; the text says nothing was changed and
// the list was reloaded.
inline const QString MovementGone = QStringLiteral(
    "Bu hareket artık kayıtlarda yok; bir değişiklik yapılmadı. Liste yenilendi.");
inline const QString DiscountPrefix = QStringLiteral("İndirim:");

// Statement.
inline const QString EditOnlyCollectionPayment = QStringLiteral(
    "Hareket Tipi, Tahislat veya Ödeme olanlarda düzenleme yapılabilmektedir.");
inline const QString CancelOnlyCollectionPayment = QStringLiteral(
    "Hareket Tipi sadece Tahsilat ve Ödeme olanları silebilirsiniz.");
inline const QString EndMissing = QStringLiteral("Başlangıç Tarihi seçtikten sonra Bitiş Tarihi Boş Olamaz");
inline const QString StartMissing = QStringLiteral("Bitiş Tarihi seçtikten sonra Başlangıç Tarihi Boş Olamaz");
inline const QString NoMovementEver = QStringLiteral("Şimdiye Kadar hiç tahsilat veya ödeme yapılmamış.");
inline const QString NoData = QStringLiteral("Lütfen Önce Veri Ekleyiniz.");
// The spaces on both sides let the text sit between a date and further text without adding spaces.
inline const QString CancelNote = QStringLiteral(" Tarihinde iptal edilmiştir. ");
inline const QString StatementNote = QStringLiteral("NOT: Çift Tıklayın ya da Sağ tıklama ile Düzenleyin.");

} // namespace AccountTexts
