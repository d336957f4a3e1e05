// Returns of recorded sales, on an empty and a large database, in one run:
//   - a line return and a whole-sale return of a 5-line credit sale, each
//     against the same writes bare (BareStatements), in one transaction;
//   - opening the returns window and the receipt list.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_returns [large-folder|postgresql://…] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"
#include "retail/SaleCompletion.h"
#include "retail/SaleReturn.h"
#include "retail/TFormFIS_LISTESI.h"
#include "retail/TformUrunSatisIptali.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Median milliseconds per operation for one database, plus the number of sale headers left after
// all runs.
struct Figures {
    qint64 sales = 0;
    double line = 0, whole = 0, bareLine = 0, bareWhole = 0;
    double openReturns = 0, openList = 0;
};

// key is the UrunSatisNo and product the UrunNo of one sold row, as read back by record.
struct SoldLine {
    qint64 key, product;
};

// Builds five products, a customer and one credit sale request. It then times line and whole
// returns against their bare writes, followed by opening two windows. settingsDir is separate per
// database so settings from the two runs do not mix.
Figures measure(const QString& target, const QString& settingsDir, int runs)
{
    auto db = openTarget(target);
    db->migrate();
    db->setWorkstation(QStringLiteral("olcum"));
    SettingsStore settings(settingsDir);
    ScriptedMessages messages;
    RecordingPrintSink sink;
    AppContext ctx{*db, settings, messages, sink};
    Figures f;

    QList<CartLine> lines;
    // Prices are 10+i, so 11 to 15; cost is 5, quantity 1 and stock 100000. amount equals the unit
    // price because the quantity is one.
    for (int i = 1; i <= 5; ++i) {
        CartLine l;
        l.name = QStringLiteral("ÖLÇÜM %1").arg(i);
        l.price = Money::fromInt(10 + i);
        l.cost = Money::fromInt(5);
        l.quantity = Money::fromInt(1);
        l.amount = *l.price;
        l.productNo = db->insert(TableNames::Products, {{QStringLiteral("UrunAdi"), l.name},
                                                            {QStringLiteral("BirimSatisFiyati"), l.price->toDb()},
                                                            {QStringLiteral("BirimAlisFiyati"), l.cost->toDb()},
                                                            {QStringLiteral("StoktakiBirimMiktari"), Money::fromInt(100000).toDb()}});
        lines << l;
    }
    const qint64 customer = db->insert(TableNames::Customers, {{QStringLiteral("AdiSoyadi"), QStringLiteral("ÖLÇÜM MÜŞTERİ")},
                                                                     {QStringLiteral("BabaAdi"), QStringLiteral("0")}});
    SaleRequest credit;
    credit.mode = SaleMode::Veresiye;
    credit.lines = lines;
    credit.customerNo = customer;
    credit.customerName = QStringLiteral("ÖLÇÜM MÜŞTERİ");
    // total = 11+12+13+14+15 = 65, the sum of the line amounts.
    for (const CartLine& l : lines)
        credit.total += l.amount;

    // Each run returns a sale recorded just before, outside the measurement.
    qint64 saleNo = 0, saleKey = 0;
    QList<SoldLine> sold;
    // Posts the sale, stores its number as SonSatisNo and looks up the header key SatisNom from
    // SatisNo. It then reloads the sold rows ordered by UrunSatisNo, so sold.first() and the index
    // order are fixed for the returns that follow.
    auto record = [&](int) {
        saleNo = SaleCompletion::post(*db, settings, credit).saleNo;
        settings.write(Setting::SonSatisNo, QString::number(saleNo));
        saleKey = db->scalar(QStringLiteral("SELECT \"SatisNom\" FROM %1 WHERE \"SatisNo\"=?")
                                 .arg(Database::q(TableNames::Sales)), {saleNo}).toLongLong();
        sold.clear();
        QSqlQuery q = db->exec(QStringLiteral("SELECT \"UrunSatisNo\", \"UrunNo\" FROM %1 WHERE \"SatisNo\"=? "
                                              "ORDER BY \"UrunSatisNo\"").arg(Database::q(TableNames::SoldLines)),
                               {saleNo});
        while (q.next())
            sold << SoldLine{q.value(0).toLongLong(), q.value(1).toLongLong()};
    };
    SaleReturn returns(*db);
    // Returns only the first sold line through SaleReturn. A failed return is printed and the run
    // goes on being timed.
    auto line = [&](int) {
        if (!returns.returnLine(sold.first().key).returned)
            std::fprintf(stderr, "line not returned\n");
    };
    // Returns the whole sale by its header key and the full 65 total.
    auto whole = [&](int) {
        if (!returns.returnSale(saleKey, credit.total).returned)
            std::fprintf(stderr, "sale not returned\n");
    };

    // The same writes bare (the database's own client library, each
    // statement prepared once), in one transaction.
    const auto barePtr = bareFor(target);
    BareStatements& bare = *barePtr;
    // The bare writes for one returned line, in five statements. They add 10000 back to the
    // product's stock, insert the return row, insert the customer movement, lower the customer's
    // ToplamBorc by the line amount, and delete the sold row.
    auto bareLine = [&](const SoldLine& l, const Money& amount) {
        bare.runWith(QStringLiteral("UPDATE %1 SET \"StoktakiBirimMiktari\"=\"StoktakiBirimMiktari\"+? WHERE \"UrunNo\"=?")
                         .arg(Database::q(TableNames::Products)),
                 {10000, l.product});
        bare.runWith(QStringLiteral("INSERT INTO %1 (\"UrunAdi\",\"SeriNumarasi\",\"AlisAdedi\",\"KategoriNo\",\"KategoriAdi\","
                                "\"Tutar\",\"fiyat\",\"UrunNo\",\"Tarih\",\"DetayliTarih\",\"deger\",\"MusteriNo\",\"MusteriAdi\") "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(Database::q(TableNames::Returns)),
                 {QStringLiteral("ÖLÇÜM"), QString(), 10000, 0, QStringLiteral("Serbest Satış Grubu"), amount.toDb(),
                  amount.toDb(), QString::number(l.product), QStringLiteral("2026-12-15 00:00:00"),
                  QStringLiteral("2026-12-15 00:00:00"), 1, QString::number(customer), QStringLiteral("ÖLÇÜM MÜŞTERİ")});
        bare.runWith(QStringLiteral("INSERT INTO %1 (\"Tarih\",\"DetayliTarih\",\"SatisNo\",\"Borc\",\"Alacak\","
                                "\"islemTipi\",\"HareketTipi\",\"Bakiye\",\"MusteriAdi\",\"MusteriNo\",\"KullaniciTuru\","
                                "\"KullaniciAdi\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
                         .arg(Database::q(TableNames::Movements)),
                 {QStringLiteral("2026-12-15 00:00:00"), QStringLiteral("2026-12-15 00:00:00"), QString::number(saleNo), 0,
                  amount.toDb(), QStringLiteral("İade"), QStringLiteral("POS İade"), 0, QStringLiteral("ÖLÇÜM MÜŞTERİ"),
                  QString::number(customer), QString(), QString()});
        bare.runWith(QStringLiteral("UPDATE %1 SET \"ToplamBorc\"=\"ToplamBorc\"-? WHERE \"MusteriNo\"=?")
                         .arg(Database::q(TableNames::Customers)),
                 {amount.toDb(), customer});
        bare.runWith(QStringLiteral("DELETE FROM %1 WHERE \"UrunSatisNo\"=?")
                         .arg(Database::q(TableNames::SoldLines)), {l.key});
    };
    // One line returned bare, plus the payment row and the header rewritten for the four remaining
    // lines. borc and ToplamTutar become 65-11 = 54, and AlisFiyati becomes 4 lines × cost 5 = 20.
    auto bareLineRun = [&](int) {
        // BEGIN IMMEDIATE takes the write lock at the start, so all statements up to COMMIT run as
        // one transaction.
        bare.exec("BEGIN IMMEDIATE");
        bareLine(sold.first(), lines.first().amount);
        bare.runWith(QStringLiteral("UPDATE %1 SET \"nakit\"=?,\"borc\"=?,\"kart\"=?,\"internet\"=? "
                                "WHERE \"satisNo\"=?").arg(Database::q(TableNames::SalePayments)),
                 {0, (credit.total - lines.first().amount).toDb(), 0, 0, QString::number(saleNo)});
        bare.runWith(QStringLiteral("UPDATE %1 SET \"ToplamTutar\"=?,\"AlisFiyati\"=? WHERE \"SatisNom\"=?")
                         .arg(Database::q(TableNames::Sales)),
                 {(credit.total - lines.first().amount).toDb(), Money::fromInt(20).toDb(), saleKey});
        bare.exec("COMMIT");
    };
    // Every sold line gets bareLine with the amount at the same index of lines. The payment row
    // and the sale header are then deleted outright.
    auto bareWholeRun = [&](int) {
        bare.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < sold.size(); ++i)
            bareLine(sold.at(i), lines.at(i).amount);
        bare.runWith(QStringLiteral("DELETE FROM %1 WHERE \"satisNo\"=?")
                         .arg(Database::q(TableNames::SalePayments)), {QString::number(saleNo)});
        bare.runWith(QStringLiteral("DELETE FROM %1 WHERE \"SatisNom\"=?")
                         .arg(Database::q(TableNames::Sales)), {saleKey});
        bare.exec("COMMIT");
    };
    // The posting and its bare writes take turns, so both meet the same
    // moments of the machine.
    std::vector<double> ours, bareTimes, oursWhole, bareWhole;
    // Each iteration posts four sales and times the four operations in turn, each after its own
    // untimed record. One timing is collected per run, and the median is taken afterwards.
    for (int i = 0; i < runs; ++i) {
        ours.push_back(medianMs(1, record, line));
        bareTimes.push_back(medianMs(1, record, bareLineRun));
        oursWhole.push_back(medianMs(1, record, whole));
        bareWhole.push_back(medianMs(1, record, bareWholeRun));
    }
    // Takes a copy, sorts it and picks the element at size/2, which is the upper middle for even
    // sizes. With 51 runs that is index 25. The vector must not be empty.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    f.line = median(ours);
    f.bareLine = median(bareTimes);
    f.whole = median(oursWhole);
    f.bareWhole = median(bareWhole);

    // At least three runs, else a fifth of runs: 51 runs gives 10, and 10 runs gives 3. There is
    // no setup step.
    f.openReturns = medianMs(std::max(3, runs / 5), nullptr, [&](int) {
        // Construction, show, one processEvents pass and deletion all fall inside the timing, so
        // the figure is the window's full open-and-close cost.
        auto* w = new TformUrunSatisIptali(ctx);
        w->show();
        QCoreApplication::processEvents();
        delete w;
    });
    f.openList = medianMs(std::max(3, runs / 5), nullptr, [&](int) {
        auto* w = new TFormFIS_LISTESI(ctx);
        w->show();
        QCoreApplication::processEvents();
        delete w;
    });
    // Counted after all returns, so it reflects the headers that the whole-sale returns removed.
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
    // The optional first argument picks the large target; without it, data is made in tmp. If ok()
    // is false, main exits with 1 before any measuring.
    const BenchTargets targets(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), tmp);
    if (!targets.ok())
        return 1;
    const Figures empty = measure(targets.empty(), tmp.filePath(QStringLiteral("ayar-bos")), runs);
    const Figures big = measure(targets.large(), tmp.filePath(QStringLiteral("ayar-buyuk")), runs);

    BenchTable table;
    // Each row pairs our time with the bare time for the empty and the large database. The window
    // rows pass 0 because they have no bare counterpart.
    table.add("line return, credit sale", {empty.line, empty.bareLine}, {big.line, big.bareLine});
    table.add("whole return, 5-line credit sale", {empty.whole, empty.bareWhole}, {big.whole, big.bareWhole});
    table.add("open the returns window", {empty.openReturns, 0}, {big.openReturns, 0});
    table.add("open the receipt list", {empty.openList, 0}, {big.openList, 0});
    table.print("returns", targets.engine(), runs);
    std::printf("sale headers after the run: empty %lld, large %lld; aim: postings at most 2x the minimum\n",
                empty.sales, big.sales);
    return 0;
}
