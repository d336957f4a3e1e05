#include "SettingsStore.h"

#include "common/DataFolder.h"
#include "common/ErrorLog.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifndef Q_OS_WIN
// Forces what was written to a file (or a folder's entries) onto the disk.
bool syncToDisk(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
#endif

// Far above any settings file the program writes.
constexpr qint64 MaxSettingsFileBytes = 1024 * 1024;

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

// The values writeLater() queued, and the thread that writes them.
struct SettingsStore::Writer {
    std::mutex fileLock; // one write of the store's files at a time
    std::mutex queueLock;
    std::condition_variable wake;
    std::condition_variable done;
    std::map<Key, std::map<QString, QString>> queue;    // not yet taken
    std::map<Key, std::map<QString, QString>> inFlight; // being written
    bool stopping = false;
    std::thread thread;
};

SettingsStore::SettingsStore(const QString& dir)
    : m_dir(dir.isEmpty() ? DataFolder::settingsDir() : dir), m_writer(std::make_unique<Writer>())
{
    QDir().mkpath(m_dir);
}

SettingsStore::~SettingsStore()
{
    {
        std::lock_guard lock(m_writer->queueLock);
        m_writer->stopping = true;
    }
    m_writer->wake.notify_all();
    if (m_writer->thread.joinable())
        m_writer->thread.join();
}

void SettingsStore::writeLater(const QString& name, const QString& value, Key key)
{
    std::lock_guard lock(m_writer->queueLock);
    m_writer->queue[key][name] = value;
    if (!m_writer->thread.joinable())
        m_writer->thread = std::thread([this] { writerLoop(); });
    m_writer->wake.notify_all();
}

void SettingsStore::flush()
{
    std::unique_lock lock(m_writer->queueLock);
    m_writer->done.wait(lock, [&] { return m_writer->queue.empty() && m_writer->inFlight.empty(); });
}

void SettingsStore::writerLoop()
{
    Writer& w = *m_writer;
    for (;;) {
        {
            std::unique_lock lock(w.queueLock);
            w.wake.wait(lock, [&] { return w.stopping || !w.queue.empty(); });
            if (w.queue.empty())
                return; // stopping, nothing left
        }
        // The file lock first, then the queue: a value written now by
        // another thread either lands before this batch is taken (and its
        // queued twin is dropped) or after it.
        std::lock_guard file(w.fileLock);
        {
            std::lock_guard lock(w.queueLock);
            w.inFlight.swap(w.queue);
        }
        for (const auto& [key, values] : w.inFlight) {
            try {
                change(key, [&values](QSettings& s) {
                    for (const auto& [name, value] : values)
                        s.setValue(name, value);
                });
            } catch (const SettingsError&) {
                // Already in the error log; the next queued value tries again.
            }
        }
        {
            std::lock_guard lock(w.queueLock);
            w.inFlight.clear();
        }
        w.done.notify_all();
    }
}

std::optional<QString> SettingsStore::queued(const QString& name, Key key) const
{
    std::lock_guard lock(m_writer->queueLock);
    for (const auto* pending : {&m_writer->queue, &m_writer->inFlight}) {
        const auto k = pending->find(key);
        if (k == pending->end())
            continue;
        const auto v = k->second.find(name);
        if (v != k->second.end())
            return v->second;
    }
    return std::nullopt;
}

void SettingsStore::changeNow(Key key, const QString& name, const std::function<void(QSettings&)>& edit)
{
    std::lock_guard file(m_writer->fileLock);
    {
        std::lock_guard lock(m_writer->queueLock);
        if (auto k = m_writer->queue.find(key); k != m_writer->queue.end()) {
            k->second.erase(name);
            if (k->second.empty())
                m_writer->queue.erase(k);
        }
    }
    change(key, edit);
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
    return std::make_unique<QSettings>(filePath(key), QSettings::IniFormat);
#endif
}

QString SettingsStore::filePath(Key key) const
{
#ifdef Q_OS_WIN
    Q_UNUSED(key);
    return QString();
#else
    return m_dir + QLatin1Char('/') + fileName(key);
#endif
}

QString SettingsStore::writeFailedText(const QString& file)
{
    return QStringLiteral("Ayar kaydedilemedi: %1\nDiskte yer kalmamış ya da klasöre yazılamıyor olabilir. "
                          "Ayar dosyası olduğu gibi korundu; yer açıp işlemi tekrarlayın.")
        .arg(QDir::toNativeSeparators(file));
}

void SettingsStore::change(Key key, const std::function<void(QSettings&)>& edit)
{
#ifdef Q_OS_WIN
    auto s = open(key);
    edit(*s);
    s->sync();
    if (s->status() != QSettings::NoError)
        throw SettingsError(writeFailedText(keyPath(key)));
#else
    // Every write gets names of its own: the settings library keeps what it
    // read per file name, and the read-back below must come from the disk.
    // The new content is written straight into its own file (no lock file
    // or save file of the library's, which would each go to the disk), then
    // flushed once, renamed over the old file, and the folder flushed.
    static QAtomicInt counter;
    const QString path = filePath(key);
    const QString tag =
        QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    const QString writing = path + QStringLiteral(".yaz-") + tag;
    const QString written = path + QStringLiteral(".yeni-") + tag;
    auto fail = [&](const QString& why) {
        for (const QString& f : {writing, written, writing + QStringLiteral(".lock")})
            QFile::remove(f);
        ErrorLog::write(QStringLiteral("Ayar yazılamadı: %1").arg(path), why);
        throw SettingsError(writeFailedText(path));
    };
    const QFileInfo old(path);
    QHash<QString, QVariant> expected;
    {
        QSettings s(writing, QSettings::IniFormat);
        s.setAtomicSyncRequired(false);
        if (old.exists()) {
            QSettings current(path, QSettings::IniFormat);
            if (current.status() != QSettings::NoError)
                fail(QStringLiteral("okunamadı"));
            for (const QString& k : current.allKeys())
                s.setValue(k, current.value(k));
        }
        edit(s);
        s.sync();
        if (s.status() != QSettings::NoError)
            fail(QStringLiteral("yazılamadı"));
        for (const QString& k : s.allKeys())
            expected.insert(k, s.value(k));
    }
    if (!QFileInfo::exists(writing)) {
        // Nothing to write (every value removed): an empty file.
        QFile empty(writing);
        if (!empty.open(QIODevice::WriteOnly))
            fail(QStringLiteral("yazılamadı"));
    }
    if (!syncToDisk(writing, false))
        fail(QStringLiteral("diske aktarılamadı: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (!QFile::rename(writing, written))
        fail(QStringLiteral("yeniden adlandırılamadı"));
    {
        // Read back from the disk: a write that failed unseen (a full disk
        // while the last bytes went out) leaves a short file, never a
        // replaced one.
        QSettings back(written, QSettings::IniFormat);
        if (back.status() != QSettings::NoError || back.allKeys().size() != expected.size())
            fail(QStringLiteral("geri okunamadı"));
        // Compared as text: a flag or a number comes back from the file as text.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (!back.contains(it.key()) || back.value(it.key()).toString() != it.value().toString())
                fail(QStringLiteral("geri okunan değer farklı: %1").arg(it.key()));
    }
    // Readers keep what they read while the file's size and time stay the
    // same: a new file of the same size gets a later time.
    if (old.exists()) {
        QFile f(written);
        const QDateTime before = old.lastModified();
        if (QFileInfo(written).lastModified() <= before && f.open(QIODevice::ReadWrite))
            f.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
    }
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()) != 0)
        fail(QStringLiteral("yerine konamadı: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    syncToDisk(m_dir, true);
#endif
}

QString SettingsStore::read(const QString& name, Key key) const
{
    if (const std::optional<QString> v = queued(name, key))
        return *v;
    return open(key)->value(name).toString();
}

void SettingsStore::write(const QString& name, const QString& value, Key key)
{
    changeNow(key, name, [&](QSettings& s) { s.setValue(name, value); });
}

void SettingsStore::remove(const QString& name, Key key)
{
    changeNow(key, name, [&](QSettings& s) { s.remove(name); });
}

bool SettingsStore::contains(const QString& name, Key key) const
{
    return queued(name, key).has_value() || open(key)->contains(name);
}

bool SettingsStore::migrated() const
{
    const QVariant v = open(Key::Marker)->value(Setting::Migrated);
    return v.isValid() && v.toBool();
}

void SettingsStore::setMigrated(bool value)
{
    std::lock_guard file(m_writer->fileLock);
    change(Key::Marker, [&](QSettings& s) { s.setValue(Setting::Migrated, value); });
}

void SettingsStore::writeRaw(const QString& name, const QVariant& value, Key key)
{
    changeNow(key, name, [&](QSettings& s) { s.setValue(name, value); });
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

SettingsStore::FileState SettingsStore::fileState(Key key) const
{
#ifdef Q_OS_WIN
    return keyExists(key) ? FileState::Readable : FileState::Missing;
#else
    const QString path = filePath(key);
    const QFileInfo info(path);
    if (!info.exists())
        return FileState::Missing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileState::Unreadable;
    if (info.size() == 0)
        return FileState::Empty;
    // The settings library reads nearly anything as some values: a file
    // of garbage is told by its shape first.
    if (info.size() > MaxSettingsFileBytes || !looksLikeSettings(f.readAll()))
        return FileState::Unreadable;
    QSettings s(path, QSettings::IniFormat);
    return s.status() == QSettings::NoError ? FileState::Readable : FileState::Unreadable;
#endif
}

bool SettingsStore::looksLikeSettings(const QByteArray& content)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(content);
    if (utf8.hasError())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
            return false;
    bool continued = false; // the line before ended in a backslash
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const bool wasContinued = continued;
        continued = line.endsWith(QLatin1Char('\\'));
        if (wasContinued || line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) ? !line.endsWith(QLatin1Char(']')) : !line.contains(QLatin1Char('=')))
            return false;
    }
    return true;
}

QString SettingsStore::firstUnreadableFile() const
{
    for (const Key key : {Key::Kalvero, Key::Veltora, Key::Marker, Key::Older})
        if (fileState(key) == FileState::Unreadable)
            return filePath(key);
    return QString();
}

QString SettingsStore::unreadableText(const QString& file)
{
    return QStringLiteral("Ayar dosyası okunamıyor: %1\nDosya bozuk ya da okunamaz durumda. Program hiçbir şeyi "
                          "değiştirmeden kapatılacak. Dosyayı denetleyin (gerekirse yedeğinden geri koyun) ve "
                          "programı yeniden başlatın.")
        .arg(QDir::toNativeSeparators(file));
}

int SettingsStore::clearLeftovers()
{
#ifdef Q_OS_WIN
    return 0;
#else
    int cleared = 0;
    const QStringList leftovers = QDir(m_dir).entryList(
        {QStringLiteral("*.lock"), QStringLiteral("*.yaz-*"), QStringLiteral("*.yeni-*")},
        QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers)
        if (QFile::remove(QDir(m_dir).filePath(name)))
            ++cleared;
    if (cleared > 0)
        ErrorLog::write(
            QStringLiteral("Yarım kalmış ayar yazımından kalan %1 dosya silindi (%2)").arg(cleared).arg(m_dir));
    return cleared;
#endif
}

int SettingsStore::migrateOlderKey()
{
    if (!keyExists(Key::Older))
        return 0;
    auto older = open(Key::Older);
    const QStringList names = older->allKeys();
    // The value keeps its type: text stays text, integers stay integers,
    // anything else is carried as the stored value. A failed write leaves
    // the older key for the next start.
    std::lock_guard file(m_writer->fileLock);
    change(Key::Kalvero, [&](QSettings& current) {
        for (const QString& name : names)
            current.setValue(name, older->value(name));
    });
    const int moved = int(names.size());
#ifdef Q_OS_WIN
    older->clear();
    older->sync();
#else
    older.reset();
    QFile::remove(filePath(Key::Older));
#endif
    return moved;
}
