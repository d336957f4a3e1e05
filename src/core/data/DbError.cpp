#include "DbError.h"

#include "common/DataFolder.h"
#include "settings/SettingsStore.h"

#include <QDir>

QString DbError::operatorText() const
{
    switch (m_kind) {
    case Kind::ConnectionLost:
        return m_postingInterrupted ? DbTexts::connectionLostPostingNotSaved() : DbTexts::connectionLost();
    case Kind::Damaged:
        return DbTexts::damaged(m_file);
    case Kind::DiskFull:
        return DbTexts::diskFull();
    case Kind::Refused:
        return text();
    case Kind::Statement:
        break;
    }
    return DbTexts::statementFailed();
}

namespace DbTexts {

QString statementFailed()
{
    return QStringLiteral("Veritabanı işlemi yapılamadı; işleminiz kaydedilmedi.");
}

QString connectionLost()
{
    return QStringLiteral("Veritabanı sunucusuna bağlantı koptu; yeniden bağlanılıyor. "
                          "Lütfen işlemi birazdan tekrar deneyin.");
}

QString connectionLostPostingNotSaved()
{
    return QStringLiteral("Veritabanı sunucusuna bağlantı koptu; işleminiz kaydedilmedi. "
                          "Bağlantı yeniden kurulunca işlemi tekrar deneyin.");
}

QString diskFull()
{
    return QStringLiteral("Diskte yer kalmadı; işleminiz kaydedilmedi. Lütfen diskte yer açın.");
}

QString damaged(const QString& file)
{
    const QString which = file.isEmpty() ? QStringLiteral("Veritabanı dosyası bozulmuş.")
                                         : QStringLiteral("Veritabanı dosyası bozulmuş: %1")
                                               .arg(QDir::toNativeSeparators(file));
    return which
           + QStringLiteral("\n\nVerileriniz daha fazla zarar görmesin diye program bu dosyaya hiçbir şey "
                            "yazmadan kapanacak. Dosyayı silmeyin ve onarmaya çalışmayın. Yedekleriniz "
                            "şu klasörde: %1\nLütfen teknik destek alın.")
                 .arg(QDir::toNativeSeparators(DataFolder::root() + QStringLiteral("/yedekler")));
}

QString savedButFailed(const std::exception& failure)
{
    QString reason = QStringLiteral("ekran yenilenemedi.");
    if (auto* db = dynamic_cast<const DbError*>(&failure)) {
        if (db->kind() == DbError::Kind::ConnectionLost)
            reason = QStringLiteral("veritabanı sunucusuna bağlantı koptu; yeniden bağlanılıyor.");
        else if (db->kind() == DbError::Kind::DiskFull)
            reason = QStringLiteral("diskte yer kalmadı.");
    } else if (auto* refused = dynamic_cast<const PostingRefused*>(&failure)) {
        reason = refused->text();
    } else if (dynamic_cast<const SettingsError*>(&failure)) {
        reason = QStringLiteral("ayar dosyası yazılamadı.");
    } else if (auto* own = dynamic_cast<const ShopError*>(&failure)) {
        reason = own->operatorText();
    }
    return QStringLiteral("İşleminiz kaydedildi, ancak ardından bir sorun oluştu: %1\n"
                          "İşlemi tekrarlamayın; kaydı listeden kontrol edebilirsiniz.")
        .arg(reason);
}

} // namespace DbTexts
