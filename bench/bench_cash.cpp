// Cash summary and expenses speed on an empty and a large database, in one
// run:
//   - each tab's recalculation as the window does it ("Satış": the five
//     sums, the first page of the sale list and the first sale's lines;
//     "Üretim": the order sums, the first page of "Hazırlanan Fişler" and
//     the first order's lines) for "Bugün", "Bu Ay", "Bu Yıl" and "Tüm
//     Zamanlar", against the bare aggregate statements of the same sums;
//     and the lists behind the other inner tabs (read when shown);
//   - opening the expenses window and saving an expense.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_cash [large-folder] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "cash/CashSummary.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "expenses/Expenses.h"
#include "expenses/TFormMasraflarGiderler.h"
#include "main/AppContext.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using Preset = CashPeriod::Preset;
const QList<QPair<const char*, Preset>> Presets{{"Bugün", Preset::Bugun},
                                               {"Bu Ay", Preset::BuAy},
                                               {"Bu Yıl", Preset::BuYil},
                                               {"Tüm Zamanlar", Preset::TumZamanlar}};

void salesTab(Database& db, const CashPeriod& p)
{
    CashSummary::sales(db, p);
    const QList<SaleHeaderRow> sales = CashSummary::salePage(db, p, 101, 0);
    if (!sales.isEmpty())
        CashSummary::saleLines(db, sales.first().satisNo);
}

void productionTab(Database& db, const CashPeriod& p)
{
    CashSummary::production(db, p);
    const QList<ServiceOrder> orders = CashSummary::orderPage(db, CashSummary::OrderList::Hazirlanan, p, 101, 0);
    if (!orders.isEmpty())
        ServiceOrderLine::of(db, orders.first().hizmetNo);
}

// The lists behind the other inner tabs, read when their tab is shown.
void otherLists(Database& db, const CashPeriod& p)
{
    CashSummary::financePage(db, p, 101, 0);
    CashSummary::returnPage(db, p, 101, 0);
    for (auto list : {CashSummary::OrderList::TeslimEdilecek, CashSummary::OrderList::Tamamlanmis})
        CashSummary::orderPage(db, list, p, 101, 0);
}

// The same sums as plain statements through SQLite's C API, each prepared
// once: the real minimum of the tab's figures.
void bareSales(BareSqlite& bare, const CashPeriod& p)
{
    const QString from = Database::dayStart(p.from), to = Database::dayEnd(p.to);
    for (const char* sql :
         {"SELECT count(*), CAST(sum(\"ToplamTutar\") AS BIGINT), CAST(sum(\"Kazanc\") AS BIGINT), "
          "CAST(sum(\"AlisFiyati\") AS BIGINT) FROM \"Satislar\" WHERE \"SatisTarihi\" >= ? AND \"SatisTarihi\" <= ?",
          "SELECT CAST(sum(\"Miktar\") AS BIGINT) FROM \"MasrafGiderler\" WHERE \"Tarih\" >= ? AND \"Tarih\" <= ?",
          "SELECT CAST(sum(\"Tutar\") AS BIGINT) FROM \"Uruniade\" WHERE \"Tarih\" >= ? AND \"Tarih\" <= ?",
          "SELECT CAST(sum(\"nakit\") AS BIGINT), CAST(sum(\"kart\") AS BIGINT), CAST(sum(\"borc\") AS BIGINT), "
          "CAST(sum(\"internet\") AS BIGINT) FROM \"satisHareketleri\" WHERE \"tarih\" >= ? AND \"tarih\" <= ?",
          "SELECT \"islemTipi\", sum(\"TahsilatMiktari\"), sum(\"OdemeMiktari\"), sum(\"indirim\") FROM \"Finans\" "
          "WHERE \"Tarih\" >= ? AND \"Tarih\" <= ? GROUP BY \"islemTipi\""})
        bare.run(sql, {from, to});
}

void bareProduction(BareSqlite& bare, const CashPeriod& p)
{
    bare.run("SELECT count(*), sum(\"Hazir\"), sum(\"Teslimat\"), sum(\"ParaAlindi\"), "
             "sum(\"FindikMiktari\"), sum(\"Tutar\"), sum(\"nakit\"), sum(\"kart\"), sum(\"borc\"), "
             "sum(\"indirim\") FROM \"uretim_hizmet\" WHERE \"TeslimatTarihi\" >= ? AND \"TeslimatTarihi\" <= ?",
             {Database::dayStart(p.from), Database::dayEnd(p.to)});
}

void measure(const char* title, const QString& file, const QString& settingsDir, int runs)
{
    auto db = Database::openSqlite(file);
    db->migrate();
    std::printf("\n== %s ==\n", title);
    std::printf("%-14s %12s %12s %8s %12s %12s %8s\n", "dönem", "Satış ms", "yalın ms", "oran", "Üretim ms",
                "yalın ms", "oran");
    const QDate today = Clock::today();
    BareSqlite bare(file);
    for (const auto& [name, preset] : Presets) {
        const CashPeriod p = CashPeriod::preset(preset, today);
        const auto [s, sb] = pairedMediansMs(runs, {{}, [&](int) { salesTab(*db, p); }},
                                             {{}, [&](int) { bareSales(bare, p); }});
        const auto [u, ub] = pairedMediansMs(runs, {{}, [&](int) { productionTab(*db, p); }},
                                             {{}, [&](int) { bareProduction(bare, p); }});
        const double other = medianMs(runs, {}, [&](int) { otherLists(*db, p); });
        std::printf("%-14s %12.2f %12.2f %8.2f %12.2f %12.2f %8.2f   diğer listeler %.1f ms\n", name, s, sb,
                    sb > 0 ? s / sb : 0, u, ub, ub > 0 ? u / ub : 0, other);
        if (preset == Preset::BuYil)
            std::printf("   Bu Yıl, iki sekme birlikte: %.1f ms (yalın toplamlar %.1f ms; pencerenin kendi payı %.1f ms)\n",
                        s + u, sb + ub, (s + u) - (sb + ub));
    }

    SettingsStore settings(settingsDir);
    ScriptedMessages messages;
    RecordingPrintSink sink;
    AppContext ctx{*db, settings, messages, sink};
    const qint64 expenses = db->scalar(QStringLiteral("SELECT count(*) FROM \"MasrafGiderler\"")).toLongLong();
    const double open = medianMs(runs, {}, [&](int) {
        TFormMasraflarGiderler w(ctx);
        w.show();
        QApplication::processEvents();
    });
    Expenses e(*db, messages);
    const double save = medianMs(runs, {}, [&](int) {
        e.save(QStringLiteral("ÖLÇÜM"), QString(), QStringLiteral("150"), today);
    });
    std::printf("giderler (%lld satır): pencere açılışı %.1f ms, kayıt %.2f ms\n", expenses, open, save);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 2 ? args[2].toInt() : 7;
    QTemporaryDir tmp;
    const QString large = largeDatabaseCopy(args.value(1), tmp);
    if (large.isEmpty())
        return 1;
    measure("boş veritabanı", tmp.filePath(QStringLiteral("bos.db")), tmp.filePath(QStringLiteral("ayar1")), runs);
    measure("büyük veritabanı", large, tmp.filePath(QStringLiteral("ayar2")), runs);
    return 0;
}
