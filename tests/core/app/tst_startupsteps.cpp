/*
 * Tests the steps run at startup. They cover a one-time migration of the PLUBASLIKTUSLARI caption
 * record, guarded by a marker in SettingsStore, and moving an older data folder's contents into
 * the current one. They also cover the per-folder lock that keeps a second instance out. Small
 * files are written and read back so each move can be checked file by file.
 */
#include "TestDatabase.h"
#include "app/OlderDataFolder.h"
#include "app/SingleInstance.h"
#include "app/StartupSteps.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates parent folders first so nested paths such as resimler/logo.png can be written. On
// failure, QVERIFY returns from this helper only, not from the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Returns empty bytes for a missing file, so a comparison fails rather than erroring.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestStartupSteps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionMigrationRunsOnce_data() { TestDatabase::addBackendRows(); }
    void captionMigrationRunsOnce()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        SettingsStore s(dir.path());
        // The first call migrates and sets the marker. PLU1 of row 1 becomes POS, and the chat
        // contact column gets ChatPrefix, which ends in a slash.
        QVERIFY(StartupSteps::migrateCaptionRecord(*db, s));
        QVERIFY(s.migrated());
        auto plu1 = [&] {
            return db->scalar(QStringLiteral("SELECT \"PLU1\" FROM \"PLUBASLIKTUSLARI\" WHERE \"no\" = 1"))
                .toString();
        };
        QCOMPARE(plu1(), QStringLiteral("POS"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"WHATSAPP_ILETISIM\" FROM \"PLUBASLIKTUSLARI\""))
                     .toString(),
                 StartupSteps::ChatPrefix);
        QVERIFY(StartupSteps::ChatPrefix.endsWith(QLatin1Char('/')));
        // With the marker present the record is left alone.
        db->update(QStringLiteral("PLUBASLIKTUSLARI"), {{QStringLiteral("PLU1"), QStringLiteral("KASA")}},
                   QStringLiteral("\"no\" = 1"));
        // With the marker set, the second call returns false and keeps the KASA edit, so the step
        // depends on the marker, not on the record's content.
        QVERIFY(!StartupSteps::migrateCaptionRecord(*db, s));
        QCOMPARE(plu1(), QStringLiteral("KASA"));
        QCOMPARE(StartupSteps::businessName(*db), QStringLiteral("KALVERO FINDIK İŞLEME"));
    }

    void olderFolderMovesIn()
    {
        QTemporaryDir base;
        const QString data = base.filePath(QStringLiteral("KALVERO"));
        // pathFor puts the older folder beside the data folder, named by adding a prefix to the
        // data folder's name.
        const QString older = OlderDataFolder::pathFor(data);
        QCOMPARE(older, base.filePath(QStringLiteral("DORVENKALVERO")));

        // No older folder: nothing is touched, not even created.
        OlderDataFolder::Result r = OlderDataFolder::move(older, data);
        QVERIFY(!r.found);
        QVERIFY(!QFileInfo::exists(data));

        writeFile(data + QStringLiteral("/veritabani.db"), "yeni");
        writeFile(data + QStringLiteral("/kendi.txt"), "kalir");
        writeFile(older + QStringLiteral("/veritabani.db"), "eski");
        writeFile(older + QStringLiteral("/fis.fr3"), "tasarim");
        writeFile(older + QStringLiteral("/resimler/logo.png"), "resim");
        writeFile(older + QStringLiteral("/") + SingleInstance::LockName, "123");
        // The lock file name is passed as an exclusion and is dropped, not carried over.
        // Everything else moves in, replacing same-named files and keeping files that exist only
        // in data.
        r = OlderDataFolder::move(older, data, {SingleInstance::LockName});
        QVERIFY(r.found);
        QVERIFY(r.failed.isEmpty());
        QVERIFY(r.removed);
        // With nothing left behind, the older folder itself is removed.
        QVERIFY(!QFileInfo::exists(older));
        // The older copy replaces a file of the same name.
        QCOMPARE(readFile(data + QStringLiteral("/veritabani.db")), QByteArray("eski"));
        QCOMPARE(readFile(data + QStringLiteral("/fis.fr3")), QByteArray("tasarim"));
        QCOMPARE(readFile(data + QStringLiteral("/kendi.txt")), QByteArray("kalir"));
        QCOMPARE(readFile(data + QStringLiteral("/resimler/logo.png")), QByteArray("resim"));
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/") + SingleInstance::LockName));
    }

    void olderFolderKeptWhenSomethingStays()
    {
        QTemporaryDir base;
        const QString data = base.filePath(QStringLiteral("KALVERO"));
        const QString older = OlderDataFolder::pathFor(data);
        writeFile(older + QStringLiteral("/a.txt"), "a");
        writeFile(older + QStringLiteral("/resimler/logo.png"), "eski resim");
        writeFile(data + QStringLiteral("/resimler/logo.png"), "yeni resim");
        const OlderDataFolder::Result r = OlderDataFolder::move(older, data);
        // A subfolder already present in data is not merged: resimler/ is reported as failed, with
        // a trailing slash, while a.txt still moves. Because something stayed, the older folder is
        // not removed.
        QCOMPARE(r.failed, QStringList{QStringLiteral("resimler/")});
        QVERIFY(!r.removed);
        // Nothing is lost: the folder that could not go stays where it was.
        QCOMPARE(readFile(older + QStringLiteral("/resimler/logo.png")), QByteArray("eski resim"));
        QCOMPARE(readFile(data + QStringLiteral("/a.txt")), QByteArray("a"));
        QVERIFY(OlderDataFolder::failureText(r, older).contains(QStringLiteral("resimler/")));
    }

    void oneInstancePerDataFolder()
    {
        QTemporaryDir dir;
        // Held by pointer so it can be destroyed mid-test, which releases the lock.
        auto first = std::make_unique<SingleInstance>(dir.path());
        QVERIFY(first->acquire());
        // The holder can call acquire again and still succeed.
        QVERIFY(first->acquire());
        SingleInstance second(dir.path());
        // A second object on the same folder is refused while the first holds the lock, and
        // succeeds once the first is gone.
        QVERIFY(!second.acquire());
        first.reset();
        QVERIFY(second.acquire());
        QCOMPARE(SingleInstance::InUseText, QStringLiteral("UYARI ! Program kullanımda... "));
    }
};

QTEST_GUILESS_MAIN(TestStartupSteps)
#include "tst_startupsteps.moc"
