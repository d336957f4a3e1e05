// Customer accounts' speed on an empty and a large database, in one run:
//   - the finance list's first page, and a name search per typed key over
//     the customers, each against the same statement run bare;
//   - choosing the heavy customer (50,000 movements): balance and the
//     movements' first page, against the bare page statement;
//   - the statement: opening the window, "Tamam" over 30 days, the full
//     export and the report (these grow with their rows only);
//   - a collection save against its three bare statements in one
//     transaction.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_accounts [large-folder|postgresql://…] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "accounts/AccountMovement.h"
#include "accounts/AccountPostings.h"
#include "accounts/AccountReports.h"
#include "accounts/CustomerListModel.h"
#include "accounts/Customers.h"
#include "accounts/MovementListModel.h"
#include "accounts/TFormCariHesapEkstresi3.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "data/TurkishCollation.h"
#include "main/AppContext.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"
#include "sheet/SheetWriter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Figures {
    qint64 customers = 0, heavyRows = 0, rangeRows = 0;
    double firstPage = 0, firstPageBare = 0;
    double search = 0, searchBare = 0;
    double choose = 0, chooseBare = 0;
    double open = 0, tamam = 0, tamamBare = 0, exportAll = 0, reportAll = 0, report30 = 0;
    double save = 0, saveBare = 0;
};

const QString Typed = QStringLiteral("AHMET YILMAZ 1");

Figures measure(const QString& target, const QString& dir, int runs)
{
    auto db = openTarget(target);
    db->migrate();
    SettingsStore settings(dir + QStringLiteral("/ayar"));
    ScriptedMessages messages;
    RecordingPrintSink sink;
    AppContext ctx{*db, settings, messages, sink};
    Figures f;
    f.customers = db->scalar(QStringLiteral("SELECT count(*) FROM \"Musteriler\"")).toLongLong();
    if (f.customers == 0) {
        Customers::add(*db, {QStringLiteral("AHMET YILMAZ 1"), QStringLiteral("05321112233"), {}, {}});
        f.customers = 1;
    }
    const qint64 heavy = 1;
    f.heavyRows = AccountMovement::count(*db, {heavy, {}, {}, false});

    // The finance list's first page.
    CustomerListModel customers(*db, nullptr, CustomerListModel::Layout::FinanceList);
    f.firstPage = medianMs(runs, {}, [&](int) { customers.setQuery(CustomerListModel::Query::All); });
    const QString pageSql = QStringLiteral("SELECT \"MusteriNo\", \"AdiSoyadi\", \"TelefonNumarasi\", \"FaturaAdresi\", "
                                           "\"Aciklama\", \"ToplamBorc\", \"BabaAdi\" FROM \"Musteriler\" ORDER BY ");
    const QString byName = TurkishCollation::orderBy(*db, QStringLiteral("\"AdiSoyadi\""));
    const QString nameOrder = byName + QStringLiteral(" ASC, \"MusteriNo\" LIMIT 201");
    // The bare statements: SQLite's C API on the same file (with the same
    // Turkish collation installed) or libpq on the same server, prepared once.
    const auto barePtr = bareFor(target);
    BareStatements& bare = *barePtr;
    f.firstPageBare = medianMs(runs, {}, [&](int) { bare.run((pageSql + nameOrder).toStdString(), {}); });

    // A name search per key: each prefix of the typed name.
    f.search = medianMs(runs, {}, [&](int i) {
        customers.setQuery(CustomerListModel::Query::Name, Typed.left(1 + i % Typed.size()));
    });
    const std::string searchSql = (QStringLiteral("SELECT \"MusteriNo\", \"AdiSoyadi\", \"TelefonNumarasi\", \"FaturaAdresi\", "
                                                  "\"Aciklama\", \"ToplamBorc\", \"BabaAdi\" FROM \"Musteriler\" WHERE \"AdiSoyadi\" "
                                                  "LIKE ? ESCAPE '\\' ORDER BY ")
                                   + byName + QStringLiteral(", \"MusteriNo\" LIMIT 201"))
                                      .toStdString();
    f.searchBare = medianMs(runs, {}, [&](int i) {
        bare.run(searchSql, {Database::containsPattern(Typed.left(1 + i % Typed.size()))});
    });

    // Choosing the heavy customer: its balance and movements' first page.
    MovementListModel movements(*db, MovementListModel::Layout::FinanceList);
    f.choose = medianMs(runs, [&](int) { movements.setQuery({}); }, [&](int) {
        Customers::byNumber(*db, heavy);
        movements.setQuery({heavy, {}, {}, true});
    });
    f.chooseBare = medianMs(runs, {}, [&](int) {
        bare.run("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?", {heavy});
        bare.run("SELECT \"no\", \"Tarih\", \"DetayliTarih\", \"MusteriNo\", \"MusteriAdi\", "
                 "\"HareketTipi\", \"islemTipi\", \"SatisNo\", \"Aciklama\", \"Borc\", \"Alacak\", "
                 "\"Bakiye\" FROM \"cariHareketleri\" WHERE \"MusteriNo\"=? ORDER BY "
                 "\"DetayliTarih\" DESC, \"no\" DESC LIMIT 201",
                 {"1"});
    });

    // The statement.
    f.open = medianMs(std::max(3, runs / 10), {}, [&](int) {
        auto* w = new TFormCariHesapEkstresi3(ctx, heavy);
        w->show();
        QCoreApplication::processEvents();
        delete w;
    });
    const QDate today = Clock::today();
    MovementListModel statement(*db, MovementListModel::Layout::Statement);
    f.tamam = medianMs(runs, {}, [&](int) {
        AccountMovement::any(*db, heavy);
        statement.setQuery({heavy, today.addDays(-30), today, false});
    });
    f.tamamBare = medianMs(runs, {}, [&](int) {
        bare.run("SELECT \"no\", \"Tarih\", \"DetayliTarih\", \"MusteriNo\", \"MusteriAdi\", "
                 "\"HareketTipi\", \"islemTipi\", \"SatisNo\", \"Aciklama\", \"Borc\", \"Alacak\", "
                 "\"Bakiye\" FROM \"cariHareketleri\" WHERE \"MusteriNo\"=? AND \"Tarih\">=? AND "
                 "\"Tarih\"<=? ORDER BY \"Tarih\" DESC, \"DetayliTarih\" DESC, \"no\" DESC LIMIT 201",
                 {"1", Database::dayStart(today.addDays(-30)), Database::dayEnd(today)});
    });
    f.rangeRows = AccountMovement::count(*db, {heavy, today.addDays(-30), today, false});
    const int slowRuns = 3;
    f.exportAll = medianMs(slowRuns, {}, [&](int) {
        SheetWriter sheet(QStringLiteral("Cari Hesap Ekstresi"));
        AccountReports::fillStatementSheet(sheet, AccountMovement::list(*db, {heavy, {}, {}, false}));
        sheet.saveAs(dir + QStringLiteral("/ekstre.xlsx"));
    });
    f.report30 = medianMs(slowRuns, {}, [&](int) {
        AccountReports::statement(*db, QStringLiteral("X"), AccountMovement::list(*db, {heavy, today.addDays(-30), today, false}));
    });
    f.reportAll = medianMs(1, {}, [&](int) {
        AccountReports::statement(*db, QStringLiteral("X"), AccountMovement::list(*db, {heavy, {}, {}, false}));
    });

    // A collection save, against the same three writes run bare.
    const AccountPostings::Form form{QStringLiteral("10"), QStringLiteral("Nakit"), QString(), QStringLiteral("Kasa"),
                                     QString(), QString()};
    f.save = medianMs(runs, {}, [&](int) { AccountPostings::postNew(*db, AccountPostings::Kind::Collection, heavy, form); });
    const QString now = Database::toDb(Clock::now()).toString();
    f.saveBare = medianMs(runs, {}, [&](int) {
        bare.exec("BEGIN IMMEDIATE");
        bare.run("SELECT \"AdiSoyadi\", \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?", {1});
        const qint64 no =
            bare.run("INSERT INTO \"Finans\" (\"MusteriNo\", \"MusteriAdi\", \"Tarih\", \"TahsilatMiktari\", \"bakiye\") "
                     "VALUES (?, ?, ?, ?, ?) RETURNING \"FinansNo\"",
                     {1, "AHMET YILMAZ 1", now, 100000, 0});
        bare.run("UPDATE \"Musteriler\" SET \"ToplamBorc\"=COALESCE(\"ToplamBorc\",0)-? WHERE \"MusteriNo\"=? "
                 "RETURNING \"ToplamBorc\"",
                 {100000, 1});
        bare.run("INSERT INTO \"cariHareketleri\" (\"MusteriNo\", \"Tarih\", \"Alacak\", \"SatisNo\") VALUES (?, ?, ?, ?)",
                 {"1", now, 100000, QString::number(no)});
        bare.exec("COMMIT");
    });
    return f;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 31;
    QTemporaryDir tmp;
    const BenchTargets targets(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), tmp);
    if (!targets.ok())
        return 1;
    QDir().mkpath(tmp.filePath(QStringLiteral("bos")));
    QDir().mkpath(tmp.filePath(QStringLiteral("buyuk")));
    const Figures e = measure(targets.empty(), tmp.filePath(QStringLiteral("bos")), runs);
    const Figures b = measure(targets.large(), tmp.filePath(QStringLiteral("buyuk")), runs);

    BenchTable table;
    table.add("finance list, first page", {e.firstPage, e.firstPageBare}, {b.firstPage, b.firstPageBare});
    table.add("name search, per key", {e.search, e.searchBare}, {b.search, b.searchBare});
    table.add("choosing the heavy customer", {e.choose, e.chooseBare}, {b.choose, b.chooseBare});
    table.add("statement window opening (offscreen)", {e.open, 0}, {b.open, 0});
    table.add("\"Tamam\" over 30 days", {e.tamam, e.tamamBare}, {b.tamam, b.tamamBare});
    table.add("\"Excel\", full history", {e.exportAll, 0}, {b.exportAll, 0});
    table.add("\"Raporla\", 30 days", {e.report30, 0}, {b.report30, 0});
    table.add("\"Raporla\", full history (1 run)", {e.reportAll, 0}, {b.reportAll, 0});
    table.add("collection save", {e.save, e.saveBare}, {b.save, b.saveBare});
    table.print("customer accounts", targets.engine(), runs);
    std::printf("customers: empty %lld, large %lld; movements of the heavy customer: empty %lld, large %lld "
                "(%lld and %lld in the 30 days); aim: 2x the minimum or less\n",
                e.customers, b.customers, e.heavyRows, b.heavyRows, e.rangeRows, b.rangeRows);
    return 0;
}
