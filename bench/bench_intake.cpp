// Intake speed on an empty and on a large database, in one run:
//   - saving an order (cash, five lines, print mode "4", SMS off) against the
//     bare SQL posting of the same rows in one transaction;
//   - the same save right after the workstation's settings were reset (the
//     receipt number is then looked for from 7000001 on);
//   - a name search in the customer picker (its first page);
//   - the load panel's figures;
//   - the delivery appointment for 1 kg, 10^6 kg and the largest amount a
//     field takes (printAppointmentTimes, at the end).
//
//   build/bench/bench_intake [large-folder] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "common/Clock.h"
#include "common/Money.h"
#include "common/AmountLimits.h"
#include "data/Database.h"
#include "intake/Appointment.h"
#include "accounts/Customers.h"
#include "intake/IntakeSave.h"
#include "intake/LoadPanel.h"
#include "intake/WorkingList.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double save = 0, bare = 0, counter = 0, search = 0, load = 0, afterReset = 0;
    qint64 orders = 0;
};

Figures measure(const QString& dbFile, const QString& settingsDir, int runs)
{
    auto db = Database::openSqlite(dbFile);
    db->migrate();
    db->setWorkstation(QStringLiteral("olcum"));
    SettingsStore settings(settingsDir);
    settings.write(Setting::NakitSatisFisi, QStringLiteral("4"));
    Figures f;
    f.orders = db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\"")).toLongLong();
    const qint64 customer = db->insert(QStringLiteral("Musteriler"),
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
    // The receipt counter of the previous save is written before the next
    // one, as the intake writes it once an order is out (timed apart below).
    int last = 0;
    f.save = medianMs(runs, [&](int i) {
        fillList(i);
        if (last)
            IntakeSave::rememberReceiptNo(settings, last);
    }, [&](int) { last = IntakeSave::post(*db, settings, form, PaymentPath::Nakit).receiptNo; });
    // After a settings reset the number is looked for from 7000001 on, past
    // every number in use.
    f.afterReset = medianMs(std::min(runs, 5), [&](int i) {
        fillList(i);
        settings.remove(Setting::HizmetNo);
    }, [&](int) { IntakeSave::post(*db, settings, form, PaymentPath::Nakit); });
    list.clear();

    // The same rows written by hand: one order, five lines, the business
    // profile, one movement, in one transaction.
    int next = 8000000 + int(f.orders % 1000000);
    f.bare = medianMs(runs, nullptr, [&](int) {
        db->transaction([&] {
            const int n = ++next + 1000000;
            const QDateTime now = Clock::now();
            db->exec(QStringLiteral("INSERT INTO \"uretim_hizmet\" (\"HizmetNo\",\"MusteriNo\",\"MusteriAdi\",\"MusteriTelefon\","
                                    "\"FindikMiktari\",\"Tutar\",\"nakit\",\"indirim\",\"ParaAlindi\",\"islemTipi\",\"Hazir\",\"Teslimat\","
                                    "\"VerilisTarihi\",\"Tarih\",\"TeslimatTarihi\",\"TamamlamaTarihi\",\"SMS\") "
                                    "VALUES (?,?,?,?,?,?,?,?,1,'Nakit',0,0,?,?,?,?,1)"),
                     {n, customer, form.name, form.phone, Money::fromInt(500).toDb(), Money::fromInt(750).toDb(),
                      Money::fromInt(750).toDb(), Money().toDb(), Database::toDb(now), Database::toDb(now),
                      Database::toDb(form.delivery), Database::toDb(now.date().addDays(365))});
            for (int i = 0; i < 5; ++i)
                db->exec(QStringLiteral("INSERT INTO \"uretim_hizmette_islemler\" (\"HizmetNo\",\"IslemAdi\",\"fiyat\",\"miktar\",\"tutar\",\"tarih\") "
                                        "VALUES (?,?,?,?,?,?)"),
                         {n, op.name, op.price.toDb(), Money::fromInt(100).toDb(), Money::fromInt(150).toDb(), Database::toDb(now)});
            db->exec(QStringLiteral("UPDATE \"Ureticiler\" SET \"ToplamKapasite\"=\"ToplamKapasite\"+?, \"DetaliSonRandevuTarihi\"=? WHERE \"UreticiNo\"=1"),
                     {Money::fromInt(500).toDb(), Database::toDb(form.delivery)});
            db->exec(QStringLiteral("INSERT INTO \"cariHareketleri\" (\"Tarih\",\"DetayliTarih\",\"SatisNo\",\"Borc\",\"Alacak\",\"HizmetTutar\","
                                    "\"islemTipi\",\"HareketTipi\",\"Aciklama\",\"Bakiye\",\"MusteriAdi\",\"MusteriNo\",\"FindikMiktari\") "
                                    "VALUES (?,?,?,?,?,?,'Nakit','Üretim Hizmet',?,?,?,?,?)"),
                     {Database::toDb(now.date()), Database::toDb(now), QString::number(n), Money::fromInt(750).toDb(), Money().toDb(),
                      Money::fromInt(750).toDb(), QStringLiteral("%1 nolu Hizmet.").arg(n), Money().toDb(), form.name,
                      QString::number(customer), Money::fromInt(500).toDb()});
        });
    });

    // The workstation's receipt counter, written once the order is out.
    f.counter = medianMs(runs, nullptr, [&](int i) { IntakeSave::rememberReceiptNo(settings, 9000000 + i); });

    const QStringList names{QStringLiteral("AHMET"), QStringLiteral("YILMAZ"), QStringLiteral("ŞAHİN"),
                            QStringLiteral("ÖZ"), QStringLiteral("ZEYNEP KAYA"), QStringLiteral("Ç")};
    f.search = medianMs(runs, nullptr, [&](int i) {
        Customers::searchByName(*db, names[i % names.size()], 201);
    });
    f.load = medianMs(runs, nullptr, [&](int) { LoadPanel::compute(*db, Clock::today()); });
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
    const QString copy = largeDatabaseCopy(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), tmp);
    if (copy.isEmpty())
        return 1;
    const Figures empty = measure(tmp.filePath(QStringLiteral("bos.db")), tmp.filePath(QStringLiteral("ayar-bos")), runs);
    const Figures big = measure(copy, tmp.filePath(QStringLiteral("ayar-buyuk")), runs);

    std::printf("intake benchmark, median of %d runs (SQLite, synchronous=FULL)\n", runs);
    std::printf("%-34s %12s %12s %8s\n", "", "empty", "large", "large/empty");
    std::printf("%-34s %12lld %12lld\n", "orders in the table", empty.orders, big.orders);
    auto row = [](const char* what, double a, double b) {
        std::printf("%-34s %10.3f ms %10.3f ms %8.2f\n", what, a, b, b / a);
    };
    row("save posting (cash, 5 lines)", empty.save, big.save);
    row("receipt counter write, after it", empty.counter, big.counter);
    row("bare SQL posting, same rows", empty.bare, big.bare);
    row("save after a settings reset", empty.afterReset, big.afterReset);
    row("picker name search (first page)", empty.search, big.search);
    row("load panel figures", empty.load, big.load);
    std::printf("save posting / bare SQL posting: empty %.2f, large %.2f (aim: under 2)\n", empty.save / empty.bare,
                big.save / big.bare);
    std::printf("with the receipt counter write / bare SQL posting: empty %.2f, large %.2f\n",
                (empty.save + empty.counter) / empty.bare, (big.save + big.counter) / big.bare);
    printAppointmentTimes();
    return 0;
}
