#include "settings/SettingsStore.h"

#include <QTemporaryDir>
#include <QTest>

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

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
