// Completing a retail sale, on an empty and a large database, in one run:
//   - a 5-line sale paid in cash, on credit and as a split with a credit
//     part (no receipt), against the real minimum: the same statements
//     through SQLite's C API, prepared once, in one transaction;
//   - the first sale after SonSatisNo is deleted;
//   - parking and restoring a 20-line cart;
//   - rendering a 20-line receipt.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_sale [large-folder] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "common/Tone.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "report/RecordingPrintSink.h"
#include "retail/PosSession.h"
#include "retail/SaleReceipt.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <tuple>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Median milliseconds for one database per measured operation, with the bare figures alongside,
// plus the count of sale headers after the run.
struct Figures {
    qint64 sales = 0;
    double cash = 0, credit = 0, split = 0;
    double bareCash = 0, bareCredit = 0, bareSplit = 0;
    double firstAfterReset = 0;
    double holds = 0, render = 0;
};

// Builds 20 products and a customer, then times checkouts in three payment modes against bare SQL.
// It also times a sale after SonSatisNo is cleared, parking a cart and rendering a receipt.
Figures measure(const QString& target, const QString& settingsDir, int runs)
{
    auto db = openTarget(target);
    db->migrate();
    db->setWorkstation(QStringLiteral("olcum"));
    SettingsStore settings(settingsDir);
    RecordingTone tone;
    RecordingPrintSink sink;
    Figures f;
    QList<Product> products;
    // Prices are 10+i, so 11 to 30; cost is 5 and stock 100000. The first five products are the
    // ones sold in the 5-line measurements.
    for (int i = 1; i <= 20; ++i) {
        Product p;
        p.name = QStringLiteral("ÖLÇÜM %1").arg(i);
        p.price = Money::fromInt(10 + i);
        p.cost = Money::fromInt(5);
        p.no = db->insert(TableNames::Products, {{QStringLiteral("UrunAdi"), p.name},
                                                     {QStringLiteral("BirimSatisFiyati"), p.price->toDb()},
                                                     {QStringLiteral("BirimAlisFiyati"), p.cost->toDb()},
                                                     {QStringLiteral("StoktakiBirimMiktari"), Money::fromInt(100000).toDb()}});
        products << p;
    }
    const qint64 customer = db->insert(TableNames::Customers, {{QStringLiteral("AdiSoyadi"), QStringLiteral("ÖLÇÜM MÜŞTERİ")},
                                                                     {QStringLiteral("BabaAdi"), QStringLiteral("0")}});
    PosSession session(*db, settings, tone, db->workstation());
    session.emptySale();
    // Empties the cart, then adds products cycling modulo 20. fill(5) adds products 1 to 5,
    // totalling 11+12+13+14+15 = 65, and fill(20) adds all twenty.
    auto fill = [&](int lines) {
        session.emptySale();
        for (int i = 0; i < lines; ++i)
            session.addProduct(products.at(i % products.size()));
    };
    // Takes an unused int so it fits as a setup step. It fills five lines and then attaches the
    // customer that the credit and split modes need.
    auto withCustomer = [&](int) {
        fill(5);
        Customer c;
        c.no = customer;
        c.name = QStringLiteral("ÖLÇÜM MÜŞTERİ");
        session.pickCustomer(c);
    };
    SplitResult split;
    split.nakit = Money::fromInt(50);
    // Checks out with no receipt through the recording sink. Anything but Completed is printed,
    // and the run is still timed.
    auto run = [&](SaleMode mode, const SplitResult& s) {
        if (session.checkout(mode, PosSession::Receipt::None, sink, s).kind != PosOutcome::Kind::Completed)
            std::fprintf(stderr, "sale not completed\n");
    };
    // The real minimum: the same rows through the database's own client
    // library, each statement prepared once, in one transaction, the number
    // from the counter and the stock and balance taken back from their
    // updates.
    const auto barePtr = bareFor(target);
    // Held through barePtr, which owns the statements until measure returns.
    BareStatements& bare = *barePtr;
    // One full sale in bare SQL inside one transaction. The sale number comes from the counter's
    // RETURNING value. Each of the five lines inserts its row, decrements stock and logs a
    // movement with the stock that the update returned.
    auto bareSale = [&](bool credit) {
        bare.exec("BEGIN IMMEDIATE");
        const qint64 no = bare.run("UPDATE \"SonNumaralar\" SET \"SonNumara\" = \"SonNumara\" + 1 "
                                   "WHERE \"Tur\" = 'SatisNo' RETURNING \"SonNumara\"", {});
        bare.run("INSERT INTO \"Satislar\" (\"SatisNo\",\"SatisTarihi\",\"SatisSaati\",\"ToplamTutar\",\"AlisFiyati\","
                 "\"Kazanc\",\"MusteriNo\",\"MusteriAdi\",\"SatisTipi\") VALUES (?,?,?,?,?,?,?,?,?)",
                 {no, "2026-12-15 00:00:00", "10:15", 1000000, 250000, 0, credit ? customer : 0, "",
                  credit ? "VERESIYE" : "NAKIT"});
        for (int i = 0; i < 5; ++i) {
            const Product& p = products.at(i);
            bare.run("INSERT INTO \"SatilanUrunler\" (\"SatisNo\",\"UrunNo\",\"barkod\",\"UrunAdi\",\"BirimAdedi\","
                     "\"UrunSatisTutari\",\"BirimSatisFiyati\",\"BirimAlisFiyati\",\"SatisTarihi\",\"MusteriNo\","
                     "\"MusteriAdi\") VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                     {no, p.no, "", p.name, 10000, p.price->units(), p.price->units(), p.cost->units(),
                      "2026-12-15 00:00:00", credit ? customer : 0, "Müşteri"});
            const qint64 stock = bare.run("UPDATE \"Urunler\" SET \"StoktakiBirimMiktari\" = "
                                          "COALESCE(\"StoktakiBirimMiktari\", 0) - ? WHERE \"UrunNo\"=? "
                                          "RETURNING \"StoktakiBirimMiktari\"",
                                          {10000, p.no});
            bare.run("INSERT INTO \"UrunHareketleri\" (\"Tarih\",\"UrunAdi\",\"UrunNo\",\"Giris\",\"Cikis\",\"Bakiye\","
                     "\"Ekleyen\",\"Saat\",\"AlisFiyati\",\"SatisFiyati\") VALUES (?,?,?,?,?,?,?,?,?,?)",
                     {"2026-12-15 00:00:00", p.name, p.no, 0, 10000, stock, "", "1899-12-30 10:15:00",
                      p.cost->units(), p.price->units()});
        }
        // Stays 0 for a cash sale, since the balance update and the customer movement run only on
        // credit.
        qint64 balance = 0;
        if (credit)
            balance = bare.run("UPDATE \"Musteriler\" SET \"ToplamBorc\" = COALESCE(\"ToplamBorc\", 0) + ? "
                               "WHERE \"MusteriNo\"=? RETURNING \"ToplamBorc\"",
                               {1000000, customer});
        bare.run("INSERT INTO \"satisHareketleri\" (\"tarih\",\"DetayliTarih\",\"deger\",\"satisNo\",\"indirim\","
                 "\"alinanPara\",\"paraUstu\",\"nakit\",\"kart\",\"borc\",\"internet\") VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                 {"2026-12-15 00:00:00", "1899-12-30 10:15:00", 1, QString::number(no), 0, 0, 0,
                  credit ? 0 : 1000000, 0, credit ? 1000000 : 0, 0});
        // The movement's Bakiye is the returned balance minus the 1000000 just added, that is, the
        // balance before this sale.
        if (credit)
            bare.run("INSERT INTO \"cariHareketleri\" (\"Tarih\",\"DetayliTarih\",\"SatisNo\",\"Borc\",\"Alacak\","
                     "\"islemTipi\",\"HareketTipi\",\"Bakiye\",\"Aciklama\",\"MusteriAdi\",\"MusteriNo\","
                     "\"KullaniciTuru\",\"KullaniciAdi\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     {"2026-12-15 00:00:00", "2026-12-15 10:15:00", QString::number(no), 1000000, 0, "Borç",
                      "POS Satış", balance - 1000000, QStringLiteral("%1 nolu fişe ait ürünler.").arg(no),
                      "ÖLÇÜM MÜŞTERİ", QString::number(customer), "", ""});
        bare.run("DELETE FROM \"GeciciSatilanUrunler\" WHERE \"IstasyonKimligi\"=?", {"olcum"});
        bare.exec("COMMIT");
    };
    // The sale and its minimum timed in turns.
    std::tie(f.cash, f.bareCash) = pairedMediansMs(runs, {[&](int) { fill(5); }, [&](int) { run(SaleMode::Nakit, {}); }},
                                                   {nullptr, [&](int) { bareSale(false); }});
    // Each pair times our sale after its setup against the bare sale with no setup, in turns. Both
    // figures come back together through std::tie.
    std::tie(f.credit, f.bareCredit) = pairedMediansMs(runs, {withCustomer, [&](int) { run(SaleMode::Veresiye, {}); }},
                                                       {nullptr, [&](int) { bareSale(true); }});
    // The setup sets borc to the session total minus the fixed 50 in cash, so 65 - 50 = 15 goes on
    // credit.
    f.split = medianMs(runs, [&](int i) {
        withCustomer(i);
        split.borc = session.total() - *split.nakit;
    }, [&](int) { run(SaleMode::Coklu, split); });
    // The split mode gets no bare run of its own and is compared against the credit minimum.
    f.bareSplit = f.bareCredit;

    // The setup writes an empty SonSatisNo before each run, so every timed cash sale is the first
    // after the record is removed. The table compares it with the cash minimum.
    f.firstAfterReset = medianMs(runs, [&](int) {
        fill(5);
        settings.write(Setting::SonSatisNo, QString());
    }, [&](int) { run(SaleMode::Nakit, {}); });

    // Two holdSlot(1) calls on a freshly filled 20-line cart, timed as one park-and-restore.
    f.holds = medianMs(runs, [&](int) { fill(20); }, [&](int) {
        session.holdSlot(1);
        session.holdSlot(1);
    });
    // Fills and captures one 20-line request outside the timing, so only document building is
    // measured.
    fill(20);
    const SaleRequest twenty = session.saleRequest(SaleMode::Nakit);
    const ReportDesign design = ReportDesign::builtIn(QString::fromLatin1(SaleReceipt::BuiltInDesign));
    // The sale number is fixed, so every run renders the same receipt.
    f.render = medianMs(runs, nullptr, [&](int) { SaleReceipt::document(*db, design, twenty, 7000001); });
    // Leaves the cart empty before the header count is taken.
    session.emptySale();
    f.sales = db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::q(TableNames::Sales))).toLongLong();
    return f;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The second argument sets the run count, with 51 as the default.
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 51;
    QTemporaryDir tmp;
    // With no first argument the large data is generated in tmp. If ok() is false, main exits with
    // 1.
    const BenchTargets targets(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), tmp);
    if (!targets.ok())
        return 1;
    // The two databases get separate settings folders, so SonSatisNo written on one does not carry
    // into the other.
    const Figures empty = measure(targets.empty(), tmp.filePath(QStringLiteral("ayar-bos")), runs);
    const Figures big = measure(targets.large(), tmp.filePath(QStringLiteral("ayar-buyuk")), runs);

    BenchTable table;
    table.add("5-line sale, cash", {empty.cash, empty.bareCash}, {big.cash, big.bareCash});
    table.add("5-line sale, credit", {empty.credit, empty.bareCredit}, {big.credit, big.bareCredit});
    table.add("5-line sale, split with credit", {empty.split, empty.bareSplit}, {big.split, big.bareSplit});
    // This row has no bare run of its own and is set against the cash sale's minimum.
    table.add("first sale after SonSatisNo is deleted", {empty.firstAfterReset, empty.bareCash},
              {big.firstAfterReset, big.bareCash});
    table.add("park and restore, 20 lines", {empty.holds, 0}, {big.holds, 0});
    table.add("render a 20-line receipt", {empty.render, 0}, {big.render, 0});
    table.print("sale completion", targets.engine(), runs);
    std::printf("sale headers after the run: empty %lld, large %lld; the workstation's SonSatisNo record is\n"
                "written after the sale, on the settings' writer; aim: postings at most 2x the minimum\n",
                empty.sales, big.sales);
    return 0;
}
