#include "TestDatabase.h"
#include "common/AmountText.h"
#include "common/ScriptedMessages.h"
#include "intake/Appointment.h"
#include "settings/GeneralSettings.h"
#include "settings/SettingsStore.h"

#include <QTest>

namespace T = GeneralSettingsTexts;

namespace {

struct Shop {
    QTemporaryDir dir;
    std::unique_ptr<Database> db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
    SettingsStore settings{dir.filePath(QStringLiteral("ayarlar"))};
    ScriptedMessages messages;
    GeneralSettings rules{*db, settings, messages};

    QVariant profile(const char* field)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM \"Ureticiler\" WHERE \"UreticiNo\"=1")
                              .arg(Database::q(QString::fromLatin1(field))));
    }
};

} // namespace

class TestGeneralSettings : public QObject {
    Q_OBJECT
    TempDataFolder m_folder;

private Q_SLOTS:
    void printModes_data()
    {
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("option");
        using O = PrintMode::Option;
        QTest::newRow("absent: preview") << true << QString() << int(O::Goster);
        QTest::newRow("1") << false << "1" << int(O::Otomatik);
        QTest::newRow("2") << false << "2" << int(O::Goster);
        QTest::newRow("4") << false << "4" << int(O::DevreDisi);
        QTest::newRow("3: no option") << false << "3" << int(O::None);
        QTest::newRow("empty: no option") << false << "" << int(O::None);
    }
    void printModes()
    {
        QFETCH(bool, absent);
        QFETCH(QString, stored);
        QFETCH(int, option);
        QCOMPARE(int(PrintMode::fromStored(absent ? std::nullopt : std::optional<QString>(stored))), option);
    }

    void printModeWithoutOptionWritesNothing()
    {
        Shop s;
        QVERIFY(!s.rules.savePrintMode(Setting::NakitSatisFisi, PrintMode::Option::None, QStringLiteral("x")));
        QVERIFY(!s.settings.contains(Setting::NakitSatisFisi));
        QVERIFY(s.messages.texts().isEmpty());
        QVERIFY(s.rules.savePrintMode(Setting::NakitSatisFisi, PrintMode::Option::DevreDisi, QStringLiteral("x")));
        QCOMPARE(s.settings.read(Setting::NakitSatisFisi), QStringLiteral("4"));
    }

    void printerAndDesign()
    {
        Shop s;
        // No design chosen: only the printer is written.
        s.rules.savePrinterAndDesign(Setting::FisYazicisi, QStringLiteral("KASA-YAZICI"), Setting::FisTasarim, QString());
        QCOMPARE(s.settings.read(Setting::FisYazicisi), QStringLiteral("KASA-YAZICI"));
        QVERIFY(!s.settings.contains(Setting::FisTasarim));
        QCOMPARE(s.messages.last(), T::Saved);
        // A stored printer that is gone is still offered and chosen.
        int selected = -2;
        QCOMPARE(GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("ESKI"), &selected),
                 (QStringList{QStringLiteral("ESKI"), QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(selected, 0);
        GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B"), &selected);
        QCOMPARE(selected, 1);
        GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QString(), &selected);
        QCOMPARE(selected, 0);
        // The label printer: nothing chosen until one is stored.
        GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QString(), &selected, true);
        QCOMPARE(selected, -1);
        GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B"), &selected, true);
        QCOMPARE(selected, 1);
    }

    void copies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("0") << "0" << QString();
        QTest::newRow("1,5") << "1,5" << QString();
        QTest::newRow("100") << "100" << QString();
        QTest::newRow("-1") << "-1" << QString();
        QTest::newRow("1") << "1" << "1";
        QTest::newRow("99") << "99" << "99";
        QTest::newRow("07") << "07" << "7";
    }
    void copies()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        Shop s;
        QCOMPARE(s.rules.saveCopies(text), !stored.isEmpty());
        QCOMPARE(s.messages.last(), stored.isEmpty() ? T::CopiesRefused : T::CopiesSaved);
        QCOMPARE(s.settings.contains(Setting::YazdirmaAdedi), !stored.isEmpty());
        if (!stored.isEmpty())
            QCOMPARE(s.settings.read(Setting::YazdirmaAdedi), stored);
    }

    void appointmentRange()
    {
        Shop s;
        // 18:00 to 08:30 is refused and nothing is written.
        QVERIFY(!s.rules.saveRange(QTime(18, 0), QTime(8, 30)));
        QCOMPARE(s.messages.last(), T::OpeningAfterClosing);
        QCOMPARE(s.rules.capacity().opening, QTime(8, 30));
        // Equal times are accepted, stored as times of the zero day.
        QVERIFY(s.rules.saveRange(QTime(8, 30), QTime(8, 30)));
        QCOMPARE(s.profile("KapanisSaati").toString(), QStringLiteral("1899-12-30 08:30:00"));
        QVERIFY(s.rules.saveRange(QTime(9, 0), QTime(17, 30)));
        QCOMPARE(s.rules.capacity().closing, QTime(17, 30));

        // A profile edited by hand with opening after closing gives no
        // appointment, at once.
        s.db->update(QStringLiteral("Ureticiler"),
                     {{QStringLiteral("AcilisSaati"), QStringLiteral("1899-12-30 18:00:00")},
                      {QStringLiteral("KapanisSaati"), QStringLiteral("1899-12-30 08:30:00")}},
                     QStringLiteral("\"UreticiNo\"=1"));
        const AppointmentRules rules = AppointmentRules::load(*s.db);
        QVERIFY(!Appointment::compute(2500, rules, QDateTime(QDate(2026, 6, 15), QTime(10, 0))).has_value());
    }

    void capacity_data()
    {
        QTest::addColumn<QString>("increase");
        QTest::addColumn<QString>("decrease");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<QString>("perUnit");
        QTest::addColumn<QString>("message");
        using O = GeneralSettings::CapacityOutcome;
        // The seed: capacity 1000.
        QTest::newRow("increase") << "250" << "" << "2" << int(O::Saved) << "1250" << "2" << T::Saved;
        QTest::newRow("decrease below 0 is refused with the figures")
            << "" << "5000" << "3" << int(O::BelowZero) << "1000" << "1" << T::capacityBelowZero("1.000,00", "5.000,00");
        QTest::newRow("to exactly 0 is refused") << "" << "1000" << "3" << int(O::BelowZero) << "1000" << "1"
                                                 << T::capacityBelowZero("1.000,00", "1.000,00");
        QTest::newRow("decrease") << "" << "999,5" << "3" << int(O::Saved) << "0,5" << "3" << T::Saved;
        QTest::newRow("both") << "1" << "1" << "3" << int(O::BothFilled) << "1000" << "1" << T::BothChanges;
        QTest::newRow("no minutes") << "1" << "" << "" << int(O::MinutesEmpty) << "1000" << "1" << T::MinutesEmpty;
        QTest::newRow("not a number") << "abc" << "" << "3" << int(O::NotANumber) << "1000" << "1" << AmountText::NotANumber;
        QTest::newRow("minutes not a number") << "" << "" << "1,2,3" << int(O::NotANumber) << "1000" << "1" << AmountText::NotANumber;
    }
    void capacity()
    {
        QFETCH(QString, increase);
        QFETCH(QString, decrease);
        QFETCH(QString, minutes);
        QFETCH(int, outcome);
        QFETCH(QString, capacity);
        QFETCH(QString, perUnit);
        QFETCH(QString, message);
        Shop s;
        QCOMPARE(int(s.rules.saveCapacity(increase, decrease, minutes)), outcome);
        const CapacityProfile c = s.rules.capacity();
        QCOMPARE(c.araKapasite.toPlainText(), capacity);
        QCOMPARE(c.minutesPerUnit.toPlainText(), perUnit);
        QCOMPARE(s.messages.last(), message);
    }

    void texts_data()
    {
        QTest::addColumn<QTime>("opening");
        QTest::addColumn<QTime>("closing");
        QTest::addColumn<bool>("renew");
        QTest::addColumn<QString>("ara");
        QTest::addColumn<QString>("sonuc");
        QTest::addColumn<QString>("toplam");
        QTest::addColumn<QString>("text");
        QTest::newRow("570 / 1000") << QTime(8, 30) << QTime(18, 0) << true << "1000" << "0" << "0"
                                    << "Randevu aralığı 9 saat; Kapasite adedince 0,57 dk oluyor.";
        QTest::newRow("whole") << QTime(8, 0) << QTime(18, 0) << true << "60" << "0" << "0"
                               << "Randevu aralığı 10 saat; Kapasite adedince 10 dk oluyor.";
        QTest::newRow("four decimals") << QTime(8, 0) << QTime(18, 0) << true << "7" << "0" << "0"
                                       << "Randevu aralığı 10 saat; Kapasite adedince 85,7143 dk oluyor.";
        QTest::newRow("without renewal: total − taken")
            << QTime(8, 30) << QTime(18, 0) << false << "1000" << "2000" << "860"
            << "Randevu aralığı 9 saat; Kapasite adedince 0,5 dk oluyor.";
        QTest::newRow("no capacity left") << QTime(8, 30) << QTime(18, 0) << false << "1000" << "500" << "500"
                                          << "Randevu aralığı 9 saat;";
        QTest::newRow("no opening time") << QTime() << QTime(18, 0) << true << "1000" << "0" << "0" << "";
    }
    void texts()
    {
        QFETCH(QTime, opening);
        QFETCH(QTime, closing);
        QFETCH(bool, renew);
        QFETCH(QString, ara);
        QFETCH(QString, sonuc);
        QFETCH(QString, toplam);
        QFETCH(QString, text);
        CapacityProfile c;
        c.opening = opening;
        c.closing = closing;
        c.kapasiteYenile = renew;
        c.araKapasite = *Money::parse(ara);
        c.sonucKapasite = *Money::parse(sonuc);
        c.toplamKapasite = *Money::parse(toplam);
        QCOMPARE(c.rangeText(), text);
    }

    void lastAppointmentText()
    {
        CapacityProfile c;
        c.sonRandevuTarihi = QDateTime(QDate(2026, 6, 17), QTime(0, 0));
        c.sonRandevuSaati = QDateTime(QDate(1899, 12, 30), QTime(14, 35, 20));
        QCOMPARE(c.lastAppointmentText(), QStringLiteral("En Son Verilen Randevu : 17.06.2026 14:35"));
    }

    void businessAndSwitches()
    {
        Shop s;
        BusinessData b{QStringLiteral("YENİ FINDIK"), QStringLiteral("HASAN"), QStringLiteral("04541234567"),
                       QStringLiteral("Sahil Cad."), QStringLiteral("a@b.c"), QStringLiteral("www.x.com")};
        QVERIFY(s.rules.saveBusiness(b));
        QCOMPARE(s.messages.last(), T::BusinessSaved);
        QCOMPARE(s.rules.business().ureticiAdi, QStringLiteral("YENİ FINDIK"));
        QCOMPARE(s.rules.business().web, QStringLiteral("www.x.com"));
        // Longer than the column: refused, nothing written.
        b.ureticiAdi = QString(51, QLatin1Char('A'));
        QVERIFY(!s.rules.saveBusiness(b));
        QCOMPARE(s.rules.business().ureticiAdi, QStringLiteral("YENİ FINDIK"));

        QVERIFY(s.rules.saveSwitches(true, false, true, false));
        QCOMPARE(s.profile("BirGunSonraRandevu").toInt(), 1);
        QCOMPARE(s.profile("PazarGunuAktiflik").toInt(), 0);
        QCOMPARE(s.profile("SiparisNotu").toInt(), 1);
        QCOMPARE(s.profile("KapasiteYenile").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestGeneralSettings)
#include "tst_generalsettings.moc"
