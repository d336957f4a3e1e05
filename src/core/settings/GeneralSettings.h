#pragma once

#include "common/AmountText.h"
#include "common/Money.h"
#include "common/Outcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Database;
class SettingsStore;

// Texts of the general settings window.
namespace GeneralSettingsTexts {
inline const QString Title = QStringLiteral("Genel Ayarlar");
inline const QString Heading = QStringLiteral("AYARLAR");
inline const QString BusinessSaved = QStringLiteral("Bilgileriniz Başarılı Bir Şekilde Güncellenmiştir.");
inline const QString Saved = QStringLiteral("İşleminiz Başarılı Bir Şekilde Kaydedilmiştir.");
// A printer list with no printer stored yet.
inline const QString PrinterNotChosen = QStringLiteral("seçilmedi");
inline const QString CopiesSaved = QStringLiteral("Otomatik Yazdırma Adediniz Başarılı Bir Şekilde Kaydedilmiştir.");
inline const QString CopiesRefused =
    QStringLiteral("Lütfen Yazdırma Adedi için 1 ile 99 arasında bir sayı giriniz.");
inline const QString OpeningAfterClosing =
    QStringLiteral("Başlangıç saati Bitiş saatinden sonra olamaz. Lütfen düzeltip tekrar deneyiniz .");
inline const QString BothChanges =
    QStringLiteral("Lütfen Sadece Bir değer giriniz. Hem Artırma Hem Düşürme yapamazsınız.");
inline const QString MinutesEmpty = QStringLiteral("Geçen Süre için Lütfen Önce Bir değer giriniz.");
inline const QString CapacityNote = QStringLiteral(
    "NOT: Kapasite sizin üretim bandında günlük işlem kapasitenizi belirler. Geçen süre ise adet bazında ne "
    "kadar süre harcanır. Kapasiteniz ve harcanan süre ile müşteriye teslimat tarih saati verilir.");
// "Düşür" that would take the capacity to 0 or below.
inline QString capacityBelowZero(const QString& current, const QString& decrease)
{
    return QStringLiteral("Güncel kapasiteniz %1 kg; %2 kg düşürülemez. Kapasite 0'ın üzerinde kalmalıdır.")
        .arg(current, decrease);
}
inline const QString MinutesHint = QStringLiteral("Tahmini hazırlama süreyi belirlemek için.");
inline const QString LastAppointment = QStringLiteral("En Son Verilen Randevu : ");
} // namespace GeneralSettingsTexts

// A print mode of a receipt kind: "1" print at once, "2" preview first,
// "4" no receipt.
namespace PrintMode {
enum class Option { None, Otomatik, Goster, DevreDisi };
// The option a stored value selects: absent → Goster, "1"/"2"/"4" their
// own, anything else no option.
Option fromStored(const std::optional<QString>& stored);
QString stored(Option o); // "" for None
} // namespace PrintMode

// The business record's fields this window edits.
struct BusinessData {
    QString ureticiAdi, kisiAdi, telefon, adres, eposta, web;
};

// The appointment and capacity part of the business record.
struct CapacityProfile {
    QTime opening;     // AcilisSaati (invalid: not set)
    QTime closing;     // KapanisSaati
    Money araKapasite;
    Money sonucKapasite;
    Money toplamKapasite;
    Money minutesPerUnit; // kapasiteAdetteSure
    bool kapasiteYenile = false;
    bool birGunSonra = false;
    bool pazarKapali = false;
    bool siparisNotu = false;
    QDateTime sonRandevuTarihi;
    QDateTime sonRandevuSaati;

    // Step 7: AraKapasite with daily renewal, else SonucKapasite − ToplamKapasite.
    Money currentCapacity() const;
    // "En Son Verilen Randevu : dd.MM.yyyy hh:nn".
    QString lastAppointmentText() const;
    // "Randevu aralığı H saat; Kapasite adedince M/C dk oluyor."; ends after
    // "saat;" when the current capacity is 0 or less; empty without an opening time.
    QString rangeText() const;
};

// The fields of "Genel Ayarlar" an outcome sends the caret to.
enum class GeneralSettingsField { None, Opening };
using GeneralSettingsOutcome = Outcome<GeneralSettingsField>;

// The rules behind "Genel Ayarlar": each group checks its own input and
// writes only its own values; a refused input writes nothing. A save that
// went ahead is a notice with the group's confirmation.
class GeneralSettings {
public:
    GeneralSettings(Database& db, SettingsStore& settings);

    // Column lengths of the business fields.
    static int maxLength(const QString& field);

    BusinessData business() const;
    CapacityProfile capacity() const;

    // Printer lists: the system's printers, with the stored one added when it
    // is no longer installed. The index to select: the stored one, else 0;
    // with `noneUntilChosen` nothing (-1) until a printer was stored.
    static QStringList printerChoices(const QStringList& system, const QString& stored, int* selected,
                                      bool noneUntilChosen = false);

    GeneralSettingsOutcome saveBusiness(const BusinessData& b);
    // Writes each value only when its text is not empty.
    GeneralSettingsOutcome savePrinterAndDesign(const QString& printerKey, const QString& printer,
                                                const QString& designKey, const QString& design);
    // No option: nothing is written, nothing said.
    GeneralSettingsOutcome savePrintMode(const QString& key, PrintMode::Option option, const QString& savedText);
    GeneralSettingsOutcome saveCopies(const QString& text);
    GeneralSettingsOutcome saveRange(const QTime& opening, const QTime& closing);
    // "Artır" and "Düşür" (an empty one is 0; not both) and the minutes
    // (required). "Düşür" past the current capacity is refused with the
    // figures: nothing is saved, the minutes neither.
    GeneralSettingsOutcome saveCapacity(const AmountInput& increase, const AmountInput& decrease,
                                        const AmountInput& minutes);
    GeneralSettingsOutcome saveSwitches(bool birGunSonra, bool pazarKapali, bool siparisNotu, bool kapasiteYenile);

    // The setting, or no value when it was never written.
    std::optional<QString> stored(const QString& key) const;

private:
    // Writes the business record's values and, when `changed` names any,
    // the record of actions' entry, in one transaction.
    void updateProfile(const QList<QPair<QString, QVariant>>& values, const QString& changed);
    // Writes settings (key, value) and then the entry naming those that
    // changed (by caption, else by key).
    void writeSettings(const QList<QPair<QString, QString>>& values, const QStringList& captions = {});

    Database& m_db;
    SettingsStore& m_settings;
};
