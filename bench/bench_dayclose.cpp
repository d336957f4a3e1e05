// Opening "GÜN SONU" on the large database for a busy day: 1,000 sales of
// this counter since its last close (with collections, expenses and
// returns), after 30 closed days of 1,000 sales each, so the late-change
// check sums a month of closed spans too. Timed against the bare sums:
// the same aggregate statements through SQLite's own API. Also the closed
// days' list (a page of 25, each summed again) and the window itself.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_dayclose [large-folder] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "cash/DayClose.h"
#include "cash/TFormGunSonu.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Workstation id written on every generated row and later set on the database, so the day-close
// reads this counter's rows.
const QString Counter = QStringLiteral("kasa-olcum");
// Fixed day the data is built around: the thirty closed days run from Today-30 to Today-1, and the
// clock is later pinned to 21:00 on it.
const QDate Today(2026, 6, 15);

// Formats a day plus seconds since midnight in the database's text form; at(Today, 8*3600 +
// 999*40) gives "2026-06-15 19:06:00", the last sale of a day.
QString at(const QDate& d, int secondOfDay)
{
    return QDateTime(d, QTime(0, 0).addSecs(secondOfDay)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// 30 closed days and today's open span, written straight through SQLite:
// per day 1,000 sales (cash, card or split), 20 collections, 5 expenses,
// 5 returns; a close at 20:00 each day.
void writeDays(BareSqlite& bare)
{
    // One transaction for all 31 days (31,000 sales and their payment rows), so the rows land in a
    // single commit.
    bare.exec("BEGIN");
    const std::string sale = "INSERT INTO \"Satislar\" (\"SatisNo\", \"SatisTarihi\", \"ToplamTutar\", \"AlisFiyati\", "
                             "\"Kazanc\", \"IstasyonKimligi\", \"KasaZamani\") VALUES (?, ?, ?, ?, 0, ?, ?)";
    const std::string pay = "INSERT INTO \"satisHareketleri\" (\"satisNo\", \"tarih\", \"nakit\", \"kart\", \"borc\", "
                            "\"internet\", \"IstasyonKimligi\", \"KasaZamani\") VALUES (?, ?, ?, ?, 0, 0, ?, ?)";
    const std::string fin = "INSERT INTO \"Finans\" (\"Tarih\", \"islemTipi\", \"TahsilatMiktari\", \"OdemeMiktari\", "
                            "\"deger\", \"IstasyonKimligi\", \"KasaZamani\") VALUES (?, 'Nakit', ?, 0, 1, ?, ?)";
    const std::string exp = "INSERT INTO \"MasrafGiderler\" (\"Tarih\", \"Miktar\", \"Nakit\", \"IstasyonKimligi\", "
                            "\"KasaZamani\") VALUES (?, ?, 1, ?, ?)";
    const std::string ret = "INSERT INTO \"Uruniade\" (\"Tarih\", \"Tutar\", \"NakitIade\", \"NakitDusen\", "
                            "\"SatisIstasyonu\", \"IstasyonKimligi\", \"KasaZamani\") VALUES (?, ?, ?, ?, ?, ?, ?)";
    const std::string close = "INSERT INTO \"GunSonlari\" (\"IstasyonKimligi\", \"BASLANGIC\", \"DETAYLITARIH\", "
                              "\"ACILIS\", \"BEKLENEN\", \"SAYILAN\", \"FARK\", \"SONRADAN\") VALUES (?, ?, ?, 0, ?, ?, 0, 0)";
    // Pre-incremented per sale, so the first sale is 90000001; the payment row stores the same
    // number as text.
    qint64 saleNo = 90000000;
    const qint64 unit = 10000;
    // d runs from -30 to 0: thirty closed days, then today, which gets its rows but no close.
    for (int d = -30; d <= 0; ++d) {
        const QDate day = Today.addDays(d);
        const QString dayText = at(day, 0);
        // Running expected cash for the day: each sale's cash part plus each collection, minus
        // each expense; it becomes BEKLENEN and SAYILAN of that day's close.
        qint64 cash = 0;
        for (int i = 0; i < 1000; ++i) {
            // Sales every 40 seconds from 08:00, ending at 19:06, before the day's 20:00 close.
            const QString when = at(day, 8 * 3600 + i * 40);
            // Totals cycle through 50 to 249 units; every third sale is all cash, the next all
            // card, the next split, e.g. i=5: total 550000, cash 275000, card 275000.
            const qint64 total = (50 + i % 200) * unit;
            const qint64 nakit = i % 3 == 0 ? total : i % 3 == 1 ? 0 : total / 2;
            cash += nakit;
            bare.run(sale, {++saleNo, dayText, total, total / 2, Counter, when});
            bare.run(pay, {QString::number(saleNo), dayText, nakit, total - nakit, Counter, when});
        }
        for (int i = 0; i < 20; ++i) {
            bare.run(fin, {dayText, 100 * unit, Counter, at(day, 9 * 3600 + i * 600)});
            cash += 100 * unit;
        }
        for (int i = 0; i < 5; ++i) {
            bare.run(exp, {dayText, 30 * unit, Counter, at(day, 10 * 3600 + i * 900)});
            bare.run(ret, {dayText, 40 * unit, 40 * unit, 40 * unit, Counter, Counter, at(day, 11 * 3600 + i * 900)});
            cash -= 30 * unit;
        }
        // Each closed day's span runs from the previous day's 20:00 to its own 20:00; counted
        // equals expected, so FARK is 0.
        if (d < 0)
            bare.run(close, {Counter, at(day.addDays(-1), 20 * 3600), at(day, 20 * 3600), cash, cash});
    }
    bare.exec("COMMIT");
}

// The figures' statements as they are, through SQLite's own API.
void bareSums(BareSqlite& bare, const QString& from, const QString& to, const QString& closedFrom)
{
    // Start exclusive, end inclusive, bound to the counter and the span's two ends.
    const std::string range = " WHERE \"IstasyonKimligi\"=? AND \"KasaZamani\" > ? AND \"KasaZamani\" <= ?";
    const std::string sums[] = {
        "SELECT count(*), sum(\"ToplamTutar\"), sum(\"Kazanc\"), sum(\"AlisFiyati\") FROM \"Satislar\"" + range,
        "SELECT sum(\"nakit\"), sum(\"kart\"), sum(\"borc\"), sum(\"internet\") FROM \"satisHareketleri\"" + range,
        "SELECT sum(\"Tutar\"), sum(\"NakitIade\"), sum(\"NakitDusen\") FROM \"Uruniade\"" + range,
        "SELECT sum(\"NakitDusen\") FROM \"Uruniade\" WHERE \"SatisIstasyonu\"=? AND \"KasaZamani\" > ? AND "
        "\"KasaZamani\" <= ?",
        "SELECT sum(\"TahsilatMiktari\"), sum(\"OdemeMiktari\"), sum(\"indirim\") FROM \"Finans\"" + range,
        "SELECT sum(\"Miktar\") FROM \"MasrafGiderler\"" + range,
        "SELECT sum(\"nakit\"), sum(\"kart\"), sum(\"borc\") FROM \"uretim_hizmet\"" + range + " AND \"ParaAlindi\"=1",
    };
    // Every statement runs twice: once over the open span and once from closedFrom, so the second
    // pass sums the month of closed spans plus today.
    for (const QString& start : {from, closedFrom})
        for (const std::string& s : sums)
            bare.run(s, {Counter, start, to});
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Nine timed runs unless a count is given as the second argument.
    const int runs = args.size() > 2 ? args[2].toInt() : 9;
    QTemporaryDir tmp;
    const QString large = largeDatabaseCopy(args.value(1), tmp);
    if (large.isEmpty())
        return 1;
    {
        // Migrates in its own scope so this handle is closed before the bare writer opens the same
        // file; the writer's scope likewise closes before timing.
        auto db = Database::openSqlite(large);
        db->migrate();
    }
    {
        BareSqlite bare(large);
        writeDays(bare);
    }
    // Called after all writes and before any timing.
    syncDisks();

    auto db = Database::openSqlite(large);
    db->setWorkstation(Counter);
    // 21:00 on Today lies after every row written for today and after yesterday's 20:00 close, so
    // the open span holds today's 1,000 sales.
    Clock::setFixed(QDateTime(Today, QTime(21, 0)));
    const double open = medianMs(runs, {}, [&](int) { DayClose(*db).open(); });
    // One untimed open supplies the span the bare sums use and the figures printed below.
    const DayClose::Open shown = DayClose(*db).open();
    BareSqlite bare(large);
    const QString from = Database::toDb(shown.span.from).toString();
    const QString to = Database::toDb(shown.span.to).toString();
    // Matches BASLANGIC of the earliest close, written for Today-30 as the day before at 20:00.
    const QString closedFrom = at(Today.addDays(-31), 20 * 3600);
    const double sums = medianMs(runs, {}, [&](int) { bareSums(bare, from, to, closedFrom); });
    const double list = medianMs(runs, {}, [&](int) { DayClose(*db).closedDays(25, 0); });

    SettingsStore settings(tmp.filePath(QStringLiteral("ayarlar")));
    ScriptedMessages messages;
    RecordingPrintSink sink;
    AppContext ctx{*db, settings, messages, sink};
    const double window = medianMs(runs, {}, [&](int) {
        TFormGunSonu w(ctx);
        w.show();
        QApplication::processEvents();
    });

    std::printf("GÜN SONU, yoğun gün (%d satış, beklenen nakit %s), 30 kapanmış gün üzerinde:\n",
                shown.figures.sales.saleCount, qPrintable(shown.figures.expectedCash().toText()));
    // The ratio is printed as 0 when the bare sums round to 0 ms.
    std::printf("  açılış (rakamlar) %8.2f ms   yalın toplamlar %8.2f ms   oran %.2f\n", open, sums,
                sums > 0 ? open / sums : 0);
    std::printf("  pencere açılışı   %8.2f ms\n", window);
    std::printf("  kapanmış günler listesi (25 gün, her biri yeniden toplanır) %8.2f ms\n", list);
    return 0;
}
