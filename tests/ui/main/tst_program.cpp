// The program as a process: one copy per data folder, the older data folder,
// the working list across a restart, a database that cannot be opened.
#include "app/SingleInstance.h"
#include "data/Database.h"
#include "settings/SettingsStore.h"
#include "settings/Workstation.h"
#include "update/UpdateTexts.h"
#include "update/UpdateTrial.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString program()
{
    const QString build = qEnvironmentVariable("KALVERO_BUILD_DIR");
    return build.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/kalvero")
                           : build + QStringLiteral("/src/app/kalvero");
}

void start(QProcess& p, const QString& dataFolder, const QStringList& extraEnv = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KALVERO_DATA_DIR"), dataFolder);
    env.insert(QStringLiteral("KALVERO_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    for (const QString& kv : extraEnv)
        env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    p.start(program(), {});
    QVERIFY2(p.waitForStarted(10000), qPrintable(program()));
}

// Runs the program until its main window is on the screen and it ends.
QString runOnce(const QString& dataFolder)
{
    QProcess p;
    start(p, dataFolder, {QStringLiteral("KALVERO_EXIT_AFTER_SHOW=1")});
    if (!p.waitForFinished(60000))
        p.kill();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// `count` pages from `page` on (1-based, 4096 bytes) overwritten with garbage.
void garble(const QString& file, int page, int count)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(page - 1) * 4096));
    f.write(QByteArray(count * 4096, '\x5a'));
}

QByteArray digestOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(program()))
            QFAIL(qPrintable(QStringLiteral("program not built: %1").arg(program())));
    }

    void secondCopyIsRefused()
    {
        QTemporaryDir dir;
        QProcess first;
        start(first, dir.path());
        const QString lock = QDir(dir.path()).filePath(SingleInstance::LockName);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 20000);

        QProcess second;
        start(second, dir.path());
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(second.readAllStandardError()).trimmed().section(QLatin1Char('\n'), -1),
                 QStringLiteral("[KALVERO OTOMASYON PROGRAMI] UYARI ! Program kullanımda..."));
        // The first copy runs on, untouched.
        QTest::qWait(300);
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(QFileInfo::exists(lock));
        first.kill();
        first.waitForFinished(10000);
    }

    void restartFindsEmptyWorkingListAndOlderFolderMoved()
    {
        QTemporaryDir base;
        const QString data = base.filePath(QStringLiteral("KALVERO"));
        const QString older = base.filePath(QStringLiteral("DORVENKALVERO"));
        QDir().mkpath(older);
        {
            QFile f(older + QStringLiteral("/fis.fr3"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("eski tasarim");
        }
        QVERIFY(runOnce(data).contains(QStringLiteral("KALVERO_SHOWN")));
        QVERIFY(!QFileInfo::exists(older));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/fis.fr3")));

        {
            // An unfinished intake of this counter left in the working list
            // (as a crash leaves it), another counter's, and a held one aside.
            SettingsStore settings(data + QStringLiteral("/ayarlar"));
            const QString counter = Workstation::identity(settings);
            auto db = Database::openSqlite(data + QStringLiteral("/veritabani.db"));
            db->insert(QStringLiteral("gecici_uretim_hizmet"), {{QStringLiteral("IslemAdi"), QStringLiteral("KIRMA")},
                                                                 {QStringLiteral("IstasyonKimligi"), counter}});
            db->insert(QStringLiteral("gecici_uretim_hizmet"), {{QStringLiteral("IslemAdi"), QStringLiteral("ELEME")},
                                                                 {QStringLiteral("IstasyonKimligi"), QStringLiteral("baska-kasa")}});
            db->insert(QStringLiteral("BeklemeHizmetTablo2"), {{QStringLiteral("Alan1"), QStringLiteral("KIRMA")}});
        }
        QVERIFY(runOnce(data).contains(QStringLiteral("KALVERO_SHOWN")));
        auto db = Database::openSqlite(data + QStringLiteral("/veritabani.db"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"IslemAdi\" FROM \"gecici_uretim_hizmet\"")).toString(), QStringLiteral("ELEME"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"gecici_uretim_hizmet\"")).toInt(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"BeklemeHizmetTablo2\"")).toInt(), 1);
    }

    // A database file with garbage in its pages: the program says so in
    // Turkish, names the backups folder, ends cleanly and leaves every byte
    // of the file as it was.
    void damagedDatabaseEndsCleanly()
    {
        QTemporaryDir dir;
        QVERIFY(runOnce(dir.path()).contains(QStringLiteral("KALVERO_SHOWN")));
        const QString file = dir.filePath(QStringLiteral("veritabani.db"));
        garble(file, 3, 8);
        const QByteArray before = digestOf(file);
        QProcess p;
        start(p, dir.path());
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 3);
        QVERIFY2(err.contains(QStringLiteral("Veritabanı dosyası bozulmuş")), qPrintable(err));
        QVERIFY(err.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("yedekler")))));
        QVERIFY(!err.contains(QStringLiteral("malformed")));
        QCOMPARE(digestOf(file), before);
    }

    // Damage in a page that opening does not read (the middle of the
    // customer table): the window comes up, the structural check in the
    // background finds it, and the program says what it says for damage met
    // at opening, ends with the same code and leaves the file as it was.
    void damageFoundAfterTheWindowIsShown()
    {
        QTemporaryDir dir;
        QVERIFY(runOnce(dir.path()).contains(QStringLiteral("KALVERO_SHOWN")));
        const QString file = dir.filePath(QStringLiteral("veritabani.db"));
        int page = 0;
        {
            auto db = Database::openSqlite(file);
            db->transaction([&] {
                for (int i = 0; i < 400; ++i)
                    db->insert(QStringLiteral("Musteriler"),
                               {{QStringLiteral("AdiSoyadi"), QStringLiteral("MÜŞTERİ %1").arg(i)},
                                {QStringLiteral("Aciklama"), QString(150, QLatin1Char('x'))}});
            });
            const QString leaves = QStringLiteral("FROM dbstat WHERE name = 'Musteriler' AND pagetype = 'leaf'");
            const int n = db->scalar(QStringLiteral("SELECT COUNT(*) ") + leaves).toInt();
            page = db->scalar(QStringLiteral("SELECT pageno ") + leaves + QStringLiteral(" ORDER BY pageno LIMIT 1 OFFSET ?"),
                              {n / 2})
                       .toInt();
        }
        QVERIFY(page > 2);
        garble(file, page, 1);
        const QByteArray before = digestOf(file);
        QProcess p;
        start(p, dir.path());
        if (!p.waitForFinished(90000)) {
            p.kill();
            QFAIL("the damage was not found");
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 3);
        QVERIFY2(err.contains(QStringLiteral("Veritabanı dosyası bozulmuş")), qPrintable(err));
        QVERIFY(err.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("yedekler")))));
        QCOMPARE(digestOf(file), before);
    }

    // A settings file that is there but unreadable ends the start in
    // Turkish, naming the file, before any database is opened or created;
    // the file stays as it was.
    void unreadableSettingsFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << "POS_KALVERO.ini" << "random";
        QTest::newRow("truncated") << "POS_KALVERO.ini" << "truncated";
        QTest::newRow("a folder in its place") << "POS_KALVERO.ini" << "folder";
        QTest::newRow("marker of random bytes") << "KALVERO.ini" << "random";
    }
    void unreadableSettingsFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString settingsDir = dir.filePath(QStringLiteral("ayarlar"));
        QVERIFY(QDir().mkpath(settingsDir));
        const QString path = settingsDir + QLatin1Char('/') + file;
        QByteArray content;
        if (kind == QLatin1String("random")) {
            QRandomGenerator rng(25);
            for (int i = 0; i < 4096; ++i)
                content.append(char(rng.bounded(256)));
        } else if (kind == QLatin1String("truncated")) {
            content = "[General]\nHizmetNo=7000041\nTEMA=0\nVeritabaniSun";
        }
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QProcess p;
        start(p, dir.path());
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains(SettingsStore::unreadableText(path)), qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("Diskte")), qPrintable(err));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("veritabani.db"))));
        if (kind != QLatin1String("folder")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
        // Settings the program wrote itself read as settings.
        SettingsStore fresh(dir.filePath(QStringLiteral("temiz")));
        fresh.write(Setting::VeritabaniSunucusu, QStringLiteral("postgresql://kullanıcı:şifre=1@host/kalvero"));
        fresh.writeRaw(QStringLiteral("Sayı"), 5, SettingsStore::Key::Older);
        QCOMPARE(fresh.firstUnreadableFile(), QString());
    }

    // After an update the new program tells the waiting old one that its
    // main window is up; an old program put back says the update failed.
    void firstStartAfterAnUpdate()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("gosterildi"));
        QProcess p;
        start(p, dir.path(), {QStringLiteral("KALVERO_EXIT_AFTER_SHOW=1"), UpdateTrial::MarkerVariable + QLatin1Char('=') + marker});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("KALVERO_SHOWN")));
        QVERIFY(QFileInfo::exists(marker));

        QProcess back;
        start(back, dir.path(), {QStringLiteral("KALVERO_EXIT_AFTER_SHOW=1"), UpdateTrial::FailedVariable + QStringLiteral("=1")});
        QVERIFY(back.waitForFinished(60000));
        const QString err = QString::fromUtf8(back.readAllStandardError());
        QVERIFY2(err.contains(UpdateTexts::PutBack), qPrintable(err));
    }

    void databaseThatCannotOpen()
    {
        QTemporaryDir dir;
        SettingsStore(dir.filePath(QStringLiteral("ayarlar")))
            .write(Setting::VeritabaniSunucusu, QStringLiteral("postgresql://kimse@127.0.0.1:1/yok"));
        QProcess p;
        start(p, dir.path());
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Veritabanı açılamadı")));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
