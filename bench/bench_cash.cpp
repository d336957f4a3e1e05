// Cash summary and expenses speed on an empty and a large database, in one
// run:
//   - each tab's recalculation as the window does it ("Satış": the five
//     sums, the first page of the sale list and the first sale's lines;
//     "Üretim": the order sums, the first page of "Hazırlanan Fişler" and
//     the first order's lines) for "Bugün", "Bu Ay", "Bu Yıl" and "Tüm
//     Zamanlar", against the same statements bare; the first page of
//     "Hazırlanan Fişler" alone against its bare statement; and the lists
//     behind the other inner tabs (read when shown);
//   - opening the expenses window and saving an expense.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_cash [large-folder|postgresql://…] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "cash/CashSummary.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "expenses/Expenses.h"
#include "expenses/TFormMasraflarGiderler.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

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

// The tab's statements bare (the database's own client library, each
// prepared once): the real minimum of the tab. The sums, the first page and
// the lines of its first row, as the window reads them.
const std::string SalePage =
    "SELECT \"SatisNo\", \"MusteriNo\", \"ToplamTutar\", \"Kazanc\", \"SatisSaati\" FROM \"Satislar\" "
    "WHERE \"SatisNom\" IN (SELECT \"SatisNom\" FROM \"Satislar\" WHERE \"SatisTarihi\" >= ? AND \"SatisTarihi\" <= ? "
    "ORDER BY \"SatisNo\" DESC, \"SatisNom\" DESC LIMIT ? OFFSET ?) ORDER BY \"SatisNo\" DESC, \"SatisNom\" DESC";
const std::string SaleLines = "SELECT \"UrunNo\", \"UrunAdi\", \"BirimAdedi\", \"UrunSatisTutari\" FROM \"SatilanUrunler\" "
                              "WHERE \"SatisNo\"=? ORDER BY \"BirimAdedi\" DESC, \"UrunSatisNo\"";

void bareSales(BareStatements& bare, const CashPeriod& p)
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
    const qint64 first = bare.run(SalePage, {from, to, 101, 0});
    if (bare.rows() > 0)
        bare.run(SaleLines, {first});
}

// The first page of "Hazırlanan Fişler": the same statement as the window's.
qint64 bareOrderPage(BareStatements& bare, const CashPeriod& p)
{
    static const std::string page =
        QStringLiteral("SELECT %1 FROM %2 WHERE \"islemID\" IN (SELECT \"islemID\" FROM %2 "
                       "WHERE \"Teslimat\"=0 AND \"Hazir\"=0 AND \"TeslimatTarihi\" >= ? AND \"TeslimatTarihi\" <= ? "
                       "ORDER BY \"Tarih\" DESC, \"islemID\" DESC LIMIT ? OFFSET ?) ORDER BY \"Tarih\" DESC, \"islemID\" DESC")
            .arg(ServiceOrder::selectList(), Database::q(TableNames::Orders))
            .toStdString();
    return bare.run(page, {Database::dayStart(p.from), Database::dayEnd(p.to), 101, 0});
}

void bareProductionSums(BareStatements& bare, const CashPeriod& p)
{
    bare.run("SELECT count(*), sum(\"Hazir\"), sum(\"Teslimat\"), sum(\"ParaAlindi\"), "
             "sum(\"FindikMiktari\"), sum(\"Tutar\"), sum(\"nakit\"), sum(\"kart\"), sum(\"borc\"), "
             "sum(\"indirim\") FROM \"uretim_hizmet\" WHERE \"TeslimatTarihi\" >= ? AND \"TeslimatTarihi\" <= ?",
             {Database::dayStart(p.from), Database::dayEnd(p.to)});
}

void bareOrderLines(BareStatements& bare, qint64 order)
{
    bare.run("SELECT \"ID\",\"HizmetNo\",\"IslemAdi\",\"miktar\",\"fiyat\",\"tutar\",\"tarih\" "
             "FROM \"uretim_hizmette_islemler\" WHERE \"HizmetNo\"=? ORDER BY \"ID\"",
             {order});
}

void bareProduction(BareStatements& bare, const CashPeriod& p)
{
    bareProductionSums(bare, p);
    bareOrderPage(bare, p);
    // The lines of the page's first order (its number: the page's second column).
    if (bare.rows() > 0)
        bareOrderLines(bare, bare.firstRow(1));
}

struct Figures {
    std::map<std::string, BenchTable::Pair> rows;
    double yearWindow = 0, yearBare = 0;
    qint64 expenses = 0;
};

Figures measure(const QString& target, const QString& settingsDir, int runs)
{
    auto db = openTarget(target);
    db->migrate();
    Figures out;
    const QDate today = Clock::today();
    const auto barePtr = bareFor(target);
    BareStatements& bare = *barePtr;
    // Each period read once, untimed, by both sides: the first period
    // timed would otherwise carry the pages a freshly copied file still
    // has to bring in.
    for (const auto& [name, preset] : Presets) {
        const CashPeriod p = CashPeriod::preset(preset, today);
        salesTab(*db, p);
        productionTab(*db, p);
        bareSales(bare, p);
        bareProduction(bare, p);
    }
    for (const auto& [name, preset] : Presets) {
        const CashPeriod p = CashPeriod::preset(preset, today);
        const auto [s, sb] = pairedMediansMs(runs, {{}, [&](int) { salesTab(*db, p); }},
                                             {{}, [&](int) { bareSales(bare, p); }});
        const auto [u, ub] = pairedMediansMs(runs, {{}, [&](int) { productionTab(*db, p); }},
                                             {{}, [&](int) { bareProduction(bare, p); }});
        const auto [firstPage, pageBare] = pairedMediansMs(
            runs, {{}, [&](int) { CashSummary::orderPage(*db, CashSummary::OrderList::Hazirlanan, p, 101, 0); }},
            {{}, [&](int) { bareOrderPage(bare, p); }});
        // The production tab's parts: its figures, and the lines of one order.
        const auto [sums, sumsBare] = pairedMediansMs(runs, {{}, [&](int) { CashSummary::production(*db, p); }},
                                                      {{}, [&](int) { bareProductionSums(bare, p); }});
        const QList<ServiceOrder> page = CashSummary::orderPage(*db, CashSummary::OrderList::Hazirlanan, p, 101, 0);
        const int order = page.isEmpty() ? 0 : page.first().hizmetNo;
        const auto [lines, linesBare] = pairedMediansMs(runs, {{}, [&](int) { ServiceOrderLine::of(*db, order); }},
                                                        {{}, [&](int) { bareOrderLines(bare, order); }});
        const double other = medianMs(runs, {}, [&](int) { otherLists(*db, p); });
        out.rows[std::string("Üretim figures, ") + name] = {sums, sumsBare};
        out.rows[std::string("Üretim order lines, ") + name] = {lines, linesBare};
        out.rows[std::string("Satış tab, ") + name] = {s, sb};
        out.rows[std::string("Üretim tab, ") + name] = {u, ub};
        out.rows[std::string("Üretim first page, ") + name] = {firstPage, pageBare};
        out.rows[std::string("other lists, ") + name] = {other, 0};
        if (preset == Preset::BuYil) {
            out.yearWindow = s + u;
            out.yearBare = sb + ub;
        }
    }

    SettingsStore settings(settingsDir);
    ScriptedMessages messages;
    RecordingPrintSink sink;
    AppContext ctx{*db, settings, messages, sink};
    out.expenses = db->scalar(QStringLiteral("SELECT count(*) FROM %1")
                                  .arg(Database::q(TableNames::Expenses))).toLongLong();
    out.rows["expenses: open the window"] = {medianMs(runs, {}, [&](int) {
                                                 TFormMasraflarGiderler w(ctx);
                                                 w.show();
                                                 QApplication::processEvents();
                                             }),
                                             0};
    Expenses e(*db);
    out.rows["expenses: save one"] = {medianMs(runs, {}, [&](int) {
                                          e.save(QStringLiteral("ÖLÇÜM"), QString(), AmountInput::of(Money::fromInt(150)), today);
                                      }),
                                      0};
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 2 ? args[2].toInt() : 7;
    QTemporaryDir tmp;
    const BenchTargets targets(args.value(1), tmp);
    if (!targets.ok())
        return 1;
    const Figures empty = measure(targets.empty(), tmp.filePath(QStringLiteral("ayar1")), runs);
    const Figures large = measure(targets.large(), tmp.filePath(QStringLiteral("ayar2")), runs);
    BenchTable table;
    for (const char* side :
         {"Satış tab, ", "Üretim tab, ", "Üretim figures, ", "Üretim first page, ", "Üretim order lines, ", "other lists, "})
        for (const auto& [name, preset] : Presets) {
            const std::string key = std::string(side) + name;
            table.add(key.c_str(), empty.rows.at(key), large.rows.at(key));
        }
    for (const char* key : {"expenses: open the window", "expenses: save one"})
        table.add(key, empty.rows.at(key), large.rows.at(key));
    table.print("KASA and expenses", targets.engine(), runs);
    std::printf("Bu Yıl, both tabs on the large database: %.1f ms (bare %.1f ms; the window's own part %.1f ms)\n",
                large.yearWindow, large.yearBare, large.yearWindow - large.yearBare);
    std::printf("expense rows: empty %lld, large %lld\n", empty.expenses, large.expenses);
    return 0;
}
