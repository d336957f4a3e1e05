// Intake speed on an empty and on a large database, in one run:
//   - saving an order (cash, five lines, print mode "4", SMS off) against the
//     real minimum: the same statements through SQLite's C API (libpq on a
//     server), prepared once, in one transaction;
//   - the same save right after the workstation's settings were reset;
//   - a name search in the customer picker (its first page);
//   - the load panel's figures;
//   - the delivery appointment for 1 kg, 10^6 kg and the largest amount a
//     field takes (printAppointmentTimes, at the end).
//
//   build/bench/bench_intake [large-folder|postgresql://…] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "common/Clock.h"
#include "common/Money.h"
#include "common/AmountLimits.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "data/TurkishCollation.h"
#include "intake/Appointment.h"
#include "accounts/Customers.h"
#include "intake/IntakeSave.h"
#include "intake/LoadPanel.h"
#include "intake/WorkingList.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <tuple>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Figures {
    double save = 0, bare = 0, counter = 0, search = 0, load = 0, afterReset = 0, bareSearch = 0, bareLoad = 0;
    qint64 orders = 0;
};

Figures measure(const QString& target, const QString& settingsDir, int runs)
{
    auto db = openTarget(target);
    db->migrate();
    db->setWorkstation(QStringLiteral("olcum"));
    SettingsStore settings(settingsDir);
    settings.write(Setting::NakitSatisFisi, QStringLiteral("4"));
    Figures f;
    f.orders = db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::q(TableNames::Orders))).toLongLong();
    const qint64 customer = db->insert(TableNames::Customers,
                                       {{QStringLiteral("AdiSoyadi"), QStringLiteral("ÖLÇÜM MÜŞTERİSİ")},
                                        {QStringLiteral("TelefonNumarasi"), QStringLiteral("05321112233")},
                                        {QStringLiteral("ToplamBorc"), Money().toDb()}});
    const Operation op{0, QStringLiteral("KIRMA"), 1, *Money::parse(QStringLiteral("1,5")), true};
    WorkingList list(*db);
    IntakeForm form;
    form.name = QStringLiteral("ÖLÇÜM MÜŞTERİSİ");
    form.phone = QStringLiteral("05321112233");
    form.customerNo = customer;
    form.hazelnut = Money::fromInt(500);
    form.delivery = Clock::now().addDays(2);
    form.moneyReceived = true;

    auto fillList = [&](int) {
        list.clear();
        for (int i = 0; i < 5; ++i)
            list.add(op, Money::fromInt(100));
    };
    // The real minimum: the same statements through the database's own
    // client library, each prepared once, in one transaction: the number from the counter, the
    // customer's balance and the working list read, one order, five lines,
    // the list emptied, the business profile, one movement.
    list.clear();
    const auto barePtr = bareFor(target);
    BareStatements& bare = *barePtr;
    auto bareSave = [&](int) {
        const QDateTime now = Clock::now();
        const QString at = Database::toDb(now).toString();
        bare.exec("BEGIN IMMEDIATE");
        const qint64 n = bare.run("UPDATE \"SonNumaralar\" SET \"SonNumara\" = \"SonNumara\" + 1 "
                                  "WHERE \"Tur\" = 'HizmetNo' RETURNING \"SonNumara\"", {});
        bare.run("SELECT \"ID\", \"IslemAdi\", \"miktar\", \"fiyat\", \"tutar\", \"islemID\" FROM \"gecici_uretim_hizmet\" "
                 "WHERE \"IstasyonKimligi\"=? ORDER BY \"ID\"", {"olcum"});
        const qint64 balance = bare.run("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?", {customer});
        bare.run("INSERT INTO \"uretim_hizmet\" (\"SiparisNotu\",\"HizmetNo\",\"MusteriNo\",\"MusteriAdi\",\"MusteriTelefon\","
                 "\"FindikMiktari\",\"Tutar\",\"nakit\",\"kart\",\"borc\",\"indirim\",\"ParaAlindi\",\"islemTipi\",\"Hazir\","
                 "\"Teslimat\",\"VerilisTarihi\",\"Tarih\",\"TeslimatTarihi\",\"TamamlamaTarihi\",\"KullaniciAdi\",\"SMS\") "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                 {"", n, customer, form.name, form.phone, Money::fromInt(500).units(), Money::fromInt(750).units(),
                  Money::fromInt(750).units(), BareStatements::Value(), BareStatements::Value(), 0, 1, "Nakit", 0, 0, at, at,
                  Database::toDb(form.delivery).toString(), Database::toDb(now.date().addDays(365)).toString(), "", 1});
        for (int i = 0; i < 5; ++i)
            bare.run("INSERT INTO \"uretim_hizmette_islemler\" (\"HizmetNo\",\"IslemAdi\",\"fiyat\",\"miktar\",\"tutar\",\"tarih\") "
                     "VALUES (?,?,?,?,?,?)",
                     {n, op.name, op.price.units(), Money::fromInt(100).units(), Money::fromInt(150).units(), at});
        bare.run("DELETE FROM \"gecici_uretim_hizmet\" WHERE \"IstasyonKimligi\"=?", {"olcum"});
        bare.run("UPDATE \"Ureticiler\" SET \"ToplamKapasite\"=COALESCE(\"ToplamKapasite\",0)+?, \"DetaliSonRandevuTarihi\"=?, "
                 "\"SonRandevuTarihi\"=?, \"SonRandevuSaati\"=? WHERE \"UreticiNo\"=1",
                 {Money::fromInt(500).units(), Database::toDb(form.delivery).toString(),
                  Database::toDb(form.delivery.date()).toString(), "1899-12-30 14:30:00"});
        bare.run("INSERT INTO \"cariHareketleri\" (\"Tarih\",\"DetayliTarih\",\"SatisNo\",\"Borc\",\"Alacak\",\"HizmetTutar\","
                 "\"islemTipi\",\"HareketTipi\",\"Aciklama\",\"Bakiye\",\"MusteriAdi\",\"MusteriNo\",\"KullaniciTuru\","
                 "\"KullaniciAdi\",\"FindikMiktari\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                 {Database::toDb(now.date()).toString(), at, QString::number(n), Money::fromInt(750).units(), 0,
                  Money::fromInt(750).units(), "Nakit", "Üretim Hizmet", QStringLiteral("%1 nolu Hizmet.").arg(n), balance,
                  form.name, QString::number(customer), "", "", Money::fromInt(500).units()});
        bare.exec("COMMIT");
    };
    // The receipt number is recorded for the workstation once an order is
    // out, as the intake does (queued; timed apart below). Its write is
    // done before the next save, as the time between two orders lets it:
    // its file's flush to the disk would otherwise wait on the save's
    // commit, or the commit on it. The save and its minimum are timed in
    // turns.
    int last = 0;
    std::tie(f.save, f.bare) = pairedMediansMs(runs,
                                               {[&](int i) {
                                                    fillList(i);
                                                    if (last)
                                                        IntakeSave::rememberReceiptNo(settings, last);
                                                    settings.flush();
                                                },
                                                [&](int) { last = IntakeSave::post(*db, settings, form, PaymentPath::Nakit).receiptNo; }},
                                               {fillList, bareSave});
    // After a settings reset.
    f.afterReset = medianMs(std::min(runs, 5), [&](int i) {
        fillList(i);
        settings.remove(Setting::HizmetNo);
    }, [&](int) { IntakeSave::post(*db, settings, form, PaymentPath::Nakit); });
    list.clear();

    // The workstation's receipt number record, queued once the order is out
    // (the settings' writer makes the write).
    f.counter = medianMs(runs, nullptr, [&](int i) { IntakeSave::rememberReceiptNo(settings, 9000000 + i); });
    settings.flush();

    const QStringList names{QStringLiteral("AHMET"), QStringLiteral("YILMAZ"), QStringLiteral("ŞAHİN"),
                            QStringLiteral("ÖZ"), QStringLiteral("ZEYNEP KAYA"), QStringLiteral("Ç")};
    // The picker's first page and the load panel against the same
    // statements stepped bare: the names walked in order under the same
    // bound, then (past it) the name index, as the search takes them; the
    // load panel's three reads.
    auto bareSearch = [&](int i) { bareNameSearch(bare, *db, Customers::NameWalkSteps, names[i % names.size()], 201); };
    const BenchStep search{nullptr, [&](int i) { Customers::searchByName(*db, names[i % names.size()], 201); }};
    std::tie(f.search, f.bareSearch) = pairedMediansMs(runs, search, {nullptr, bareSearch});
    const QDate today = Clock::today();
    const QDate lastDay = LoadPanel::compute(*db, today).days.last().date;
    auto bareLoad = [&](int) {
        bare.run("SELECT \"PazarGunuAktiflik\" FROM \"Ureticiler\" WHERE \"UreticiNo\" = 1", {});
        bare.run("SELECT CAST(COALESCE(SUM(\"FindikMiktari\"), 0) AS BIGINT) FROM \"uretim_hizmet\" "
                 "WHERE \"VerilisTarihi\" >= ? AND \"VerilisTarihi\" <= ?",
                 {Database::dayStart(today), Database::dayEnd(today)});
        bare.run("SELECT substr(\"TeslimatTarihi\", 1, 10), CAST(COALESCE(SUM(\"FindikMiktari\"), 0) AS BIGINT), "
                 "CAST(COALESCE(SUM(CASE WHEN \"Hazir\" = 1 THEN \"FindikMiktari\" ELSE 0 END), 0) AS BIGINT) "
                 "FROM \"uretim_hizmet\" WHERE \"TeslimatTarihi\" >= ? AND \"TeslimatTarihi\" <= ? "
                 "GROUP BY substr(\"TeslimatTarihi\", 1, 10)",
                 {Database::dayStart(today), Database::dayEnd(lastDay)});
    };
    std::tie(f.load, f.bareLoad) =
        pairedMediansMs(runs, {nullptr, [&](int) { LoadPanel::compute(*db, today); }}, {nullptr, bareLoad});
    return f;
}

} // namespace

// The appointment is worked out on every keystroke of the amount: its time
// must not grow with the amount. Median of many runs, for a shop of 1000 kg
// a day and for the worst case of 1 kg a day (one full day per kilogram),
// Sundays skipped.
static void printAppointmentTimes()
{
    const qint64 largest = AmountLimits::MaxKilograms.wholePart();
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 15));
    std::printf("\nappointment (median of 1001 runs)\n");
    for (const qint64 capacity : {qint64(1000), qint64(1)}) {
        AppointmentRules rules;
        rules.dailyCapacityKg = capacity;
        rules.minutesPerKg = 1;
        rules.skipSundays = true;
        for (const qint64 kg : {qint64(1), qint64(1'000'000), largest}) {
            std::vector<double> us;
            std::optional<QDateTime> at;
            for (int i = 0; i < 1001; ++i) {
                QElapsedTimer t;
                t.start();
                at = Appointment::compute(kg, rules, now);
                us.push_back(t.nsecsElapsed() / 1000.0);
            }
            std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
            std::printf("  %5lld kg/day, %9lld kg: %8.2f us  -> %s\n", static_cast<long long>(capacity),
                        static_cast<long long>(kg), us[us.size() / 2],
                        at ? qPrintable(at->toString(QStringLiteral("dd.MM.yyyy HH:mm"))) : "none");
        }
    }
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 101;
    QTemporaryDir tmp;
    // The large database grows by the saved orders: work on a copy.
    const BenchTargets targets(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), tmp);
    if (!targets.ok())
        return 1;
    const Figures empty = measure(targets.empty(), tmp.filePath(QStringLiteral("ayar-bos")), runs);
    const Figures big = measure(targets.large(), tmp.filePath(QStringLiteral("ayar-buyuk")), runs);

    BenchTable table;
    table.add("save posting (cash, 5 lines)", {empty.save, empty.bare}, {big.save, big.bare});
    table.add("receipt number record, queued after it", {empty.counter, 0}, {big.counter, 0});
    table.add("save after a settings reset", {empty.afterReset, empty.bare}, {big.afterReset, big.bare});
    table.add("picker name search (first page)", {empty.search, empty.bareSearch}, {big.search, big.bareSearch});
    table.add("load panel figures", {empty.load, empty.bareLoad}, {big.load, big.bareLoad});
    table.print("intake", targets.engine(), runs);
    std::printf("orders in the table: empty %lld, large %lld; aim: 2x the minimum or less\n", empty.orders, big.orders);
    printAppointmentTimes();
    return 0;
}
