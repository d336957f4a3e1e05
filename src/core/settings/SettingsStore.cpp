#include "SettingsStore.h"

#include "common/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

QString fileName(SettingsStore::Key key)
{
    switch (key) {
    case SettingsStore::Key::Kalvero: return QStringLiteral("POS_KALVERO.ini");
    case SettingsStore::Key::Veltora: return QStringLiteral("POS_VELTORA.ini");
    case SettingsStore::Key::Marker: return QStringLiteral("KALVERO.ini");
    case SettingsStore::Key::Older: return QStringLiteral("DORVEN_KALVERO.ini");
    }
    return QString();
}

} // namespace

SettingsStore::SettingsStore(const QString& dir)
    : m_dir(dir.isEmpty() ? DataFolder::settingsDir() : dir)
{
    QDir().mkpath(m_dir);
}

QString SettingsStore::keyPath(Key key)
{
    switch (key) {
    case Key::Kalvero: return QStringLiteral("Software\\POS\\KALVERO");
    case Key::Veltora: return QStringLiteral("Software\\POS\\VELTORA");
    case Key::Marker: return QStringLiteral("Software\\KALVERO");
    case Key::Older: return QStringLiteral("Software\\DORVEN\\KALVERO");
    }
    return QString();
}

std::unique_ptr<QSettings> SettingsStore::open(Key key) const
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") + keyPath(key),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(m_dir + QLatin1Char('/') + fileName(key),
                                       QSettings::IniFormat);
#endif
}

QString SettingsStore::read(const QString& name, Key key) const
{
    return open(key)->value(name).toString();
}

void SettingsStore::write(const QString& name, const QString& value, Key key)
{
    auto s = open(key);
    s->setValue(name, value);
    s->sync();
}

void SettingsStore::remove(const QString& name, Key key)
{
    auto s = open(key);
    s->remove(name);
    s->sync();
}

bool SettingsStore::contains(const QString& name, Key key) const
{
    return open(key)->contains(name);
}

bool SettingsStore::migrated() const
{
    const QVariant v = open(Key::Marker)->value(Setting::Migrated);
    return v.isValid() && v.toBool();
}

void SettingsStore::setMigrated(bool value)
{
    auto s = open(Key::Marker);
    s->setValue(Setting::Migrated, value);
    s->sync();
}

void SettingsStore::writeRaw(const QString& name, const QVariant& value, Key key)
{
    auto s = open(key);
    s->setValue(name, value);
    s->sync();
}

QVariant SettingsStore::readRaw(const QString& name, Key key) const
{
    return open(key)->value(name);
}

bool SettingsStore::keyExists(Key key) const
{
#ifdef Q_OS_WIN
    return !open(key)->allKeys().isEmpty();
#else
    return QFile::exists(m_dir + QLatin1Char('/') + fileName(key));
#endif
}

int SettingsStore::migrateOlderKey()
{
    if (!keyExists(Key::Older))
        return 0;
    auto older = open(Key::Older);
    auto current = open(Key::Kalvero);
    int moved = 0;
    const QStringList names = older->allKeys();
    for (const QString& name : names) {
        // The value keeps its type: text stays text, integers stay integers,
        // anything else is carried as the stored value.
        current->setValue(name, older->value(name));
        ++moved;
    }
    current->sync();
    if (current->status() != QSettings::NoError)
        return moved;
    older->clear();
    older->sync();
    older.reset();
#ifndef Q_OS_WIN
    QFile::remove(m_dir + QLatin1Char('/') + fileName(Key::Older));
#endif
    return moved;
}
