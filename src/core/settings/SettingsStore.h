#pragma once

#include "common/ShopError.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

// A settings write that could not be made whole. The settings file is left
// as it was; text() says so in Turkish.
class SettingsError : public ShopError {
public:
    using ShopError::ShopError;
};

// Names of the workstation settings.
namespace Setting {
// Under the program's key.
inline const QString TEMA = QStringLiteral("TEMA");
inline const QString HizmetNo = QStringLiteral("HizmetNo");
inline const QString SonSatisNo = QStringLiteral("SonSatisNo");
inline const QString YazdirmaAdedi = QStringLiteral("YazdirmaAdedi");
inline const QString NakitSatisFisi = QStringLiteral("NakitSatisFisi");
inline const QString KrediKartSatisFisi = QStringLiteral("KrediKartSatisFisi");
inline const QString VeresiyeSatisFisi = QStringLiteral("VeresiyeSatisFisi");
inline const QString CokluOdemeSatisFisi = QStringLiteral("CokluOdemeSatisFisi");
inline const QString TamamlaSatisFisi = QStringLiteral("TamamlaSatisFisi");
inline const QString INTERNETSatisFisi = QStringLiteral("INTERNETSatisFisi");
inline const QString FisYazicisi = QStringLiteral("FisYazicisi");
inline const QString FisTasarim = QStringLiteral("FisTasarim");
// Design file of the day report on the receipt printer (empty: the built-in one).
inline const QString GunSonuTasarim = QStringLiteral("GunSonuTasarim");
inline const QString FisYazicisi2 = QStringLiteral("FisYazicisi2");
inline const QString FisTasarim2 = QStringLiteral("FisTasarim2");
inline const QString BarkodYazicisi = QStringLiteral("BarkodYazicisi");
inline const QString HazirSMSVar = QStringLiteral("HazirSMSVar");
inline const QString HazirFisNoEnter = QStringLiteral("HazirFisNoEnter");
// PostgreSQL connection URI (postgresql://user:password@host:port/database);
// empty: the SQLite file in the data folder.
inline const QString VeritabaniSunucusu = QStringLiteral("VeritabaniSunucusu");
// Address of the SMS provider: "host", "host:port" or "http://host:port" (plain
// HTTP unless "https://" is written); any path is ignored. Empty: no SMS is sent.
inline const QString SmsSaglayiciAdresi = QStringLiteral("SmsSaglayiciAdresi");
// Base address of the update server ("https://host/path/"); the check asks
// its check_version.php. Empty: no update check.
inline const QString GuncellemeAdresi = QStringLiteral("GuncellemeAdresi");
// This counter's identity (a random UUID written once): the scratch rows it
// writes carry it, so counters sharing one database never touch each other's.
inline const QString IstasyonKimligi = QStringLiteral("IstasyonKimligi");
// The largest discount a cashier gives without a manager's PIN (amount
// text; empty or 0: any discount).
inline const QString KasiyerIndirimSiniri = QStringLiteral("KasiyerIndirimSiniri");
// Minutes without a touch after which the screen locks back to the login
// (empty or 0: never).
inline const QString BostaKilitDakika = QStringLiteral("BostaKilitDakika");
// Under the sister product's key.
inline const QString SonOlusanBarkod = QStringLiteral("SonOlusanBarkod");
inline const QString UrunEkleBarkod = QStringLiteral("UrunEkleBarkod");
// Under the marker key.
inline const QString Migrated = QStringLiteral("Migrated");

inline const QString DefaultTheme = QStringLiteral("AÇIKYEŞİLBEYAZ (internal)");
} // namespace Setting

// The workstation settings store: four separate keys of named string values
// (the registry's current-user branch on Windows, INI files in the settings
// folder elsewhere). Nothing is cached: every read goes to the store.
//
// A write replaces the file whole or not at all: the new content is written
// beside it, read back, flushed to the disk and renamed over the old file.
// A write that cannot be made throws SettingsError and the old file stays.
//
// Records that only note what happened (the workstation's last sale and
// receipt numbers) are written later, by writeLater(): a writer thread of
// the store makes them after the caller has moved on, several values in one
// write, and read() sees them at once.
class SettingsStore {
public:
    enum class Key {
        Kalvero, // "Software\POS\KALVERO": the program's settings
        Veltora, // "Software\POS\VELTORA": barcode counter and label design
        Marker,  // "\Software\KALVERO": only the boolean Migrated
        Older,   // "Software\DORVEN\KALVERO": the older key, migrated at start
    };

    // dir: the settings folder (ignored on Windows, where the registry is used).
    explicit SettingsStore(const QString& dir = QString());
    // Writes what writeLater() still holds.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString read(const QString& name, Key key = Key::Kalvero) const;
    void write(const QString& name, const QString& value, Key key = Key::Kalvero);
    void remove(const QString& name, Key key = Key::Kalvero);
    // Queues the value for the writer thread and returns at once; a failed
    // write goes to the error log (the value is a record, not a setting the
    // program depends on) and is tried again with the next queued value.
    void writeLater(const QString& name, const QString& value, Key key = Key::Kalvero);
    // Waits until every queued value has been written (or has failed).
    void flush();
    bool contains(const QString& name, Key key = Key::Kalvero) const;

    bool migrated() const;
    void setMigrated(bool value);

    // Copies every value of the older key into the program's key under its own
    // name, keeping its type, then deletes the older key. Returns the number of
    // values moved (0 when the older key does not exist).
    int migrateOlderKey();

    // Raw access for the migration and its tests.
    void writeRaw(const QString& name, const QVariant& value, Key key);
    QVariant readRaw(const QString& name, Key key) const;
    bool keyExists(Key key) const;

    static QString keyPath(Key key);
    QString directory() const { return m_dir; }

    // The file behind a key (empty on Windows).
    QString filePath(Key key) const;
    enum class FileState {
        Missing,    // no file yet: a new workstation
        Readable,   // there, and its values read
        Empty,      // there, but without a single byte
        Unreadable, // there, but it cannot be read (rights, damage)
    };
    FileState fileState(Key key) const;
    // The first settings file that is there but unreadable (Unreadable
    // above: rights, a folder in its place, bytes that are no settings
    // text); empty when there is none. Start-up ends on it before any
    // database is opened.
    QString firstUnreadableFile() const;
    static QString unreadableText(const QString& file);
    // Settings text: UTF-8 without control characters, every line a
    // section, a "name=value", a comment or blank.
    static bool looksLikeSettings(const QByteArray& content);

    // Lock and half-written files that a process killed inside a settings
    // write left behind. Only while this program is the only one using the
    // folder (the single-instance lock is held). Returns how many went.
    int clearLeftovers();

    static QString writeFailedText(const QString& file);

private:
    struct Writer;
    std::unique_ptr<QSettings> open(Key key) const;
    void change(Key key, const std::function<void(QSettings&)>& edit);
    // change() for a value written now: a queued value of the same name
    // is dropped, so it never lands over the newer one.
    void changeNow(Key key, const QString& name, const std::function<void(QSettings&)>& edit);
    std::optional<QString> queued(const QString& name, Key key) const;
    void writerLoop();
    QString m_dir;
    std::unique_ptr<Writer> m_writer;
};
