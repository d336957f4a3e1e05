#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The child the kill test ends at random moments: it writes the sale
// number 1, 2, 3, … beside a long value that never changes.
const char* WriterEnv = "KALVERO_SETTINGS_WRITER";
const QString Filler = QString(20000, QLatin1Char('x'));

[[noreturn]] void writeForever(const QString& dir)
{
    SettingsStore s(dir);
    for (qint64 i = s.read(Setting::SonSatisNo).toLongLong() + 1;; ++i)
        s.write(Setting::SonSatisNo, QString::number(i));
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingValueIsEmptyText()
    {
        QTemporaryDir dir;
        SettingsStore s(dir.path());
        QCOMPARE(s.read(Setting::HizmetNo), QString());
        QVERIFY(!s.contains(Setting::HizmetNo));
        s.write(Setting::HizmetNo, QStringLiteral("7000001"));
        // A second store on the same folder sees it: nothing is cached.
        SettingsStore other(dir.path());
        QCOMPARE(other.read(Setting::HizmetNo), QStringLiteral("7000001"));
        other.remove(Setting::HizmetNo);
        QCOMPARE(s.read(Setting::HizmetNo), QString());
    }

    void keysStayDistinct()
    {
        QTemporaryDir dir;
        SettingsStore s(dir.path());
        s.write(QStringLiteral("Ortak"), QStringLiteral("program"), SettingsStore::Key::Kalvero);
        s.write(QStringLiteral("Ortak"), QStringLiteral("kardes"), SettingsStore::Key::Veltora);
        QCOMPARE(s.read(QStringLiteral("Ortak"), SettingsStore::Key::Kalvero), QStringLiteral("program"));
        QCOMPARE(s.read(QStringLiteral("Ortak"), SettingsStore::Key::Veltora), QStringLiteral("kardes"));
        QCOMPARE(s.read(QStringLiteral("Ortak"), SettingsStore::Key::Older), QString());
        QVERIFY(!s.migrated());
        s.setMigrated(true);
        QVERIFY(s.migrated());
        QVERIFY(!s.contains(Setting::Migrated, SettingsStore::Key::Kalvero));
        // Turkish letters survive the file.
        s.write(Setting::TEMA, Setting::DefaultTheme);
        QCOMPARE(SettingsStore(dir.path()).read(Setting::TEMA), Setting::DefaultTheme);
    }

    // Values written later are read at once, land together, and a value
    // written now is never overwritten by an older queued one.
    void writeLater()
    {
        QTemporaryDir dir;
        {
            SettingsStore s(dir.path());
            s.write(Setting::TEMA, QStringLiteral("0"));
            for (int i = 1; i <= 50; ++i) {
                s.writeLater(Setting::SonSatisNo, QString::number(7000000 + i));
                s.writeLater(Setting::HizmetNo, QString::number(8000000 + i));
                QCOMPARE(s.read(Setting::SonSatisNo), QString::number(7000000 + i));
            }
            s.writeLater(Setting::HizmetNo, QStringLiteral("8000099"));
            s.write(Setting::HizmetNo, QStringLiteral("8000100"));
            s.flush();
            QCOMPARE(SettingsStore(dir.path()).read(Setting::HizmetNo), QStringLiteral("8000100"));
            s.writeLater(Setting::SonSatisNo, QStringLiteral("7000077"));
        } // the store's end writes what is queued
        SettingsStore again(dir.path());
        QCOMPARE(again.read(Setting::SonSatisNo), QStringLiteral("7000077"));
        QCOMPARE(again.read(Setting::HizmetNo), QStringLiteral("8000100"));
        QCOMPARE(again.read(Setting::TEMA), QStringLiteral("0"));
    }

    // A writing process killed at random moments leaves the old file or the
    // new one, whole: never a third state.
    void killedWriteLeavesOldOrNew()
    {
        QTemporaryDir dir;
        {
            SettingsStore s(dir.path());
            s.write(QStringLiteral("Dolgu"), Filler);
            s.write(Setting::SonSatisNo, QStringLiteral("0"));
        }
        const QString ini = dir.filePath(QStringLiteral("POS_KALVERO.ini"));
        qint64 last = 0;
        for (int run = 0; run < 25; ++run) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(WriterEnv), dir.path());
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            QThread::msleep(20 + QRandomGenerator::global()->bounded(40));
            child.kill();
            QVERIFY(child.waitForFinished());
            // A fresh name: the settings library keeps what it read per name.
            const QString copy = dir.filePath(QStringLiteral("okunan-%1.ini").arg(run));
            QVERIFY(QFile::copy(ini, copy));
            QSettings back(copy, QSettings::IniFormat);
            QCOMPARE(back.status(), QSettings::NoError);
            QCOMPARE(back.allKeys().size(), 2);
            QCOMPARE(back.value(QStringLiteral("Dolgu")).toString(), Filler);
            bool ok = false;
            const qint64 n = back.value(Setting::SonSatisNo).toString().toLongLong(&ok);
            QVERIFY(ok);
            QVERIFY(n >= last);
            last = n;
            QFile::remove(copy);
        }
        QVERIFY(last > 0);
        // What the kills left beside the file goes at the next start.
        SettingsStore s(dir.path());
        s.clearLeftovers();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("POS_KALVERO.ini")});
    }

    void olderKeyMigration()
    {
        QTemporaryDir dir;
        SettingsStore s(dir.path());
        QCOMPARE(s.migrateOlderKey(), 0);
        s.writeRaw(QStringLiteral("FisYazicisi"), QStringLiteral("EPSON"), SettingsStore::Key::Older);
        s.writeRaw(QStringLiteral("Sayac"), 42, SettingsStore::Key::Older);
        s.writeRaw(QStringLiteral("HizmetNo"), QStringLiteral("7000100"), SettingsStore::Key::Older);
        s.write(QStringLiteral("HizmetNo"), QStringLiteral("7000005"));
        s.write(QStringLiteral("TEMA"), QStringLiteral("0"));

        QCOMPARE(s.migrateOlderKey(), 3);
        QCOMPARE(s.read(QStringLiteral("FisYazicisi")), QStringLiteral("EPSON"));
        QCOMPARE(s.readRaw(QStringLiteral("Sayac"), SettingsStore::Key::Kalvero).toInt(), 42);
        // A value under both keys takes the older key's content.
        QCOMPARE(s.read(QStringLiteral("HizmetNo")), QStringLiteral("7000100"));
        QCOMPARE(s.read(QStringLiteral("TEMA")), QStringLiteral("0"));
        QVERIFY(!s.keyExists(SettingsStore::Key::Older));
        QCOMPARE(s.migrateOlderKey(), 0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(WriterEnv))
        writeForever(qEnvironmentVariable(WriterEnv));
    TestSettingsStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settingsstore.moc"
