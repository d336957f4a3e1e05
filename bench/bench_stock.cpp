// Stock and customer-import speed on the large database, in one run:
//   - the product record's barcode lookup;
//   - a product update with a stock in and a stock out (one transaction);
//   - a keystroke in the product list (its first page);
//   - "GÖSTER" of the movement report for the product with about 20,000
//     sale lines, all records, three years and one month;
//   - a 10,000-row import (half known phones) into the 100,000 customers,
//     the file's reading timed apart.
// Each figure is set against the same statements bare (BareStatements:
// SQLite's C API or libpq, each prepared once; aim < 2).
//
//   build/bench/bench_stock [large-folder|postgresql://…] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "accounts/CustomerImport.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "retail/ProductListModel.h"
#include "retail/ProductSearch.h"
#include "sheet/SheetWriter.h"
#include "stock/MovementReport.h"
#include "stock/ProductRecord.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Prints one result row: the label padded to 46 columns, both times in milliseconds and the
// ours/bare ratio. A bare time of 0 or less prints a ratio of 0 rather than dividing by it.
void line(const char* what, double ours, double bare)
{
    std::printf("%-46s %9.3f ms  bare %9.3f ms  ratio %5.2f\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
}

} // namespace

// A server URI is used as given; any other argument goes to largeDatabaseCopy with the temporary
// folder. Each measured group is then timed twice, once through the program's classes and once
// through the same statements on the bare connection, and printed as one row.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Runs default to 15. The barcode lookups use ten times as many samples and the keystrokes
    // four times as many.
    const int runs = args.size() > 2 ? args[2].toInt() : 15;
    QTemporaryDir tmp;
    const QString given = args.size() > 1 ? args[1] : QString();
    const QString file = isServerUri(given) ? given : largeDatabaseCopy(given, tmp);
    // An empty path back from largeDatabaseCopy means there is no database to measure, so the
    // program ends with 1.
    if (file.isEmpty())
        return 1;
    auto db = openTarget(file);
    db->migrate();
    // The bare side: the same statements through the database's own client
    // library, each prepared once.
    const auto barePtr = bareFor(file);
    // The reference stays valid because barePtr lives until main returns.
    BareStatements& bare = *barePtr;
    const qint64 products = db->scalar(QStringLiteral("SELECT count(*) FROM %1")
                                           .arg(Database::q(TableNames::Products))).toLongLong();
    const qint64 customers = db->scalar(QStringLiteral("SELECT count(*) FROM %1")
                                            .arg(Database::q(TableNames::Customers))).toLongLong();
    // The product with the most sold lines is the one the movement report is timed on. In
    // gen_data's data that is product 1, which gets about 20,000 extra sales.
    const qint64 heavy = db->scalar(QStringLiteral("SELECT \"UrunNo\" FROM %1 GROUP BY \"UrunNo\" "
                                                   "ORDER BY count(*) DESC LIMIT 1")
                                        .arg(Database::q(TableNames::SoldLines)))
                             .toLongLong();
    // Counted only for the header line, so the printed figure shows how heavy the chosen product
    // is.
    const qint64 heavyLines =
        db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"UrunNo\"=?")
                       .arg(Database::q(TableNames::SoldLines)), {heavy}).toLongLong();
    std::printf("stock benchmark, median of %d runs (%s): %lld products, %lld customers, "
                "product %lld with %lld sale lines\n",
                runs, engineOf(file), products, customers, heavy, heavyLines);
    // Maps a run index to an existing product's barcode in gen_data's format: "869" plus the
    // number padded to ten digits. With 200,000 products, i = 1 gives 1 + 7919 % 200000 = 7920, so
    // the barcode is "8690000007920". Taking the result modulo products keeps it within
    // 1..products.
    auto barcode = [products](int i) {
        return QStringLiteral("869%1").arg(1 + (qint64(i) * 7919) % products, 10, 10, QLatin1Char('0'));
    };

    // Barcode lookup.
    const double lookup = medianMs(runs * 10, nullptr, [&](int i) { Products::byBarcode(*db, barcode(i)); });
    // The bare lookup reads the product's eleven columns by barcode and keeps the lowest product
    // number, using the same index i and so the same barcode as the program's lookup.
    const double lookupBare = medianMs(runs * 10, nullptr, [&](int i) {
        bare.run("SELECT \"UrunNo\", \"SeriNumarasi\", \"UrunAdi\", \"GrupAdi\", \"StoktakiBirimMiktari\", "
                 "\"BirimAlisFiyati\", \"BirimSatisFiyati\", \"BirimSatisFiyati2\", \"HIZLIBUTON_NO\", \"BUTON_RENK\", "
                 "\"URUN_RESIM\" FROM \"Urunler\" WHERE \"SeriNumarasi\"=? ORDER BY \"UrunNo\" LIMIT 1",
                 {barcode(i)});
    });
    line("barcode lookup", lookup, lookupBare);

    // An update with a stock in and a stock out.
    const double update = medianMs(runs, nullptr, [&](int i) {
        // Uses the same stepping as barcode(), so each save hits an existing product under its own
        // barcode. The form books 5 in and 3 out at cost 10 and price 15. A refused save stops the
        // run with qFatal instead of timing a save that did nothing.
        const qint64 no = 1 + (qint64(i) * 7919) % products;
        ProductRecord::Form f;
        f.barcode = QStringLiteral("869%1").arg(no, 10, 10, QLatin1Char('0'));
        f.name = QStringLiteral("ÖLÇÜM %1").arg(no);
        f.in = AmountInput::of(Money::fromInt(5));
        f.out = AmountInput::of(Money::fromInt(3));
        f.cost = AmountInput::of(Money::fromInt(10));
        f.price = AmountInput::of(Money::fromInt(15));
        f.loadedNo = no;
        if (!ProductRecord::save(*db, f).saved())
            qFatal("update refused");
    });
    const double updateBare = medianMs(runs, nullptr, [&](int i) {
        // The extra 13 makes the bare run update different products from the program's run for the
        // same i.
        const qint64 no = 1 + (qint64(i) * 7919 + 13) % products;
        const QString code = QStringLiteral("869%1").arg(no, 10, 10, QLatin1Char('0'));
        // BEGIN IMMEDIATE takes SQLite's write lock at once, so the checks, the updates and the
        // movements are timed as one transaction.
        bare.exec("BEGIN IMMEDIATE");
        // Checks whether another product holds the barcode and whether the product exists, before
        // the update.
        bare.run("SELECT 1 FROM \"Urunler\" WHERE \"SeriNumarasi\"=? AND \"UrunNo\"<>? LIMIT 1", {code, no});
        bare.run("SELECT 1 FROM \"Urunler\" WHERE \"UrunNo\"=?", {no});
        // The values are bound as stored, where the form gives them as Money: 100000 and 150000
        // stand for cost 10 and price 15, and in the loop below 50000 and −30000 stand for 5 in
        // and 3 out.
        bare.run("UPDATE \"Urunler\" SET \"SeriNumarasi\"=?, \"UrunAdi\"=?, \"BirimAlisFiyati\"=?, "
                 "\"BirimSatisFiyati\"=?, \"BirimSatisFiyati2\"=? WHERE \"UrunNo\"=?",
                 {code, "ÖLÇÜM", 100000, 150000, 150000, no});
        // Stock in first, then stock out. Each step adds its delta to the stock and writes a
        // movement carrying the new stock.
        for (const qint64 delta : {qint64(50000), qint64(-30000)}) {
            // The stock taken back from its update.
            const qint64 stock = bare.run("UPDATE \"Urunler\" SET \"StoktakiBirimMiktari\" = "
                                          "COALESCE(\"StoktakiBirimMiktari\", 0) + ? WHERE \"UrunNo\"=? "
                                          "RETURNING \"StoktakiBirimMiktari\"",
                                          {delta, no});
            // A positive delta goes to Giris and a negative one, negated, to Cikis. For example,
            // −30000 gives Giris 0 and Cikis 30000. Bakiye is the stock returned by the update
            // before it.
            bare.run("INSERT INTO \"UrunHareketleri\" (\"Tarih\", \"Saat\", \"UrunAdi\", \"UrunNo\", \"Giris\", "
                     "\"Cikis\", \"Bakiye\", \"Ekleyen\", \"AlisFiyati\", \"SatisFiyati\") "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {"2026-12-15 00:00:00", "1899-12-30 10:00:00", "ÖLÇÜM", no, delta > 0 ? delta : 0,
                      delta < 0 ? -delta : 0, stock, "", 100000, 150000});
        }
        // Ends the transaction opened by BEGIN IMMEDIATE, so each timed sample includes the
        // commit.
        bare.exec("COMMIT");
    });
    line("update with stock in and out", update, updateBare);

    // A keystroke in the product list: its first page.
    ProductListModel model(*db);
    // Four search texts that grow as if typed, the last one with a space and digits.
    const QStringList texts{QStringLiteral("F"), QStringLiteral("FI"), QStringLiteral("FIN"), QStringLiteral("FINDIK 12")};
    // i % 4 cycles through the texts, so no two consecutive samples search for the same text, and
    // each text is timed runs times.
    const double key = medianMs(runs * 4, nullptr, [&](int i) { model.setSearch(texts[i % texts.size()]); });
    const double keyBare = medianMs(runs * 4, nullptr, [&](int i) {
        const QString t = texts[i % texts.size()];
        // The bare side takes its WHERE text and binds from ProductSearch::condition, so both
        // sides filter alike. Only the query built around the condition is bare.
        const ProductSearch::Condition c = ProductSearch::condition(*db, t);
        bare.runWith(QStringLiteral("SELECT \"UrunNo\", \"SeriNumarasi\", \"UrunAdi\", \"GrupAdi\", "
                                    "\"StoktakiBirimMiktari\", \"BirimAlisFiyati\", \"BirimSatisFiyati\", "
                                    "\"BirimSatisFiyati2\", \"HIZLIBUTON_NO\", \"BUTON_RENK\", \"URUN_RESIM\" "
                                    "FROM %1 WHERE ").arg(Database::q(TableNames::Products))
                         + c.sql + QStringLiteral(" ORDER BY \"UrunAdi\", \"UrunNo\" LIMIT 201 OFFSET 0"),
                     c.binds);
    });
    line("product list keystroke (first page)", key, keyBare);

    // "GÖSTER" for the heavy product.
    const QDate last = Database::dateTimeFrom(db->scalar(QStringLiteral("SELECT max(\"SatisTarihi\") FROM %1")
                                                             .arg(Database::q(TableNames::Sales)))).date();
    // A missing range stands for all records. The two ranges end on the last sale day, which is
    // read just above.
    const struct {
        const char* what;
        std::optional<MovementReport::Range> range;
    } modes[] = {{"GÖSTER all records", std::nullopt},
                 {"GÖSTER three years", MovementReport::Range{last.addYears(-3), last}},
                 {"GÖSTER one month", MovementReport::Range{last.addDays(-30), last}}};
    for (const auto& m : modes) {
        // The program's side computes the report's figures and its first page of up to 201
        // movements.
        const double ours = medianMs(runs, nullptr, [&](int) {
            MovementReport::figures(*db, heavy, m.range);
            MovementReport::movements(*db, heavy, m.range, 201, 0);
        });
        const double bareMs = medianMs(runs, nullptr, [&](int) {
            // The date condition has to sit inside the EXISTS on the sale's date, so the closing
            // parenthesis is added only after the range is appended.
            QString sold = QStringLiteral("SELECT sum(l.\"BirimAdedi\") FROM %1 l WHERE l.\"UrunNo\"=? AND "
                                          "EXISTS (SELECT 1 FROM %2 s WHERE s.\"SatisNo\"=l.\"SatisNo\"")
                               .arg(Database::q(TableNames::SoldLines), Database::q(TableNames::Sales));
            QString moves = QStringLiteral("SELECT sum(\"Giris\"), sum(\"Cikis\") FROM %1 WHERE \"UrunNo\"=?")
                                .arg(Database::q(TableNames::ProductMovements));
            QString page = QStringLiteral("SELECT \"No\", \"Tarih\", \"Giris\", \"Cikis\", \"Bakiye\" FROM %1 "
                                          "WHERE \"UrunNo\"=?").arg(Database::q(TableNames::ProductMovements));
            QVariantList binds{heavy};
            if (m.range) {
                sold += QStringLiteral(" AND s.\"SatisTarihi\" >= ? AND s.\"SatisTarihi\" <= ?");
                moves += QStringLiteral(" AND \"Tarih\" >= ? AND \"Tarih\" <= ?");
                page += QStringLiteral(" AND \"Tarih\" >= ? AND \"Tarih\" <= ?");
                // One bind list serves all three statements: each has one product placeholder,
                // plus the two day bounds when a range is set.
                binds << Database::dayStart(m.range->start) << Database::dayEnd(m.range->end);
            }
            sold += QLatin1Char(')');
            page += QStringLiteral(" ORDER BY \"Tarih\", \"No\" LIMIT 201");
            for (const QString& sql : {sold, moves, page})
                bare.runWith(sql, binds);
            // The product's prices and stock are read as well, so the bare side also covers the
            // product figures.
            bare.run("SELECT \"BirimSatisFiyati\", \"BirimAlisFiyati\", \"StoktakiBirimMiktari\" FROM \"Urunler\" "
                     "WHERE \"UrunNo\"=?",
                     {heavy});
        });
        line(m.what, ours, bareMs);
    }

    // A 10,000-row import: half the phones are customers', half new.
    {
        // Row 1 holds the AD and TEL headers. Data rows start at 2 and end at 10001, making 10,000
        // lines.
        SheetWriter sheet(QStringLiteral("ice-aktar"));
        sheet.setText(1, 1, QStringLiteral("AD"));
        sheet.setText(1, 2, QStringLiteral("TEL"));
        QSqlQuery phones = db->exec(QStringLiteral("SELECT \"TelefonNumarasi\" FROM %1 ORDER BY \"MusteriNo\" LIMIT 5000")
                                        .arg(Database::q(TableNames::Customers)));
        // With at least 5,000 customers, rows 2..5001 carry known phones and row is 5002 after the
        // loop.
        int row = 2;
        while (phones.next()) {
            sheet.setText(row, 1, QStringLiteral("İÇERİ %1").arg(row));
            sheet.setText(row++, 2, phones.value(0).toString());
        }
        // Fills with new customers up to row 10001: 5,000 of them when 5,000 phones were found,
        // more when fewer were.
        for (int i = 0; row <= 10001; ++i) {
            sheet.setText(row, 1, QStringLiteral("YENİ %1").arg(i));
            // A new phone is "0599" plus i padded to seven digits; for example, i = 42 gives
            // "05990000042". gen_data's phones are "05" followed by 300000000..599999999, so these
            // never match a generated customer.
            sheet.setText(row++, 2, QStringLiteral("0599%1").arg(i, 7, 10, QLatin1Char('0')));
        }
        const QString path = tmp.filePath(QStringLiteral("ice-aktar.xlsx"));
        sheet.saveAs(path);
        CustomerImport::Sheet read;
        // Reading is timed over three runs, and the last one's result is kept in read for both
        // imports.
        const double readMs = medianMs(3, nullptr, [&](int) { read = CustomerImport::read(path); });
        // Both imports need all 10,000 lines read without error and passing check. Anything else
        // stops the run.
        if (!read.error.isEmpty() || read.lines.size() != 10000 || CustomerImport::check(read.lines))
            qFatal("import file not read");
        // Done once, in one transaction. A phone with a customer updates that customer's name; any
        // other phone inserts a new customer. A lookup result of 0 is taken as no customer.
        const double bareMs = medianMs(1, nullptr, [&](int) {
            bare.exec("BEGIN IMMEDIATE");
            for (const CustomerImport::Line& l : read.lines) {
                const qint64 no =
                    bare.run("SELECT min(\"MusteriNo\") FROM \"Musteriler\" WHERE \"TelefonNumarasi\"=?", {l.phone});
                if (no != 0)
                    bare.run("UPDATE \"Musteriler\" SET \"AdiSoyadi\"=?, \"TelefonNumarasi\"=? WHERE \"MusteriNo\"=?",
                             {l.name + QLatin1Char('.'), l.phone, no});
                else
                    bare.run("INSERT INTO \"Musteriler\" (\"AdiSoyadi\", \"TelefonNumarasi\", \"ToplamBorc\") "
                             "VALUES (?, ?, 0)",
                             {l.name, l.phone + QLatin1Char('x')});
            }
            bare.exec("COMMIT");
        });
        // The bare run first: it adds its new customers under other phones.
        const double importMs = medianMs(1, nullptr, [&](int) { CustomerImport::import(*db, read.lines); });
        // The reading has no bare counterpart, so it is printed without a ratio.
        std::printf("%-46s %9.3f ms\n", "import: reading the 10,000-row .xlsx", readMs);
        line("import: 10,000 rows into the customers", importMs, bareMs);
    }
    return 0;
}
