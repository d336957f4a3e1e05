/*
 * Holds the fixed Turkish texts of the SMS client as inline constants, so each one is a single
 * shared object across translation units. Texts containing %1 or %2 are templates that a caller
 * fills with QString::arg before showing them; the others are shown as they stand.
 */
#pragma once

#include <QString>

// Every text the SMS client shows to the operator.
namespace SmsText {

inline const QString Title = QStringLiteral("SMS");

// Shown as it stands, with no placeholder to fill.
inline const QString NoConnection =
    QStringLiteral("İnternet Bağlantınız olmadığı için SMS gönderme işleminizi gerçekleştiremiyoruz.");

// The embedded \n splits this into two lines in the message box.
inline const QString NoProviderAddress =
    QStringLiteral("SMS sağlayıcısının adresi ayarlanmamış. SMS gönderilemedi.\n"
                   "Lütfen ayarlara SMS sağlayıcısının adresini yazınız.");
// %1 takes the provider address as configured.
inline const QString BadProviderAddress =
    QStringLiteral("SMS sağlayıcısının adresi geçersiz: \"%1\". SMS gönderilemedi.");

// "SMS : " + status text + " " + status code.
inline const QString NoticePrefix = QStringLiteral("SMS : ");

// SendFailed and MaybeSent end with a blank, so a reason text such as those below can be appended
// directly.
inline const QString SendFailed = QStringLiteral("SMS gönderilemedi. ");
inline const QString MaybeSent = QStringLiteral("SMS gönderilmiş olabilir; sağlayıcının raporunu kontrol edin. ");
inline const QString ClosedWithoutAnswer = QStringLiteral("SMS sağlayıcısı yanıt vermeden bağlantıyı kapattı.");
inline const QString NotAnAnswer = QStringLiteral("SMS sağlayıcısının yanıtı anlaşılamadı.");
inline const QString Refused = QStringLiteral("SMS sağlayıcısı bağlantıyı reddetti.");
inline const QString HostNotFound = QStringLiteral("SMS sağlayıcısının adresi bulunamadı.");
// %1 takes the wait time, filled in by the caller.
inline const QString TimedOut = QStringLiteral("SMS sağlayıcısı %1 saniye içinde yanıt vermedi.");
inline const QString Unreachable = QStringLiteral("SMS sağlayıcısına ulaşılamadı.");
// Also ends with a blank, ready for an appended detail text.
inline const QString Detail = QStringLiteral("Ayrıntı: ");

// The end of a per-receipt bulk send.
inline const QString BulkDone = QStringLiteral("SMS gönderimi bitti: %1 fiş gönderildi, %2 fiş gönderilemedi.");
// %1 takes the list of receipts for which no answer came.
inline const QString BulkMaybeSent = QStringLiteral(
    "Yanıt alınamayan fişler (SMS gönderilmiş olabilir; sağlayıcının raporunu kontrol edin): %1");
// %1 takes the list of receipts that were not sent; the \n puts the second sentence on its own
// line.
inline const QString BulkNotSent = QStringLiteral(
    "Gönderilemeyen fişler: %1\n\"TEKRAR GÖNDER\" yalnız bunları gönderir.");

// The wait window of the one-to-many send (two lines).
inline const QString WaitCaption =
    QStringLiteral("İŞLEMİNİZ BİRAZ ZAMAN ALABİLİR\nLÜTFEN BEKLEYİNİZ...");

// The SMS settings window and the bulk windows.
inline const QString Saved = QStringLiteral("İşleminiz Başarıyla Kaydedilmiştir.");
// EmptySendList is used for customer lists and EmptyReceiptList for receipt lists.
inline const QString EmptySendList =
    QStringLiteral("SMS gönderilecekler listesi boş. Lütfen önce listeye müşteri ekleyiniz.");
inline const QString EmptyReceiptList =
    QStringLiteral("SMS gönderilecekler listesi boş. Lütfen önce listeye fiş ekleyiniz.");
inline const QString EmptyMessage = QStringLiteral("SMS metni boş. Lütfen göndermek istediğiniz mesajı yazınız.");
inline const QString NothingShown =
    QStringLiteral("Listede gösterilen müşteri yok. Lütfen aramayı temizleyiniz.");
inline const QString ExportEmpty = QStringLiteral("SMS GÖNDERİLECEKLR LİSTESİ BOŞ.");
inline const QString AlreadyListed = QStringLiteral("Bu kayıt zaten SMS gönderilecekler listesinde.");

} // namespace SmsText
