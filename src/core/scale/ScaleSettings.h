#pragma once

#include "ScaleFrames.h"
#include "common/AmountText.h"
#include "common/Money.h"

#include <QString>
#include <QStringList>
#include <optional>

class Database;
class SettingsStore;

// Workstation settings of the weighing scale (the program's key). With
// TeraziPortu empty there is no scale and nothing anywhere changes.
namespace Setting {
// The serial device the indicator is on ("/dev/ttyUSB0", a /dev/serial/by-id path); empty: no scale.
inline const QString TeraziPortu = QStringLiteral("TeraziPortu");
inline const QString TeraziHizi = QStringLiteral("TeraziHizi");             // bits per second, 9600
inline const QString TeraziVeriBiti = QStringLiteral("TeraziVeriBiti");     // 7 or 8
inline const QString TeraziParitesi = QStringLiteral("TeraziParitesi");     // "Yok", "Tek", "Çift"
inline const QString TeraziDurmaBiti = QStringLiteral("TeraziDurmaBiti");   // 1 or 2
inline const QString TeraziBicimi = QStringLiteral("TeraziBicimi");         // ScaleFormatInfo::stored
inline const QString TeraziIstekKomutu = QStringLiteral("TeraziIstekKomutu"); // one character, "P"
inline const QString TeraziKapasitesi = QStringLiteral("TeraziKapasitesi"); // kg; empty: not checked
} // namespace Setting

enum class ScaleParity { Yok, Tek, Cift };

struct ScaleSettings {
    QString port;
    int speed = 9600;
    int dataBits = 8;
    ScaleParity parity = ScaleParity::Yok;
    int stopBits = 1;
    ScaleFormat format = ScaleFormat::Etiketli;
    QString command = QStringLiteral("P");
    std::optional<Money> capacity;

    bool configured() const { return !port.trimmed().isEmpty(); }
    const ScaleFormatInfo& formatInfo() const { return ScaleFormats::of(format); }

    static ScaleSettings read(const SettingsStore& store);
    // Writes every value (a SettingsError leaves the file as it was).
    void write(SettingsStore& store) const;
    // The settings window's save: writes every value, then the record of
    // actions' entry naming the values that changed (none when none did).
    void save(SettingsStore& store, Database& db) const;
    // (setting, stored text) of every value.
    QList<QPair<QString, QString>> storedValues() const;

    static const QList<int>& speeds();
    static QString parityStored(ScaleParity p);
    static ScaleParity parityFromStored(const QString& stored);
    // The capacity as typed in the settings tab (empty: none); the refusal text when it is no capacity.
    static std::optional<QString> parseCapacity(const AmountInput& typed, std::optional<Money>& capacity);
    // Why these values cannot be saved; empty when they can.
    QString refusal() const;

    // The serial devices the system has: /dev/serial/by-id links, USB and
    // ACM adapters, and the built-in ports that have hardware behind them.
    static QStringList systemPorts();
};
