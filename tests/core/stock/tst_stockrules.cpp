/*
 * Tests the stock rules of product records on each database backend: form checks, saving new and
 * edited products with in and out movements, refusals that leave rows unchanged, barcode
 * generation, search, label copies and rendering, and the movement report's figures, charts,
 * profit ratio and range checks. Fixture starts a TestShop at a fixed clock time and opens a
 * second connection, `other`, whose writes stand for another counter working between two saves.
 * Its helpers insert products, sales and sale lines directly and read stock and movements back as
 * text. Each test then drives ProductRecord or MovementReport against those rows and compares the
 * stored results.
 */
#include "ExternalTools.h"
#include "TestShop.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "data/DbError.h"
#include "report/ReportEngine.h"
#include "report/ReportPainter.h"
#include "settings/SettingsStore.h"
#include "stock/MovementReport.h"
#include "stock/ProductLabel.h"
#include "stock/ProductRecord.h"
#include "stock/StockTexts.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// The parse result is dereferenced directly, so only text that parses may be passed; amounts use a
// comma as the decimal separator, as in "7,5".
Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// One database seen by two connections: the record's and another counter's.
struct Fixture : TestShop {
    // Members are initialised after the TestShop base, so connectAgain runs once the first
    // connection exists; writes made here are seen by db's next read, not by any values a form
    // already holds.
    std::unique_ptr<Database> other = connectAgain();
    // The fixed clock time is also the "today" the report tests pass as the end of their ranges.
    explicit Fixture(const QString& backend) : TestShop(backend, QDateTime(QDate(2026, 12, 15), QTime(10, 15))) {}
    // Defaults give stock 0, cost 10 and price 15, and the name "ÜRÜN " followed by the barcode,
    // which the name searches below rely on; the value insert returns is used as the product's
    // UrunNo.
    qint64 product(const QString& barcode, const char* stock = "0", const char* cost = "10", const char* price = "15")
    {
        return db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("ÜRÜN ") + barcode},
                                                      {QStringLiteral("SeriNumarasi"), barcode},
                                                      {QStringLiteral("StoktakiBirimMiktari"), m(stock).toDb()},
                                                      {QStringLiteral("BirimAlisFiyati"), m(cost).toDb()},
                                                      {QStringLiteral("BirimSatisFiyati"), m(price).toDb()}});
    }
    Money stock(qint64 no)
    {
        // Reads the stored stock through db, so it shows what a save wrote rather than what the
        // returned product reports.
        return Money::fromDb(db->scalar(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM \"Urunler\" WHERE \"UrunNo\"=?"), {no}));
    }
    // "Giris/Cikis/Bakiye" of every movement, oldest first.
    QStringList moves()
    {
        QSqlQuery q = db->exec(QStringLiteral("SELECT \"Giris\", \"Cikis\", \"Bakiye\" FROM \"UrunHareketleri\" ORDER BY \"No\""));
        QStringList out;
        // Each row becomes "in/out/balance" in plain text, e.g. "5/0/15" for 5 booked in on a
        // stock of 10.
        while (q.next())
            out << Money::fromDb(q.value(0)).toPlainText() + QLatin1Char('/') + Money::fromDb(q.value(1)).toPlainText()
                       + QLatin1Char('/') + Money::fromDb(q.value(2)).toPlainText();
        return out;
    }
    int count(const char* table)
    {
        // Database::q quotes the table name, so the mixed-case names used here resolve on every
        // backend.
        return db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::q(QString::fromLatin1(table)))).toInt();
    }
    void sale(int saleNo, const QDate& day, qint64 productNo, const char* qty)
    {
        // Writes the sale header and then one line; line alone adds further lines to an existing
        // sale, as the report test does for a second product.
        db->insert(QStringLiteral("Satislar"), {{QStringLiteral("SatisNo"), saleNo}, {QStringLiteral("SatisTarihi"), Database::toDb(day)}});
        line(saleNo, day, productNo, qty);
    }
    void line(int saleNo, const QDate& day, qint64 productNo, const char* qty)
    {
        db->insert(QStringLiteral("SatilanUrunler"), {{QStringLiteral("SatisNo"), saleNo},
                                                      {QStringLiteral("UrunNo"), productNo},
                                                      {QStringLiteral("BirimAdedi"), m(qty).toDb()},
                                                      {QStringLiteral("SatisTarihi"), Database::toDb(day)}});
    }
};

// Cost 10 and price 15 are always filled, so only barcode, in, out and loaded vary; empty in or
// out text books nothing, loaded 0 saves a new product and a product number saves over that
// product.
ProductRecord::Form form(const QString& barcode, const QString& in = {}, const QString& out = {}, qint64 loaded = 0)
{
    ProductRecord::Form f;
    f.barcode = barcode;
    f.name = QStringLiteral("FINDIK ") + barcode;
    f.in = AmountInput::fromText(in);
    f.out = AmountInput::fromText(out);
    f.cost = AmountInput::fromText(QStringLiteral("10"));
    f.price = AmountInput::fromText(QStringLiteral("15"));
    f.loadedNo = loaded;
    f.userName = QStringLiteral("ayse");
    return f;
}

} // namespace

class TestStockRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The save's checks in order, before anything is read or written.
    void checks_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        using F = ProductRecord::Field;
        // Barcode "12" with every other field empty is still refused on its barcode, so the
        // barcode check comes first; "100" passes it, so three characters are enough.
        QTest::newRow("12") << "12" << "" << "" << "" << StockTexts::BarcodeTooShort << int(F::Barcode);
        QTest::newRow("empty") << "" << "A" << "1" << "1" << StockTexts::BarcodeTooShort << int(F::Barcode);
        QTest::newRow("100, no name") << "100" << "" << "" << "" << StockTexts::NameEmpty << int(F::Name);
        QTest::newRow("no cost") << "100" << "A" << "" << "" << StockTexts::CostEmpty << int(F::Cost);
        QTest::newRow("no price") << "100" << "A" << "1" << "" << StockTexts::PriceEmpty << int(F::Price);
        QTest::newRow("passes") << "100" << "A" << "1" << "2" << QString() << int(F::None);
    }
    void checks()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, name);
        QFETCH(QString, cost);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(int, field);
        // check gets a bare Form and no database, so these refusals come before any read.
        ProductRecord::Form f;
        f.barcode = barcode;
        f.name = name;
        f.cost = AmountInput::fromText(cost);
        f.price = AmountInput::fromText(price);
        const auto r = ProductRecord::check(f);
        // The message is compared only for a refusal; the passing row expects an empty text and
        // focus None.
        QCOMPARE(r.isRefused() ? r.text : QString(), message);
        QCOMPARE(int(r.focus), field);
    }

    void newProduct_data()
    {
        TestDatabase::addBackendRows();
    }
    void newProduct()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        // Without stock in: stock 0, no movement, second price = sale price.
        auto r = ProductRecord::save(*f.db, form(QStringLiteral("100")));
        // A form with no loaded number creates a product; price2 was left empty and comes back
        // equal to the sale price 15.
        QVERIFY(r.saved() && r.created);
        QCOMPARE(r.outcome.text, StockTexts::Created);
        QCOMPARE(r.product->stock, Money());
        QCOMPARE(r.product->price2, std::optional<Money>(m("15")));
        QCOMPARE(f.count("UrunHareketleri"), 0);
        // With stock in: the movement's balance is the stock.
        r = ProductRecord::save(*f.db, form(QStringLiteral("200"), QStringLiteral("7,5")));
        QCOMPARE(r.product->stock, m("7,5"));
        QCOMPARE(f.moves(), QStringList{QStringLiteral("7,5/0/7,5")});
        // The same barcode again is refused, whatever any list shows.
        r = ProductRecord::save(*f.db, form(QStringLiteral("200"), QStringLiteral("1")));
        QVERIFY(!r.saved());
        QCOMPARE(r.outcome.text, StockTexts::DuplicateBarcode);
        // The refused duplicate leaves both counts as they were: two products and one movement.
        QCOMPARE(f.count("Urunler"), 2);
        QCOMPARE(f.moves().size(), 1);
    }

    // An update books in before out on the stock stored at this moment.
    void update_data()
    {
        TestDatabase::addBackendRows();
    }
    void update()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        const qint64 no = f.product(QStringLiteral("300"), "10");
        // Stock 10, in 5, out 3: the in-movement's balance is 10 + 5 = 15, then the out-movement's
        // is 15 − 3 = 12, in that order.
        auto r = ProductRecord::save(*f.db, form(QStringLiteral("300"), QStringLiteral("5"), QStringLiteral("3"), no));
        QVERIFY(r.saved() && !r.created);
        QCOMPARE(r.outcome.text, StockTexts::Updated);
        QCOMPARE(f.stock(no), m("12"));
        QCOMPARE(f.moves(), (QStringList{QStringLiteral("5/0/15"), QStringLiteral("0/3/12")}));

        // Another counter sells 4 meanwhile: the next save builds on 8, not
        // on the 12 the window loaded. Stock may go below zero.
        f.other->exec(QStringLiteral("UPDATE \"Urunler\" SET \"StoktakiBirimMiktari\" = \"StoktakiBirimMiktari\" - ?"),
                      {m("4").toDb()});
        // The stored stock is now 12 − 4 = 8, so out 10 leaves 8 − 10 = −2 and the movement's
        // balance is −2.
        r = ProductRecord::save(*f.db, form(QStringLiteral("300"), QString(), QStringLiteral("10"), no));
        QCOMPARE(f.stock(no), m("-2"));
        QCOMPARE(f.moves().last(), QStringLiteral("0/10/-2"));

        // A price-only update writes no movement and keeps the stock.
        ProductRecord::Form p = form(QStringLiteral("300"), QString(), QString(), no);
        // In and out stay empty, so the movement count remains at the three the two earlier saves
        // wrote.
        p.price = AmountInput::fromText(QStringLiteral("20"));
        p.price2 = AmountInput::fromText(QStringLiteral("18"));
        r = ProductRecord::save(*f.db, p);
        QCOMPARE(r.product->stock, m("-2"));
        QCOMPARE(r.product->price, std::optional<Money>(m("20")));
        QCOMPARE(r.product->price2, std::optional<Money>(m("18")));
        QCOMPARE(f.moves().size(), 3);
    }

    // Refusals write nothing: another product's barcode, a product deleted
    // meanwhile, a failure part-way.
    void updateRefused_data()
    {
        TestDatabase::addBackendRows();
    }
    void updateRefused()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        const qint64 a = f.product(QStringLiteral("400"), "10");
        f.product(QStringLiteral("500"), "1");

        // Product 400 is edited with barcode 500, which the other product holds, so the save is
        // refused with the focus on the barcode field.
        auto r = ProductRecord::save(*f.db, form(QStringLiteral("500"), QStringLiteral("5"), {}, a));
        QCOMPARE(r.outcome.text, StockTexts::DuplicateBarcode);
        QCOMPARE(r.outcome.focus, ProductRecord::Field::Barcode);

        // The row is deleted through the other connection; the save with loaded number a then
        // finds no product and refuses with NotRegistered, leaving only product 500 and no
        // movement.
        f.other->exec(QStringLiteral("DELETE FROM \"Urunler\" WHERE \"UrunNo\"=?"), {a});
        r = ProductRecord::save(*f.db, form(QStringLiteral("400"), QStringLiteral("5"), {}, a));
        QVERIFY(!r.saved());
        QCOMPARE(r.outcome.text, StockTexts::NotRegistered);
        QCOMPARE(f.count("Urunler"), 1);
        QCOMPARE(f.count("UrunHareketleri"), 0);

        const qint64 c = f.product(QStringLiteral("600"), "10");
        // Without the movement table the movement write fails, and the save throws DbError; the
        // product's stock and barcode read back unchanged afterwards, so none of the save's writes
        // remain.
        f.db->exec(QStringLiteral("DROP TABLE \"UrunHareketleri\""));
        QVERIFY_THROWS_EXCEPTION(DbError, ProductRecord::save(*f.db, form(QStringLiteral("601"), QStringLiteral("5"), {}, c)));
        QCOMPARE(f.stock(c), m("10"));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT \"SeriNumarasi\" FROM \"Urunler\" WHERE \"UrunNo\"=?"), {c}).toString(),
                 QStringLiteral("600"));

        // This save runs with the movement table already dropped, yet it returns a refusal rather
        // than throwing, with the focus on the in field.
        ProductRecord::Form bad = form(QStringLiteral("700"), QStringLiteral("abc"));
        r = ProductRecord::save(*f.db, bad);
        QCOMPARE(r.outcome.text, AmountText::NotANumber);
        QCOMPARE(r.outcome.focus, ProductRecord::Field::In);
    }

    void generation_data()
    {
        TestDatabase::addBackendRows();
    }
    void generation()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        // Reads the setting that nextBarcode updates, so each call's result can be compared with
        // what was stored.
        const auto counter = [&] { return f.settings.read(Setting::SonOlusanBarkod, SettingsStore::Key::Veltora); };
        // No product: the first number, whatever the counter says.
        f.settings.write(Setting::SonOlusanBarkod, QStringLiteral("70000500"), SettingsStore::Key::Veltora);
        // With no product at all the stored 70000500 is ignored; the result 70000001 is also
        // written back as the counter.
        QCOMPARE(ProductRecord::nextBarcode(*f.db, f.settings), QStringLiteral("70000001"));
        QCOMPARE(counter(), QStringLiteral("70000001"));
        f.product(QStringLiteral("70000001"));
        // The next number; a number a product holds is skipped.
        f.product(QStringLiteral("70000003"));
        // Products hold 70000001 and 70000003: the first call gives 70000002, the second steps
        // past the held 70000003 to 70000004 and stores that.
        QCOMPARE(ProductRecord::nextBarcode(*f.db, f.settings), QStringLiteral("70000002"));
        QCOMPARE(ProductRecord::nextBarcode(*f.db, f.settings), QStringLiteral("70000004"));
        QCOMPARE(counter(), QStringLiteral("70000004"));
        // A counter that is no number counts as unset.
        f.settings.write(Setting::SonOlusanBarkod, QStringLiteral("abc"), SettingsStore::Key::Veltora);
        // With the counter unset, counting starts from the first number again; 70000001 is held,
        // and 70000002 was only handed out, not saved, so it is given again.
        QCOMPARE(ProductRecord::nextBarcode(*f.db, f.settings), QStringLiteral("70000002"));
    }

    void search_data()
    {
        TestDatabase::addBackendRows();
    }
    void search()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        using O = ProductRecord::SearchResult::Outcome;
        using K = ProductRecord::SearchKind;
        f.product(QStringLiteral("8690001"));
        f.product(QStringLiteral("8690002"));
        // Barcode "12%4" holds a percent sign; searching "2%" finds only it, so the sign is
        // matched as text, not as a wildcard that would also find 8690002.
        f.product(QStringLiteral("12%4"));
        QCOMPARE(ProductRecord::search(*f.db, K::Barcode, QString()).outcome, O::Empty);
        // Barcode search matches any part: "869" finds two products, "0002" finds one, and a quote
        // in "'x" finds none rather than failing.
        QCOMPARE(ProductRecord::search(*f.db, K::Barcode, QStringLiteral("869")).outcome, O::Many);
        auto r = ProductRecord::search(*f.db, K::Barcode, QStringLiteral("0002"));
        QCOMPARE(r.outcome, O::One);
        QCOMPARE(r.product->barcode, QStringLiteral("8690002"));
        QCOMPARE(ProductRecord::search(*f.db, K::Barcode, QStringLiteral("2%")).outcome, O::One);
        QCOMPARE(ProductRecord::search(*f.db, K::Barcode, QStringLiteral("'x")).outcome, O::None);
        // The full name finds one product; the shared prefix "ÜRÜN" finds all three.
        r = ProductRecord::search(*f.db, K::Name, QStringLiteral("ÜRÜN 8690001"));
        QCOMPARE(r.outcome, O::One);
        QCOMPARE(ProductRecord::search(*f.db, K::Name, QStringLiteral("ÜRÜN")).outcome, O::Many);
    }

    void copies_data()
    {
        QTest::addColumn<QString>("adet");
        QTest::addColumn<int>("copies");
        QTest::newRow("3") << "3" << 3;
        // A positive count is taken as is; zero, empty and negative text all give one copy.
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("-2") << "-2" << 1;
    }
    void copies()
    {
        QFETCH(QString, adet);
        QFETCH(int, copies);
        QCOMPARE(ProductRecord::copiesFrom(adet), copies);
    }

    void builtInLabel()
    {
        // Runs on SQLite only, with price "12,5" shown on the label as "12,50".
        Fixture f(QStringLiteral("sqlite"));
        const qint64 no = f.product(QStringLiteral("70000001"), "1", "1", "12,5");
        const auto doc = ProductLabel::render(*f.db, no, QString());
        QVERIFY(doc->toPlainText().contains(QStringLiteral("ÜRÜN 70000001")));
        QVERIFY(doc->toPlainText().contains(QStringLiteral("12,50")));
        QCOMPARE(doc->pageCount(), 1);
        // Page size is in report units; dividing by UnitsPerMm gives the label's 78 × 38 mm.
        QCOMPARE(qRound(doc->pageSize().width() / ReportEngine::UnitsPerMm), 78);
        QCOMPARE(qRound(doc->pageSize().height() / ReportEngine::UnitsPerMm), 38);
        // As a PDF: one 78 × 38 mm page whose Code 128 reads back.
        const QString pdf = f.folder.filePath(QStringLiteral("etiket.pdf"));
        ReportPainter::writePdf(*doc, pdf);
        QCOMPARE(ExternalTools::pdfPages(pdf), 1);
        const QSizeF page = ExternalTools::pdfPageSize(pdf);
        // PDF page sizes are in points; 78 mm is about 221.1 pt, and × 25.4 / 72 brings it back to
        // 78.
        QCOMPARE(qRound(page.width() * 25.4 / 72), 78);
        QCOMPARE(qRound(page.height() * 25.4 / 72), 38);
        // The page is rendered to an image at 600 dpi and decoded; exactly one Code 128 must read
        // back as the product's barcode.
        QCOMPARE(ExternalTools::barcodesIn(ExternalTools::pdfPageImage(pdf, f.folder.filePath(QStringLiteral("etiket")), 1, 600)),
                 QStringList{QStringLiteral("CODE-128:70000001")});
    }

    // The profit ratio is exact: its integer part, truncated.
    void ratio_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("ratio");
        // The ratio is (price − cost) / cost, truncated: 10 and 13,33 give 3,33 / 10 = 33,3%,
        // shown as 33%; 1,10 and 1,21 give exactly 10%; cost 0 gives empty text.
        QTest::newRow("10/15") << "10" << "15" << "50%";
        QTest::newRow("10/13,33") << "10" << "13,33" << "33%";
        QTest::newRow("1,10/1,21") << "1,10" << "1,21" << "10%";
        QTest::newRow("10/5") << "10" << "5" << "-50%";
        QTest::newRow("cost 0") << "0" << "5" << "";
    }
    void ratio()
    {
        QFETCH(QString, cost);
        QFETCH(QString, price);
        QFETCH(QString, ratio);
        // profitRatio takes the price first and the cost second.
        QCOMPARE(MovementReport::profitRatio(*Money::parse(price), *Money::parse(cost)), ratio);
    }

    void report_data()
    {
        TestDatabase::addBackendRows();
    }
    void report()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        // Product 800 starts with stock 3, cost 10, price 15; product 801's line of 9 on sale
        // 7000002 must not count for it.
        const qint64 no = f.product(QStringLiteral("800"), "3", "10", "15");
        const qint64 other = f.product(QStringLiteral("801"));
        const QDate d1(2026, 12, 1), d2(2026, 12, 3), before(2026, 10, 1);
        f.sale(7000001, d1, no, "2");
        f.sale(7000002, d2, no, "1");
        f.line(7000002, d2, other, "9");
        f.sale(7000003, d2, no, "4");
        f.sale(7000004, before, no, "5");
        // A second sale with a repeated number (as databases from before
        // numbers were unique hold them): its line is counted once.
        f.db->exec(QStringLiteral("DROP INDEX \"ix_Satislar_SatisNo\""));
        f.db->insert(QStringLiteral("Satislar"), {{QStringLiteral("SatisNo"), 7000003}, {QStringLiteral("SatisTarihi"), Database::toDb(d2)}});
        // Books in 6 and out 2 today, leaving stock 3 + 6 − 2 = 7 and two movements.
        ProductRecord::save(*f.db, form(QStringLiteral("800"), QStringLiteral("6"), QStringLiteral("2"), no));

        const MovementReport::Range month{QDate(2026, 11, 15), QDate(2026, 12, 15)};
        MovementReport::Figures fig = MovementReport::figures(*f.db, no, month);
        // The range holds sales of 2, 1 and 4 = 7 (the repeated header for sale 7000003 adds
        // nothing); turnover 7 × 15 = 105, profit 7 × (15 − 10) = 35, ratio 35 / 70 = 50%.
        QCOMPARE(fig.sold, m("7"));
        QCOMPARE(fig.turnover, m("105"));
        QCOMPARE(fig.profit, m("35"));
        QCOMPARE(fig.ratio, QStringLiteral("50%"));
        QCOMPARE(fig.in, m("6"));
        QCOMPARE(fig.out, m("2"));
        QCOMPARE(fig.remaining, m("7"));
        QCOMPARE(MovementReport::movements(*f.db, no, month, 10, 0).size(), 2);
        // With no range the earlier sale of 5 is counted too: 7 + 5 = 12.
        QCOMPARE(MovementReport::figures(*f.db, no, std::nullopt).sold, m("12"));

        // The pictures: sold per month as the figure counts it, the stock at
        // each month's end back from today's by the movements after it.
        auto texts = [](const Chart::Series& s) {
            QStringList out;
            for (const Money& v : s.values)
                out << v.toText();
            return out.join(QLatin1Char(' '));
        };
        MovementReport::Charts c = MovementReport::charts(*f.db, no, month, QDate(2026, 12, 15));
        QCOMPARE(c.months.labels(), (QStringList{QStringLiteral("11.2026"), QStringLiteral("12.2026")}));
        // The first month has no sales, the second holds the 7; the first month's closing stock is
        // today's 7 less the later in 6 plus the later out 2, giving 3.
        QCOMPARE(texts(c.sold), QStringLiteral("0,00 7,00"));
        QCOMPARE(texts(c.stock), QStringLiteral("3,00 7,00"));
        c = MovementReport::charts(*f.db, no, std::nullopt, QDate(2026, 12, 15));
        // With no range the months start at the month of the earliest sale, giving three months:
        // sold 5, 0, 7, with stock 3 until the month of today's movements.
        QCOMPARE(c.months.labels().first(), QStringLiteral("10.2026"));
        QCOMPARE(texts(c.sold), QStringLiteral("5,00 0,00 7,00"));
        QCOMPARE(texts(c.stock), QStringLiteral("3,00 3,00 7,00"));
        // A product with neither sales nor movements gives no months at all.
        QCOMPARE(MovementReport::charts(*f.db, f.product(QStringLiteral("803")), std::nullopt, QDate(2026, 12, 15))
                     .months.count(),
                 0);

        // Movements without sales in the range: the totals, nothing sold.
        const MovementReport::Range today{QDate(2026, 12, 15), QDate(2026, 12, 15)};
        // The range is today alone: today's movements give in 6, but no sale falls on this day.
        fig = MovementReport::figures(*f.db, no, today);
        QCOMPARE(fig.sold, Money());
        QCOMPARE(fig.in, m("6"));
        // No sales at all: 0.
        QCOMPARE(MovementReport::figures(*f.db, f.product(QStringLiteral("802")), std::nullopt).sold, Money());

        // header looks the product up by barcode; an unknown barcode gives an empty result.
        QCOMPARE(MovementReport::header(*f.db, QStringLiteral("800"))->productNo, no);
        QVERIFY(!MovementReport::header(*f.db, QStringLiteral("x")));
    }

    void dateChecks_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("message");
        const QDate today(2026, 12, 15);
        // Both dates in the future report the start; a start of today with an end in the future
        // reports the end; a start after the end is refused too.
        QTest::newRow("start in future") << today.addDays(2) << today.addDays(3) << DateRange::StartInFuture;
        QTest::newRow("end in future") << today << today.addDays(2) << DateRange::EndInFuture;
        QTest::newRow("start after end") << today << today.addDays(-1) << DateRange::StartAfterEnd;
        QTest::newRow("tomorrow") << today.addDays(1) << today.addDays(1) << QString();
    }
    void dateChecks()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, message);
        // checkRange takes today as an argument rather than reading a clock, so these rows do not
        // depend on when they run.
        const auto r = MovementReport::checkRange({start, end}, QDate(2026, 12, 15));
        QCOMPARE(r.isRefused() ? r.text : QString(), message);
    }
};

// QTEST_MAIN runs every private slot, each with its _data rows; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStockRules)
#include "tst_stockrules.moc"
