// Faults the core survives, injected for real: a PostgreSQL server stopped
// in the middle of a session, a damaged SQLite file, a full disk, a settings
// write killed half-way, a data folder that takes no files.
#include "TestDatabase.h"
#include "app/SingleInstance.h"
#include "common/DataFolder.h"
#include "common/Money.h"
#include "data/BackgroundCheck.h"
#include "data/Database.h"
#include "settings/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <sys/mount.h>
#include <optional>
#include <unistd.h>

namespace {

QByteArray digest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

int count(Database& db, const char* table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::q(QString::fromLatin1(table)))).toInt();
}

// Pages first..last (1-based, 4096 bytes) of a file overwritten with garbage.
void garble(const QString& file, int first, int last)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(first - 1) * 4096));
    QByteArray junk(4096 * (last - first + 1), '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919 + 13) & 0xff);
    f.write(junk);
}

// A file-backed database with some rows in several tables, closed (its log
// folded into the file).
QString filledDatabase(const QString& dir)
{
    const QString file = dir + QStringLiteral("/veritabani.db");
    auto db = Database::openSqlite(file);
    db->migrate();
    db->transaction([&] {
        for (int i = 0; i < 400; ++i)
            db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("MÜŞTERİ %1").arg(i)},
                                                     {QStringLiteral("Aciklama"), QString(150, QLatin1Char('x'))}});
    });
    return file;
}

// Once damaged, a database takes no write.
void refusesWrites(Database& db)
{
    try {
        db.insert(QStringLiteral("uretim_hizmet"), {{QStringLiteral("HizmetNo"), 7000001}});
        QFAIL("a damaged file was written to");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Damaged);
    }
}

// A leaf page in the middle of a table of a closed file: no read at
// opening touches it.
int middleLeaf(const QString& file, const QString& table)
{
    auto db = Database::openSqlite(file);
    const QString leaves = QStringLiteral("FROM dbstat WHERE name = ? AND pagetype = 'leaf'");
    const int n = db->scalar(QStringLiteral("SELECT COUNT(*) ") + leaves, {table}).toInt();
    if (n < 3)
        return 0;
    return db->scalar(QStringLiteral("SELECT pageno ") + leaves + QStringLiteral(" ORDER BY pageno LIMIT 1 OFFSET ?"),
                      {table, n / 2})
        .toInt();
}

// Without root there is no tmpfs to fill: said out loud, and a failure
// under CI, where the run must prove it.
bool needRoot(const char* what)
{
    if (::geteuid() == 0)
        return true;
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        qFatal("CI=true but not root: %s cannot be tested", what);
    std::fprintf(stderr, "SKIP %s: needs root for a tmpfs\n", what);
    return false;
}

// A small tmpfs mounted for the life of the object.
struct SmallDisk {
    QTemporaryDir dir;
    bool mounted = false;
    explicit SmallDisk(const char* options)
    {
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    QString path() const { return dir.path(); }
};

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The server stops between two actions and in the middle of a posting:
    // the operator is told in Turkish, the interrupted posting is not
    // there, and once the server is back the same object carries on.
    void lostServerComesBack()
    {
        PrivatePostgres server;
        if (!server.available()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("no PostgreSQL server could be started");
            QSKIP("no PostgreSQL binaries: a lost server cannot be tested");
        }
        auto db = Database::openPostgres(server.uri());
        db->migrate();
        db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ")}});
        // A statement kept prepared on the lost connection is prepared again
        // on the new one.
        const QString kept = QStringLiteral("SELECT COUNT(*) FROM \"Musteriler\" WHERE \"AdiSoyadi\"=?");
        auto keptCount = [&] {
            return db->readPrepared(kept, {QStringLiteral("ALİ")}, [](Rows& q) { return q.next() ? q.value(0).toInt() : -1; });
        };
        QCOMPARE(keptCount(), 1);

        // Gone between two actions: a read says so; while it stays gone,
        // every action says so again; nothing ends the process.
        QVERIFY(server.stop());
        try {
            keptCount();
            QFAIL("a kept statement read a stopped server");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                count(*db, "Musteriler");
                QFAIL("a read on a stopped server succeeded");
            } catch (const DbError& e) {
                QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
                QVERIFY(e.operatorText().startsWith(QStringLiteral("Veritabanı sunucusuna bağlantı koptu; yeniden bağlanılıyor.")));
                QVERIFY(!e.operatorText().contains(QStringLiteral("SELECT")));
            }
        }
        // Back: the next action reopens the connection by itself.
        QVERIFY(server.start());
        QCOMPARE(keptCount(), 1);
        QCOMPARE(keptCount(), 1);
        QCOMPARE(count(*db, "Musteriler"), 1);

        // Gone in the middle of a posting: it is rolled back and said to be
        // not saved.
        try {
            db->transaction([&] {
                db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("VELİ")}});
                QVERIFY(server.stop());
                db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("AYŞE")}});
            });
            QFAIL("a posting on a stopped server succeeded");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
            QVERIFY(e.postingInterrupted());
            QVERIFY(e.operatorText().contains(QStringLiteral("işleminiz kaydedilmedi")));
        }
        QVERIFY(!db->inTransaction());
        QVERIFY(server.start());
        QCOMPARE(count(*db, "Musteriler"), 1);
        db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("AYŞE")}});
        QCOMPARE(count(*db, "Musteriler"), 2);

        // Restarted between two actions: the operator notices nothing.
        QVERIFY(server.stop());
        QVERIFY(server.start());
        QCOMPARE(count(*db, "Musteriler"), 2);
        QVERIFY(!db->connectionLost());
    }

    // A file whose pages 3 to 10 are garbage: refused at opening with the
    // Turkish text that names the backups folder, and not a byte changes.
    void damagedFileIsRefusedAtOpening()
    {
        TempDataFolder folder;
        const QString file = filledDatabase(folder.path());
        garble(file, 3, 10);
        const QByteArray before = digest(file);
        try {
            auto db = Database::openSqlite(file);
            QFAIL("a damaged file opened");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Damaged);
            QVERIFY(e.operatorText().contains(QStringLiteral("Veritabanı dosyası bozulmuş")));
            QVERIFY(e.operatorText().contains(QDir::toNativeSeparators(folder.path() + QStringLiteral("/yedekler"))));
            QVERIFY(!e.operatorText().contains(QStringLiteral("malformed")));
        }
        QCOMPARE(digest(file), before);
    }

    // Damage met while the program runs: from then on nothing is written,
    // not even by closing.
    void damageFoundLaterStopsEveryWrite()
    {
        TempDataFolder folder;
        const QString file = filledDatabase(folder.path());
        auto db = Database::openSqlite(file);
        const int root = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='Musteriler'")).toInt();
        garble(file, root, root);
        db->exec(QStringLiteral("PRAGMA shrink_memory")); // what it read at opening is forgotten
        const QByteArray before = digest(file);
        QVERIFY_THROWS_EXCEPTION(DbError, db->scalar(QStringLiteral("SELECT MAX(\"Aciklama\") FROM \"Musteriler\"")));
        QVERIFY(db->isDamaged());
        refusesWrites(*db);
        db.reset();
        QCOMPARE(digest(file), before);
    }

    // Damage met part-way through the rows of a kept statement: the read
    // stops with the damage said, and from then on nothing is written.
    void damageMidwayThroughAKeptRead()
    {
        TempDataFolder folder;
        const QString file = filledDatabase(folder.path());
        auto db = Database::openSqlite(file);
        const int leaf = db->scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name='Musteriler' AND "
                                                   "pagetype='leaf' ORDER BY path LIMIT 1 OFFSET 5"))
                             .toInt();
        QVERIFY(leaf > 0);
        const QString all = QStringLiteral("SELECT \"Aciklama\" FROM \"Musteriler\" ORDER BY \"MusteriNo\"");
        int n = 0;
        auto readAll = [&] {
            n = 0;
            return db->readPrepared(all, {}, [&n](Rows& r) {
                while (r.next())
                    ++n;
                return n;
            });
        };
        QCOMPARE(readAll(), 400);
        garble(file, leaf, leaf);
        db->exec(QStringLiteral("PRAGMA shrink_memory"));
        const QByteArray before = digest(file);
        try {
            readAll();
            QFAIL("a damaged page was read");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Damaged);
        }
        QVERIFY(n > 0 && n < 400); // met on the way, not at the start
        QVERIFY(db->isDamaged());
        refusesWrites(*db);
        db.reset();
        QCOMPARE(digest(file), before);
    }

    // Damage in a page that opening does not read: the file opens, the
    // structural check in the background finds it, and from then on nothing
    // is written, not even by closing.
    void damageOnlyTheBackgroundCheckFinds()
    {
        TempDataFolder folder;
        const QString file = filledDatabase(folder.path());
        const int page = middleLeaf(file, QStringLiteral("Musteriler"));
        QVERIFY(page > 0);
        garble(file, page, page);
        auto db = Database::openSqlite(file);
        QVERIFY(!db->isDamaged());
        const QByteArray before = digest(file);

        std::optional<BackgroundCheck::Finding> found;
        {
            BackgroundCheck check(file, BackgroundCheck::Depth::Quick,
                                  [&](const BackgroundCheck::Finding& f) { found = f; });
            QTRY_VERIFY_WITH_TIMEOUT(found.has_value(), 60000);
        }
        QCOMPARE(found->verdict, Database::Integrity::Damaged);
        QVERIFY(!db->isDamaged()); // the check wrote nothing and told nobody but its owner
        try {
            db->damageFound(found->details);
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Damaged);
            QVERIFY(e.operatorText().contains(QStringLiteral("Veritabanı dosyası bozulmuş")));
            QVERIFY(e.operatorText().contains(QDir::toNativeSeparators(folder.path() + QStringLiteral("/yedekler"))));
        }
        QVERIFY(db->isDamaged());
        refusesWrites(*db);
        db.reset();
        QCOMPARE(digest(file), before);
        // A sound file passes both depths; a stopped check gives no verdict.
        QVERIFY(QDir().mkpath(folder.path() + QStringLiteral("/saglam")));
        const QString sound = filledDatabase(folder.path() + QStringLiteral("/saglam"));
        QCOMPARE(BackgroundCheck::run(sound, BackgroundCheck::Depth::Quick).verdict, Database::Integrity::Sound);
        QCOMPARE(BackgroundCheck::run(sound, BackgroundCheck::Depth::Full).verdict, Database::Integrity::Sound);
        BackgroundCheck::Stop stopped;
        stopped.request();
        QCOMPARE(BackgroundCheck::run(sound, BackgroundCheck::Depth::Full, &stopped).verdict,
                 Database::Integrity::Unfinished);
    }

    // A disk that fills: the settings write fails and says so, the old file
    // stays whole; a posting fails whole.
    void fullDisk()
    {
        if (!needRoot("full disk"))
            return;
        SmallDisk disk("size=1m");
        QVERIFY2(disk.mounted, "tmpfs could not be mounted");
        const QString dataDir = disk.path();
        SettingsStore settings(dataDir + QStringLiteral("/ayarlar"));
        settings.write(Setting::HizmetNo, QStringLiteral("7000041"));
        settings.write(Setting::VeritabaniSunucusu, QString());
        settings.write(Setting::NakitSatisFisi, QStringLiteral("1"));
        const QString iniFile = settings.filePath(SettingsStore::Key::Kalvero);
        const QByteArray iniBefore = digest(iniFile);
        auto db = Database::openSqlite(dataDir + QStringLiteral("/veritabani.db"));
        db->migrate();

        // Fill what is left.
        {
            QFile filler(dataDir + QStringLiteral("/dolgu"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        QVERIFY_THROWS_EXCEPTION(SettingsError, settings.write(Setting::HizmetNo, QStringLiteral("7000042")));
        QCOMPARE(digest(iniFile), iniBefore);
        QCOMPARE(settings.read(Setting::HizmetNo), QStringLiteral("7000041"));
        QCOMPARE(settings.read(Setting::NakitSatisFisi), QStringLiteral("1"));

        try {
            db->transaction([&] {
                for (int i = 0; i < 200; ++i)
                    db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("X%1").arg(i)},
                                                             {QStringLiteral("Aciklama"), QString(4000, QLatin1Char('y'))}});
            });
            QFAIL("a posting fitted on a full disk");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::DiskFull);
            QVERIFY(e.operatorText().startsWith(QStringLiteral("Diskte yer kalmadı")));
        }
        QFile::remove(dataDir + QStringLiteral("/dolgu"));
        QCOMPARE(count(*db, "Musteriler"), 0);
        settings.write(Setting::HizmetNo, QStringLiteral("7000042"));
        QCOMPARE(settings.read(Setting::HizmetNo), QStringLiteral("7000042"));
        QCOMPARE(settings.read(Setting::NakitSatisFisi), QStringLiteral("1"));
        db.reset();
    }

    // A process killed inside a settings write leaves an empty lock and a
    // half-written file beside the settings: start-up clears them, and the
    // settings themselves are untouched.
    void leftoversOfAKilledWriteAreCleared()
    {
        QTemporaryDir dir;
        SettingsStore settings(dir.path());
        settings.write(Setting::HizmetNo, QStringLiteral("7000007"));
        const QString ini = settings.filePath(SettingsStore::Key::Kalvero);
        for (const QString& leftover : {ini + QStringLiteral(".lock"), ini + QStringLiteral(".yaz-1-0")}) {
            QFile f(leftover);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(settings.clearLeftovers(), 2);
        QVERIFY(!QFileInfo::exists(ini + QStringLiteral(".lock")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(ini).fileName()});
        settings.write(Setting::HizmetNo, QStringLiteral("7000008"));
        QCOMPARE(settings.read(Setting::HizmetNo), QStringLiteral("7000008"));
    }

    // A settings file that is there but says nothing readable never turns
    // into a new, empty local database.
    void unreadableSettingsOpenNoNewDatabase_data()
    {
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("empty file") << false;
        QTest::newRow("cannot be read") << true;
    }
    void unreadableSettingsOpenNoNewDatabase()
    {
        QFETCH(bool, asFolder);
        TempDataFolder folder;
        SettingsStore settings;
        const QString ini = settings.filePath(SettingsStore::Key::Kalvero);
        if (asFolder) {
            QVERIFY(QDir().mkpath(ini)); // there, but no file can be read from it
        } else {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        try {
            auto db = Database::openConfigured(settings);
            QFAIL("a database opened without readable settings");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Refused);
            QVERIFY(e.operatorText().contains(QDir::toNativeSeparators(ini)));
        }
        QVERIFY(!QFileInfo::exists(DataFolder::databaseFile()));
    }

    // A data folder that takes no files is told apart from a running copy.
    void readOnlyFolderIsNotARunningCopy()
    {
        QTemporaryDir base;
        QString folder = base.filePath(QStringLiteral("salt-okunur"));
        std::unique_ptr<SmallDisk> disk;
        if (::geteuid() == 0) {
            disk = std::make_unique<SmallDisk>("size=64k,ro");
            QVERIFY2(disk->mounted, "tmpfs could not be mounted");
            folder = disk->path();
        } else {
            QVERIFY(QDir().mkpath(folder));
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        SingleInstance instance(folder);
        QCOMPARE(instance.tryAcquire(), SingleInstance::Outcome::FolderNotWritable);
        QCOMPARE(SingleInstance::notWritableText(folder),
                 QStringLiteral("Veri klasörüne yazılamıyor: %1").arg(QDir::toNativeSeparators(folder)));

        QTemporaryDir writable;
        SingleInstance first(writable.path());
        SingleInstance second(writable.path());
        QCOMPARE(first.tryAcquire(), SingleInstance::Outcome::Acquired);
        QCOMPARE(second.tryAcquire(), SingleInstance::Outcome::HeldByRunningCopy);
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
