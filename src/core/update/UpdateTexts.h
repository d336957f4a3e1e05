#pragma once

#include <QString>

// The operator-facing texts of the update check and the update window.
namespace UpdateTexts {

// The program's version, the one place it is written.
inline const QString CurrentVersion = QStringLiteral("5.7.1.0.4");

inline const QString OfferTitle = QStringLiteral("Güncelleme Mevcut !");
inline const QString Offer = QStringLiteral("Yeni bir güncelleme mevcut! Güncellemek ister misiniz?");

inline const QString WindowCaption = QStringLiteral("KALVERO");
inline const QString Waiting = QStringLiteral("Durum: Bekleniyor...");
inline const QString Downloading = QStringLiteral("Güncelleme indiriliyor...");
inline const QString Cancelled = QStringLiteral("İndirme iptal edildi.");
inline const QString Replacing = QStringLiteral("Güncelleme başarıyla indirildi. Eski dosya değiştiriliyor...");
inline const QString ErrorPrefix = QStringLiteral("Hata: ");
inline const QString CancelButton = QStringLiteral("İptal Et");

// Why a download was not used.
inline QString httpStatus(int status)
{
    return QStringLiteral("Sunucu dosyayı vermedi (HTTP %1).").arg(status);
}
inline QString incomplete(qint64 received, qint64 announced)
{
    return QStringLiteral("Dosya eksik indirildi (%1 / %2 bayt).").arg(received).arg(announced);
}
inline const QString NotAProgram = QStringLiteral("İndirilen dosya bu bilgisayar için bir program değil.");
inline const QString Interrupted = QStringLiteral("İndirme yarıda kesildi: ");
inline QString cannotWrite(const QString& folder)
{
    return QStringLiteral("Program klasörüne yazılamıyor: %1").arg(folder);
}
inline QString cannotWriteDownloads(const QString& folder)
{
    return QStringLiteral("İndirme klasörüne yazılamıyor: %1").arg(folder);
}
inline const QString NotAPackage = QStringLiteral("İndirilen dosya bir kurulum paketi (.deb) değil.");
inline const QString NotThePublishedFile =
    QStringLiteral("İndirilen dosya yayımlanan güncelleme değil (boyutu ya da özeti tutmuyor).");
inline const QString RedirectedElsewhere =
    QStringLiteral("İndirme başka bir sunucuya yönlendirildi; güncelleme kullanılmadı.");
inline QString stalled(int seconds)
{
    return QStringLiteral("İndirme yarıda kesildi: %1 saniye boyunca veri gelmedi.").arg(seconds);
}
inline const QString WriteFailed = QStringLiteral("İndirilen dosya diske yazılamadı.");
inline const QString ReplaceFailed = QStringLiteral("Program dosyası değiştirilemedi: ");
inline const QString SaveFailed = QStringLiteral("İndirilen paket kaydedilemedi: ");
// A program installed from the package does not replace itself: it says
// where the new package is and, when asked, downloads it for the user.
inline QString packageOffer(const QString& version, const QString& address)
{
    return QStringLiteral("KALVERO'nun yeni sürümü (%1) yayımlandı.\n"
                          "Program paketle kurulduğu için kendini güncellemez; yeni paket şu adreste:\n%2\n\n"
                          "Paket İndirilenler klasörünüze indirilsin mi?")
        .arg(version, address);
}
inline const QString PackageDownloading = QStringLiteral("Yeni paket indiriliyor...");
inline QString packageSaved(const QString& file)
{
    return QStringLiteral("Yeni paket indirildi: %1\n"
                          "Kurmak için dosyayı açın ya da şu komutu verin:\nsudo apt install \"%1\"")
        .arg(file);
}
inline const QString CloseButton = QStringLiteral("Kapat");
// Said by the old program once it is back after the new one did not come up.
inline const QString PutBack = QStringLiteral(
    "Güncelleme başarısız oldu: yeni sürüm 30 saniye içinde açılamadı. Eski sürüm geri yüklendi ve çalışıyor.");

} // namespace UpdateTexts
