/*
 * Runs regression tests for returning goods from recorded sales, on every backend that
 * TestDatabase::backends() lists. Fixture builds a shop with a fixed clock and one customer, posts
 * sales through SaleCompletion::post, and reads back the sale header, its lines, the breakdown
 * row, stock, customer balance, account movements and returned-goods rows. Each test asks a
 * SaleReturn first (askLine or askSale), then performs the return (returnLine or returnSale), and
 * compares the ReturnOutcome and the tables with expected figures. A second SaleReturn on the same
 * database plays another counter, and a header-blocking trigger forces a failure mid-posting.
 */
#include "TestShop.h"
#include "common/Clock.h"
#include "data/DbError.h"
#include "retail/ReturnTexts.h"
#include "retail/SaleCompletion.h"
#include "retail/SaleReturn.h"
#include "settings/SettingsStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Parses amount text such as "0,5" or "12" into Money, dereferencing whatever parseOrZero returns.
Money m(const QString& text) { return *Money::parseOrZero(text); }
Money m(const char* text) { return m(QString::fromUtf8(text)); }
// An empty text becomes nullopt, which marks that slot of the split as unused; any other text goes
// through Money::parse.
std::optional<Money> part(const QString& text) { return text.isEmpty() ? std::nullopt : Money::parse(text); }

// Shared test shop: TestShop supplies db and settings; this adds a SaleReturn bound to the same
// database and one customer whose ToplamBorc starts at zero.
struct Fixture : TestShop {
    SaleReturn returns;
    qint64 customerNo = 0;

    // The clock is fixed so that dated columns can be compared with the clock's day at midnight.
    explicit Fixture(const QString& backend)
        : TestShop(backend, QDateTime(QDate(2026, 12, 15), QTime(10, 15, 30))), returns(*db)
    {
        // Every credit sale, account movement and chosen customer in the tests points to this
        // single row.
        customerNo = db->insert(QStringLiteral("Musteriler"),
                                {{QStringLiteral("AdiSoyadi"), QStringLiteral("AHMET YILMAZ")},
                                 {QStringLiteral("ToplamBorc"), m("0").toDb()}});
    }

    // Inserts a product whose name and serial are built from the price text, so a "12" line yields
    // "ÜRÜN 12". Purchase price is always 4 and stock defaults to 10.
    qint64 product(const char* price, const char* stock = "10", QVariant category = {})
    {
        Row r{{QStringLiteral("UrunAdi"), QStringLiteral("ÜRÜN %1").arg(QString::fromUtf8(price))},
              {QStringLiteral("SeriNumarasi"), QStringLiteral("869%1").arg(QString::fromUtf8(price))},
              {QStringLiteral("BirimSatisFiyati"), m(price).toDb()},
              {QStringLiteral("BirimAlisFiyati"), m("4").toDb()},
              {QStringLiteral("StoktakiBirimMiktari"), m(stock).toDb()}};
        // Only when a category is given does the product get KategoriNo and a GrupAdi; otherwise
        // both are left unset.
        if (category.isValid()) {
            r.append({QStringLiteral("KategoriNo"), category});
            r.append({QStringLiteral("GrupAdi"), QStringLiteral("KURUYEMİŞ")});
        }
        return db->insert(QStringLiteral("Urunler"), r);
    }

    // Records a sale as the counter does: lines "amount" or "quantity x price".
    qint64 sale(SaleMode mode, const QStringList& lines, const QString& discount = {}, const SplitResult& split = {})
    {
        // Each line creates its own product, so two lines at the same price are still two
        // products.
        SaleRequest r;
        r.mode = mode;
        Money sum;
        for (const QString& text : lines) {
            // "2x10" splits into quantity 2 and price 10, giving amount 20; "30" has no 'x', so
            // quantity is 1 and amount 30.
            const QStringList qp = text.split(QLatin1Char('x'));
            const Money quantity = qp.size() == 2 ? m(qp[0]) : Money::fromInt(1);
            const Money price = m(qp.last());
            CartLine l;
            // The product's price text is the part after 'x', so its BirimSatisFiyati matches the
            // line price.
            l.productNo = product(qp.last().toUtf8().constData());
            l.name = QStringLiteral("ÜRÜN %1").arg(qp.last());
            l.quantity = quantity;
            l.price = price;
            l.amount = price * quantity;
            // Line cost is fixed at 4, so a two-line sale's header cost is 8, as
            // discountLineByLine expects.
            l.cost = m("4");
            r.lines << l;
            sum += l.amount;
        }
        if (!discount.isEmpty())
            r.discount = m(discount);
        r.total = sum - r.discount.value_or(Money());
        r.split = split;
        // The customer is attached only when SaleCompletion judges the request a credit sale, so
        // cash, card and internet sales carry no customer.
        if (SaleCompletion::isCredit(r)) {
            r.customerNo = customerNo;
            r.customerName = QStringLiteral("AHMET YILMAZ");
        }
        // Only the sale number of the posting is kept; other tables are read back directly.
        return SaleCompletion::post(*db, settings, r).saleNo;
    }

    // Keys come in ascending UrunSatisNo order, and tests index into this list to pick a line.
    QList<qint64> lineKeys(qint64 saleNo)
    {
        QList<qint64> keys;
        QSqlQuery q = db->exec(QStringLiteral("SELECT \"UrunSatisNo\" FROM \"SatilanUrunler\" WHERE \"SatisNo\"=? "
                                              "ORDER BY \"UrunSatisNo\""),
                               {saleNo});
        while (q.next())
            keys << q.value(0).toLongLong();
        return keys;
    }
    // Returns the header's SatisNom, which is the key askSale and returnSale take, not the SatisNo
    // used elsewhere.
    qint64 saleKey(qint64 saleNo)
    {
        return db->scalar(QStringLiteral("SELECT \"SatisNom\" FROM \"Satislar\" WHERE \"SatisNo\"=?"), {saleNo}).toLongLong();
    }
    Money total(qint64 saleNo)
    {
        return Money::fromDb(db->scalar(QStringLiteral("SELECT \"ToplamTutar\" FROM \"Satislar\" WHERE \"SatisNo\"=?"), {saleNo}));
    }
    // True only when exactly one header row has this sale number.
    bool headerExists(qint64 saleNo)
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM \"Satislar\" WHERE \"SatisNo\"=?"), {saleNo}).toInt() == 1;
    }
    // nakit;borc;kart;internet of the breakdown row, or "yok".
    QString breakdown(qint64 saleNo)
    {
        // The sale number is bound as text here, unlike the other queries, which bind it as a
        // number.
        QSqlQuery q = db->exec(QStringLiteral("SELECT \"nakit\", \"borc\", \"kart\", \"internet\" FROM \"satisHareketleri\" "
                                              "WHERE \"satisNo\"=?"),
                               {QString::number(saleNo)});
        // A missing row gives "yok", which wholeSale expects once the whole sale is gone.
        if (!q.next())
            return QStringLiteral("yok");
        QStringList parts;
        // Four columns in the order nakit, borc, kart, internet, each formatted by toText, e.g.
        // "0,00;30,00;0,00;0,00".
        for (int i = 0; i < 4; ++i)
            parts << Money::fromDb(q.value(i)).toText();
        return parts.join(QLatin1Char(';'));
    }
    Money balance()
    {
        return Money::fromDb(db->scalar(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?"), {customerNo}));
    }
    Money credited()
    {
        // Sums Alacak over all POS İade movements of any customer; COALESCE makes it zero when
        // there are none.
        return Money::fromDb(db->scalar(QStringLiteral("SELECT COALESCE(sum(\"Alacak\"),0) FROM \"cariHareketleri\" "
                                                       "WHERE \"HareketTipi\"='POS İade'")));
    }
    int count(const char* table)
    {
        // The table name is put into the SQL text as given, so only fixed names from the tests are
        // passed.
        return db->scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromUtf8(table))).toInt();
    }
    // Every row of every table a return touches, as text.
    QString snapshot()
    {
        QString out;
        for (const char* table : {"Satislar", "SatilanUrunler", "satisHareketleri", "Urunler", "Musteriler",
                                  "cariHareketleri", "Uruniade", "UrunHareketleri"}) {
            // ORDER BY 1 sorts by the first column so that two snapshots of unchanged data give
            // the same text.
            QSqlQuery q = db->exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(QString::fromUtf8(table)));
            while (q.next()) {
                out += QString::fromUtf8(table) + QLatin1Char(':');
                for (int i = 0; i < q.record().count(); ++i)
                    out += q.value(i).toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }
};

// Maps the mode names in the data rows to SaleMode; any other text, "NAKIT" included, gives Nakit.
SaleMode modeOf(const QString& s)
{
    if (s == QLatin1String("KART"))
        return SaleMode::Kart;
    if (s == QLatin1String("VERESIYE"))
        return SaleMode::Veresiye;
    if (s == QLatin1String("INTERNET"))
        return SaleMode::Internet;
    if (s == QLatin1String("COKLUODEME"))
        return SaleMode::Coklu;
    return SaleMode::Nakit;
}

// A trigger that refuses every change of a sale header.
void failHeaderWrites(Database& db, bool on)
{
    // PostgreSQL triggers need a function and take one trigger for both update and delete; the
    // other dialect takes one trigger per event, so two are created and two are dropped.
    const bool pg = db.dialect() == Database::Dialect::PostgreSQL;
    if (!on) {
        // Dropping happens in the same test that created the triggers, so later steps and
        // snapshots are unaffected.
        db.exec(pg ? QStringLiteral("DROP TRIGGER dur ON \"Satislar\"") : QStringLiteral("DROP TRIGGER dur"));
        if (!pg)
            db.exec(QStringLiteral("DROP TRIGGER dur2"));
        return;
    }
    if (pg) {
        // CREATE OR REPLACE lets the function be created again in later test rows even though it
        // is never dropped.
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION dur() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RAISE EXCEPTION 'dur'; END $$"));
        db.exec(QStringLiteral("CREATE TRIGGER dur BEFORE UPDATE OR DELETE ON \"Satislar\" FOR EACH ROW EXECUTE FUNCTION dur()"));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER dur BEFORE UPDATE ON \"Satislar\" BEGIN SELECT RAISE(ABORT, 'dur'); END"));
        db.exec(QStringLiteral("CREATE TRIGGER dur2 BEFORE DELETE ON \"Satislar\" BEGIN SELECT RAISE(ABORT, 'dur'); END"));
    }
}

} // namespace

// Each slot fetches backend-tagged data rows and builds a fresh Fixture, so no state is carried
// between rows.
class TestSaleReturn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One line of a sale returned: what is given back, where it comes off
    // the breakdown, what the header keeps and what the account gets.
    void lineReturn_data()
    {
        // Columns: sale mode, line texts, discount, split parts, index of the line to return, and
        // the expected refund, account share, header total and breakdown.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("split"); // nakit, kart, borc ("" unused)
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("toAccount");
        QTest::addColumn<QString>("headerAfter"); // "" header gone
        QTest::addColumn<QString>("breakdownAfter");
        // Every case is added once per backend, with the backend name prefixed to the row name.
        for (const QString& b : TestDatabase::backends()) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(b + QLatin1Char(' ') + QString::fromUtf8(name))) << b;
            };
            // Returning the only line of a 2 x 10 sale removes the header (empty headerAfter)
            // while the breakdown row stays, all zeros.
            row("cash, only line 2 x 10") << QStringLiteral("NAKIT") << QStringList{QStringLiteral("2x10")} << QString()
                                          << QStringList() << 0 << QStringLiteral("20") << QStringLiteral("0") << QString()
                                          << QStringLiteral("0,00;0,00;0,00;0,00");
            // Sale 60 with 10 cash and 50 on credit: returning 30 takes the 10 cash first and the
            // other 20 off credit, so borc goes 50 to 30 and the account gets 20.
            row("split 10 cash + 50 credit, line 30")
                << QStringLiteral("COKLUODEME") << QStringList{QStringLiteral("30"), QStringLiteral("30")} << QString()
                << QStringList{QStringLiteral("10"), QString(), QStringLiteral("50")} << 0 << QStringLiteral("30")
                << QStringLiteral("20") << QStringLiteral("30") << QStringLiteral("0,00;30,00;0,00;0,00");
            // Sale 70 with 20 card and 50 credit: all 30 comes off the credit part, borc 50 to 20,
            // and the card part stays 20.
            row("split 0 cash, 50 credit, 20 card, line 30")
                << QStringLiteral("COKLUODEME") << QStringList{QStringLiteral("30"), QStringLiteral("40")} << QString()
                << QStringList{QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("50")} << 0
                << QStringLiteral("30") << QStringLiteral("30") << QStringLiteral("40")
                << QStringLiteral("0,00;20,00;20,00;0,00");
            row("internet sale lowers internet")
                << QStringLiteral("INTERNET") << QStringList{QStringLiteral("25"), QStringLiteral("15")} << QString()
                << QStringList() << 0 << QStringLiteral("25") << QStringLiteral("0") << QStringLiteral("15")
                << QStringLiteral("0,00;0,00;0,00;15,00");
            // The sale itself carries the customer from sale(); no customer is chosen on the
            // SaleReturn, yet the whole 40 still goes to the account.
            row("credit sale, no customer chosen")
                << QStringLiteral("VERESIYE") << QStringList{QStringLiteral("40"), QStringLiteral("20")} << QString()
                << QStringList() << 0 << QStringLiteral("40") << QStringLiteral("40") << QStringLiteral("20")
                << QStringLiteral("0,00;20,00;0,00;0,00");
            row("card sale") << QStringLiteral("KART") << QStringList{QStringLiteral("25"), QStringLiteral("15")}
                             << QString() << QStringList() << 1 << QStringLiteral("15") << QStringLiteral("0")
                             << QStringLiteral("25") << QStringLiteral("0,00;0,00;25,00;0,00");
            // Sale 110 less 10 discount is 100; returning the 60 line refunds 60 and leaves the
            // header and nakit at 40.
            row("discounted sale, first line 60")
                << QStringLiteral("NAKIT") << QStringList{QStringLiteral("60"), QStringLiteral("50")} << QStringLiteral("10")
                << QStringList() << 0 << QStringLiteral("60") << QStringLiteral("0") << QStringLiteral("40")
                << QStringLiteral("40,00;0,00;0,00;0,00");
            row("discounted sale, line bigger than what is left")
                << QStringLiteral("NAKIT") << QStringList{QStringLiteral("10"), QStringLiteral("100")}
                << QStringLiteral("95") << QStringList() << 1 << QStringLiteral("15") << QStringLiteral("0")
                << QStringLiteral("0") << QStringLiteral("0,00;0,00;0,00;0,00");
        }
    }
    void lineReturn()
    {
        QFETCH(QString, backend);
        QFETCH(QString, mode);
        QFETCH(QStringList, lines);
        QFETCH(QString, discount);
        QFETCH(QStringList, split);
        QFETCH(int, line);
        Fixture f(backend);
        // An empty split column means no split; otherwise the three texts are nakit, kart and
        // borc, with "" as nullopt.
        const SplitResult parts = split.isEmpty() ? SplitResult{}
                                                  : SplitResult{part(split[0]), part(split[1]), part(split[2])};
        const qint64 no = f.sale(modeOf(mode), lines, discount, parts);
        const Money balanceBefore = f.balance();
        // Picks the line to return by its index in ascending key order.
        const qint64 key = f.lineKeys(no).at(line);
        const qint64 product = f.db->scalar(QStringLiteral("SELECT \"UrunNo\" FROM \"SatilanUrunler\" WHERE \"UrunSatisNo\"=?"), {key}).toLongLong();
        const Money stockBefore = Money::fromDb(f.db->scalar(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM \"Urunler\" WHERE \"UrunNo\"=?"), {product}));

        // Asking must only pose the question; without a chosen customer the text is LineQuestion
        // alone.
        const ReturnOutcome asked = f.returns.askLine(key);
        QVERIFY(asked.outcome.isQuestion());
        QCOMPARE(asked.outcome.title, ReturnTexts::CancelTitle);
        QCOMPARE(asked.outcome.text, ReturnTexts::LineQuestion);
        const ReturnOutcome o = f.returns.returnLine(key);
        QVERIFY(o.returned);
        QVERIFY(o.outcome.isDone());
        QCOMPARE(o.saleNo, no);
        QTEST(o.refund.toPlainText(), "refund");
        QTEST(o.toAccount.toPlainText(), "toAccount");
        // The customer is handed back whatever of the refund did not go to the account.
        QCOMPARE(o.handedBack, o.refund - o.toAccount);

        QFETCH(QString, headerAfter);
        // The header must be gone exactly when the row expects no header total.
        QCOMPARE(f.headerExists(no), !headerAfter.isEmpty());
        if (!headerAfter.isEmpty())
            QCOMPARE(f.total(no), m(headerAfter));
        QTEST(f.breakdown(no), "breakdownAfter"); // the breakdown row stays
        QCOMPARE(f.lineKeys(no).size(), lines.size() - 1);
        // Only what came off the credit part reaches the account.
        QCOMPARE(f.balance(), balanceBefore - o.toAccount);
        QCOMPARE(f.credited(), o.toAccount);
        // Quantity is the part before 'x', else 1: for "2x10" stock rises by 2.
        const Money quantity = lines.at(line).contains(QLatin1Char('x')) ? m(lines.at(line).section(QLatin1Char('x'), 0, 0)) : m("1");
        QCOMPARE(Money::fromDb(f.db->scalar(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM \"Urunler\" WHERE \"UrunNo\"=?"), {product})),
                 stockBefore + quantity);
        // One returned-goods row is written, holding the refund as Tutar.
        QCOMPARE(f.count("Uruniade"), 1);
        QCOMPARE(Money::fromDb(f.db->scalar(QStringLiteral("SELECT \"Tutar\" FROM \"Uruniade\""))), o.refund);
        // A return writes no stock movement.
        QCOMPARE(f.count("UrunHareketleri"), lines.size());
    }

    // The discounted sale returned line by line gives back what it took,
    // its header goes with the last line and its cost follows the lines.
    void discountLineByLine_data() { TestDatabase::addBackendRows(); }
    // Sale of 60 and 50 with discount 10, returned in two steps, each checked against the header
    // and Uruniade.
    void discountLineByLine()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        const qint64 no = f.sale(SaleMode::Nakit, {QStringLiteral("60"), QStringLiteral("50")}, QStringLiteral("10"));
        // Header cost is two lines at 4 each; returning the first line drops it to 4.
        QCOMPARE(Money::fromDb(f.db->scalar(QStringLiteral("SELECT \"AlisFiyati\" FROM \"Satislar\""))), m("8"));
        const QList<qint64> keys = f.lineKeys(no);
        QCOMPARE(f.returns.returnLine(keys[0]).refund, m("60"));
        QCOMPARE(Money::fromDb(f.db->scalar(QStringLiteral("SELECT \"AlisFiyati\" FROM \"Satislar\""))), m("4"));
        // The last line refunds only the 40 left of 100, so the two refunds add up to what the
        // sale took.
        const ReturnOutcome last = f.returns.returnLine(keys[1]);
        QCOMPARE(last.refund, m("40"));
        // Removing the last line removes the header but leaves the breakdown row, zeroed.
        QVERIFY(last.saleRemoved);
        QVERIFY(!f.headerExists(no));
        QCOMPARE(f.breakdown(no), QStringLiteral("0,00;0,00;0,00;0,00"));
        QCOMPARE(Money::fromDb(f.db->scalar(QStringLiteral("SELECT sum(\"Tutar\") FROM \"Uruniade\""))), m("100"));
    }

    // Whole sales: every line back in one posting, the breakdown row and the
    // header removed, the account credited once with the credit part.
    void wholeSale_data()
    {
        // Columns: mode, lines, discount, split, expected refund, account share and number of POS
        // İade movements.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("split");
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("toAccount");
        QTest::addColumn<int>("movements");
        for (const QString& b : TestDatabase::backends()) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(b + QLatin1Char(' ') + QString::fromUtf8(name))) << b;
            };
            // Credit sale of 90: all 90 goes to the account, and the test expects three POS İade
            // rows, one per line.
            row("credit sale of three lines")
                << QStringLiteral("VERESIYE") << QStringList{QStringLiteral("30"), QStringLiteral("20"), QStringLiteral("40")}
                << QString() << QStringList() << QStringLiteral("90") << QStringLiteral("90") << 3;
            row("discounted cash sale") << QStringLiteral("NAKIT") << QStringList{QStringLiteral("60"), QStringLiteral("50")}
                                        << QStringLiteral("10") << QStringList() << QStringLiteral("100")
                                        << QStringLiteral("0") << 0;
            // Split sale of 150 with 50 on credit refunds 150, puts 50 on the account and expects
            // one POS İade row.
            row("split 100 cash + 50 credit")
                << QStringLiteral("COKLUODEME") << QStringList{QStringLiteral("100"), QStringLiteral("50")} << QString()
                << QStringList{QStringLiteral("100"), QString(), QStringLiteral("50")} << QStringLiteral("150")
                << QStringLiteral("50") << 1;
            // A 0,5 x 30 line refunds 15, and the returned quantity must stay 0,5.
            row("half a kilo") << QStringLiteral("NAKIT") << QStringList{QStringLiteral("0,5x30")} << QString()
                               << QStringList() << QStringLiteral("15") << QStringLiteral("0") << 0;
        }
    }
    void wholeSale()
    {
        QFETCH(QString, backend);
        QFETCH(QString, mode);
        QFETCH(QStringList, lines);
        QFETCH(QString, discount);
        QFETCH(QStringList, split);
        Fixture f(backend);
        const SplitResult parts = split.isEmpty() ? SplitResult{}
                                                  : SplitResult{part(split[0]), part(split[1]), part(split[2])};
        const qint64 no = f.sale(modeOf(mode), lines, discount, parts);
        const Money balanceBefore = f.balance();
        // A customer is chosen before asking, so the question carries the amount through payBack.
        f.returns.setChosenCustomer(f.customerNo, QStringLiteral("AHMET YILMAZ"));
        // Asked with Question::Return, the title is ReturnTitle and the text embeds the sale total
        // that the outcome reports.
        const ReturnOutcome asked = f.returns.askSale(f.saleKey(no), f.total(no), SaleReturn::Question::Return);
        // The total passed must match the header's current total; nothingChanges shows a mismatch
        // is refused.
        const ReturnOutcome o = f.returns.returnSale(f.saleKey(no), f.total(no));
        QVERIFY(o.returned);
        QTEST(o.refund.toPlainText(), "refund");
        QTEST(o.toAccount.toPlainText(), "toAccount");
        QVERIFY(asked.outcome.isQuestion());
        QCOMPARE(asked.outcome.title, ReturnTexts::ReturnTitle);
        QCOMPARE(asked.outcome.text, ReturnTexts::payBack(ReturnTexts::SaleReturnQuestion, o.saleTotal.toText()));
        // The outcome lists one entry per returned line.
        QCOMPARE(o.lines.size(), lines.size());
        QVERIFY(!f.headerExists(no));
        // Unlike a line return, a whole-sale return removes the breakdown row too, so breakdown()
        // gives "yok".
        QCOMPARE(f.breakdown(no), QStringLiteral("yok"));
        QVERIFY(f.lineKeys(no).isEmpty());
        QCOMPARE(f.balance(), balanceBefore - o.toAccount);
        QCOMPARE(f.credited(), o.toAccount);
        QTEST(f.db->scalar(QStringLiteral("SELECT count(*) FROM \"cariHareketleri\" WHERE \"HareketTipi\"='POS İade'")).toInt(),
              "movements");
        QCOMPARE(f.count("Uruniade"), lines.size());
        // Returned quantities keep their decimals.
        QCOMPARE(Money::fromDb(f.db->scalar(QStringLiteral("SELECT sum(\"AlisAdedi\") FROM \"Uruniade\""))),
                 [&] {
                     // Adds each line's quantity (the part before 'x', else 1) to compare with the
                     // summed AlisAdedi.
                     Money q;
                     for (const QString& l : lines)
                         q += l.contains(QLatin1Char('x')) ? m(l.section(QLatin1Char('x'), 0, 0)) : m("1");
                     return q;
                 }());
    }

    void accountMovement_data() { TestDatabase::addBackendRows(); }
    // Checks each column of the account movement written when a 40 credit line is returned.
    void accountMovement()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        const qint64 no = f.sale(SaleMode::Veresiye, {QStringLiteral("40")});
        // The second argument is what ends up in KullaniciAdi.
        f.returns.setUser(QStringLiteral("Yönetici"), QStringLiteral("ALİ"));
        f.returns.returnLine(f.lineKeys(no).first());
        QSqlQuery q = f.db->exec(QStringLiteral(
            "SELECT \"Alacak\", \"Borc\", \"Bakiye\", \"islemTipi\", \"HareketTipi\", \"MusteriNo\", \"MusteriAdi\", "
            "\"SatisNo\", \"Tarih\", \"KullaniciAdi\" FROM \"cariHareketleri\" WHERE \"HareketTipi\"='POS İade'"));
        QVERIFY(q.next());
        QCOMPARE(Money::fromDb(q.value(0)), m("40"));
        QCOMPARE(Money::fromDb(q.value(1)), Money());
        // Bakiye holds the balance before the return: 40, which the Alacak of 40 then brings to
        // zero.
        QCOMPARE(Money::fromDb(q.value(2)), m("40")); // the balance before the return
        QCOMPARE(q.value(3).toString(), QStringLiteral("İade"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("POS İade"));
        QCOMPARE(q.value(5).toLongLong(), f.customerNo);
        QCOMPARE(q.value(6).toString(), QStringLiteral("AHMET YILMAZ"));
        QCOMPARE(q.value(7).toString(), QString::number(no));
        // The movement is dated at midnight of the fixed clock's day, not at the clock's time of
        // day.
        QCOMPARE(q.value(8).toString(), QStringLiteral("2026-12-15 00:00:00"));
        QCOMPARE(q.value(9).toString(), QStringLiteral("ALİ"));
        QCOMPARE(f.balance(), Money());
    }

    // The exchange starts from what was not put on an account.
    void exchangeCredit_data()
    {
        // credit is the exchange credit expected after a whole-sale return.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("credit");
        for (const QString& b : TestDatabase::backends()) {
            // A 45 cash sale yields 45 of exchange credit; the same sale on credit yields 0, since
            // all of it went to the account.
            QTest::newRow(qPrintable(b + QStringLiteral(" cash"))) << b << QStringLiteral("NAKIT") << QStringLiteral("45");
            QTest::newRow(qPrintable(b + QStringLiteral(" credit"))) << b << QStringLiteral("VERESIYE") << QStringLiteral("0");
        }
    }
    void exchangeCredit()
    {
        QFETCH(QString, backend);
        QFETCH(QString, mode);
        Fixture f(backend);
        const qint64 no = f.sale(modeOf(mode), {QStringLiteral("45")});
        // Asked with Question::Cancel, the title is CancelTitle and the text is SaleCancelQuestion
        // with no amount.
        const ReturnOutcome asked = f.returns.askSale(f.saleKey(no), f.total(no), SaleReturn::Question::Cancel);
        QCOMPARE(asked.outcome.title, ReturnTexts::CancelTitle);
        QCOMPARE(asked.outcome.text, ReturnTexts::SaleCancelQuestion);
        const ReturnOutcome o = f.returns.returnSale(f.saleKey(no), f.total(no));
        QTEST(o.exchangeCredit().total().toPlainText(), "credit");
    }

    // Returned goods: category of a product that still has one, the free
    // group when the product is gone.
    void returnedGoods_data() { TestDatabase::addBackendRows(); }
    // Two lines, 12 and 13: the first keeps its product with category 7, and every other product
    // is deleted before the returns.
    void returnedGoods()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        const qint64 no = f.sale(SaleMode::Nakit, {QStringLiteral("12"), QStringLiteral("13")});
        const QList<qint64> keys = f.lineKeys(no);
        const qint64 kept = f.db->scalar(QStringLiteral("SELECT \"UrunNo\" FROM \"SatilanUrunler\" WHERE \"UrunSatisNo\"=?"), {keys[0]}).toLongLong();
        f.db->update(QStringLiteral("Urunler"), {{QStringLiteral("KategoriNo"), 7}, {QStringLiteral("GrupAdi"), QStringLiteral("KURUYEMİŞ")}},
                     QStringLiteral("\"UrunNo\"=?"), {kept});
        // Deletes every product except the kept one, so the 13 line's product no longer exists.
        f.db->remove(QStringLiteral("Urunler"), QStringLiteral("\"UrunNo\"<>?"), {kept});
        f.returns.setChosenCustomer(f.customerNo, QStringLiteral("AHMET YILMAZ"));
        // With a chosen customer, the line question embeds the line amount as "12,00".
        QCOMPARE(f.returns.askLine(keys[0]).outcome.text, ReturnTexts::payBack(ReturnTexts::LineQuestion, QStringLiteral("12,00")));
        f.returns.returnLine(keys[0]);
        f.returns.returnLine(keys[1]);
        QSqlQuery q = f.db->exec(QStringLiteral("SELECT \"KategoriNo\", \"KategoriAdi\", \"fiyat\", \"MusteriNo\", \"MusteriAdi\", "
                                                "\"UrunAdi\", \"SeriNumarasi\", \"Tarih\", \"deger\" FROM \"Uruniade\" ORDER BY \"No\""));
        QVERIFY(q.next());
        // The surviving product gives KategoriNo 7 and its GrupAdi as KategoriAdi, with fiyat 12
        // and the chosen customer.
        QCOMPARE(q.value(0).toInt(), 7);
        QCOMPARE(q.value(1).toString(), QStringLiteral("KURUYEMİŞ"));
        QCOMPARE(Money::fromDb(q.value(2)), m("12"));
        QCOMPARE(q.value(3).toString(), QString::number(f.customerNo));
        QCOMPARE(q.value(4).toString(), QStringLiteral("AHMET YILMAZ"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("ÜRÜN 12"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("2026-12-15 00:00:00"));
        // deger is 1 for the line whose product still exists.
        QCOMPARE(q.value(8).toInt(), 1);
        QVERIFY(q.next());
        // For the deleted product the row falls back to category 0, the "Serbest Satış Grubu"
        // group, and a null fiyat.
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Serbest Satış Grubu"));
        QVERIFY(q.value(2).isNull());
    }

    // "No", a failure in the middle and a second return of the same line or
    // sale change nothing.
    void nothingChanges_data()
    {
        // how names the case: no-* asks only, failure-* hits a failing header write, stale-*
        // returns what another counter already returned, and changed-sale returns a sale whose
        // total has changed.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("how");
        for (const QString& b : TestDatabase::backends())
            for (const char* how : {"no-line", "no-sale", "failure-line", "failure-sale", "stale-line", "stale-sale",
                                    "changed-sale"})
                QTest::newRow(qPrintable(b + QLatin1Char(' ') + QString::fromUtf8(how))) << b << QString::fromUtf8(how);
    }
    void nothingChanges()
    {
        QFETCH(QString, backend);
        QFETCH(QString, how);
        Fixture f(backend);
        // A 30 + 20 credit sale; the key, sale key and total are read before any case-specific
        // step.
        const qint64 no = f.sale(SaleMode::Veresiye, {QStringLiteral("30"), QStringLiteral("20")});
        const qint64 key = f.lineKeys(no).first();
        const qint64 saleKey = f.saleKey(no);
        const Money seen = f.total(no);
        // Cases ending in "-line" work on the first line, all others on the whole sale.
        const bool line = how.endsWith(QLatin1String("-line"));
        if (how.startsWith(QLatin1String("stale"))) {
            // Another counter returned it first.
            SaleReturn other(*f.db);
            // The other SaleReturn must succeed so that this one then meets a record already
            // returned.
            QVERIFY(line ? other.returnLine(key).returned : other.returnSale(saleKey, seen).returned);
        }
        // Returning the last line lowers the total below seen, so the later whole-sale call
        // carries an outdated total.
        if (how == QLatin1String("changed-sale"))
            QVERIFY(f.returns.returnLine(f.lineKeys(no).last()).returned);
        // Taken after the setup steps, so the comparison covers only the attempt under test.
        const QString before = f.snapshot();
        // The header is the posting's last write: make it fail there.
        if (how.startsWith(QLatin1String("failure")))
            failHeaderWrites(*f.db, true);
        // "No": the question is all that happens.
        const ReturnOutcome asked =
            line ? f.returns.askLine(key) : f.returns.askSale(saleKey, seen, SaleReturn::Question::Cancel);
        // Stays default in the no-* cases, which never reach the return call.
        ReturnOutcome o;
        bool failed = false;
        if (!how.startsWith(QLatin1String("no"))) {
            // With the header blocked, the failure surfaces as a DbError thrown out of the return
            // call.
            try {
                o = line ? f.returns.returnLine(key) : f.returns.returnSale(saleKey, seen);
            } catch (const DbError&) {
                failed = true;
            }
        }
        // Refusal text expected for stale and changed records.
        const QString stale = QStringLiteral("Seçili kayıt değişmiş. Liste yenilendi, lütfen tekrar deneyiniz.");
        if (how.startsWith(QLatin1String("failure"))) {
            QVERIFY(failed);
            // The triggers are dropped before the final snapshot; the test still requires that
            // nothing written before the failing header write remains.
            failHeaderWrites(*f.db, false);
        } else if (how.startsWith(QLatin1String("no"))) {
            QVERIFY(asked.outcome.isQuestion());
        } else {
            // Refused when asked and again when written.
            for (const ReturnOutcome& r : {asked, o}) {
                QVERIFY(!r.returned);
                QVERIFY(r.outcome.isRefused());
                QCOMPARE(r.outcome.text, stale);
            }
        }
        // Every case must leave all eight tables exactly as they were before the attempt.
        QCOMPARE(f.snapshot(), before);
    }
};

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestSaleReturn)
#include "tst_salereturn.moc"
