/*
 * Reads, checks and writes the workstation's scale settings through SettingsStore, and lists the
 * serial devices the system offers. read() turns each stored text into a field and keeps the
 * struct's default for any value it cannot use. refusal() checks the values before saving.
 * storedValues() is the one list of (key, text) pairs that both write() and save() go through.
 * save() compares each pair with what the store held before writing, so the record of actions
 * names only the values that changed.
 */
#include "ScaleSettings.h"

#include "ScaleTexts.h"
#include "admin/SettingsRecord.h"
#include "common/AmountLimits.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// These are the only speeds read() keeps and refusal() lets through. SerialLine's baud() maps each
// of them.
const QList<int>& ScaleSettings::speeds()
{
    static const QList<int> all{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return all;
}

// The text returned after the switch covers a value outside the enum.
QString ScaleSettings::parityStored(ScaleParity p)
{
    switch (p) {
    case ScaleParity::Yok: return QStringLiteral("Yok");
    case ScaleParity::Tek: return QStringLiteral("Tek");
    case ScaleParity::Cift: return QStringLiteral("Çift");
    }
    return QStringLiteral("Yok");
}

// Only Tek and Cift are looked for, so an empty, unknown or differently spelled value reads as
// Yok.
ScaleParity ScaleSettings::parityFromStored(const QString& stored)
{
    for (ScaleParity p : {ScaleParity::Tek, ScaleParity::Cift})
        if (parityStored(p) == stored)
            return p;
    return ScaleParity::Yok;
}

// capacity is reset first, so an empty or refused input leaves no capacity. Empty and accepted
// input both return no text, and callers tell them apart by whether capacity is set.
std::optional<QString> ScaleSettings::parseCapacity(const AmountInput& typed, std::optional<Money>& capacity)
{
    capacity.reset();
    if (typed.isEmpty())
        return std::nullopt;
    if (!typed.isAmount() || typed.amount <= Money() || typed.amount > AmountLimits::MaxKilograms)
        return ScaleTexts::CapacityRefused;
    capacity = typed.amount;
    return std::nullopt;
}

ScaleSettings ScaleSettings::read(const SettingsStore& store)
{
    ScaleSettings s;
    s.port = store.read(Setting::TeraziPortu).trimmed();
    bool ok = false;
    // A speed that is not a number, or is not in speeds(), keeps the default 9600.
    const int speed = store.read(Setting::TeraziHizi).toInt(&ok);
    if (ok && speeds().contains(speed))
        s.speed = speed;
    // Only the exact text "7" gives 7 data bits. Anything else, empty included, gives 8.
    s.dataBits = store.read(Setting::TeraziVeriBiti) == QStringLiteral("7") ? 7 : 8;
    s.parity = parityFromStored(store.read(Setting::TeraziParitesi));
    // Likewise, only "2" gives two stop bits.
    s.stopBits = store.read(Setting::TeraziDurmaBiti) == QStringLiteral("2") ? 2 : 1;
    s.format = ScaleFormats::fromStored(store.read(Setting::TeraziBicimi));
    const QString command = store.read(Setting::TeraziIstekKomutu);
    // A stored command of any length other than one keeps the default "P".
    if (command.size() == 1)
        s.command = command;
    std::optional<Money> capacity;
    // A stored capacity that parseCapacity refuses is dropped, leaving it unchecked instead of
    // failing the whole read.
    if (!parseCapacity(AmountInput::fromField(store.read(Setting::TeraziKapasitesi), 0), capacity))
        s.capacity = capacity;
    return s;
}

QString ScaleSettings::refusal() const
{
    // Checks run in order (speed, command, capacity), and only the first failure's text is
    // returned.
    if (!speeds().contains(speed))
        return ScaleTexts::SpeedRefused;
    // The command must be a single printable ASCII character, 0x20 through 0x7e.
    if (command.size() != 1 || command.at(0).unicode() > 0x7e || command.at(0).unicode() < 0x20)
        return ScaleTexts::CommandRefused;
    if (capacity && (*capacity <= Money() || *capacity > AmountLimits::MaxKilograms))
        return ScaleTexts::CapacityRefused;
    return QString();
}

QList<QPair<QString, QString>> ScaleSettings::storedValues() const
{
    // No capacity is stored as empty text, which read() takes back as none.
    return {{Setting::TeraziPortu, port.trimmed()},
            {Setting::TeraziHizi, QString::number(speed)},
            {Setting::TeraziVeriBiti, QString::number(dataBits)},
            {Setting::TeraziParitesi, parityStored(parity)},
            {Setting::TeraziDurmaBiti, QString::number(stopBits)},
            {Setting::TeraziBicimi, formatInfo().stored},
            {Setting::TeraziIstekKomutu, command},
            {Setting::TeraziKapasitesi, capacity ? capacity->toPlainText() : QString()}};
}

void ScaleSettings::write(SettingsStore& store) const
{
    for (const auto& [key, value] : storedValues())
        store.write(key, value);
}

void ScaleSettings::save(SettingsStore& store, Database& db) const
{
    // The changes are worked out before write(), because afterwards the store already holds the
    // new values. A key the store lacks counts as changed.
    QList<SettingsRecord::Value> changes;
    for (const auto& [key, value] : storedValues())
        changes << SettingsRecord::Value{key, !store.contains(key) || store.read(key) != value};
    write(store);
    SettingsRecord::writeAfterFile(db, {ScaleTexts::SettingsName, SettingsRecord::changedText(changes), {}, {}});
}

// Devices come in this order: by-id links, then ttyUSB and ttyACM nodes, then built-in ttyS ports.
// A by-id link and the node it points to may both be listed. QDir::System is what lets device
// nodes show; a missing directory adds nothing.
QStringList ScaleSettings::systemPorts()
{
    QStringList out;
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo& f : byId.entryInfoList(QDir::System | QDir::Files, QDir::Name))
        out << f.absoluteFilePath();
    const QDir dev(QStringLiteral("/dev"));
    for (const QString& name :
         dev.entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}, QDir::System, QDir::Name))
        out << dev.filePath(name);
    // Every machine lists ttyS0..31; a port type other than 0 means there is a UART.
    for (const QString& name : dev.entryList({QStringLiteral("ttyS*")}, QDir::System, QDir::Name)) {
        QFile type(QStringLiteral("/sys/class/tty/%1/type").arg(name));
        // A ttyS port whose type file cannot be opened is left out.
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() != "0")
            out << dev.filePath(name);
    }
    return out;
}
