/*
 * Tests the general-settings rules: how print modes, printers, copies, the appointment range and
 * capacity are checked and stored, the capacity texts shown, and that each settings save writes
 * one entry to the record of actions. Each test builds a fresh Shop, a test database and settings
 * store with scripted messages, drives GeneralSettings or another saver through it, and reads the
 * result back from the settings store, the Ureticiler row or the IslemGunlugu table. The
 * SettingsSave table pairs each save with a repeat that must add no entry and with a failing
 * variant. savesLeaveOneRecord runs each row after logging in a cashier and approving with a
 * manager PIN.
 */
#include "AnsweredOutcome.h"
#include "TestShop.h"
#include "admin/OperatorSession.h"
#include "admin/Operators.h"
#include "admin/Rights.h"
#include "admin/SettingsRecord.h"
#include "common/AmountText.h"
#include "common/ScriptedMessages.h"
#include "intake/Appointment.h"
#include "intake/OperationCatalogue.h"
#include "intake/OperationTemplates.h"
#include "scale/ScaleSettings.h"
#include "scale/ScaleTexts.h"
#include "settings/GeneralSettings.h"
#include "settings/SettingsStore.h"
#include "sms/SmsAccount.h"

#include <QDir>
#include <QTest>
#include <functional>

namespace T = GeneralSettingsTexts;

namespace {

// An amount field of the window as it hands its text over (9 digits).
AmountInput typed(const QString& text)
{
    // The 9 is the digit count passed to the field conversion; settingsChecks in the frames test
    // passes 0 instead.
    return AmountInput::fromField(text, 9);
}
// This overload lets the data rows and lambdas pass plain string literals.
AmountInput typed(const char* text)
{
    return typed(QString::fromUtf8(text));
}

// Each test builds its own Shop, so saves never leak between tests or data rows.
struct Shop : TestShop {
    ScriptedMessages messages;
    // Built from the base's database and settings, which already exist because base classes are
    // constructed first.
    GeneralSettings rules{*db, settings};

    // What the window shows of an outcome, through the scripted messages;
    // true when the save went ahead.
    bool said(const GeneralSettingsOutcome& o) { return TestKit::said(messages, o); }

    // Reads one column of the UreticiNo 1 row; the column name is quoted with Database::q before
    // it goes into the SQL.
    QVariant profile(const char* field)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM \"Ureticiler\" WHERE \"UreticiNo\"=1")
                              .arg(Database::q(QString::fromLatin1(field))));
    }
};

// A settings save of a window, for the record of actions: what the save
// does, the same save again (nothing changes), and a save that fails.
struct SettingsSave {
    // Used as the data row name in savesLeaveOneRecord_data.
    const char* name;
    // The text expected in the entry's Kayit column.
    QString record;
    // Runs before the entries are counted, so anything it records is left out of the expected
    // one-entry difference.
    std::function<void(Shop&)> setup;
    // Must add exactly one entry.
    std::function<void(Shop&)> change;
    // Repeats the change, or an equivalent no-op, and must add no entry.
    std::function<void(Shop&)> again;
    // Optional; when empty, the failing step is skipped.
    std::function<void(Shop&)> fail;
    // Expected Onceki and Sonraki amounts; nullopt means the column must be NULL.
    std::optional<Money> before;
    std::optional<Money> after;
};

// The settings file turned into a folder: every settings write fails.
void breakSettingsFile(Shop& s)
{
    // The file is removed and a folder is created at its path, so the next write to it fails and
    // the printer and scale saves throw SettingsError.
    const QString file = s.settings.filePath(SettingsStore::Key::Kalvero);
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
}

// Finds the operation's number by its exact stored name, so rows that rename it must look it up by
// the new name.
qint64 operationNo(Shop& s, const QString& name)
{
    return s.db->scalar(QStringLiteral("SELECT \"no\" FROM \"YapilacakIslemler\" WHERE \"YapilacakIslemAdi\"=?"), {name})
        .toLongLong();
}

// The price of 5 added here is why the price and removal rows expect a previous amount of 5.
void addOperation(Shop& s)
{
    QVERIFY(OperationCatalogue::add(*s.db, {QStringLiteral("ÖZEL AYIKLAMA"), QString(), AmountInput::fromText(QStringLiteral("5")), false}).isDone());
}

// The list is static and built once; the helper lambdas are copied into its entries, so nothing
// dangles after the first call.
const QList<SettingsSave>& settingsSaves()
{
    const QString general = GeneralSettingsTexts::Title;
    // Only the business name varies; a 51-character name is longer than the column, so that save
    // is refused and writes no entry.
    const auto business = [](Shop& s, const QString& name) {
        s.said(s.rules.saveBusiness({name, QStringLiteral("HASAN"), QString(), QString(), QString(), QString()}));
    };
    const auto printer = [](Shop& s) {
        s.said(s.rules.savePrinterAndDesign(Setting::FisYazicisi, QStringLiteral("KASA"), Setting::FisTasarim, QStringLiteral("a.kfr")));
    };
    // Saves a scale port through ScaleSettings::save into both the settings store and the
    // database.
    const auto scale = [](Shop& s) {
        ScaleSettings c;
        c.port = QStringLiteral("/dev/ttyUSB0");
        c.save(s.settings, *s.db);
    };
    // The account text is the only part that varies between the change, repeat and failing saves.
    const auto sms = [](Shop& s, const QString& text) {
        SmsAccount a;
        a.apiKulAdi = QStringLiteral("FINDIK");
        a.mesajKabul = text;
        a.aktiflik = 1;
        // An empty result from save means success, so this holds only if a text within TextLimit
        // is saved and a text one character longer is refused.
        QCOMPARE(a.save(*s.db).isEmpty(), text.size() <= SmsAccount::TextLimit);
    };
    // In each entry the fields follow SettingsSave: name, record, setup, change, again, fail,
    // before, after.
    static const QList<SettingsSave> all{
        {"business", general, {}, [=](Shop& s) { business(s, QStringLiteral("FINDIK EVİ")); },
         [=](Shop& s) { business(s, QStringLiteral("FINDIK EVİ")); },
         [=](Shop& s) { business(s, QString(51, QLatin1Char('A'))); }, {}, {}},
        {"printer and design", general, {}, printer, printer,
         [=](Shop& s) {
             breakSettingsFile(s);
             // The printer save must throw rather than report failure, and the throw must leave no
             // entry.
             QVERIFY_THROWS_EXCEPTION(SettingsError, printer(s));
         }, {}, {}},
        {"print mode", general, {},
         [](Shop& s) { s.said(s.rules.savePrintMode(Setting::NakitSatisFisi, PrintMode::Option::DevreDisi, QString())); },
         [](Shop& s) { s.said(s.rules.savePrintMode(Setting::NakitSatisFisi, PrintMode::Option::DevreDisi, QString())); },
         [](Shop& s) { s.said(s.rules.savePrintMode(Setting::NakitSatisFisi, PrintMode::Option::None, QString())); }, {}, {}},
        {"copies", general, {}, [](Shop& s) { s.said(s.rules.saveCopies(QStringLiteral("3"))); },
         [](Shop& s) { s.said(s.rules.saveCopies(QStringLiteral("3"))); },
         [](Shop& s) { s.said(s.rules.saveCopies(QStringLiteral("0"))); }, {}, {}},
        {"appointment range", general, {}, [](Shop& s) { s.said(s.rules.saveRange(QTime(9, 0), QTime(17, 0))); },
         [](Shop& s) { s.said(s.rules.saveRange(QTime(9, 0), QTime(17, 0))); },
         [](Shop& s) { s.said(s.rules.saveRange(QTime(18, 0), QTime(9, 0))); }, {}, {}},
        {"capacity", general, {},
         [](Shop& s) { QVERIFY(s.said(s.rules.saveCapacity(typed("100"), typed(""), typed("5")))); },
         [](Shop& s) { QVERIFY(s.said(s.rules.saveCapacity(typed(""), typed(""), typed("5")))); },
         [](Shop& s) { QVERIFY(!s.said(s.rules.saveCapacity(typed(""), typed("100000"), typed("5")))); }, {}, {}},
        {"switches", general, {}, [](Shop& s) { s.said(s.rules.saveSwitches(true, false, true, false)); },
         [](Shop& s) { s.said(s.rules.saveSwitches(true, false, true, false)); }, {}, {}, {}},
        {"sms", SettingsRecord::Sms, {}, [=](Shop& s) { sms(s, QStringLiteral("Fındığınız alındı.")); },
         [=](Shop& s) { sms(s, QStringLiteral("Fındığınız alındı.")); },
         [=](Shop& s) { sms(s, QString(SmsAccount::TextLimit + 1, QLatin1Char('x'))); }, {}, {}},
        {"scale", ScaleTexts::SettingsName, {}, scale, scale,
         [=](Shop& s) {
             breakSettingsFile(s);
             // As with the printer, the scale save must throw once the settings file cannot be
             // written.
             QVERIFY_THROWS_EXCEPTION(SettingsError, scale(s));
         }, {}, {}},
        {"operation added", SettingsRecord::Operations, {}, addOperation,
         [](Shop& s) { OperationCatalogue::add(*s.db, {QStringLiteral("ÖZEL AYIKLAMA"), QString(), AmountInput::fromText(QStringLiteral("5")), false}); },
         [](Shop& s) { OperationCatalogue::add(*s.db, {QStringLiteral("ÖZEL AYIKLAMA"), QString(), AmountInput::fromText(QStringLiteral("x")), false}); },
         std::nullopt, Money::fromInt(5)},
        {"operation price", SettingsRecord::Operations, addOperation,
         [](Shop& s) { OperationCatalogue::setPrice(*s.db, operationNo(s, QStringLiteral("ÖZEL AYIKLAMA")), AmountInput::fromText(QStringLiteral("7,5"))); },
         [](Shop& s) { OperationCatalogue::setPrice(*s.db, operationNo(s, QStringLiteral("ÖZEL AYIKLAMA")), AmountInput::fromText(QStringLiteral("7,5"))); },
         [](Shop& s) { OperationCatalogue::setPrice(*s.db, operationNo(s, QStringLiteral("ÖZEL AYIKLAMA")), AmountInput::fromText(QStringLiteral("-1"))); },
         Money::fromInt(5), *Money::parse(QStringLiteral("7,5"))},
        {"operation name", SettingsRecord::Operations, addOperation,
         [](Shop& s) { OperationCatalogue::setName(*s.db, operationNo(s, QStringLiteral("ÖZEL AYIKLAMA")), QStringLiteral("özel kavurma")); },
         [](Shop& s) { OperationCatalogue::setName(*s.db, operationNo(s, QStringLiteral("ÖZEL KAVURMA")), QStringLiteral("ÖZEL KAVURMA")); },
         [](Shop& s) { OperationCatalogue::setName(*s.db, operationNo(s, QStringLiteral("ÖZEL AYIKLAMA")), QStringLiteral(" ")); }, {}, {}},
        {"operation removed", SettingsRecord::Operations, addOperation,
         [](Shop& s) { OperationCatalogue::remove(*s.db, operationNo(s, QStringLiteral("ÖZEL AYIKLAMA"))); },
         [](Shop& s) { OperationCatalogue::remove(*s.db, 999); }, {}, Money::fromInt(5), std::nullopt},
        {"template", SettingsRecord::Templates, addOperation,
         [](Shop& s) {
             // The operation is built from the catalogue row just added, with price 5, so the
             // template refers to it by number.
             const Operation op{operationNo(s, QStringLiteral("ÖZEL AYIKLAMA")), QStringLiteral("ÖZEL AYIKLAMA"), 1, Money::fromInt(5), true};
             // Adds the operation to template 2 named HIZLI; the repeat renames template 2 to the
             // same name and returns true yet adds no entry, while renaming template 3 must return
             // false.
             OperationTemplates::add(*s.db, 2, op, QStringLiteral("HIZLI"));
         },
         [](Shop& s) { QVERIFY(OperationTemplates::rename(*s.db, 2, QStringLiteral("HIZLI"))); },
         [](Shop& s) { QVERIFY(!OperationTemplates::rename(*s.db, 3, QStringLiteral("BOŞ"))); }, {}, {}},
    };
    return all;
}

// Counts only entries whose Islem is the Settings action text, so other logged actions do not
// disturb the counts.
int settingsEntries(Shop& s)
{
    return s.db->scalar(QStringLiteral("SELECT count(*) FROM \"IslemGunlugu\" WHERE \"Islem\"=?"),
                        {Rights::text(Rights::Action::Settings)})
        .toInt();
}

} // namespace

class TestGeneralSettings : public QObject {
    Q_OBJECT
    TempDataFolder m_folder;

private Q_SLOTS:
    // Stored 1, 2 and 4 map to Otomatik, Goster and DevreDisi; 3 and an empty string give None,
    // while a key that is absent falls back to Goster.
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
        // std::nullopt stands for a key that is absent, unlike a stored empty string.
        QCOMPARE(int(PrintMode::fromStored(absent ? std::nullopt : std::optional<QString>(stored))), option);
    }

    void printModeWithoutOptionWritesNothing()
    {
        Shop s;
        // An option of None is refused before any write, with no message, whatever printer text is
        // passed.
        QVERIFY(!s.said(s.rules.savePrintMode(Setting::NakitSatisFisi, PrintMode::Option::None, QStringLiteral("x"))));
        QVERIFY(!s.settings.contains(Setting::NakitSatisFisi));
        QVERIFY(s.messages.texts().isEmpty());
        QVERIFY(s.said(s.rules.savePrintMode(Setting::NakitSatisFisi, PrintMode::Option::DevreDisi, QStringLiteral("x"))));
        // DevreDisi is written as "4", matching the mapping in printModes.
        QCOMPARE(s.settings.read(Setting::NakitSatisFisi), QStringLiteral("4"));
    }

    void printerAndDesign()
    {
        // The receipt printer is checked first, then printerChoices with stored names present,
        // absent or empty, and finally the label printer mode.
        Shop s;
        // No design chosen: only the printer is written.
        s.said(s.rules.savePrinterAndDesign(Setting::FisYazicisi, QStringLiteral("KASA-YAZICI"), Setting::FisTasarim, QString()));
        QCOMPARE(s.settings.read(Setting::FisYazicisi), QStringLiteral("KASA-YAZICI"));
        QVERIFY(!s.settings.contains(Setting::FisTasarim));
        QCOMPARE(s.messages.last(), T::Saved);
        // A stored printer that is gone is still offered and chosen.
        int selected = -2;
        // A stored printer missing from the installed list is put first and selected at index 0,
        // so it stays chosen.
        QCOMPARE(GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("ESKI"), &selected),
                 (QStringList{QStringLiteral("ESKI"), QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(selected, 0);
        // A stored printer that is installed keeps its place in the list: B is selected at index
        // 1.
        GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B"), &selected);
        QCOMPARE(selected, 1);
        // With nothing stored, the first installed printer is selected.
        GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QString(), &selected);
        QCOMPARE(selected, 0);
        // The label printer: nothing chosen until one is stored.
        GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QString(), &selected, true);
        // With the last argument true, nothing stored leaves the selection at -1.
        QCOMPARE(selected, -1);
        GeneralSettings::printerChoices({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B"), &selected, true);
        QCOMPARE(selected, 1);
    }

    void copies_data()
    {
        // An empty stored column means the text must be refused and nothing written.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("0") << "0" << QString();
        QTest::newRow("1,5") << "1,5" << QString();
        QTest::newRow("100") << "100" << QString();
        QTest::newRow("-1") << "-1" << QString();
        // Only whole numbers from 1 to 99 are taken; 0, 100, -1 and 1,5 are refused.
        QTest::newRow("1") << "1" << "1";
        QTest::newRow("99") << "99" << "99";
        // A leading zero is dropped, so 07 is stored as "7".
        QTest::newRow("07") << "07" << "7";
    }
    void copies()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        Shop s;
        // said is true only when the save went ahead, so it must match whether a value is
        // expected.
        QCOMPARE(s.said(s.rules.saveCopies(text)), !stored.isEmpty());
        QCOMPARE(s.messages.last(), stored.isEmpty() ? T::CopiesRefused : T::CopiesSaved);
        // A refused count must leave the key absent, not empty.
        QCOMPARE(s.settings.contains(Setting::YazdirmaAdedi), !stored.isEmpty());
        if (!stored.isEmpty())
            QCOMPARE(s.settings.read(Setting::YazdirmaAdedi), stored);
    }

    void appointmentRange()
    {
        Shop s;
        // 18:00 to 08:30 is refused and nothing is written.
        QVERIFY(!s.said(s.rules.saveRange(QTime(18, 0), QTime(8, 30))));
        QCOMPARE(s.messages.last(), T::OpeningAfterClosing);
        // The refusal wrote nothing, so the opening time is still the seeded 08:30.
        QCOMPARE(s.rules.capacity().opening, QTime(8, 30));
        // Equal times are accepted, stored as times of the zero day.
        QVERIFY(s.said(s.rules.saveRange(QTime(8, 30), QTime(8, 30))));
        // Times are stored as date-times on 1899-12-30, so only the time part carries meaning.
        QCOMPARE(s.profile("KapanisSaati").toString(), QStringLiteral("1899-12-30 08:30:00"));
        QVERIFY(s.said(s.rules.saveRange(QTime(9, 0), QTime(17, 30))));
        QCOMPARE(s.rules.capacity().closing, QTime(17, 30));

        // A profile edited by hand with opening after closing gives no
        // appointment, at once.
        s.db->update(QStringLiteral("Ureticiler"),
                     {{QStringLiteral("AcilisSaati"), QStringLiteral("1899-12-30 18:00:00")},
                      {QStringLiteral("KapanisSaati"), QStringLiteral("1899-12-30 08:30:00")}},
                     QStringLiteral("\"UreticiNo\"=1"));
        const AppointmentRules rules = AppointmentRules::load(*s.db);
        // Rules loaded from the hand-edited row give no appointment time for a request at 10:00.
        QVERIFY(!Appointment::compute(2500, rules, QDateTime(QDate(2026, 6, 15), QTime(10, 0))).has_value());
    }

    // The seed has a capacity of 1000 and 1 minute per unit; a refused row must leave both and
    // show its message.
    void capacity_data()
    {
        QTest::addColumn<QString>("increase");
        QTest::addColumn<QString>("decrease");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<QString>("perUnit");
        QTest::addColumn<QString>("message");
        // The seed: capacity 1000.
        QTest::newRow("increase") << "250" << "" << "2" << true << "1250" << "2" << T::Saved;
        QTest::newRow("decrease below 0 is refused with the figures")
            << "" << "5000" << "3" << false << "1000" << "1" << T::capacityBelowZero("1.000,00", "5.000,00");
        // A decrease that would leave exactly 0 is refused like one below 0, with both figures in
        // the message.
        QTest::newRow("to exactly 0 is refused") << "" << "1000" << "3" << false << "1000" << "1"
                                                 << T::capacityBelowZero("1.000,00", "1.000,00");
        // 1000 − 999,5 = 0,5 is above zero, so it is saved together with 3 minutes.
        QTest::newRow("decrease") << "" << "999,5" << "3" << true << "0,5" << "3" << T::Saved;
        // Filling both increase and decrease is refused even when each is valid.
        QTest::newRow("both") << "1" << "1" << "3" << false << "1000" << "1" << T::BothChanges;
        QTest::newRow("no minutes") << "1" << "" << "" << false << "1000" << "1" << T::MinutesEmpty;
        QTest::newRow("not a number") << "abc" << "" << "3" << false << "1000" << "1" << AmountText::NotANumber;
        QTest::newRow("minutes not a number") << "" << "" << "1,2,3" << false << "1000" << "1" << AmountText::NotANumber;
    }
    void capacity()
    {
        QFETCH(QString, increase);
        QFETCH(QString, decrease);
        QFETCH(QString, minutes);
        QFETCH(bool, saved);
        QFETCH(QString, capacity);
        QFETCH(QString, perUnit);
        QFETCH(QString, message);
        Shop s;
        // Each row starts from the seed, since a fresh Shop is built for every row.
        QCOMPARE(s.said(s.rules.saveCapacity(typed(increase), typed(decrease), typed(minutes))), saved);
        const CapacityProfile c = s.rules.capacity();
        QCOMPARE(c.araKapasite.toPlainText(), capacity);
        QCOMPARE(c.minutesPerUnit.toPlainText(), perUnit);
        QCOMPARE(s.messages.last(), message);
    }

    // Opening to closing gives the minutes, divided by the capacity to get minutes per unit; hours
    // are shown whole.
    void texts_data()
    {
        QTest::addColumn<QTime>("opening");
        QTest::addColumn<QTime>("closing");
        QTest::addColumn<bool>("renew");
        QTest::addColumn<QString>("ara");
        QTest::addColumn<QString>("sonuc");
        QTest::addColumn<QString>("toplam");
        QTest::addColumn<QString>("text");
        // 08:30 to 18:00 is 570 minutes, shown as 9 hours; 570 / 1000 = 0,57.
        QTest::newRow("570 / 1000") << QTime(8, 30) << QTime(18, 0) << true << "1000" << "0" << "0"
                                    << "Randevu aralığı 9 saat; Kapasite adedince 0,57 dk oluyor.";
        // 600 minutes / 60 = 10, shown without decimals.
        QTest::newRow("whole") << QTime(8, 0) << QTime(18, 0) << true << "60" << "0" << "0"
                               << "Randevu aralığı 10 saat; Kapasite adedince 10 dk oluyor.";
        // 600 / 7 = 85,714285…, shown to four decimals as 85,7143.
        QTest::newRow("four decimals") << QTime(8, 0) << QTime(18, 0) << true << "7" << "0" << "0"
                                       << "Randevu aralığı 10 saat; Kapasite adedince 85,7143 dk oluyor.";
        // Without renewal the divisor is sonucKapasite minus toplamKapasite: 2000 − 860 = 1140,
        // and 570 / 1140 = 0,5.
        QTest::newRow("without renewal: total − taken")
            << QTime(8, 30) << QTime(18, 0) << false << "1000" << "2000" << "860"
            << "Randevu aralığı 9 saat; Kapasite adedince 0,5 dk oluyor.";
        // 500 − 500 leaves no capacity, so only the hours part is shown.
        QTest::newRow("no capacity left") << QTime(8, 30) << QTime(18, 0) << false << "1000" << "500" << "500"
                                          << "Randevu aralığı 9 saat;";
        // With no opening time the text is empty.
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
        // Each value is parsed and dereferenced; every row holds parsable numbers.
        c.araKapasite = *Money::parse(ara);
        c.sonucKapasite = *Money::parse(sonuc);
        c.toplamKapasite = *Money::parse(toplam);
        QCOMPARE(c.rangeText(), text);
    }

    void lastAppointmentText()
    {
        CapacityProfile c;
        // The date is taken from one field and the time from the other; the zero-day date and the
        // seconds are not shown.
        c.sonRandevuTarihi = QDateTime(QDate(2026, 6, 17), QTime(0, 0));
        c.sonRandevuSaati = QDateTime(QDate(1899, 12, 30), QTime(14, 35, 20));
        QCOMPARE(c.lastAppointmentText(), QStringLiteral("En Son Verilen Randevu : 17.06.2026 14:35"));
    }

    // Every settings save leaves one entry naming the operator and the
    // manager who approved; the same save again, or one that fails, none.
    void savesLeaveOneRecord_data()
    {
        QTest::addColumn<int>("at");
        // Rows are identified by their index, since SettingsSave holds lambdas and is not a test
        // column type.
        for (int i = 0; i < settingsSaves().size(); ++i)
            QTest::newRow(settingsSaves()[i].name) << i;
    }
    void savesLeaveOneRecord()
    {
        QFETCH(int, at);
        const SettingsSave& save = settingsSaves()[at];
        Shop s;
        Operators ops(*s.db);
        // Saved with number 0, then logged in with PIN 2580, so the entry's operator name is
        // AHMET.
        const Operators::Saved cashier = ops.save({0, QStringLiteral("AHMET"), QStringLiteral("2580"), Operator::Role::Cashier, true});
        QVERIFY(cashier.ok);
        QCOMPARE(int(ops.login(cashier.no, QStringLiteral("2580")).kind), int(Operators::Login::Kind::Accepted));
        // The approval lasts for the whole test and names the manager found by PIN 1234, expected
        // as YÖNETİCİ in the entry.
        const OperatorSession::Approved approved(*s.db, *ops.managerByPin(QStringLiteral("1234")));
        if (save.setup)
            save.setup(s);
        // Counted after setup, so an entry written by setup is not counted against the change.
        const int before = settingsEntries(s);
        save.change(s);
        QCOMPARE(settingsEntries(s), before + 1);
        // Sorting by No descending makes the first row the entry the change just wrote.
        QSqlQuery q = s.db->exec(QStringLiteral("SELECT \"KullaniciAdi\", \"OnaylayanAdi\", \"Kayit\", \"Aciklama\", "
                                                "\"Onceki\", \"Sonraki\" FROM \"IslemGunlugu\" ORDER BY \"No\" DESC"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("AHMET"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("YÖNETİCİ"));
        QCOMPARE(q.value(2).toString(), save.record);
        QVERIFY(!q.value(3).toString().isEmpty());
        // A NULL Onceki must match a nullopt before, a number must match its amount.
        QCOMPARE(q.value(4).isNull() ? std::nullopt : std::optional<Money>(Money::fromDb(q.value(4))), save.before);
        QCOMPARE(q.value(5).isNull() ? std::nullopt : std::optional<Money>(Money::fromDb(q.value(5))), save.after);
        save.again(s);
        // The repeat must leave the count unchanged, so saving an unchanged value records nothing.
        QCOMPARE(settingsEntries(s), before + 1);
        if (save.fail) {
            save.fail(s);
            // A refused or throwing save must not leave an entry either.
            QCOMPARE(settingsEntries(s), before + 1);
        }
    }

    void businessAndSwitches()
    {
        Shop s;
        BusinessData b{QStringLiteral("YENİ FINDIK"), QStringLiteral("HASAN"), QStringLiteral("04541234567"),
                       QStringLiteral("Sahil Cad."), QStringLiteral("a@b.c"), QStringLiteral("www.x.com")};
        QVERIFY(s.said(s.rules.saveBusiness(b)));
        QCOMPARE(s.messages.last(), T::BusinessSaved);
        QCOMPARE(s.rules.business().ureticiAdi, QStringLiteral("YENİ FINDIK"));
        QCOMPARE(s.rules.business().web, QStringLiteral("www.x.com"));
        // Longer than the column: refused, nothing written.
        b.ureticiAdi = QString(51, QLatin1Char('A'));
        // The refused save must leave the stored name from the previous save.
        QVERIFY(!s.said(s.rules.saveBusiness(b)));
        QCOMPARE(s.rules.business().ureticiAdi, QStringLiteral("YENİ FINDIK"));

        // The four switches map in order to BirGunSonraRandevu, PazarGunuAktiflik, SiparisNotu and
        // KapasiteYenile, each stored as 1 or 0.
        QVERIFY(s.said(s.rules.saveSwitches(true, false, true, false)));
        QCOMPARE(s.profile("BirGunSonraRandevu").toInt(), 1);
        QCOMPARE(s.profile("PazarGunuAktiflik").toInt(), 0);
        QCOMPARE(s.profile("SiparisNotu").toInt(), 1);
        QCOMPARE(s.profile("KapasiteYenile").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestGeneralSettings)
#include "tst_generalsettings.moc"
