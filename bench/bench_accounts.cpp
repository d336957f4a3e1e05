// Customer accounts' speed on an empty and a large database, in one run:
//   - the finance list's first page, and a name search per typed key over
//     the customers, each against the same statement run bare;
//   - choosing the heavy customer (50,000 movements): balance and the
//     movements' first page, against the bare page statement;
//   - the statement: opening the window, "Tamam" over 30 days, the full
//     export and the report (these grow with their rows only);
//   - a collection save against its three bare statements in one
//     transaction;
//   - the full-history statement of the heavy customer on the large
//     database, each way in a process of its own: the time until its first
//     page is painted, until its PDF is written, and the process's peak
//     memory, laid out page by page against laid out whole; and its sheet's
//     time and peak memory.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_accounts [large-folder|postgresql://…] [runs] [--lists]
//   QT_QPA_PLATFORM=offscreen build/bench/bench_accounts --ekstre database-file customer-no paged|whole
//   QT_QPA_PLATFORM=offscreen build/bench/bench_accounts --excel database-file customer-no
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
// "--lists" takes the lists, the choice and the save only, leaving out the
// statement's window, export and reports (minutes on the large database).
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
#include "data/TableNames.h"
#include "data/TurkishCollation.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"
#include "sheet/SheetWriter.h"

#include "report/ReportEngine.h"
#include "report/ReportPages.h"
#include "report/ReportPainter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <tuple>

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

Figures measure(const QString& target, const QString& dir, int runs, bool listsOnly)
{
    auto db = openTarget(target);
    db->migrate();
    SettingsStore settings(dir + QStringLiteral("/ayar"));
    ScriptedMessages messages;
    RecordingPrintSink sink;
    AppContext ctx{*db, settings, messages, sink};
    Figures f;
    f.customers = db->scalar(QStringLiteral("SELECT count(*) FROM %1")
                                 .arg(Database::q(TableNames::Customers))).toLongLong();
    if (f.customers == 0) {
        Customers::add(*db, {QStringLiteral("AHMET YILMAZ 1"), QStringLiteral("05321112233"), {}, {}});
        f.customers = 1;
    }
    const qint64 heavy = 1;
    f.heavyRows = AccountMovement::count(*db, {heavy, {}, {}, false});

    // The finance list's first page. Each figure and its minimum are timed
    // in turns, so a busy processor or disk weighs on both alike.
    CustomerListModel customers(*db, nullptr, CustomerListModel::Layout::FinanceList);
    const QString pageSql = QStringLiteral("SELECT \"MusteriNo\", \"AdiSoyadi\", \"TelefonNumarasi\", \"FaturaAdresi\", "
                                           "\"Aciklama\", \"ToplamBorc\", \"BabaAdi\" FROM %1 ORDER BY ")
                                .arg(Database::q(TableNames::Customers));
    const QString byName = TurkishCollation::orderBy(*db, QStringLiteral("\"AdiSoyadi\""));
    const QString nameOrder = byName + QStringLiteral(" ASC, \"MusteriNo\" LIMIT 201");
    // The bare statements: SQLite's C API on the same file (with the same
    // Turkish collation installed) or libpq on the same server, prepared once.
    const auto barePtr = bareFor(target);
    BareStatements& bare = *barePtr;
    std::tie(f.firstPage, f.firstPageBare) =
        pairedMediansMs(runs, {nullptr, [&](int) { customers.setQuery(CustomerListModel::Query::All); }},
                        {nullptr, [&](int) { bare.run((pageSql + nameOrder).toStdString(), {}); }});

    // A name search per key: each prefix of the typed name.
    std::tie(f.search, f.searchBare) = pairedMediansMs(
        runs,
        {nullptr, [&](int i) { customers.setQuery(CustomerListModel::Query::Name, Typed.left(1 + i % Typed.size())); }},
        {nullptr, [&](int i) {
             bareNameSearch(bare, *db, Customers::NameWalkSteps, Typed.left(1 + i % Typed.size()),
                            CustomerListModel::PageSize + 1);
         }});

    // Choosing the heavy customer: its balance and movements' first page.
    MovementListModel movements(*db, MovementListModel::Layout::FinanceList);
    std::tie(f.choose, f.chooseBare) = pairedMediansMs(
        runs,
        {[&](int) { movements.setQuery({}); },
         [&](int) {
             Customers::byNumber(*db, heavy);
             movements.setQuery({heavy, {}, {}, true});
         }},
        {nullptr, [&](int) {
             bare.run("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?", {heavy});
             bare.run("SELECT \"no\", \"Tarih\", \"DetayliTarih\", \"MusteriNo\", \"MusteriAdi\", "
                      "\"HareketTipi\", \"islemTipi\", \"SatisNo\", \"Aciklama\", \"Borc\", \"Alacak\", "
                      "\"Bakiye\" FROM \"cariHareketleri\" WHERE \"MusteriNo\"=? ORDER BY "
                      "\"DetayliTarih\" DESC, \"no\" DESC LIMIT 201",
                      {"1"});
         }});

    // The statement.
    if (!listsOnly)
        f.open = medianMs(std::max(3, runs / 10), {}, [&](int) {
        auto* w = new TFormCariHesapEkstresi3(ctx, heavy);
        w->show();
        QCoreApplication::processEvents();
        delete w;
    });
    const QDate today = Clock::today();
    MovementListModel statement(*db, MovementListModel::Layout::Statement);
    std::tie(f.tamam, f.tamamBare) = pairedMediansMs(runs, {nullptr, [&](int) {
        AccountMovement::any(*db, heavy);
        statement.setQuery({heavy, today.addDays(-30), today, false});
    }}, {nullptr, [&](int) {
        bare.run("SELECT 1 FROM \"cariHareketleri\" WHERE \"MusteriNo\"=? LIMIT 1", {"1"});
        bare.run("SELECT \"no\", \"Tarih\", \"DetayliTarih\", \"MusteriNo\", \"MusteriAdi\", "
                 "\"HareketTipi\", \"islemTipi\", \"SatisNo\", \"Aciklama\", \"Borc\", \"Alacak\", "
                 "\"Bakiye\" FROM \"cariHareketleri\" WHERE \"MusteriNo\"=? AND \"Tarih\">=? AND "
                 "\"Tarih\"<=? ORDER BY \"Tarih\" DESC, \"DetayliTarih\" DESC, \"no\" DESC LIMIT 201",
                 {"1", Database::dayStart(today.addDays(-30)), Database::dayEnd(today)});
    }});
    f.rangeRows = AccountMovement::count(*db, {heavy, today.addDays(-30), today, false});
    const int slowRuns = listsOnly ? 0 : 3;
    f.exportAll = medianMs(slowRuns, {}, [&](int) {
        SheetWriter sheet(QStringLiteral("Cari Hesap Ekstresi"), SheetWriter::Mode::Streaming);
        AccountReports::fillStatementSheet(sheet, *db, {heavy, {}, {}, false});
        sheet.saveAs(dir + QStringLiteral("/ekstre.xlsx"));
    });
    f.report30 = medianMs(slowRuns, {}, [&](int) {
        AccountReports::statement(*db, QStringLiteral("X"), {heavy, today.addDays(-30), today, false});
    });
    f.reportAll = medianMs(listsOnly ? 0 : 1, {}, [&](int) {
        AccountReports::statement(*db, QStringLiteral("X"), {heavy, {}, {}, false});
    });

    // A collection save, against the same three writes run bare.
    const AccountPostings::Form form{AmountInput::of(Money::fromInt(10)), QStringLiteral("Nakit"), {},
                                     QStringLiteral("Kasa"), QString(), QString()};
    const QString now = Database::toDb(Clock::now()).toString();
    std::tie(f.save, f.saveBare) = pairedMediansMs(
        runs, {nullptr, [&](int) { AccountPostings::postNew(*db, AccountPostings::Kind::Collection, heavy, form); }},
        {nullptr, [&](int) {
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
    }});
    return f;
}

// The process's peak resident memory in MB (VmHWM).
double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The processor time this process has used, in ms (what a busy machine
// does not stretch).
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The "--ekstre" run: "Raporla" over the full history, the first page
// painted as the preview shows it, then the PDF of every page. Prints
// "first-page-ms pdf-ms peak-mb pages first-page-cpu-ms pdf-cpu-ms".
int statementRun(const QString& file, qint64 customer, bool paged)
{
    auto db = Database::openSqlite(file);
    db->migrate();
    QTemporaryDir tmp;
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    std::unique_ptr<ReportPages> pages;
    std::unique_ptr<QTextDocument> whole;
    if (paged) {
        // As "Raporla" does (AccountReports::statement), a step at a time.
        const ReportData data = AccountReports::streamedStatementData(*db, QStringLiteral("X"), {customer, {}, {}, false});
        std::fprintf(stderr, "movements counted: %.1f ms (processor %.1f ms)\n", t.nsecsElapsed() / 1e6, cpuMs() - cpu0);
        pages = ReportEngine::renderPages(ReportDesign::builtIn(QStringLiteral("cari_hesap_ekstresi")), data);
        std::fprintf(stderr, "first chunks laid out: %.1f ms (processor %.1f ms)\n", t.nsecsElapsed() / 1e6, cpuMs() - cpu0);
    } else {
        // As it was before: every movement read, the whole statement laid
        // out in one document.
        const auto movements = AccountMovement::list(*db, {customer, {}, {}, false});
        whole = ReportEngine::render(ReportDesign::builtIn(QStringLiteral("cari_hesap_ekstresi")),
                                     AccountReports::statementData(*db, QStringLiteral("X"), movements));
        pages = std::make_unique<DocumentPages>(*whole);
    }
    ReportPainter::pageImage(*pages, 0, 96);
    const double first = t.nsecsElapsed() / 1e6, firstCpu = cpuMs() - cpu0;
    std::fprintf(stderr, "first page: %.1f ms (processor %.1f ms), %.1f MB so far\n", first, firstCpu, peakMb());
    const int count = pages->pageCount();
    std::fprintf(stderr, "%d pages counted: %.1f ms (processor %.1f ms)\n", count, t.nsecsElapsed() / 1e6, cpuMs() - cpu0);
    ReportPainter::writePdf(*pages, tmp.filePath(QStringLiteral("ekstre.pdf")));
    const double all = t.nsecsElapsed() / 1e6, allCpu = cpuMs() - cpu0;
    std::printf("%.1f %.1f %.1f %d %.1f %.1f\n", first, all, peakMb(), pages->pageCount(), firstCpu, allCpu);
    return 0;
}

// The "--excel" run: the full-history sheet of the customer written to a
// file. Prints "ms peak-mb rows".
int exportRun(const QString& file, qint64 customer)
{
    auto db = Database::openSqlite(file);
    db->migrate();
    QTemporaryDir tmp;
    QElapsedTimer t;
    t.start();
    SheetWriter sheet(QStringLiteral("Cari Hesap Ekstresi"), SheetWriter::Mode::Streaming);
    const int rows = AccountReports::fillStatementSheet(sheet, *db, {customer, {}, {}, false});
    sheet.saveAs(tmp.filePath(QStringLiteral("ekstre.xlsx")));
    std::printf("%.1f %.1f %d\n", t.nsecsElapsed() / 1e6, peakMb(), rows);
    return 0;
}

struct StatementFigures {
    double firstPage = 0, pdf = 0, peak = 0;
    int pages = 0;
    double firstPageCpu = 0, pdfCpu = 0;
};

StatementFigures statementInChild(const QString& file, qint64 customer, bool paged)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--ekstre"), file, QString::number(customer),
             paged ? QStringLiteral("paged") : QStringLiteral("whole")});
    p.waitForFinished(-1);
    const QStringList f = QString::fromLocal8Bit(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (f.size() < 6) {
        std::fprintf(stderr, "statement run failed: %s\n", p.readAllStandardError().constData());
        return {};
    }
    return {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toInt(), f[4].toDouble(), f[5].toDouble()};
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc > 4 && QByteArray(argv[1]) == "--ekstre")
        return statementRun(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong(),
                            QByteArray(argv[4]) == "paged");
    if (argc > 3 && QByteArray(argv[1]) == "--excel")
        return exportRun(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 31;
    const bool listsOnly = argc > 3 && QByteArray(argv[3]) == "--lists";
    QTemporaryDir tmp;
    const BenchTargets targets(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), tmp);
    if (!targets.ok())
        return 1;
    QDir().mkpath(tmp.filePath(QStringLiteral("bos")));
    QDir().mkpath(tmp.filePath(QStringLiteral("buyuk")));
    const Figures e = measure(targets.empty(), tmp.filePath(QStringLiteral("bos")), runs, listsOnly);
    const Figures b = measure(targets.large(), tmp.filePath(QStringLiteral("buyuk")), runs, listsOnly);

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
    // The full-history statement needs the database file: a process each way.
    if (!targets.onServer() && !listsOnly) {
        const StatementFigures paged = statementInChild(targets.large(), 1, true);
        const StatementFigures whole = statementInChild(targets.large(), 1, false);
        std::printf("\nfull-history statement of the heavy customer (large database, %lld movements, %d pages),\n"
                    "a process each: \"Raporla\" until the first page is painted, until the PDF is written, peak memory\n",
                    b.heavyRows, paged.pages);
        std::printf("%-44s %12s %12s %12s\n", "", "first page", "PDF", "peak");
        auto mem = [](const char* what, const StatementFigures& f, const char* aim) {
            std::printf("%-44s %9.0f ms %9.0f ms %9.0f MB %s\n", what, f.firstPage, f.pdf, f.peak, aim);
            std::printf("%-44s %9.0f ms %9.0f ms\n", "  processor time", f.firstPageCpu, f.pdfCpu);
        };
        mem("laid out page by page", paged, "(aim < 1000 ms, < 150 MB)");
        mem("  laid out whole (as before)", whole, "");
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--excel"), targets.large(), QStringLiteral("1")});
        p.waitForFinished(-1);
        const QStringList x = QString::fromLocal8Bit(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        std::printf("%-44s %9.0f ms %12s %9.0f MB (%s rows)\n", "\"Excel\", full history, a process", x.value(0).toDouble(),
                    "", x.value(1).toDouble(), qPrintable(x.value(2)));
    }
    return 0;
}
