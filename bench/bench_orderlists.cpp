// How long the order follow-up windows take to list, total and search the
// orders of a busy shop, and to post a payment, on the SQLite database.
// Prints one line per figure; nothing is asserted.
//
//   bench_orderlists [orders]            a database of its own (100,000 orders)
//   bench_orderlists <gen_data folder | postgresql://…>
//                                        the order lists and the order search
//                                        on an empty and a copy of a large
//                                        generated database (or on a server):
//                                        medians and their ratio to the same
//                                        statements bare, prepared once

#include "BenchTiming.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "data/NameSearch.h"
#include "AppContext.h"
#include "orders/OrderLifecycle.h"
#include "orders/TFormSiparisArama.h"
#include "orders/TFormUretimSiparis.h"
#include "orders/TFormUretimSiparisTamam.h"
#include "orders/TFormUretimiptal.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"
#include "sheet/FileOpener.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

namespace {

// Runs f repeat times under one timer and returns the mean per run, not a median, e.g. 5 runs in
// 10 ms give 2.0.
template <class F>
double millis(F&& f, int repeat = 5)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeat; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / repeat;
}

// Records the path instead of opening the file and reports success, so an export runs to its end
// without launching anything; last is read later for the exported file's size.
class NoOpener : public FileOpener {
public:
    bool open(const QString& path) override
    {
        last = path;
        return true;
    }
    QString last;
};

// A list's bare work: its first page, its totals and the lines of its
// first order, the same statements through SQLite's C API (libpq on a
// server), each prepared once, every column of every row read.
const QString Totals = QStringLiteral(
    "SELECT count(*), CAST(sum(\"FindikMiktari\") AS BIGINT), "
    "CAST(sum(CASE WHEN \"ParaAlindi\"=1 THEN \"Tutar\" ELSE 0 END) AS BIGINT), "
    "CAST(sum(CASE WHEN \"ParaAlindi\"=1 THEN 0 ELSE \"Tutar\" END) AS BIGINT) FROM %1 WHERE %2");

// The first statement finds the order whose lines are read last, in the same order the page uses.
// The binds go only to the three list statements; the lines statement binds that order number
// alone. The lines table can be swapped out, as the cancelled list does.
void bareList(BareStatements& bare, const QString& table, const QString& where, const QString& orderBy,
              const QVariantList& binds = {}, const QString& lines = QStringLiteral("uretim_hizmette_islemler"))
{
    const QString t = Database::q(table);
    const qint64 no =
        bare.runWith(QStringLiteral("SELECT \"HizmetNo\" FROM %1 WHERE %2 ORDER BY %3 LIMIT 1").arg(t, where, orderBy), binds);
    bare.runWith(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3 LIMIT 201").arg(t, where, orderBy), binds);
    bare.runWith(Totals.arg(t, where), binds);
    bare.runWith(QStringLiteral("SELECT * FROM %1 WHERE \"HizmetNo\"=? ORDER BY \"ID\" LIMIT 101").arg(Database::q(lines)),
                 {no});
}

// rows keep the order of measurement, so tables print in that order; pageRows uses the same names
// as rows, which lets the two be joined by name.
struct ListFigures {
    int orders = 0, cancelled = 0;
    std::vector<std::pair<std::string, BenchTable::Pair>> rows;
    std::map<std::string, int> pageRows; // rows on each first page
    QString exportNote;
};

// The order lists and the order search on one database.
ListFigures measureLists(const QString& target, const QString& settingsDir)
{
    auto db = openTarget(target);
    db->migrate();
    const auto barePtr = bareFor(target);
    BareStatements& bare = *barePtr;
    SettingsStore settings(settingsDir);
    ScriptedMessages messages;
    RecordingPrintSink sink;
    AppContext ctx{*db, settings, messages, sink};
    ListFigures out;
    // Both counts are printed; orders also decides whether the export is measured.
    out.orders = db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\"")).toInt();
    out.cancelled = db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet_iptal\"")).toInt();
    // Every paired figure here is a median of seven runs, the number later passed to table.print.
    constexpr int Runs = 7;
    auto add = [&](const std::string& what, double ours, double bareMs) { out.rows.push_back({what, {ours, bareMs}}); };

    // Neither side has an untimed setup step (nullptr), and the run index is ignored.
    auto paired = [&](const std::function<void()>& ours, const std::function<void()>& minimum) {
        return pairedMediansMs(Runs, {nullptr, [&](int) { ours(); }}, {nullptr, [&](int) { minimum(); }});
    };
    // A list's first rows alone, against the same page read bare: read from
    // the index in list order, so their time does not grow with the table.
    struct FirstPage {
        const char* name;
        OrderSelection selection;
        const char* bare;
    };
    // Each entry pairs a selection with a hand-written statement for the same page. The bare text
    // must keep the selection's filter and order, or the two sides measure different work.
    const FirstPage firstPages[] = {
        {"first page, prepared", OrderSelection::all(OrderStage::Waiting).newestFirst(),
         "SELECT * FROM \"uretim_hizmet\" WHERE \"Teslimat\"=0 AND \"Hazir\"=0 "
         "ORDER BY \"VerilisTarihi\" DESC, \"islemID\" DESC LIMIT 201"},
        {"first page, completed", OrderSelection::all(OrderStage::Completed),
         "SELECT * FROM \"uretim_hizmet\" WHERE \"Teslimat\"=1 ORDER BY \"Tarih\" DESC, \"islemID\" DESC LIMIT 201"},
        {"first page, cancelled", OrderSelection::all(OrderStage::Cancelled),
         "SELECT * FROM \"uretim_hizmet_iptal\" ORDER BY \"İptal_Tarihi\" DESC, \"islemID\" DESC LIMIT 201"},
        {"first page, search", OrderSelection::all(OrderStage::All),
         "SELECT * FROM \"uretim_hizmet\" WHERE 1=1 ORDER BY \"HizmetNo\" LIMIT 201"},
    };
    for (const FirstPage& p : firstPages) {
        // Untimed first: a server plans a statement with bound values afresh
        // for its first five runs on a connection before it keeps one plan
        // (the bare page, without values, is planned once); a counter runs
        // it far more often than that.
        for (int i = 0; i < 6; ++i) {
            p.selection.orders(*db, 201);
            bare.run(p.bare, {});
        }
        // Times the selection against the bare page, taking turns.
        const auto [o, m] = paired([&] { p.selection.orders(*db, 201); }, [&] { bare.run(p.bare, {}); });
        add(p.name, o, m);
        // The row count comes from one more call after timing, so counting stays outside the
        // figures.
        out.pageRows[p.name] = int(p.selection.orders(*db, 201).size());
    }
    {
        // The lines of the newest order, as a list shows them when it is selected.
        const int no = db->scalar(QStringLiteral("SELECT max(\"HizmetNo\") FROM \"uretim_hizmette_islemler\"")).toInt();
        // On an empty database, max() returns NULL and toInt gives 0, so the lines of order 0 are
        // read, which has no lines.
        const auto [o, m] = paired([&] { ServiceOrderLine::of(*db, no); }, [&] {
            bare.run("SELECT \"ID\",\"HizmetNo\",\"IslemAdi\",\"miktar\",\"fiyat\",\"tutar\",\"tarih\" "
                     "FROM \"uretim_hizmette_islemler\" WHERE \"HizmetNo\"=? ORDER BY \"ID\"",
                     {no});
        });
        add("order lines of one order", o, m);
    }

    // The completed list's filter and order are shared by the window opening, the phone search and
    // the name search below.
    const QString tesl = QStringLiteral("\"Teslimat\"=1");
    const QString byTarih = QStringLiteral("\"Tarih\" DESC, \"islemID\" DESC");
    {
        // A window is built and destroyed on every run. Its bare side is bareList with the same
        // filter and order: page, totals and the first order's lines.
        const auto [o, m] = paired([&] { TFormUretimSiparis w(ctx); }, [&] {
            bareList(bare, QStringLiteral("uretim_hizmet"), QStringLiteral("\"Teslimat\"=0 AND \"Hazir\"=0"),
                     QStringLiteral("\"VerilisTarihi\" DESC, \"islemID\" DESC"));
        });
        add("open SİPARİŞİ HAZIRLANAN MÜŞTERİLER", o, m);
    }
    {
        const auto [o, m] = paired([&] { TFormUretimSiparisTamam w(ctx); },
                                   [&] { bareList(bare, QStringLiteral("uretim_hizmet"), tesl, byTarih); });
        add("open SİPARİŞİ TAMAMLANAN MÜŞTERİLER", o, m);
    }
    {
        // The cancelled list has its own table of lines, hence the last argument.
        const auto [o, m] = paired([&] { TFormUretimiptal w(ctx); }, [&] {
            bareList(bare, QStringLiteral("uretim_hizmet_iptal"), QStringLiteral("1=1"),
                     QStringLiteral("\"İptal_Tarihi\" DESC, \"islemID\" DESC"), {},
                     QStringLiteral("uretim_hizmette_islemler_iptal"));
        });
        add("open İPTAL EDİLEN FİŞLER", o, m);
    }

    {
        // One window is kept for both searches, so only the search is timed, not the opening.
        TFormUretimSiparisTamam w(ctx);
        auto* phone = w.findChild<QLineEdit*>(QStringLiteral("EditTelefon"));
        // The untimed step sets "0532"; the timed step adds one digit and emits textEdited itself,
        // because setText alone does not emit textEdited in Qt. Together they time a single
        // keystroke as typed.
        const double ours = medianMs(
            Runs, [&](int) { phone->setText(QStringLiteral("0532")); },
            [&](int) {
                phone->setText(QStringLiteral("05321"));
                Q_EMIT phone->textEdited(phone->text());
            });
        // The pattern %05321% matches the digits anywhere in the number; in SQL the escape
        // character is a single backslash.
        const double b = medianMs(Runs, nullptr, [&](int) {
            bareList(bare, QStringLiteral("uretim_hizmet"),
                     tesl + QStringLiteral(" AND \"MusteriTelefon\" LIKE ? ESCAPE '\\'"),
                     QStringLiteral("\"MusteriTelefon\", \"islemID\""), {QStringLiteral("%05321%")});
        });
        add("completed: live phone keystroke (05321)", ours, b);

        auto* name = w.findChild<QLineEdit*>(QStringLiteral("EditMusteriAdi"));
        // The name is set untimed and Enter is emitted by hand, because setText does not emit
        // returnPressed.
        const double ours2 = medianMs(Runs, [&](int) { name->setText(QStringLiteral("İSMAİL")); },
                                      [&](int) { Q_EMIT name->returnPressed(); });
        // The condition is built once, outside the timing, so the bare side pays only for the
        // statements.
        const NameSearch::Condition c = NameSearch::condition(*db, QStringLiteral("\"MusteriAdi\""), QStringLiteral("İSMAİL"));
        const double b2 = medianMs(Runs, nullptr, [&](int) {
            bareList(bare, QStringLiteral("uretim_hizmet"), tesl + QStringLiteral(" AND ") + c.sql,
                     QStringLiteral("\"MusteriAdi\" ASC, \"islemID\""), c.binds);
        });
        add("completed: name İSMAİL (Enter)", ours2, b2);
    }

    {
        const auto [o, m] = paired([&] { TFormSiparisArama w(ctx, nullptr); }, [&] {
            bare.run("SELECT * FROM \"uretim_hizmet\" WHERE 1=1 ORDER BY \"HizmetNo\" LIMIT 201", {});
        });
        add("open SİPARİŞ ARAMA", o, m);
    }

    // Skipped on an empty database, where min() gives NULL and there is no first day.
    if (out.orders > 0) {
        // About 10,000 orders: the intake days from the first one on.
        const QDate first = Database::dateTimeFrom(
                                db->scalar(QStringLiteral("SELECT min(\"VerilisTarihi\") FROM \"uretim_hizmet\"")))
                                .date();
        QDate last = first;
        // Widens the range one day at a time, running a totals query at each step, until it holds
        // at least 10,000 orders or ten years pass. At 144 orders a day (one every 10 minutes),
        // that stops after 70 days.
        while (last < first.addYears(10)
               && OrderSelection::all(OrderStage::All)
                          .withDates(OrderSelection::DateField::Intake, first, last)
                          .totals(*db)
                          .count
                      < 10000)
            last = last.addDays(1);
        NoOpener opener;
        TFormSiparisArama w(ctx, nullptr, &opener);
        w.findChild<QDateEdit*>(QStringLiteral("DateBaslangic"))->setDate(first);
        w.findChild<QDateEdit*>(QStringLiteral("DateBitis"))->setDate(last);
        // The click applies the date range; selection() then gives the count that labels the row.
        w.findChild<QPushButton*>(QStringLiteral("ButonVerilisTarihiAra"))->click();
        const int rows = w.selection().totals(*db).count;
        // The untimed step deletes the exports folder, so each of the three runs writes its file
        // from scratch.
        const double ours = medianMs(3, [&](int) { QDir(DataFolder::exportsDir()).removeRecursively(); },
                                     [&](int) { w.findChild<QPushButton*>(QStringLiteral("ButonExcel"))->click(); });
        const double b = medianMs(3, nullptr, [&](int) {
            bare.run("SELECT * FROM \"uretim_hizmet\" WHERE \"VerilisTarihi\">=? AND \"VerilisTarihi\"<=? "
                     "ORDER BY \"HizmetNo\"",
                     {Database::dayStart(first), Database::dayEnd(last)});
        });
        add("export " + std::to_string(rows) + " orders (streaming .xlsx)", ours, b);
        // The size is in kB with no decimals; the window's messages are joined with " / ".
        out.exportNote = QStringLiteral("export file: %1 kB; messages: %2")
                             .arg(QFileInfo(opener.last).size() / 1024.0, 0, 'f', 0)
                             .arg(messages.texts().join(QStringLiteral(" / ")));
    }
    return out;
}

// The order lists and the order search on an empty and a large database.
int largeDatabase(int argc, char* argv[], const QString& given)
{
    // Both variables are set before QApplication is built, because the platform is chosen when it
    // is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("KALVERO_DATA_DIR", tmp.path().toUtf8());
    QApplication app(argc, argv);
    // The window's settings migrate and write into the database: a copy.
    const BenchTargets targets(given, tmp);
    if (!targets.ok())
        return 1;
    // Each database gets its own settings folder, so nothing written during one run carries over
    // to the next.
    const ListFigures empty = measureLists(targets.empty(), tmp.filePath(QStringLiteral("ayar-bos")));
    const ListFigures large = measureLists(targets.large(), tmp.filePath(QStringLiteral("ayar-buyuk")));
    BenchTable table;
    // Rows are matched by name. A row missing from the empty run keeps a default Pair; the export
    // row, for example, exists only when there are orders.
    for (const auto& [what, l] : large.rows) {
        BenchTable::Pair e;
        for (const auto& [w, p] : empty.rows)
            if (w == what)
                e = p;
        table.add(what.c_str(), e, l);
    }
    table.print("order lists", targets.engine(), 7);
    std::printf("orders: empty %d, large %d (%d cancelled); %s\n", empty.orders, large.orders, large.cancelled,
                qPrintable(large.exportNote));
    // Runs only on the SQLite database.
    if (!targets.onServer()) {
        // An empty list's page reads no rows: whether a page grows with the
        // table shows against a small shop's full pages.
        const QString small = tmp.filePath(QStringLiteral("kucuk"));
        if (!generateDatabase(small, QStringLiteral("20000")))
            return 1;
        syncDisks();
        const ListFigures few = measureLists(databaseFileOf(small), tmp.filePath(QStringLiteral("ayar-kucuk")));
        std::printf("\nbounded reads on %d orders against %d: ms (minimum) [rows], large over small\n", few.orders,
                    large.orders);
        auto rowsOf = [](const ListFigures& l, const std::string& what) {
            const auto it = l.pageRows.find(what);
            return it == l.pageRows.end() ? std::string() : " [" + std::to_string(it->second) + "]";
        };
        for (const auto& [what, l] : large.rows) {
            // rfind(x, 0) == 0 tests whether the name starts with x. Only the first-page and
            // order-line rows are compared, because those read a bounded number of rows.
            if (what.rfind("first page", 0) != 0 && what.rfind("order lines", 0) != 0)
                continue;
            for (const auto& [w, p] : few.rows)
                if (w == what)
                    std::printf("%-46s | %9.3f (%6.3f)%s | %9.3f (%6.3f)%s | %.2f×\n", what.c_str(), p.ms, p.minimum,
                                rowsOf(few, what).c_str(), l.ms, l.minimum, rowsOf(large, what).c_str(), l.ms / p.ms);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // A first argument that is an existing path or a server URI selects the large-database mode;
    // any other argument is read as an order count.
    if (argc > 1 && (QFileInfo::exists(QString::fromLocal8Bit(argv[1])) || isServerUri(QString::fromLocal8Bit(argv[1]))))
        return largeDatabase(argc, argv, QString::fromLocal8Bit(argv[1]));
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 orders; the waiting list is then empty, and the exit status
    // is 1.
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    auto db = Database::openSqlite(dir.filePath(QStringLiteral("bench.db")));
    db->migrate();
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    QElapsedTimer gen;
    gen.start();
    db->transaction([&] {
        for (int i = 0; i < total; ++i) {
            // Most orders are delivered; a few hundred wait or are ready.
            const bool open = i >= total - 600;
            const int hazir = open ? (i % 2) : 1;
            // Order numbers start at 7000001, and customers repeat every 3000 orders. Every third
            // order is paid. Orders come 10 minutes apart, each delivered a day after intake.
            db->insert(QStringLiteral("uretim_hizmet"),
                       {{QStringLiteral("HizmetNo"), 7000001 + i},
                        {QStringLiteral("MusteriNo"), 1 + i % 3000},
                        {QStringLiteral("MusteriAdi"), QStringLiteral("MÜŞTERİ %1").arg(i % 3000)},
                        {QStringLiteral("MusteriTelefon"), QStringLiteral("0532%1").arg(1000000 + i % 3000)},
                        {QStringLiteral("FindikMiktari"), Money::fromInt(50 + i % 400).toDb()},
                        {QStringLiteral("Tutar"), Money::fromInt(100 + i % 900).toDb()},
                        {QStringLiteral("ParaAlindi"), i % 3 == 0 ? 1 : 0},
                        {QStringLiteral("Hazir"), hazir},
                        {QStringLiteral("Teslimat"), open ? 0 : 1},
                        {QStringLiteral("VerilisTarihi"), Database::toDb(start.addSecs(qint64(i) * 600))},
                        {QStringLiteral("TeslimatTarihi"), Database::toDb(start.addSecs(qint64(i) * 600 + 86400))}});
            // Each order gets three lines.
            for (int l = 0; l < 3; ++l)
                db->insert(QStringLiteral("uretim_hizmette_islemler"),
                           {{QStringLiteral("HizmetNo"), 7000001 + i},
                            {QStringLiteral("IslemAdi"), QStringLiteral("İŞLEM %1").arg(l)},
                            {QStringLiteral("tutar"), Money::fromInt(30).toDb()}});
        }
    });
    std::printf("orders in the database: %d (%.0f ms to generate)\n", total, double(gen.elapsed()));

    const auto waiting = OrderSelection::all(OrderStage::Waiting);
    int listed = 0;
    std::printf("waiting list (%d rows):       %.2f ms\n",
                int(waiting.orders(*db).size()), millis([&] { listed = int(waiting.orders(*db).size()); }));
    std::printf("waiting totals:               %.2f ms\n", millis([&] { waiting.totals(*db); }));
    // With 100,000 orders this is order 7099998, i = 99997: an open order with odd i, so it is
    // ready and sits in the Ready stage searched here.
    const auto scan = OrderSelection::byReceiptNo(OrderStage::Ready, QString::number(7000001 + total - 3));
    std::printf("scanned receipt number:       %.2f ms\n", millis([&] { scan.orders(*db); }));
    const auto name = OrderSelection::byName(OrderStage::Waiting, QStringLiteral("MÜŞTERİ 12"));
    std::printf("name search:                  %.2f ms\n", millis([&] { name.orders(*db); }));
    std::printf("lines of one order:           %.2f ms\n",
                millis([&] { ServiceOrderLine::of(*db, 7000001 + total - 5); }));

    OrderLifecycle life(*db);
    // Starts at the first open order, i = total − 600.
    int no = 7000001 + total - 600;
    const double pay = millis(
        [&] {
            // Steps past orders whose paid() is true; the stage passed with the payment follows
            // the order's hazir flag.
            while (ServiceOrder::byNo(*db, no)->paid())
                ++no;
            life.takePayment(no, OrderLifecycle::Payment::Nakit, Money::fromInt(5),
                             ServiceOrder::byNo(*db, no)->hazir ? OrderStage::Ready : OrderStage::Waiting, true);
        },
        20);
    std::printf("one cash payment (posting):   %.2f ms\n", pay);
    std::printf("ratio list / one payment:     %.2f\n",
                millis([&] { waiting.orders(*db); }) / pay);
    // Exits with 1 when the timed waiting list returned no rows.
    return listed > 0 ? 0 : 1;
}
