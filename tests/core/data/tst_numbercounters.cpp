// Sale and service receipt numbers are issued by the database, once: not
// again after a return, a cancellation or a deletion, and not again when a
// counter's settings are behind.
#include "TestDatabase.h"
#include "common/Clock.h"
#include "common/Tone.h"
#include "data/Migrations.h"
#include "data/NumberCounters.h"
#include "data/TableNames.h"
#include "retail/PosSession.h"
#include "retail/SaleReturn.h"
#include "settings/SettingsStore.h"

#include <QTest>

namespace {

using Kind = NumberCounters::Kind;

// Turns a literal amount into Money by dereferencing the parse result, so it is only given
// literals such as "10" and "100".
Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// Issues one number the way a posting takes it: inside a transaction, under the posting lock. The
// record text is passed through recordOf, so empty and non-numeric records reach the counter as
// the workstation would give them.
qint64 issue(Database& db, Kind kind, const QString& record)
{
    // The transaction hands back the lambda's value, so the issued number comes out of the
    // committed transaction.
    return db.transaction([&] {
        db.lockForPosting();
        return NumberCounters::issue(db, kind, NumberCounters::recordOf(record));
    });
}

// Two counters of one shop with a product to sell.
std::pair<std::unique_ptr<Database>, std::unique_ptr<Database>> twoConnections(const QString& backend,
                                                                                const QString& dir)
{
    // Two connections to one shop database for the backend. The product is inserted through a
    // only, yet both sessions scan it as barcode "1".
    auto [a, b] = TestDatabase::openTwo(backend, dir);
    // SeriNumarasi "1" is the barcode that sell scans; a stock of 100 at 10 each covers every sale
    // in these tests.
    a->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("ÇAY")},
                                          {QStringLiteral("SeriNumarasi"), QStringLiteral("1")},
                                          {QStringLiteral("BirimSatisFiyati"), m("10").toDb()},
                                          {QStringLiteral("StoktakiBirimMiktari"), m("100").toDb()}});
    // The structured bindings are moved into the pair, which hands ownership of both connections
    // to the caller.
    return {std::move(a), std::move(b)};
}

// Scans the product `items` times and completes as a cash sale; the number returned is the one the
// database issued for it.
qint64 sell(PosSession& pos, int items)
{
    for (int i = 0; i < items; ++i)
        pos.scanBarcode(QStringLiteral("1"));
    return pos.complete(SaleMode::Nakit).saleNo;
}

// The whole sale with that number taken back.
void returnWhole(Database& db, qint64 saleNo)
{
    // Looks up the row key and the stored total by sale number, then returns that full total, so
    // the whole sale is taken back and not part of it.
    SaleReturn r(db);
    const qint64 key = db.scalar(QStringLiteral("SELECT \"SatisNom\" FROM \"Satislar\" WHERE \"SatisNo\"=?"), {saleNo})
                           .toLongLong();
    const Money total = Money::fromDb(
        db.scalar(QStringLiteral("SELECT \"ToplamTutar\" FROM \"Satislar\" WHERE \"SatisNo\"=?"), {saleNo}));
    QVERIFY(r.returnSale(key, total).returned);
}

} // namespace

class TestNumberCounters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A default QDateTime lifts any fixed time, so no test inherits another's clock.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // The next number from what was issued and the workstation's record.
    void issueRules_data()
    {
        // Every rule runs on each backend. The first number is 7000001 whatever the record says.
        // After that, a record ahead moves the numbering on (1 issued, record 7000050 → 7000051).
        // A record that is behind, empty or no number is ignored (3 issued → 7000004).
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("issuedBefore");
        QTest::addColumn<QString>("record");
        QTest::addColumn<qint64>("expected");
        for (const QString& b : TestDatabase::backends()) {
            auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(b + QLatin1Char(' ') + QLatin1String(tag))); };
            *row("first number, whatever the record") << b << 0 << "7000500" << qint64(7000001);
            *row("a record ahead moves the numbering on") << b << 1 << "7000050" << qint64(7000051);
            *row("no record") << b << 3 << "" << qint64(7000004);
            *row("a record behind") << b << 3 << "7000001" << qint64(7000004);
            *row("a record that is no number") << b << 2 << "abc" << qint64(7000003);
        }
    }
    // peek must give the same value that the following issue takes, so peeking consumes nothing.
    void issueRules()
    {
        QFETCH(QString, backend);
        QFETCH(int, issuedBefore);
        QFETCH(QString, record);
        QFETCH(qint64, expected);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        // Issued with an empty record, so these take 7000001, 7000002, … in plain order.
        for (int i = 0; i < issuedBefore; ++i)
            issue(*db, Kind::Sale, QString());
        QCOMPARE(NumberCounters::peek(*db, Kind::Sale, NumberCounters::recordOf(record)), expected);
        QCOMPARE(issue(*db, Kind::Sale, record), expected);
        // Each kind counts on its own.
        QCOMPARE(issue(*db, Kind::ServiceReceipt, QString()), qint64(7000001));
    }

    // A database from before the counters: each counter starts above the
    // highest number of its kind, wherever it stands.
    void seededOnMigration_data()
    {
        // movementKind is used only for cariHareketleri rows. The rows show what seeds which
        // counter. Sale headers, sold lines, payment rows and POS Satış/İade movements seed the
        // sale counter. Orders, their lines, cancelled ones and Üretim Hizmet movements seed the
        // receipt counter. Tahsilat and a non-numeric value like "99999999x" seed neither, which
        // leaves 7000001.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("movementKind"); // cariHareketleri.HareketTipi
        QTest::addColumn<qint64>("nextSale");
        QTest::addColumn<qint64>("nextReceipt");
        for (const QString& b : TestDatabase::backends()) {
            auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(b + QLatin1Char(' ') + QLatin1String(tag))); };
            *row("sale header") << b << "Satislar" << "SatisNo" << "7000040" << "" << qint64(7000041) << qint64(7000001);
            *row("sold line") << b << "SatilanUrunler" << "SatisNo" << "7000041" << "" << qint64(7000042) << qint64(7000001);
            *row("payment row") << b << "satisHareketleri" << "satisNo" << "7000050" << "" << qint64(7000051) << qint64(7000001);
            *row("payment row, no number") << b << "satisHareketleri" << "satisNo" << "99999999x" << "" << qint64(7000001) << qint64(7000001);
            *row("sale movement") << b << "cariHareketleri" << "SatisNo" << "7000060" << "POS Satış" << qint64(7000061) << qint64(7000001);
            *row("return movement") << b << "cariHareketleri" << "SatisNo" << "7000070" << "POS İade" << qint64(7000071) << qint64(7000001);
            *row("order") << b << "uretim_hizmet" << "HizmetNo" << "7000080" << "" << qint64(7000001) << qint64(7000081);
            *row("order line") << b << "uretim_hizmette_islemler" << "HizmetNo" << "7000081" << "" << qint64(7000001) << qint64(7000082);
            *row("cancelled order") << b << "uretim_hizmet_iptal" << "HizmetNo" << "7000090" << "" << qint64(7000001) << qint64(7000091);
            *row("cancelled line") << b << "uretim_hizmette_islemler_iptal" << "HizmetNo" << "7000095" << "" << qint64(7000001) << qint64(7000096);
            *row("service movement") << b << "cariHareketleri" << "SatisNo" << "7000100" << "Üretim Hizmet" << qint64(7000001) << qint64(7000101);
            *row("collection movement") << b << "cariHareketleri" << "SatisNo" << "7000200" << "Tahsilat" << qint64(7000001) << qint64(7000001);
        }
    }
    void seededOnMigration()
    {
        QFETCH(QString, backend);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, movementKind);
        QFETCH(qint64, nextSale);
        QFETCH(qint64, nextReceipt);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        // Back to the schema before the counters, with the row in place.
        db->exec(QStringLiteral("DROP TABLE %1").arg(Database::q(TableNames::NumberCounters)));
        db->exec(QStringLiteral("DELETE FROM \"kalvero_surum\" WHERE \"surum\" >= 11"));
        Row row{{column, value}};
        // HareketTipi tells which counter a cariHareketleri row belongs to, so it is set only for
        // those rows.
        if (!movementKind.isEmpty())
            row.append({QStringLiteral("HareketTipi"), movementKind});
        db->insert(table, row);
        db->migrate();
        QCOMPARE(db->schemaVersion(), Migrations::latestVersion());
        // The seeded counter gives the highest stored number plus one (7000040 → 7000041); the
        // other kind still starts at 7000001.
        QCOMPARE(issue(*db, Kind::Sale, QString()), nextSale);
        QCOMPARE(issue(*db, Kind::ServiceReceipt, QString()), nextReceipt);
    }

    // Two counters, a whole sale taken back in between: its number is not
    // issued again, and the account movements never hold a number twice.
    void twoCountersAndAWholeReturn_data() { TestDatabase::addBackendRows(); }
    // Each session has its own settings store and name. The sale 7000001 is returned whole through
    // a, which deletes its header, and still b gets 7000002. The numbers then run on across both
    // counters, 7000003 on a and 7000004 on b.
    void twoCountersAndAWholeReturn()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto [a, b] = twoConnections(backend, dir.path());
        SettingsStore sa(dir.filePath(QStringLiteral("a"))), sb(dir.filePath(QStringLiteral("b")));
        RecordingTone tone;
        PosSession pa(*a, sa, tone, QStringLiteral("kasa-1")), pb(*b, sb, tone, QStringLiteral("kasa-2"));
        QCOMPARE(sell(pa, 1), qint64(7000001));
        returnWhole(*a, 7000001);
        // No sale header is left, so the next number cannot come from the highest stored sale;
        // only the counter keeps 7000001 used.
        QCOMPARE(a->scalar(QStringLiteral("SELECT count(*) FROM \"Satislar\"")).toInt(), 0);
        QCOMPARE(sell(pb, 3), qint64(7000002));
        QCOMPARE(sell(pa, 1), qint64(7000003));
        returnWhole(*b, 7000002);
        QCOMPARE(sell(pb, 1), qint64(7000004));
        // Both stores are flushed before each one's last sale number is read. Each holds only what
        // its own session issued.
        sa.flush();
        sb.flush();
        QCOMPARE(sa.read(Setting::SonSatisNo), QStringLiteral("7000003"));
        QCOMPARE(sb.read(Setting::SonSatisNo), QStringLiteral("7000004"));
    }

    // One counter whose every sale was taken back whole: the numbering goes
    // on, it does not start again at the first number.
    void everySaleReturned_data() { TestDatabase::addBackendRows(); }
    // With both sales returned and the workstation's record removed, neither the stored sales nor
    // the settings hold a number. The counter alone carries the numbering on to 7000003.
    void everySaleReturned()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto [a, unused] = twoConnections(backend, dir.path());
        SettingsStore settings(dir.filePath(QStringLiteral("a")));
        RecordingTone tone;
        PosSession pos(*a, settings, tone, QStringLiteral("kasa-1"));
        for (qint64 n : {7000001, 7000002}) {
            QCOMPARE(sell(pos, 1), n);
            returnWhole(*a, n);
        }
        settings.remove(Setting::SonSatisNo);
        // The proposed number matches what completing the sale then issues.
        QCOMPARE(pos.proposedSaleNumber(), qint64(7000003));
        QCOMPARE(sell(pos, 1), qint64(7000003));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestNumberCounters)
#include "tst_numbercounters.moc"
