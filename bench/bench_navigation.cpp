// The main window's reports, the database backup and the bulk SMS list on a
// large database: each against the same statements bare (SQLite's C API,
// each prepared once).
//
//   build/bench/bench_navigation [large-folder-or-file] [--yedeksiz]
//
// --bir measures the backup once instead of three times.
// --yedeksiz leaves out the backup (a minute on a gigabyte database: the
// full check of the copy reads every index) and the latency of a second
// counter's sales during the automatic copy, against calm.
// Without an argument a database is generated in a temporary folder
// (gen_data, 1,000,000 orders). Prints medians and ratios; nothing is asserted.

#include "BenchTiming.h"
#include "backup/DatabaseBackup.h"
#include "data/BackgroundCheck.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "data/TurkishCollation.h"
#include "report/ShopReports.h"
#include "sms/SmsSendList.h"
#include "sms/SmsSources.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

void line(const char* what, double ours, double bare)
{
    std::printf("%-44s %9.1f ms   bare %9.1f ms   ratio %5.2f\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
    std::fflush(stdout);
}

// A five-line cash sale as a second counter posts it, in one transaction.
void postSale(Database& counter, qint64 no)
{
    counter.transaction([&] {
        counter.exec(QStringLiteral("INSERT INTO %1 (\"SatisNo\",\"SatisTarihi\",\"SatisSaati\",\"ToplamTutar\","
                                    "\"AlisFiyati\",\"Kazanc\",\"MusteriNo\",\"MusteriAdi\",\"SatisTipi\") "
                                    "VALUES (?,?,?,?,?,?,?,?,?)").arg(Database::q(TableNames::Sales)),
                     {no, QStringLiteral("2026-12-15 00:00:00"), QStringLiteral("10:15"), 1000000, 250000, 0, 0,
                      QString(), QStringLiteral("NAKIT")});
        for (int i = 1; i <= 5; ++i) {
            counter.exec(QStringLiteral("INSERT INTO %1 (\"SatisNo\",\"UrunNo\",\"UrunAdi\",\"BirimAdedi\","
                                        "\"UrunSatisTutari\",\"SatisTarihi\") VALUES (?,?,?,?,?,?)")
                             .arg(Database::q(TableNames::SoldLines)),
                         {no, i * 97, QStringLiteral("ÜRÜN"), 10000, 200000, QStringLiteral("2026-12-15 00:00:00")});
            counter.exec(QStringLiteral("UPDATE %1 SET \"StoktakiBirimMiktari\"=\"StoktakiBirimMiktari\"-? "
                                        "WHERE \"UrunNo\"=?").arg(Database::q(TableNames::Products)),
                         {10000, i * 97});
        }
    });
}

// p50 and p99 of sales posted every 20 ms while `busy` says so (at least
// `least` sales).
void saleLatency(const char* what, Database& counter, qint64& no, const std::function<bool()>& busy, int least)
{
    std::vector<double> ms;
    QElapsedTimer t;
    while (busy() || int(ms.size()) < least) {
        t.start();
        postSale(counter, no++);
        ms.push_back(t.nsecsElapsed() / 1e6);
        QThread::msleep(20);
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    std::printf("%-44s p50 %7.2f ms   p99 %7.2f ms   (%zu sales)\n", what, at(0.5), at(0.99), ms.size());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString file = largeDatabaseCopy(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), tmp);
    if (file.isEmpty())
        return 1;
    auto db = Database::openSqlite(file);
    // The bare work: the same statements through SQLite's C API, each
    // prepared once, every row stepped and every value read.
    BareSqlite capi(file);
    const auto q = [](const char* name) { return Database::q(QString::fromLatin1(name)); };
    std::printf("database %.0f MB, %d customers, %d products, %d order lines\n", QFileInfo(file).size() / 1048576.0,
                db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::q(TableNames::Customers))).toInt(),
                db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::q(TableNames::Products))).toInt(),
                db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::q(TableNames::OrderLines))).toInt());

    // "Siparişler Raporu": the rows of the two charts.
    {
        const double ours = medianMs(5, nullptr, [&](int) { ShopReports::orderRows(*db); });
        const double bare = medianMs(5, nullptr, [&](int) {
            capi.runWith(QStringLiteral("SELECT %1, SUM(%2), SUM(%3) FROM %4 GROUP BY %1")
                               .arg(q("IslemAdi"), q("miktar"), q("tutar"), Database::q(TableNames::OrderLines)), {});
        });
        line("orders report rows", ours, bare);
    }
    // "Stok Envanter Raporu" and "Müşteriler Raporu": their data (all rows).
    {
        const double ours = medianMs(3, nullptr, [&](int) { ShopReports::stockInventoryData(*db); });
        const double bare = medianMs(3, nullptr, [&](int) {
            capi.runWith(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ORDER BY %7")
                               .arg(q("SeriNumarasi"), q("UrunAdi"), q("StoktakiBirimMiktari"), q("BirimAlisFiyati"),
                                    q("BirimSatisFiyati"), Database::q(TableNames::Products), q("UrunNo")), {});
        });
        line("stock inventory report data", ours, bare);
        const double ours2 = medianMs(3, nullptr, [&](int) { ShopReports::customersData(*db); });
        const double bare2 = medianMs(3, nullptr, [&](int) {
            capi.runWith(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %6")
                               .arg(q("AdiSoyadi"), q("TelefonNumarasi"), q("FaturaAdresi"), q("ToplamBorc"),
                                    Database::q(TableNames::Customers), q("MusteriNo")), {});
        });
        line("customers report data", ours2, bare2);
    }
    // Bulk SMS: the left grid's first page, and "Tümünü" / "Ekle".
    {
        const double first = medianMs(5, nullptr, [&](int) {
            SmsSourceModel m(*db, SmsSendList::Kind::Customers);
            m.setSearch(QString());
        });
        const double bareFirst = medianMs(5, nullptr, [&](int) {
            capi.runWith(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %5 LIMIT 201")
                               .arg(q("AdiSoyadi"), q("TelefonNumarasi"), q("BabaAdi"), Database::q(TableNames::Customers),
                                    TurkishCollation::orderBy(*db, q("AdiSoyadi"))), {});
        });
        line("customer grid, first page", first, bareFirst);
        SmsSourceModel customers(*db, SmsSendList::Kind::Customers);
        customers.setSearch(QString());
        int listed = 0;
        const double all = medianMs(3, nullptr, [&](int) {
            SmsSendList list(SmsSendList::Kind::Customers);
            list.addAll(customers.everyRow());
            listed = list.size();
        });
        const double bareAll = medianMs(3, nullptr, [&](int) {
            capi.runWith(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %5")
                               .arg(q("AdiSoyadi"), q("TelefonNumarasi"), q("BabaAdi"), Database::q(TableNames::Customers),
                                    TurkishCollation::orderBy(*db, q("AdiSoyadi"))), {});
        });
        std::printf("(%d distinct names listed)\n", listed);
        line("\"Tümünü\" / \"Ekle\" of every customer", all, bareAll);
    }
    // "Veritabanı yedekle" against a bare VACUUM INTO.
    if (!QCoreApplication::arguments().contains(QStringLiteral("--yedeksiz"))) {
        QDir out(tmp.filePath(QStringLiteral("yedekler")));
        out.mkpath(QStringLiteral("."));
        int n = 0;
        const int runs = QCoreApplication::arguments().contains(QStringLiteral("--bir")) ? 1 : 3;
        const double ours = medianMs(runs, nullptr, [&](int) {
            const auto r = DatabaseBackup::make(*db, out.filePath(QStringLiteral("yedek.db")));
            if (!r.ok)
                std::fprintf(stderr, "%s\n", qPrintable(r.reason));
        });
        const double bare = medianMs(runs, [&](int) { QFile::remove(out.filePath(QStringLiteral("bare%1.db").arg(n))); },
                                     [&](int) {
                                         capi.runWith(QStringLiteral("VACUUM INTO ?"),
                                                      {out.filePath(QStringLiteral("bare%1.db").arg(n++))});
                                     });
        line("backup (copy, quick_check, rename)", ours, bare);
        // Where the difference goes: the check of the copy alone, and the
        // full check that follows in the background.
        const double check = medianMs(1, nullptr, [&](int) {
            BackgroundCheck::run(out.filePath(QStringLiteral("bare0.db")), BackgroundCheck::Depth::Quick);
        });
        line("  of which: quick_check of a copy", check, bare);
        const double full = medianMs(1, nullptr, [&](int) {
            BackgroundCheck::run(out.filePath(QStringLiteral("bare0.db")), BackgroundCheck::Depth::Full);
        });
        line("  afterwards, in the background: integrity_check", full, bare);

        // A second counter's sale: calm, during the automatic copy (in
        // steps, idle priority) and during the copy as it ran before (VACUUM
        // INTO and integrity_check on a thread of low priority).
        auto counter = Database::openSqlite(file);
        qint64 no = 9000001;
        saleLatency("sale, calm", *counter, no, [] { return false; }, 300);
        for (const bool inSteps : {true, false}) {
            std::atomic_bool done{false};
            QElapsedTimer copyTime;
            copyTime.start();
            std::unique_ptr<QThread> copy(QThread::create([&] {
                auto own = Database::openSqlite(file);
                if (inSteps) {
                    BackgroundCheck::idlePriority();
                    const auto r = DatabaseBackup::makeInSteps(*own, out.filePath(QStringLiteral("adim.db")));
                    if (!r.ok)
                        std::fprintf(stderr, "%s\n", qPrintable(r.reason));
                } else {
                    QFile::remove(out.filePath(QStringLiteral("eski.db")));
                    own->exec(QStringLiteral("VACUUM INTO ?"), {out.filePath(QStringLiteral("eski.db"))});
                    BackgroundCheck::run(out.filePath(QStringLiteral("eski.db")), BackgroundCheck::Depth::Full);
                }
                done = true;
            }));
            copy->start(inSteps ? QThread::InheritPriority : QThread::LowPriority);
            saleLatency(inSteps ? "sale, during the automatic copy (steps)" : "sale, during the copy as before",
                        *counter, no, [&] { return !done.load(); }, 20);
            copy->wait();
            std::printf("%-44s %9.1f ms\n", inSteps ? "  the copy in steps took" : "  the copy as before took",
                        copyTime.nsecsElapsed() / 1e6);
        }
    }
    return 0;
}
