/*
 * Exercises sale completion end to end through a Fixture that builds a TestShop database on a
 * chosen backend with a fixed clock and opens a PosSession for one workstation. Each test fills a
 * cart through the session and finishes it with complete() or checkout(). It then reads the
 * written tables back with plain SQL to check totals, balances, stock, sale numbers and texts.
 * Many tests run once per backend through their data functions. SaleReceipt, DiscountForm,
 * HeldSales, SaleReturn and CashSummary are checked against what the sales left behind. Because
 * the clock is shared state, cleanup() resets it after each test.
 */
#include "TestShop.h"
#include "common/AmountText.h"
#include "data/Migrations.h"
#include "data/NumberCounters.h"
#include "common/Clock.h"
#include "common/Tone.h"
#include "data/DbError.h"
#include "data/Migrations.h"
#include "retail/DiscountForm.h"
#include "retail/HeldSales.h"
#include "retail/PosSession.h"
#include "retail/RetailTexts.h"
#include "retail/SaleCompletion.h"
#include "retail/SaleReceipt.h"
#include "retail/SaleReturn.h"
#include "cash/CashSummary.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"

#include <QSqlQuery>
#include <QTest>

namespace {

using Kind = PosOutcome::Kind;

// Parses a money literal and dereferences the optional result, so the text must be a valid amount;
// both comma forms such as "12,5" and whole forms such as "150" are used below.
Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// A test shop whose clock is fixed at construction, plus a PosSession for workstation "kasa-1"
// over the same database and settings; the helpers insert rows and read single values back.
struct Fixture : TestShop {
    // Tone sink passed to the fixture's session and to the extra sessions some tests build from
    // this fixture.
    RecordingTone tone;
    std::unique_ptr<PosSession> pos;
    explicit Fixture(const QString& backend) : TestShop(backend, QDateTime(QDate(2026, 12, 15), QTime(10, 15, 30)))
    {
        // The session is created after TestShop has set up the database and settings it is handed;
        // tests that need a second view of the same stored carts build more sessions on *db.
        pos = std::make_unique<PosSession>(*db, settings, tone, QStringLiteral("kasa-1"));
    }
    // Inserts a product whose barcode is also part of its name, at the given sale price and stock,
    // with a unit cost of 1, and returns the new row's number; that cost is why a one-unit sale
    // records AlisFiyati 1.
    qint64 product(const QString& barcode, const char* price, const char* stock = "0")
    {
        return db->insert(QStringLiteral("Urunler"),
                          {{QStringLiteral("UrunAdi"), QStringLiteral("ÜRÜN ") + barcode},
                           {QStringLiteral("SeriNumarasi"), barcode},
                           {QStringLiteral("BirimSatisFiyati"), m(price).toDb()},
                           {QStringLiteral("BirimAlisFiyati"), Money::fromInt(1).toDb()},
                           {QStringLiteral("StoktakiBirimMiktari"), m(stock).toDb()}});
    }
    // Inserts a customer with an opening balance; "1" in BabaAdi is the blacklisted case, the same
    // value refusals() sets by UPDATE.
    qint64 customer(const QString& name, const char* balance, bool blacklisted = false)
    {
        return db->insert(QStringLiteral("Musteriler"),
                          {{QStringLiteral("AdiSoyadi"), name},
                           {QStringLiteral("ToplamBorc"), m(balance).toDb()},
                           {QStringLiteral("BabaAdi"), blacklisted ? QStringLiteral("1") : QStringLiteral("0")}});
    }
    // A cart of one line of the given price.
    void cart(const char* price, const char* quantity = "1")
    {
        // The barcode comes from the current line count, so each call creates a fresh product (B0,
        // B1, ...) with stock 10; the count does not change between this insert and the scan, so
        // both name the same barcode.
        product(QStringLiteral("B%1").arg(pos->lines().size()), price, "10");
        // The multiplier is the quantity text followed by "x" and applies to the next scan, e.g.
        // "1,5" becomes "1,5x".
        pos->setMultiplier(QString::fromUtf8(quantity) + QLatin1Char('x'));
        // The helper checks that the scan really added a line before the test goes on.
        QCOMPARE(pos->scanBarcode(QStringLiteral("B%1").arg(pos->lines().size())).kind, Kind::LineAdded);
    }
    void choose(qint64 customerNo)
    {
        // Looks up the customer by number and dereferences the result, so the number must still
        // exist when this is called.
        pos->pickCustomer(*Customers::byNumber(*db, customerNo));
    }
    // value returns the single result of a query, money converts it with Money::fromDb, and count
    // puts the table name into a quoted count(*) query.
    QVariant value(const QString& sql, const QVariantList& binds = {}) { return db->scalar(sql, binds); }
    Money money(const QString& sql) { return Money::fromDb(value(sql)); }
    int count(const QString& table) { return value(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt(); }
};

} // namespace

class TestSaleCompletion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so a clock fixed inside one test, as in exchangeAddsUp, does
    // not carry into the next.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Adds one "backend" row per database backend, the same rows split_data builds by hand.
    void creditSale_data() { TestDatabase::addBackendRows(); }
    void creditSale()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        const qint64 c = f.customer(QStringLiteral("AHMET YILMAZ"), "40");
        f.cart("150");
        f.choose(c);
        // Credit sale with a note; completion records it and clears the session, so afterwards the
        // cart is empty and no customer is chosen.
        const PosOutcome o = f.pos->complete(SaleMode::Veresiye, {}, QStringLiteral("kapıda"));
        QCOMPARE(o.kind, Kind::Completed);
        // The first sale on an empty database gets 7000001, and that number is written back to the
        // workstation's SonSatisNo setting.
        QCOMPARE(o.saleNo, qint64(7000001));
        // The notice shows the new balance: the opening 40 plus the 150 on credit gives 190, the
        // same value stored in ToplamBorc.
        QCOMPARE(o.notice, QStringLiteral("Satış kaydedildi. Fiş No: 7000001\nAHMET YILMAZ yeni bakiye: 190,00"));
        QCOMPARE(f.settings.read(Setting::SonSatisNo), QStringLiteral("7000001"));
        QVERIFY(f.pos->isEmpty());
        QCOMPARE(f.pos->customerNo(), qint64(0));

        QCOMPARE(f.money(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\"")), m("190"));
        // Exactly one account movement is written: Borc 150, Alacak zero, and Bakiye 40, the
        // balance before this sale rather than after; its description joins the sale number and
        // the note.
        QSqlQuery mv = f.db->exec(QStringLiteral(
            "SELECT \"Borc\", \"Alacak\", \"Bakiye\", \"Aciklama\", \"islemTipi\", \"HareketTipi\", \"MusteriNo\", "
            "\"MusteriAdi\", \"SatisNo\" FROM \"cariHareketleri\""));
        QVERIFY(mv.next());
        QCOMPARE(Money::fromDb(mv.value(0)), m("150"));
        QCOMPARE(Money::fromDb(mv.value(1)), Money());
        QCOMPARE(Money::fromDb(mv.value(2)), m("40"));
        QCOMPARE(mv.value(3).toString(), QStringLiteral("7000001 nolu fişe ait ürünler. NOT: kapıda"));
        QCOMPARE(mv.value(4).toString(), QStringLiteral("Borç"));
        QCOMPARE(mv.value(5).toString(), QStringLiteral("POS Satış"));
        QCOMPARE(mv.value(6).toLongLong(), c);
        QCOMPARE(mv.value(7).toString(), QStringLiteral("AHMET YILMAZ"));
        QCOMPARE(mv.value(8).toString(), QStringLiteral("7000001"));
        QVERIFY(!mv.next());

        // The header keeps the day with a zero time and the clock's hours and minutes separately;
        // AlisFiyati 1 is one unit at cost 1, Kazanc is zero without a discount, and MusteriAdi
        // here holds the note, not the name.
        QSqlQuery h = f.db->exec(QStringLiteral(
            "SELECT \"SatisNo\", \"SatisTarihi\", \"SatisSaati\", \"ToplamTutar\", \"AlisFiyati\", \"Kazanc\", "
            "\"MusteriNo\", \"MusteriAdi\", \"SatisTipi\" FROM \"Satislar\""));
        QVERIFY(h.next());
        QCOMPARE(h.value(0).toLongLong(), qint64(7000001));
        QCOMPARE(h.value(1).toString(), QStringLiteral("2026-12-15 00:00:00"));
        QCOMPARE(h.value(2).toString(), QStringLiteral("10:15"));
        QCOMPARE(Money::fromDb(h.value(3)), m("150"));
        QCOMPARE(Money::fromDb(h.value(4)), m("1"));
        QCOMPARE(Money::fromDb(h.value(5)), Money());
        QCOMPARE(h.value(6).toLongLong(), c);
        QCOMPARE(h.value(7).toString(), QStringLiteral("kapıda"));
        QCOMPARE(h.value(8).toString(), QStringLiteral("VERESIYE"));

        // The payment row puts the whole 150 under borc; DetayliTarih carries the clock's time of
        // day on a constant date part rather than on the sale day.
        QSqlQuery p = f.db->exec(QStringLiteral(
            "SELECT \"nakit\", \"kart\", \"borc\", \"internet\", \"DetayliTarih\", \"satisNo\" FROM \"satisHareketleri\""));
        QVERIFY(p.next());
        QCOMPARE(Money::fromDb(p.value(0)), Money());
        QCOMPARE(Money::fromDb(p.value(1)), Money());
        QCOMPARE(Money::fromDb(p.value(2)), m("150"));
        QCOMPARE(Money::fromDb(p.value(3)), Money());
        QCOMPARE(p.value(4).toString(), QStringLiteral("1899-12-30 10:15:30"));
        QCOMPARE(p.value(5).toString(), QStringLiteral("7000001"));

        // Unlike the header, the sold line carries the customer's number and name.
        QSqlQuery l = f.db->exec(QStringLiteral("SELECT \"MusteriNo\", \"MusteriAdi\" FROM \"SatilanUrunler\""));
        QVERIFY(l.next());
        QCOMPARE(l.value(0).toLongLong(), c);
        QCOMPARE(l.value(1).toString(), QStringLiteral("AHMET YILMAZ"));
    }

    // Split payments: the payment columns, the balance, the movement.
    void split_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("nakit");
        QTest::addColumn<QString>("kart");
        QTest::addColumn<QString>("borc");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("text"); // the movement's description; empty: no movement
        // For each backend, three splits of a 150 sale to a customer owing 40: 100 cash and 50
        // credit leaves 40 + 50 = 90; all 150 on credit gives 190; cash and card alone leave 40
        // and write no movement, so the expected text is empty.
        for (const QString& b : TestDatabase::backends()) {
            const QByteArray tag = b.toUtf8();
            QTest::newRow(tag + " cash and credit")
                << b << "100" << "" << "50" << "90"
                << "7000001 nolu fişe ait ürünler, Bölünmüş Ödeme, NAKİT:100,00, KART:0,00, BORÇ:50,00";
            QTest::newRow(tag + " credit alone") << b << "" << "" << "150" << "190"
                                                 << "7000001 nolu fişe ait ürünler, Bölünmüş Ödeme";
            QTest::newRow(tag + " cash and card") << b << "100" << "50" << "" << "40" << "";
        }
    }
    void split()
    {
        QFETCH(QString, backend);
        QFETCH(QString, nakit);
        QFETCH(QString, kart);
        QFETCH(QString, borc);
        QFETCH(QString, balance);
        QFETCH(QString, text);
        Fixture f(backend);
        const qint64 c = f.customer(QStringLiteral("AYŞE"), "40");
        f.cart("150");
        f.choose(c);
        SplitResult s;
        // An empty column becomes an absent part, not a zero amount, so the SplitResult holds only
        // the parts that were given.
        auto part = [](const QString& t) { return t.isEmpty() ? std::nullopt : Money::parse(t); };
        s.nakit = part(nakit);
        s.kart = part(kart);
        s.borc = part(borc);
        QCOMPARE(f.pos->complete(SaleMode::Coklu, s).kind, Kind::Completed);
        // Absent parts are read back as zero in their payment columns.
        QCOMPARE(f.money(QStringLiteral("SELECT \"nakit\" FROM \"satisHareketleri\"")), s.nakit.value_or(Money()));
        QCOMPARE(f.money(QStringLiteral("SELECT \"kart\" FROM \"satisHareketleri\"")), s.kart.value_or(Money()));
        QCOMPARE(f.money(QStringLiteral("SELECT \"borc\" FROM \"satisHareketleri\"")), s.borc.value_or(Money()));
        QCOMPARE(f.money(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\"")), m(balance.toUtf8()));
        QCOMPARE(f.value(QStringLiteral("SELECT \"Aciklama\" FROM \"cariHareketleri\"")).toString(), text);
        // The header names the customer only when part of the sale went on credit; a cash-and-card
        // split records customer 0 even though one was chosen.
        QCOMPARE(f.value(QStringLiteral("SELECT \"MusteriNo\" FROM \"Satislar\"")).toLongLong(),
                 text.isEmpty() ? qint64(0) : c);
        QCOMPARE(f.value(QStringLiteral("SELECT \"SatisTipi\" FROM \"Satislar\"")).toString(),
                 QStringLiteral("COKLUODEME"));
    }

    void discountAndStock_data() { TestDatabase::addBackendRows(); }
    void discountAndStock()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        // Stock 2 against a quantity of 5 is allowed and goes negative.
        const qint64 p = f.product(QStringLiteral("S"), "30", "2");
        f.pos->setMultiplier(QStringLiteral("5x"));
        f.pos->scanBarcode(QStringLiteral("S"));
        // The general discount is taken off the amount of the line as
        // charged, here a price typed by hand (110 instead of 5 × 22).
        QCOMPARE(f.pos->setLinePrice(0, m("22")).kind, Kind::Changed);
        // With the hand-set line amount of 110 and a general discount of 10, the total is 110 − 10
        // = 100, and the 10 is recorded both as Kazanc and as indirim.
        f.pos->setGeneralDiscount(m("10"));
        QCOMPARE(f.pos->complete(SaleMode::Kart).kind, Kind::Completed);
        QCOMPARE(f.money(QStringLiteral("SELECT \"ToplamTutar\" FROM \"Satislar\"")), m("100"));
        QCOMPARE(f.money(QStringLiteral("SELECT \"Kazanc\" FROM \"Satislar\"")), m("10"));
        QCOMPARE(f.money(QStringLiteral("SELECT \"indirim\" FROM \"satisHareketleri\"")), m("10"));
        QCOMPARE(f.money(QStringLiteral("SELECT \"kart\" FROM \"satisHareketleri\"")), m("100"));
        // With no customer chosen, the sold line's MusteriAdi is the literal "Müşteri".
        QCOMPARE(f.value(QStringLiteral("SELECT \"MusteriAdi\" FROM \"SatilanUrunler\"")).toString(),
                 QStringLiteral("Müşteri"));
        // Stock goes 2 − 5 = −3; the stock movement records 5 out, nothing in, the resulting −3,
        // and the clock's time.
        QCOMPARE(f.money(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM \"Urunler\"")), m("-3"));
        QSqlQuery mv = f.db->exec(
            QStringLiteral("SELECT \"UrunNo\", \"Giris\", \"Cikis\", \"Bakiye\", \"Saat\" FROM \"UrunHareketleri\""));
        QVERIFY(mv.next());
        QCOMPARE(mv.value(0).toLongLong(), p);
        QCOMPARE(Money::fromDb(mv.value(1)), Money());
        QCOMPARE(Money::fromDb(mv.value(2)), m("5"));
        QCOMPARE(Money::fromDb(mv.value(3)), m("-3"));
        QCOMPARE(mv.value(4).toString(), QStringLiteral("1899-12-30 10:15:30"));
        // A card sale writes no account movement.
        QCOMPARE(f.count(QStringLiteral("cariHareketleri")), 0);
    }

    // A deleted product sells like a free-sale line; stock moves relative
    // to the stored value, whatever the counter read before.
    void freeLinesAndRelativeStock()
    {
        Fixture f(QStringLiteral("sqlite"));
        f.product(QStringLiteral("A"), "5", "10");
        const qint64 gone = f.product(QStringLiteral("G"), "5", "10");
        f.pos->scanBarcode(QStringLiteral("A"));
        f.pos->scanBarcode(QStringLiteral("G"));
        // The product row is deleted after its line is already in the cart; completion still sells
        // that line.
        f.db->remove(QStringLiteral("Urunler"), QStringLiteral("\"UrunNo\"=?"), {gone});
        // Another counter sold 4 meanwhile.
        f.db->exec(QStringLiteral("UPDATE \"Urunler\" SET \"StoktakiBirimMiktari\" = ?"), {m("6").toDb()});
        // The remaining product goes from 6 to 5: the sale subtracts its quantity from the stored
        // value, not from the 10 seen at scan time. Both lines become sold rows, only the existing
        // product gets a stock movement, and cash is 5 + 5 = 10.
        QCOMPARE(f.pos->complete(SaleMode::Nakit).kind, Kind::Completed);
        QCOMPARE(f.money(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM \"Urunler\"")), m("5"));
        QCOMPARE(f.count(QStringLiteral("SatilanUrunler")), 2);
        QCOMPARE(f.count(QStringLiteral("UrunHareketleri")), 1);
        QCOMPARE(f.money(QStringLiteral("SELECT \"nakit\" FROM \"satisHareketleri\"")), m("10"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("change"); // what happens to the customer after the choice
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << "delete" << RetailTexts::CustomerGone;
        QTest::newRow("blacklisted") << "blacklist" << Customer::BlacklistMessage;
        QTest::newRow("none chosen") << "none" << RetailTexts::NoCustomer;
    }
    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        Fixture f(QStringLiteral("sqlite"));
        const qint64 c = f.customer(QStringLiteral("VELİ"), "0");
        f.cart("10");
        // In the "none" row no customer is chosen; in the others the choice is made first and the
        // customer's row then changes underneath the session, so complete() refuses based on the
        // row's state at completion.
        if (change != QLatin1String("none"))
            f.choose(c);
        if (change == QLatin1String("delete"))
            f.db->remove(QStringLiteral("Musteriler"));
        if (change == QLatin1String("blacklist"))
            f.db->exec(QStringLiteral("UPDATE \"Musteriler\" SET \"BabaAdi\"='1'"));
        const PosOutcome o = f.pos->complete(SaleMode::Veresiye);
        // A refusal keeps the cart and writes nothing: no header, no sold lines, and no sale
        // number in the settings.
        QVERIFY(o.isRefused());
        QCOMPARE(o.outcome.text, message);
        QCOMPARE(f.pos->lines().size(), 1);
        QCOMPARE(f.count(QStringLiteral("Satislar")), 0);
        QCOMPARE(f.count(QStringLiteral("SatilanUrunler")), 0);
        QVERIFY(f.settings.read(Setting::SonSatisNo).isEmpty());
    }

    // The last row of the posting fails: nothing of the sale remains.
    void failureLeavesNothing_data() { TestDatabase::addBackendRows(); }
    void failureLeavesNothing()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        const qint64 c = f.customer(QStringLiteral("AHMET"), "40");
        f.cart("150");
        f.choose(c);
        // Dropping the movement table makes the last write of a credit sale fail; complete() lets
        // DbError through, and every earlier write of that sale is gone as well.
        f.db->exec(QStringLiteral("DROP TABLE \"cariHareketleri\""));
        QVERIFY_THROWS_EXCEPTION(DbError, f.pos->complete(SaleMode::Veresiye));
        for (const char* t : {"Satislar", "SatilanUrunler", "UrunHareketleri", "satisHareketleri"})
            QCOMPARE(f.count(QString::fromLatin1(t)), 0);
        // Stock stays at the helper's 10 and the balance at 40, while the cart and the number
        // setting are untouched, so the same sale can be tried again.
        QCOMPARE(f.money(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM \"Urunler\"")), m("10"));
        QCOMPARE(f.money(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\"")), m("40"));
        QCOMPARE(f.pos->lines().size(), 1);
        QVERIFY(f.settings.read(Setting::SonSatisNo).isEmpty());
    }

    // The number a sale gets and records for the workstation (the rules
    // themselves are NumberCounters' tests).
    void numbers_data() { TestDatabase::addBackendRows(); }
    void numbers()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        f.settings.write(Setting::SonSatisNo, QStringLiteral("7000050"));
        f.cart("10");
        // The line carries its sale number from the moment it is scanned; with no sales recorded
        // yet it is 7000001, not one above the higher setting.
        QCOMPARE(f.pos->lines().first().saleNo, qint64(7000001));
        QCOMPARE(f.pos->complete(SaleMode::Nakit).saleNo, qint64(7000001));
        // After completion the setting holds the number used; flush() writes it to the "ayarlar"
        // file, and a fresh SettingsStore on that file reads it back.
        QCOMPARE(f.settings.read(Setting::SonSatisNo), QStringLiteral("7000001"));
        f.settings.flush();
        QCOMPARE(SettingsStore(f.folder.filePath(QStringLiteral("ayarlar"))).read(Setting::SonSatisNo),
                 QStringLiteral("7000001"));
        // Once a sale is recorded, the same setting of 7000050 leads to 7000051; which source
        // decides in which case is left to NumberCounters' own tests.
        f.settings.write(Setting::SonSatisNo, QStringLiteral("7000050"));
        f.cart("10");
        QCOMPARE(f.pos->complete(SaleMode::Nakit).saleNo, qint64(7000051));
        // With the setting removed, numbering continues from the highest recorded number, 7000051,
        // giving 7000052.
        f.settings.remove(Setting::SonSatisNo);
        f.cart("10");
        QCOMPARE(f.pos->complete(SaleMode::Nakit).saleNo, qint64(7000052));
        QCOMPARE(f.value(QStringLiteral("SELECT max(\"SatisNo\") FROM \"Satislar\"")).toLongLong(), qint64(7000052));
    }

    // Two counters on one database, each with its own settings: numbers
    // never repeat; the database refuses a repeated number outright.
    void twoCounters_data() { TestDatabase::addBackendRows(); }
    void twoCounters()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        // openTwo gives two connections to one database under the temporary folder; each session
        // then gets its own settings file and workstation name.
        auto [a, b] = TestDatabase::openTwo(backend, dir.path());
        a->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("ÇAY")},
                                              {QStringLiteral("SeriNumarasi"), QStringLiteral("1")},
                                              {QStringLiteral("BirimSatisFiyati"), m("10").toDb()},
                                              {QStringLiteral("StoktakiBirimMiktari"), m("100").toDb()}});
        SettingsStore sa(dir.filePath(QStringLiteral("a"))), sb(dir.filePath(QStringLiteral("b")));
        RecordingTone tone;
        PosSession pa(*a, sa, tone, QStringLiteral("kasa-1")), pb(*b, sb, tone, QStringLiteral("kasa-2"));
        QList<qint64> numbers;
        // Three rounds alternate between the two counters, one unit each time, and the six numbers
        // come out consecutive with no gap or repeat.
        for (int i = 0; i < 3; ++i)
            for (PosSession* p : {&pa, &pb}) {
                p->scanBarcode(QStringLiteral("1"));
                numbers << p->complete(SaleMode::Nakit).saleNo;
            }
        QCOMPARE(numbers, (QList<qint64>{7000001, 7000002, 7000003, 7000004, 7000005, 7000006}));
        // Read through b after six one-unit sales made through both connections: 100 − 6 = 94, so
        // both sessions changed the same row.
        QCOMPARE(Money::fromDb(b->scalar(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM \"Urunler\""))), m("94"));
        // 7000003 was already issued, so a direct insert of it is refused by the database.
        QVERIFY_THROWS_EXCEPTION(DbError, a->insert(QStringLiteral("Satislar"), {{QStringLiteral("SatisNo"), 7000003}}));
    }

    // A database whose counters once shared numbers still opens: the old
    // sales keep theirs, new sales never repeat one.
    void uniqueNumbersOnOldData_data() { TestDatabase::addBackendRows(); }
    void uniqueNumbersOnOldData()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        // Back to the database as it was before numbers were unique.
        f.db->exec(QStringLiteral("DROP INDEX \"ix_Satislar_SatisNo\""));
        f.db->exec(QStringLiteral("DROP INDEX \"ix_satisHareketleri_satisNo_length\""));
        f.db->exec(QStringLiteral("CREATE INDEX \"ix_Satislar_SatisNo\" ON \"Satislar\" (\"SatisNo\")"));
        f.db->exec(QStringLiteral("DELETE FROM \"kalvero_surum\" WHERE \"surum\" >= 5"));
        // Two old sales share 7000001, which the dropped index setup would not have allowed.
        for (int i = 0; i < 2; ++i)
            f.db->insert(QStringLiteral("Satislar"), {{QStringLiteral("SatisNo"), 7000001}});
        // migrate() has to succeed over those duplicates and still reach the latest schema
        // version.
        f.db->migrate();
        QCOMPARE(f.db->schemaVersion(), Migrations::latestVersion());
        // With the setting cleared, the next number follows the highest recorded one, 7000001,
        // giving 7000002.
        f.settings.write(Setting::SonSatisNo, QString());
        f.cart("10");
        QCOMPARE(f.pos->complete(SaleMode::Nakit).saleNo, qint64(7000002));
        // Repeats are refused again for new numbers while both old rows stay: 2 old + 1 new = 3
        // rows.
        QVERIFY_THROWS_EXCEPTION(DbError, f.db->insert(QStringLiteral("Satislar"), {{QStringLiteral("SatisNo"), 7000002}}));
        QCOMPARE(f.count(QStringLiteral("Satislar")), 3);
    }

    void receiptTexts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("nakit");
        QTest::addColumn<QString>("kart");
        QTest::addColumn<QString>("borc");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("footer"); // Alan1 | Alan2
        const int coklu = int(SaleMode::Coklu);
        QTest::newRow("cash") << int(SaleMode::Nakit) << "" << "" << "" << "Ödeme Türü : NAKİT "
                              << "Ödeme Türü : NAKIT|";
        QTest::newRow("credit") << int(SaleMode::Veresiye) << "" << "" << ""
                                << "Müşteri Adı : AYŞE\nÖdeme Türü : VERESİYE "
                                << "Ödeme Türü : VERESIYE|Müşteri :AYŞE";
        QTest::newRow("internet") << int(SaleMode::Internet) << "" << "" << ""
                                  << "Müşteri Adı : AYŞE\nÖdeme Türü : INTERNET "
                                  << "Ödeme Türü : INTERNET|Müşteri :AYŞE";
        // Split amounts are shown with thousands dots and decimal commas, e.g. 1250 becomes
        // "1.250,00", and only the parts that are present appear, joined by "+".
        QTest::newRow("cash and card") << coklu << "100" << "50" << ""
                                       << "Ödeme Türü : NAKİT(100,00) +KART(50,00) "
                                       << "Ödeme Türü : NAKİT(100,00) +KART(50,00) |";
        QTest::newRow("card and credit") << coklu << "" << "1250" << "50"
                                         << "Müşteri :AYŞE Ödeme Türü : KART(1.250,00) +VERESİYE(50,00) "
                                         << "Ödeme Türü : KART(1.250,00) +VERESİYE(50,00) |Müşteri :AYŞE";
        QTest::newRow("credit alone") << coklu << "" << "" << "150" << "Ödeme Türü : VERESİYE(150,00) "
                                      << "Ödeme Türü : VERESİYE(150,00) |";
    }
    void receiptTexts()
    {
        QFETCH(int, mode);
        QFETCH(QString, nakit);
        QFETCH(QString, kart);
        QFETCH(QString, borc);
        QFETCH(QString, dialog);
        QFETCH(QString, footer);
        auto part = [](const QString& t) { return t.isEmpty() ? std::nullopt : Money::parse(t); };
        SaleRequest r;
        r.mode = SaleMode(mode);
        r.customerName = QStringLiteral("AYŞE");
        // The split is built from the columns in order nakit, kart, borc, with empty columns as
        // absent parts.
        r.split = {part(nakit), part(kart), part(borc)};
        r.total = m("150");
        QCOMPARE(SaleReceipt::dialogPaymentLine(r), dialog);
        // Without a logged-in user the footer has five fields: the payment line first, the
        // customer field second, the fourth empty when there is no discount, and the total 150,00
        // last.
        const QStringList alan = SaleReceipt::footer(r);
        QCOMPARE(alan.size(), 5);
        QCOMPARE(alan[0] + QLatin1Char('|') + alan[1], footer);
        QCOMPARE(alan[3], QString());
        QCOMPARE(alan[4], QStringLiteral("150,00"));
        // With no discount the discount text is "0 TL".
        QCOMPARE(SaleReceipt::discountText(std::nullopt), QStringLiteral("0 TL"));
        // A logged-in user takes Alan1; the discount goes to Alan4.
        r.userType = QStringLiteral("Yönetici");
        r.userName = QStringLiteral("ali");
        r.discount = m("10");
        // A user's "type : name" takes the first field and moves the payment and customer fields
        // one place on, while the discount fills the fourth as "İndirim : 10,00".
        const QStringList withUser = SaleReceipt::footer(r);
        QCOMPARE(withUser[0], QStringLiteral("Yönetici : ali"));
        QCOMPARE(withUser[1] + QLatin1Char('|') + withUser[2], footer);
        QCOMPARE(withUser[3], QStringLiteral("İndirim : 10,00"));
    }

    // The receipt shows the number the sale was recorded under, even when
    // another counter took the number the cart was opened with.
    void receiptShowsRecordedNumber_data() { TestDatabase::addBackendRows(); }
    void receiptShowsRecordedNumber()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        // Two units at 12,5 make a 25,00 line, and the cart already carries number 7000001 for it.
        f.cart("12,5", "2");
        QCOMPARE(f.pos->lines().at(0).saleNo, qint64(7000001));
        // Another counter's sale takes the number meanwhile.
        f.db->transaction([&] {
            const qint64 taken = NumberCounters::issue(*f.db, NumberCounters::Kind::Sale, 0);
            f.db->insert(QStringLiteral("Satislar"), {{QStringLiteral("SatisNo"), taken}});
        });
        // Manufacturer 1 gets a name that the printed receipt is expected to contain.
        f.db->update(QStringLiteral("Ureticiler"), {{QStringLiteral("UreticiAdi"), QStringLiteral("FINDIK EVİ")}},
                     QStringLiteral("\"UreticiNo\"=1"));
        RecordingPrintSink sink;
        f.pos->setGeneralDiscount(m("5"));
        // Printing checkout completes with no notice text and records the sale under 7000002, the
        // next free number, not the cart's 7000001.
        const PosOutcome o = f.pos->checkout(SaleMode::Nakit, PosSession::Receipt::Print, sink);
        QCOMPARE(o.kind, Kind::Completed);
        QVERIFY(o.outcome.text.isEmpty());
        QCOMPARE(o.saleNo, qint64(7000002));
        QCOMPARE(sink.jobs().size(), 1);
        const QString text = sink.jobs().at(0).text;
        // The one print job has to name the recorded number, the line (2,00 × 12,50 = 25,00), the
        // total after the 5,00 discount (20,00), the payment type and the discount.
        for (const char* part : {"Fiş No : 7000002", "FINDIK EVİ", "ÜRÜN B0", "2,00", "12,50", "25,00", "Toplam :",
                                 "20,00", "Ödeme Türü : NAKIT", "İndirim : 5,00", "***MALİ DEĞERİ YOKTUR***"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        // Printed again later, the receipt shows the sale's own day and time.
        Clock::setFixed(QDateTime(QDate(2027, 1, 20), QTime(9, 0)));
        // recordedData is built from the stored sale, so with the clock moved on, the date field
        // still shows the sale's own day and time.
        const auto again = SaleReceipt::recordedData(*f.db, 7000002, 0, QString());
        QVERIFY(again);
        QCOMPARE(again->lists().value(ReportData::Tablo3).value(0).value(QStringLiteral("Alan1")).toString(),
                 QStringLiteral("Tarih : 15.12.2026 10:15"));
    }

    // A design or a printer that cannot be used stops the sale before
    // anything is written.
    void receiptRefusals_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("printer");
        // One row names a design file that does not exist; the other names a printer outside the
        // sink's known list.
        QTest::newRow("missing design") << "olmayan_fis.html" << "";
        QTest::newRow("unknown printer") << "" << "YOK_YAZICI";
    }
    void receiptRefusals()
    {
        QFETCH(QString, design);
        QFETCH(QString, printer);
        TempDataFolder folder;
        Fixture f(QStringLiteral("sqlite"));
        f.settings.write(Setting::FisTasarim, design);
        f.settings.write(Setting::FisYazicisi, printer);
        f.cart("10");
        RecordingPrintSink sink;
        // Only "FIS" is known to the sink, so "YOK_YAZICI" cannot be used.
        sink.setKnownPrinters({QStringLiteral("FIS")});
        const PosOutcome o = f.pos->checkout(SaleMode::Nakit, PosSession::Receipt::Print, sink);
        QVERIFY(o.isRefused());
        // The refusal text names the design when one was set, and otherwise the printer.
        QVERIFY(o.outcome.text.contains(design.isEmpty() ? printer : design));
        // Nothing is printed, no header or payment row is written, and the cart keeps its line.
        QVERIFY(sink.jobs().isEmpty());
        QCOMPARE(f.count(QStringLiteral("Satislar")), 0);
        QCOMPARE(f.count(QStringLiteral("satisHareketleri")), 0);
        QCOMPARE(f.pos->lines().size(), 1);
    }

    // Park two lines in slot 2, restart, restore: the lines come back
    // exactly; a second counter cannot restore the same hold.
    void holds_data() { TestDatabase::addBackendRows(); }
    void holds()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        // With an empty cart and nothing held, opening the holds is refused with NothingToHold.
        QCOMPARE(f.pos->canOpenHolds().outcome.text, RetailTexts::NothingToHold);
        // A fractional price and quantity plus a hand-set price check that the hold keeps exact
        // values.
        f.cart("12,3456", "1,5");
        f.cart("10");
        QCOMPARE(f.pos->setLinePrice(1, m("9,99")).kind, Kind::Changed);
        const QList<CartLine> before = f.pos->lines();
        // On a non-empty cart, holdSlot parks the lines in that slot and empties the cart.
        QCOMPARE(f.pos->holdSlot(2).kind, Kind::Changed);
        QVERIFY(f.pos->isEmpty());
        QVERIFY(f.pos->anyHeldSale());
        // states() lists the slots from index 0, so slot 2 is at(1); its amount is the sum of the
        // parked lines' amounts.
        QList<HeldSales::SlotState> st = HeldSales::states(*f.db);
        QCOMPARE(st.at(1).occupied, true);
        QCOMPARE(st.at(1).amount, before.at(0).amount + before.at(1).amount);
        QVERIFY(!st.at(0).occupied && !st.at(2).occupied);

        // Another counter's session (as after a restart) and a cart of its own.
        auto again = std::make_unique<PosSession>(*f.db, f.settings, f.tone, QStringLiteral("kasa-1"));
        auto other = std::make_unique<PosSession>(*f.db, f.settings, f.tone, QStringLiteral("kasa-2"));
        // This session already has a scanned line when it asks for slot 2; afterwards its cart
        // holds exactly the two parked lines and no slot is held any more.
        again->scanBarcode(QStringLiteral("B0"));
        QCOMPARE(again->holdSlot(2).kind, Kind::Changed);
        QCOMPARE(again->lines().size(), 2);
        // Each restored line matches the parked one field by field, including its sale number,
        // cost and the time it was added.
        for (int i = 0; i < 2; ++i) {
            const CartLine& a = again->lines().at(i);
            const CartLine& b = before.at(i);
            QCOMPARE(a.productNo, b.productNo);
            QCOMPARE(a.saleNo, b.saleNo);
            QCOMPARE(a.name, b.name);
            QCOMPARE(a.quantity, b.quantity);
            QCOMPARE(a.price, b.price);
            QCOMPARE(a.amount, b.amount);
            QCOMPARE(a.cost, b.cost);
            QCOMPARE(a.addedAt, b.addedAt);
        }
        QCOMPARE(again->lines().at(0).quantity, m("1,5"));
        QCOMPARE(again->lines().at(1).price, std::optional<Money>(m("9,99")));
        QVERIFY(!again->anyHeldSale());
        // The other counter's window still showed slot 2 as taken.
        QCOMPARE(other->holdSlot(2).kind, Kind::Nothing); // empty cart, empty slot
        other->scanBarcode(QStringLiteral("B0"));
        // A Cart opened for "kasa-2" sees the line that session just scanned; restoring the
        // emptied slot into it fails and leaves that line alone.
        Cart otherCart(*f.db, QStringLiteral("kasa-2"));
        QVERIFY(!HeldSales::restore(*f.db, 2, otherCart));
        QCOMPARE(otherCart.lines().size(), 1);
    }

    void discounts()
    {
        Fixture f(QStringLiteral("sqlite"));
        // A single line of 1250, used by both forms below.
        f.cart("1250");
        {
            // The first form is kept in its own block; a second form is opened on the same session
            // after the discount is applied.
            DiscountForm d(*f.pos, 0);
            QCOMPARE(d.amountText(), QStringLiteral("1.250,00"));
            QCOMPARE(d.totalText(), QStringLiteral("1.250,00"));
            // A fresh form has no percent and no value, and applying it is refused with
            // EmptyDiscount.
            QCOMPARE(d.percent(), DiscountForm::NoPercent);
            QCOMPARE(d.lira(), DiscountForm::NoValue);
            QCOMPARE(d.applyGeneral(), DiscountForm::EmptyDiscount);
            // A value of 10 is taken as a percentage here: 10 % of 1250 = 125, leaving 1.125,00.
            d.setValue(AmountInput::fromText(QStringLiteral("10")));
            QCOMPARE(d.percent(), QString());
            QCOMPARE(d.discount(), std::optional<Money>(m("125")));
            QCOMPARE(d.totalText(), QStringLiteral("1.125,00"));
            // "-" twice on an empty field gives −1; TL makes the total one higher.
            d.setValue(AmountInput());
            // Two presses of "-" on an empty field give −1 as a lira discount, so the total
            // becomes 1250 − (−1) = 1251.
            d.minus();
            d.minus();
            QCOMPARE(d.value(), std::optional<Money>(m("-1")));
            QCOMPARE(d.lira(), QString());
            QCOMPARE(d.totalText(), QStringLiteral("1.251,00"));
            // A direct discount of 50 gives 1.200,00, and clearing it brings back 1.250,00.
            d.setDiscount(AmountInput::fromText(QStringLiteral("50")));
            QCOMPARE(d.totalText(), QStringLiteral("1.200,00"));
            d.setDiscount(AmountInput());
            QCOMPARE(d.totalText(), QStringLiteral("1.250,00"));
            d.setDiscount(AmountInput::fromText(QStringLiteral("50")));
            // An empty string means the general discount was applied.
            QCOMPARE(d.applyGeneral(), QString());
        }
        // The session's total now reflects the applied discount: 1250 − 50 = 1200.
        QCOMPARE(f.pos->total(), m("1200"));
        // Opened again: TUTAR is the amount before the discount.
        DiscountForm again(*f.pos, 0);
        // The new form shows the amount before the discount and the discount already applied.
        QCOMPARE(again.amountText(), QStringLiteral("1.250,00"));
        QCOMPARE(again.discount(), std::optional<Money>(m("50")));
        QCOMPARE(again.totalText(), QStringLiteral("1.200,00"));
    }

    // A line discount lowers the selected line's price; the sale records
    // discount × quantity and the total is not lowered again.
    void lineDiscount_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("one") << "1" << "8" << "2";
        QTest::newRow("three") << "3" << "24" << "6";
    }
    void lineDiscount()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, total);
        QFETCH(QString, recorded);
        Fixture f(QStringLiteral("sqlite"));
        f.cart("10", quantity.toUtf8());
        DiscountForm d(*f.pos, 0);
        // A discount of 2 on a unit price of 10 gives 8: a total of 8 for one unit or 24 for
        // three, with 2 × quantity (2 or 6) recorded.
        d.setDiscount(AmountInput::fromText(QStringLiteral("2")));
        QCOMPARE(d.applyToSelected(), QString());
        QCOMPARE(f.pos->lines().at(0).price, std::optional<Money>(m("8")));
        QCOMPARE(f.pos->total(), m(total.toUtf8()));
        // The header total is the already lowered 24, not 24 − 6, and the same 6 appears as both
        // Kazanc and indirim.
        QCOMPARE(f.pos->complete(SaleMode::Nakit).kind, Kind::Completed);
        QCOMPARE(f.money(QStringLiteral("SELECT \"ToplamTutar\" FROM \"Satislar\"")), m(total.toUtf8()));
        QCOMPARE(f.money(QStringLiteral("SELECT \"Kazanc\" FROM \"Satislar\"")), m(recorded.toUtf8()));
        QCOMPARE(f.money(QStringLiteral("SELECT \"indirim\" FROM \"satisHareketleri\"")), m(recorded.toUtf8()));
    }

    // Discounts stay with the sale through a hold and a restore, are shown
    // under the cart, and go with the lines that carry them; a line that
    // takes its product's price again (the other price mode) gives its
    // discount back.
    void discountsThroughAHold_data() { TestDatabase::addBackendRows(); }
    void discountsThroughAHold()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        f.cart("2000");
        f.cart("125");
        f.pos->applyLineDiscount(1, m("5")); // 125 → 120
        f.pos->setGeneralDiscount(m("20"));
        QCOMPARE(f.pos->total(), m("2100"));
        // The caption lists the general and the line discount separately.
        QCOMPARE(f.pos->discountCaption(), QStringLiteral("Genel indirim: 20,00    Satır indirimi: 5,00"));
        // Holding clears both the total and the caption.
        QCOMPARE(f.pos->holdSlot(2).kind, Kind::Changed);
        QCOMPARE(f.pos->total(), Money());
        QVERIFY(f.pos->discountCaption().isEmpty());
        // Another sale in between, then the held one back.
        f.cart("10");
        // Another sale completes in between under its own number.
        QCOMPARE(f.pos->complete(SaleMode::Nakit).kind, Kind::Completed);
        // With an empty cart, holdSlot on the occupied slot restores it; the recorded discount is
        // 20 + 5 = 25.
        QCOMPARE(f.pos->holdSlot(2).kind, Kind::Changed);
        QCOMPARE(f.pos->total(), m("2100"));
        QCOMPARE(f.pos->recordedDiscount(), std::optional<Money>(m("25")));
        const PosOutcome o = f.pos->complete(SaleMode::Nakit);
        QCOMPARE(o.kind, Kind::Completed);
        // The queries filter by the returned number because two sales now exist;
        // satisHareketleri's satisNo is compared with a quoted value.
        QCOMPARE(f.money(QStringLiteral("SELECT \"ToplamTutar\" FROM \"Satislar\" WHERE \"SatisNo\"=%1").arg(o.saleNo)),
                 m("2100"));
        QCOMPARE(f.money(QStringLiteral("SELECT \"Kazanc\" FROM \"Satislar\" WHERE \"SatisNo\"=%1").arg(o.saleNo)),
                 m("25"));
        QCOMPARE(f.money(QStringLiteral("SELECT \"indirim\" FROM \"satisHareketleri\" WHERE \"satisNo\"='%1'")
                             .arg(o.saleNo)),
                 m("25"));

        // The line discount leaves with its line, and with the price mode.
        f.cart("125");
        // The 125 line at index 0 takes a discount of 5; deleting it takes the discount along.
        f.cart("50");
        f.pos->applyLineDiscount(0, m("5"));
        QCOMPARE(f.pos->lineDiscounts(), m("5"));
        QCOMPARE(f.pos->deleteLine(0).kind, Kind::Changed);
        QCOMPARE(f.pos->lineDiscounts(), Money());
        // The 50 line, now at index 0, gets the discount; switching price mode gives that line its
        // product's price again, which drops the discount and leaves none recorded.
        f.pos->applyLineDiscount(0, m("5"));
        QCOMPARE(f.pos->toggleSecondPrice().kind, Kind::Changed);
        QCOMPARE(f.pos->lineDiscounts(), Money());
        QCOMPARE(f.pos->recordedDiscount(), std::nullopt);
    }

    // An exchange adds up: a sale of 2.125,00 (1.940,00 + 185,00), the
    // 185,00 line returned, the rest exchanged for new goods, on the sale's
    // day or a later one. Each day's cash and card figures equal what the
    // drawer and the card terminal took that day, and the new sale is
    // recorded at the goods' own value.
    void exchangeAddsUp_data()
    {
        QTest::addColumn<int>("original");
        QTest::addColumn<bool>("laterDay");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("cash"); // the return day's cash: the drawer
        QTest::addColumn<QString>("card"); // the return day's card terminal
        const int nakit = int(SaleMode::Nakit), kart = int(SaleMode::Kart), veresiye = int(SaleMode::Veresiye);
        // Same-day cash sale, goods 450: the drawer took 2125, gave back 185, then paid 1940 − 450
        // = 1490 as change, leaving 450.
        QTest::newRow("cash sale, goods below the credit") << nakit << false << "450" << nakit << "450" << "0";
        QTest::newRow("cash sale, goods equal to the credit") << nakit << false << "1940" << nakit << "1940" << "0";
        // Same-day cash sale, goods 2500: 2125 − 185 + 560 paid in cash = 2500.
        QTest::newRow("cash sale, goods above the credit") << nakit << false << "2500" << nakit << "2500" << "0";
        QTest::newRow("cash sale, difference by card") << nakit << false << "2500" << kart << "1940" << "560";
        // Card sale: the terminal keeps 2125 − 185 = 1940, and the 1490 change leaves the drawer
        // as −1490.
        QTest::newRow("card sale, difference handed back") << kart << false << "450" << nakit << "-1490" << "1940";
        QTest::newRow("credit sale") << veresiye << false << "450" << nakit << "450" << "0";
        // On a later day only the outflows land on the return day: −185 for the returned line and
        // −1490 change, −1675 together.
        QTest::newRow("earlier cash sale, goods below") << nakit << true << "450" << nakit << "-1675" << "0";
        QTest::newRow("earlier cash sale, goods equal") << nakit << true << "1940" << nakit << "-185" << "0";
        QTest::newRow("earlier cash sale, difference by card") << nakit << true << "2500" << kart << "-185" << "560";
        QTest::newRow("earlier card sale") << kart << true << "450" << nakit << "-1490" << "-185";
        QTest::newRow("earlier credit sale") << veresiye << true << "450" << nakit << "450" << "0";
    }
    void exchangeAddsUp()
    {
        QFETCH(int, original);
        QFETCH(bool, laterDay);
        QFETCH(QString, goods);
        QFETCH(int, mode);
        QFETCH(QString, cash);
        QFETCH(QString, card);
        Fixture f(QStringLiteral("sqlite"));
        const QDate saleDay(2026, 12, 15);
        const QDate returnDay = laterDay ? saleDay.addDays(1) : saleDay;
        f.product(QStringLiteral("A"), "1940", "10");
        f.product(QStringLiteral("B"), "185", "10");
        f.product(QStringLiteral("C"), goods.toUtf8(), "10");
        f.choose(f.customer(QStringLiteral("ALİ"), "0"));
        f.pos->scanBarcode(QStringLiteral("A"));
        f.pos->scanBarcode(QStringLiteral("B"));
        QCOMPARE(f.pos->complete(SaleMode(original)).kind, Kind::Completed);
        // Moves the clock so the returns and the new sale fall on the return day.
        Clock::setFixed(QDateTime(returnDay, QTime(11, 0)));

        SaleReturn returns(*f.db);
        // The sold-line number of product 2, the 185,00 line, is looked up and returned first.
        const qint64 line = f.value(QStringLiteral("SELECT \"UrunSatisNo\" FROM \"SatilanUrunler\" WHERE \"UrunNo\"=2")).toLongLong();
        QCOMPARE(returns.returnLine(line).refund, m("185"));
        // The rest of the sale, 1940, is returned as a whole, giving the credit that startExchange
        // takes.
        const ReturnOutcome whole = returns.returnSale(f.value(QStringLiteral("SELECT \"SatisNom\" FROM \"Satislar\"")).toLongLong(),
                                                       m("1940"));
        QVERIFY(whole.returned);
        f.pos->startExchange(whole.exchangeCredit());
        // A credit sale's return shows no exchange credit caption; the other modes show 1.940,00.
        const bool credited = original == int(SaleMode::Veresiye);
        QCOMPARE(f.pos->discountCaption(), credited ? QString() : QStringLiteral("Değişim alacağı: 1.940,00"));
        f.pos->scanBarcode(QStringLiteral("C"));
        const PosOutcome o = f.pos->complete(SaleMode(mode));
        QCOMPARE(o.kind, Kind::Completed);
        // The new sale is recorded at the goods' own value, not reduced by the credit.
        QCOMPARE(f.money(QStringLiteral("SELECT \"ToplamTutar\" FROM \"Satislar\" WHERE \"SatisNo\"=%1").arg(o.saleNo)),
                 m(goods.toUtf8()));

        // The return day's cash and card figures are checked against the expected drawer and
        // terminal amounts, and its total against the goods.
        const SalesFigures day = CashSummary::sales(*f.db, CashPeriod{returnDay, returnDay});
        QCOMPARE(day.cashSales, m(cash.toUtf8()));
        QCOMPARE(day.cardSales, m(card.toUtf8()));
        QCOMPARE(day.total, m(goods.toUtf8()));
        if (laterDay) {
            // The sale's own day still shows what its drawer took.
            const SalesFigures sold = CashSummary::sales(*f.db, CashPeriod{saleDay, saleDay});
            // The sale's own day keeps the full 2125 under its original mode.
            QCOMPARE(sold.cashSales, original == int(SaleMode::Nakit) ? m("2125") : Money());
            QCOMPARE(sold.cardSales, original == int(SaleMode::Kart) ? m("2125") : Money());
            QCOMPARE(sold.creditSales, credited ? m("2125") : Money());
        }
        // Over both days, the figures are the money that stayed.
        const SalesFigures both = CashSummary::sales(*f.db, CashPeriod{saleDay, returnDay});
        // Summed over both days the figures equal the goods, e.g. an earlier cash sale with goods
        // 450: 2125 − 1675 = 450.
        QCOMPARE(both.cashSales + both.cardSales + both.creditSales, m(goods.toUtf8()));
    }

    // The money handed over for a cash sale of 12,50.
    void tendered_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount"); // empty: none taken
        QTest::addColumn<QString>("refusal");
        // Rows for a total of 12,50: empty input takes no amount and no refusal; 10 is short by
        // 12,50 − 10 = 2,50, and that shortfall is named in the refusal.
        QTest::newRow("empty is the exact amount") << "" << "" << "";
        QTest::newRow("exact") << "12,5" << "12,50" << "";
        QTest::newRow("more") << "20" << "20,00" << "";
        QTest::newRow("less") << "10" << "" << "Alınan para tutardan az: 2,50 eksik.";
        QTest::newRow("not an amount") << "on" << "" << AmountText::NotANumber;
    }
    void tendered()
    {
        QFETCH(QString, typed);
        // readTendered compares the typed amount with the total and returns either an amount, a
        // refusal, or neither.
        const SaleCompletion::Tendered t = SaleCompletion::readTendered(m("12,5"), AmountInput::fromText(typed));
        // QTEST compares against the data column of the same name; a missing amount is turned into
        // empty text for the comparison.
        QTEST(t.amount ? t.amount->toText() : QString(), "amount");
        QTEST(t.refusal, "refusal");
    }

    void lineDiscountOnFreeSale()
    {
        Fixture f(QStringLiteral("sqlite"));
        CartLine free;
        free.name = RetailTexts::FreeSaleName;
        free.quantity = Money::fromInt(1);
        free.amount = free.quantity;
        Cart(*f.db, QStringLiteral("kasa-1")).add(free);
        // A new session on the same workstation picks up the stored free-sale line.
        auto s = std::make_unique<PosSession>(*f.db, f.settings, f.tone, QStringLiteral("kasa-1"));
        DiscountForm d(*s, 0);
        d.setDiscount(AmountInput::fromText(QStringLiteral("2")));
        // A line discount on a free-sale line is refused.
        QCOMPARE(d.applyToSelected(), DiscountForm::FreeSaleRefused);
    }
};

// The moc include is needed because the Q_OBJECT test class is defined in this .cpp file.
QTEST_MAIN(TestSaleCompletion)
#include "tst_salecompletion.moc"
