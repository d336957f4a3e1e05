// Point-of-sale speed on an empty, a 20,000-product and a large database,
// in one run:
//   - scan to line: the barcode lookup and the cart line, through the core
//     and through the window (offscreen, until the row and the total show),
//     against the same statements through SQLite's C API (libpq on a
//     server), prepared once, timed in turns with it;
//   - the product picker's first page for a common, a rare, an absent text
//     and "fındık", against the same statement run bare;
//   - opening the window with its 64 assigned quick buttons;
//   - the price-mode switch on a cart of 20 lines.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_pos [large-folder|postgresql://…] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder
// (the 20,000-product one is always made).
#include "BenchTiming.h"
#include "common/AmountLimits.h"
#include "common/Tone.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"
#include "retail/PosSession.h"
#include "retail/ProductSearch.h"
#include "retail/TFormUrunSatis.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

namespace {

struct Figures {
    qint64 products = 0;
    double scanCore = 0, scanWindow = 0, scanWindowLogic = 0, scanBare = 0;
    double search[4] = {}, searchBare[4] = {};
    double open = 0, priceSwitch = 0;
};

const QStringList SearchTexts{QStringLiteral("FINDIK"), QStringLiteral("PRALİN 1234"), QStringLiteral("ZZQX"),
                              QStringLiteral("fındık")};

Figures measure(const QString& target, const QString& settingsDir, int runs, bool window)
{
    auto db = openTarget(target);
    db->migrate();
    db->setWorkstation(QStringLiteral("olcum"));
    SettingsStore settings(settingsDir);
    RecordingTone tone;
    Figures f;
    f.products = db->scalar(QStringLiteral("SELECT count(*) FROM %1")
                                .arg(Database::q(TableNames::Products))).toLongLong();
    if (f.products == 0) {
        // An empty shop still needs something to scan.
        for (int i = 1; i <= 64; ++i)
            db->insert(TableNames::Products, {{QStringLiteral("UrunAdi"), QStringLiteral("FINDIK %1").arg(i)},
                                                   {QStringLiteral("SeriNumarasi"), QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0'))},
                                                   {QStringLiteral("BirimSatisFiyati"), Money::fromInt(10 + i).toDb()},
                                                   {QStringLiteral("BirimSatisFiyati2"), Money::fromInt(9 + i).toDb()},
                                                   {QStringLiteral("HIZLIBUTON_NO"), QString::number(i + 1)}});
        f.products = 64;
    }
    const qint64 count = f.products;
    auto barcode = [count](int i) { return QStringLiteral("869%1").arg(1 + (qint64(i) * 7919) % count, 10, 10, QLatin1Char('0')); };

    PosSession session(*db, settings, tone, db->workstation());
    session.emptySale();
    auto keepCartSmall = [&](int i) {
        if (i % 20 == 0)
            session.emptySale();
    };
    // Scan to line and its minimum, timed in turns: the lookup, the number
    // the line shows, the line, through the database's own client library
    // with kept statements.
    const auto barePtr = bareFor(target);
    BareStatements& bare = *barePtr;
    {
        auto bareScan = [&](int i) {
            const QString code = barcode(i);
            const qint64 no = bare.run("SELECT \"UrunNo\", \"SeriNumarasi\", \"UrunAdi\", \"GrupAdi\", "
                                       "\"StoktakiBirimMiktari\", \"BirimAlisFiyati\", \"BirimSatisFiyati\", "
                                       "\"BirimSatisFiyati2\", \"HIZLIBUTON_NO\", \"BUTON_RENK\", \"URUN_RESIM\" "
                                       "FROM \"Urunler\" WHERE \"SeriNumarasi\"=? ORDER BY \"UrunNo\" LIMIT 1",
                                       {code});
            const qint64 saleNo = bare.run("SELECT \"SonNumara\" FROM \"SonNumaralar\" WHERE \"Tur\"=?", {"SatisNo"}) + 1;
            bare.run("INSERT INTO \"GeciciSatilanUrunler\" (\"SatisNo\",\"UrunNo\",\"UrunAdi\",\"UrunAciklamasi\","
                     "\"BirimAdedi\",\"BirimSatisFiyati\",\"UrunSatisTutari\",\"AlisFiyati\",\"barkod\",\"Kazanc\","
                     "\"IstasyonKimligi\") VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                     {saleNo, no, "ÜRÜN", "2026-12-15 10:15:00", 10000, 100000, 100000, 50000, code, 0, "olcum"});
        };
        std::tie(f.scanCore, f.scanBare) = pairedMediansMs(runs, {keepCartSmall, [&](int i) { session.scanBarcode(barcode(i)); }},
                                                           {nullptr, bareScan});
        session.emptySale();
    }

    for (int t = 0; t < SearchTexts.size(); ++t) {
        const ProductSearch::Condition c = ProductSearch::condition(*db, SearchTexts[t]);
        const QString sql = QStringLiteral("SELECT \"UrunNo\", \"SeriNumarasi\", \"UrunAdi\", \"GrupAdi\", "
                                           "\"StoktakiBirimMiktari\", \"BirimAlisFiyati\", \"BirimSatisFiyati\", "
                                           "\"BirimSatisFiyati2\", \"HIZLIBUTON_NO\", \"BUTON_RENK\", \"URUN_RESIM\" "
                                           "FROM %1 WHERE ").arg(Database::q(TableNames::Products))
                            + c.sql + QStringLiteral(" ORDER BY \"UrunAdi\", \"UrunNo\" LIMIT 201 OFFSET 0");
        // The search's own statements, written again: whether the trigram
        // index serves the text and how many names it holds (the way to the
        // page depends on it), then the page.
        const QString folded = ProductSearch::fold(SearchTexts[t]);
        auto barePicker = [&](int) {
            if (bareIndexServes(bare, *db, "urun_arama", folded))
                bareFewMatches(bare, "urun_arama", folded);
            bare.runWith(sql, c.binds);
        };
        std::tie(f.search[t], f.searchBare[t]) =
            pairedMediansMs(runs, {nullptr, [&](int) { Products::list(*db, SearchTexts[t], 201, 0); }},
                            {nullptr, barePicker});
    }

    if (window) {
        ScriptedMessages messages;
        RecordingPrintSink printer;
        AppContext ctx{*db, settings, messages, printer};
        f.open = medianMs(qMin(runs, 21), nullptr, [&](int) {
            TFormUrunSatis w(ctx, tone);
            w.show();
            QApplication::processEvents();
        });
        TFormUrunSatis w(ctx, tone);
        w.show();
        QApplication::processEvents();
        auto* field = w.findChild<QLineEdit*>(QStringLiteral("seriNumarasi"));
        f.scanWindow = medianMs(runs, [&](int i) {
            if (i % 20 == 0)
                w.session().emptySale();
            field->setText(barcode(i));
        }, [&](int) {
            Q_EMIT field->returnPressed();
            // One pass of the event loop: the layout and the paint the
            // operator waits for, flushed once, as after a real scan.
            QApplication::processEvents();
        });
        w.session().emptySale();
        // The same without painting: what the window adds to the core.
        f.scanWindowLogic = medianMs(runs, [&](int i) {
            if (i % 20 == 0)
                w.session().emptySale();
            field->setText(barcode(i));
        }, [&](int) { Q_EMIT field->returnPressed(); });
        w.session().emptySale();

        for (int i = 0; i < 20; ++i)
            session.scanBarcode(barcode(i));
        f.priceSwitch = medianMs(runs, nullptr, [&](int) { session.toggleSecondPrice(); });
        session.emptySale();
    }
    return f;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 101;
    QTemporaryDir tmp;
    const QString medium = tmp.filePath(QStringLiteral("orta"));
    if (!generateDatabase(medium, QStringLiteral("100000")))
        return 1;
    // The carts grow the files: work on copies.
    const BenchTargets targets(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), tmp);
    if (!targets.ok())
        return 1;
    const Figures empty = measure(targets.empty(), tmp.filePath(QStringLiteral("ayar-bos")), runs, true);
    const Figures mid = measure(databaseFileOf(medium), tmp.filePath(QStringLiteral("ayar-orta")), runs, false);
    const Figures big = measure(targets.large(), tmp.filePath(QStringLiteral("ayar-buyuk")), runs, true);

    BenchTable table;
    table.add("scan to line, core", {empty.scanCore, empty.scanBare}, {big.scanCore, big.scanBare});
    table.add("scan to line, window (offscreen; aim < 3)", {empty.scanWindow, empty.scanBare},
              {big.scanWindow, big.scanBare});
    table.add("  of which before painting", {empty.scanWindowLogic, empty.scanBare},
              {big.scanWindowLogic, big.scanBare});
    std::vector<std::string> pickers;
    for (int t = 0; t < SearchTexts.size(); ++t) {
        pickers.push_back("picker \"" + SearchTexts[t].toStdString() + "\" (first page)");
        table.add(pickers.back().c_str(), {empty.search[t], empty.searchBare[t]}, {big.search[t], big.searchBare[t]});
    }
    table.add("opening the window (64 buttons)", {empty.open, 0}, {big.open, 0});
    table.add("price-mode switch, 20 lines", {empty.priceSwitch, 0}, {big.priceSwitch, 0});
    table.print("point of sale", targets.engine(), runs);
    std::printf("products: empty %lld, large %lld\n", empty.products, big.products);
    std::printf("%lld products (SQLite): scan core %.3f ms, minimum %.3f ms, ratio %.2f\n", mid.products, mid.scanCore,
                mid.scanBare, mid.scanCore / mid.scanBare);
    for (int t = 0; t < SearchTexts.size(); ++t)
        std::printf("  picker \"%s\": %.3f ms, minimum %.3f ms, ratio %.2f\n", qPrintable(SearchTexts[t]),
                    mid.search[t], mid.searchBare[t], mid.search[t] / mid.searchBare[t]);
    return 0;
}
