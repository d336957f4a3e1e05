// A posting that committed is never reported as not saved, and is never
// recorded twice: the connection breaks right after each kind of posting's
// commit (the server process ended on PostgreSQL, every statement
// interrupted on SQLite); the action still ends as saved, the screen's
// state is empty, and the same action repeated writes nothing new.
#include "TestShop.h"
#include "accounts/AccountPostings.h"
#include "accounts/Customers.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "common/Tone.h"
#include "data/TableNames.h"
#include "intake/IntakeSession.h"
#include "intake/IntakeTexts.h"
#include "orders/OrderLifecycle.h"
#include "report/RecordingPrintSink.h"
#include "retail/PosSession.h"
#include "retail/RetailTexts.h"
#include "retail/ReturnTexts.h"
#include "retail/SaleReturn.h"
#include "settings/SettingsStore.h"

#include <QTest>

namespace {

// Parses a literal amount and dereferences the result directly, so it is meant only for literals
// that parse; every call here passes plain digits such as "10" or "25".
Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// Fixture over one database of the chosen backend, with the clock fixed at 10:15. It holds two
// products, one customer, a point-of-sale session, an intake session, and a breaker that the
// database's after-commit hook fires while armed is set.
struct Shop : TestShop {
    RecordingTone tone;
    RecordingPrintSink sink;
    ScriptedMessages messages;
    std::unique_ptr<PosSession> pos;
    std::unique_ptr<IntakeSession> intake;
    std::unique_ptr<ConnectionBreaker> breaker;
    // One-shot switch read by the after-commit hook; the test sets it only just before the
    // posting, so the commits made during setup never trigger a break.
    bool armed = false;

    explicit Shop(const QString& backend) : TestShop(backend, QDateTime(QDate(2026, 12, 15), QTime(10, 15)))
    {
        db->setWorkstation(QStringLiteral("kasa-1"));
        // Each of the five listed settings gets the same value before the two sessions are built.
        for (const QString& s : {Setting::NakitSatisFisi, Setting::KrediKartSatisFisi, Setting::VeresiyeSatisFisi,
                                 Setting::CokluOdemeSatisFisi, Setting::TamamlaSatisFisi})
            settings.write(s, QStringLiteral("4"));
        pos = std::make_unique<PosSession>(*db, settings, tone, QStringLiteral("kasa-1"));
        intake = std::make_unique<IntakeSession>(*db, settings);
        // Barcodes "1" and "2" are what cart() scans, so a cart holds one of each product: 10 + 5
        // = 15, the total the restore case expects.
        db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("ÇAY")},
                                               {QStringLiteral("SeriNumarasi"), QStringLiteral("1")},
                                               {QStringLiteral("BirimSatisFiyati"), m("10").toDb()},
                                               {QStringLiteral("StoktakiBirimMiktari"), m("100").toDb()}});
        db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("ŞEKER")},
                                               {QStringLiteral("SeriNumarasi"), QStringLiteral("2")},
                                               {QStringLiteral("BirimSatisFiyati"), m("5").toDb()},
                                               {QStringLiteral("StoktakiBirimMiktari"), m("100").toDb()}});
        // The only customer row; customerNo() reads its number back, and credit sales, split sales
        // and account postings attach to it.
        db->insert(TableNames::Customers, {{QStringLiteral("AdiSoyadi"), QStringLiteral("AYŞE KAYA")},
                                           {QStringLiteral("TelefonNumarasi"), QStringLiteral("05321112233")},
                                           {QStringLiteral("ToplamBorc"), m("0").toDb()},
                                           {QStringLiteral("BabaAdi"), QStringLiteral("0")}});
        breaker = std::make_unique<ConnectionBreaker>(*db);
        // The flag is cleared before the break, so only the first commit after arming breaks the
        // connection. Later commits, such as those made by a repeat step, run untouched, and
        // breaks() can stay at 1.
        db->setAfterCommit([this] {
            if (armed) {
                armed = false;
                breaker->breakNow();
            }
        });
    }
    // With a single customer inserted, the largest number is that customer's.
    qint64 customerNo() { return db->scalar(QStringLiteral("SELECT max(\"MusteriNo\") FROM \"Musteriler\"")).toLongLong(); }
    int count(const QString& sql) { return db->scalar(sql).toInt(); }
    void cart()
    {
        pos->scanBarcode(QStringLiteral("1"));
        pos->scanBarcode(QStringLiteral("2"));
    }
    // Setup for the return cases: sells the 15 cart for cash, so that sale has two lines to
    // return.
    qint64 sellCash()
    {
        cart();
        return pos->complete(SaleMode::Nakit).saleNo;
    }
    // Fills every field an intake save needs; the received 100 equals the 50 + 50 split used for
    // split orders.
    void fillIntake()
    {
        intake->setName(QStringLiteral("AHMET YILMAZ"));
        intake->setPhone(QStringLiteral("05331112233"));
        intake->setHazelnut(AmountInput::fromText(QStringLiteral("100")));
        intake->addOperation(QStringLiteral("KURUTMA"));
        intake->setDelivery(QDateTime(QDate(2026, 12, 16), QTime(14, 30)));
        intake->setMoneyReceived(true);
        intake->setReceived(AmountInput::fromText(QStringLiteral("100")));
    }
    // Gives the saved receipt number, or 0 when none came back; the split path goes through
    // saveSplit, every other path through save.
    int saveOrder(PaymentPath path)
    {
        fillIntake();
        const IntakeSaveResult r = path == PaymentPath::Coklu
                                       ? intake->saveSplit(SplitResult{m("50"), m("50"), std::nullopt}, sink)
                                       : intake->save(path, sink);
        return r.receiptNo.value_or(0);
    }
};

// What one kind of posting does, and how it is counted.
struct Case {
    std::function<void(Shop&)> setUp;       // before the fault is armed
    std::function<void(Shop&)> post;        // the posting, with the break after its commit
    std::function<void(Shop&)> again;       // the same action on the screen as it is now
    QString counted;                        // SQL: how many times the posting is there
};

// Builds a fresh map of every case on each call; the data function uses only its keys and the test
// looks its case up by key. QMap keeps keys sorted, so rows run in name order within each backend.
QMap<QString, Case> cases()
{
    using K = PosOutcome::Kind;
    QMap<QString, Case> c;
    // Shared shape for the three sale modes. Setup fills the cart and, for any mode but cash,
    // picks the one customer. The posting must complete as sale 7000001 with the screen emptied,
    // and repeating on the empty cart must be refused as an empty cart.
    auto sale = [](SaleMode mode, SplitResult split) {
        return Case{[mode](Shop& s) {
                        s.cart();
                        if (mode != SaleMode::Nakit)
                            s.pos->pickCustomer(*Customers::byNumber(*s.db, s.customerNo()));
                    },
                    [mode, split](Shop& s) {
                        const PosOutcome o = s.pos->complete(mode, split);
                        QCOMPARE(o.kind, K::Completed);
                        QCOMPARE(o.saleNo, qint64(7000001));
                        QVERIFY(s.pos->isEmpty());
                        QCOMPARE(s.pos->total(), Money());
                        QVERIFY(s.pos->customerName().isEmpty());
                    },
                    [mode, split](Shop& s) {
                        const PosOutcome o = s.pos->complete(mode, split);
                        QVERIFY(o.isRefused());
                        QCOMPARE(o.outcome.text, RetailTexts::EmptyCart);
                    },
                    QStringLiteral("SELECT count(*) FROM \"Satislar\"")};
    };
    c[QStringLiteral("cash sale")] = sale(SaleMode::Nakit, {});
    c[QStringLiteral("credit sale")] = sale(SaleMode::Veresiye, {});
    // The split's two given amounts, 5 and 10, add up to the cart's 15.
    c[QStringLiteral("split sale")] = sale(SaleMode::Coklu, SplitResult{m("5"), std::nullopt, m("10")});
    // Holding slot 1 writes both cart lines, so count/2 gives 1 per parked cart; pressing slot 2
    // afterwards on the empty cart must do nothing.
    c[QStringLiteral("park")] = Case{[](Shop& s) { s.cart(); },
                                     [](Shop& s) {
                                         QCOMPARE(s.pos->holdSlot(1).kind, K::Changed);
                                         QVERIFY(s.pos->isEmpty());
                                     },
                                     [](Shop& s) { QCOMPARE(s.pos->holdSlot(2).kind, K::Nothing); },
                                     QStringLiteral("SELECT count(*)/2 FROM \"BeklemeTablo1\"")};
    // Setup parks the cart in slot 1; with the cart now empty, holding slot 1 again must bring
    // back both lines totalling 15, counted as two rows halved to 1. This case has no repeat step.
    c[QStringLiteral("restore")] = Case{[](Shop& s) {
                                            s.cart();
                                            s.pos->holdSlot(1);
                                        },
                                        [](Shop& s) {
                                            QCOMPARE(s.pos->holdSlot(1).kind, K::Changed);
                                            QCOMPARE(s.pos->lines().size(), 2);
                                            QCOMPARE(s.pos->total(), m("15"));
                                        },
                                        {},
                                        QStringLiteral("SELECT count(*)/2 FROM \"GeciciSatilanUrunler\"")};
    c[QStringLiteral("line return")] = Case{[](Shop& s) { s.sellCash(); },
                                            [](Shop& s) {
                                                SaleReturn r(*s.db);
                                                QVERIFY(r.returnLine(1).returned);
                                            },
                                            [](Shop& s) {
                                                SaleReturn r(*s.db);
                                                const ReturnOutcome again = r.returnLine(1);
                                                QVERIFY(again.outcome.isRefused());
                                                QCOMPARE(again.outcome.text, ReturnTexts::Stale);
                                            },
                                            QStringLiteral("SELECT count(*) FROM \"Uruniade\"")};
    // Returning the whole 15 sale writes a row per line, two in all, hence count/2; the second
    // attempt must not return anything.
    c[QStringLiteral("whole-sale return")] = Case{[](Shop& s) { s.sellCash(); },
                                                  [](Shop& s) {
                                                      SaleReturn r(*s.db);
                                                      QVERIFY(r.returnSale(1, m("15")).returned);
                                                  },
                                                  [](Shop& s) {
                                                      SaleReturn r(*s.db);
                                                      QVERIFY(!r.returnSale(1, m("15")).returned);
                                                  },
                                                  QStringLiteral("SELECT count(*)/2 FROM \"Uruniade\"")};
    // Both account postings share one shape: no setup, a 25 posting against the customer with the
    // first listed type, and no repeat step, so only the single Finans row is checked.
    for (auto kind : {AccountPostings::Kind::Collection, AccountPostings::Kind::Payment})
        c[kind == AccountPostings::Kind::Collection ? QStringLiteral("collection") : QStringLiteral("payment")] =
            Case{{},
                 [kind](Shop& s) {
                     AccountPostings::Form f;
                     f.amount = AmountInput::of(m("25"));
                     f.type = AccountPostings::types().first();
                     const AccountPostings::Posted p = AccountPostings::postNew(*s.db, kind, s.customerNo(), f);
                     QCOMPARE(p.amount, m("25"));
                 },
                 {},
                 QStringLiteral("SELECT count(*) FROM \"Finans\"")};
    const QList<QPair<QString, PaymentPath>> paths{{QStringLiteral("order, cash"), PaymentPath::Nakit},
                                                   {QStringLiteral("order, card"), PaymentPath::Kart},
                                                   {QStringLiteral("order, credit"), PaymentPath::Veresiye},
                                                   {QStringLiteral("order, split"), PaymentPath::Coklu},
                                                   {QStringLiteral("order, taken in"), PaymentPath::TeslimAl}};
    // One case per order payment path. Setup fills the intake; the posting must come back as
    // receipt 7000001 with the list and name cleared. The repeat always calls save, even for the
    // split path, and on the emptied screen it must be refused with EmptyList.
    for (const auto& [name, path] : paths)
        c[name] = Case{[](Shop& s) { s.fillIntake(); },
                       [path](Shop& s) {
                           const IntakeSaveResult r = path == PaymentPath::Coklu
                                                          ? s.intake->saveSplit(SplitResult{m("50"), m("50"), std::nullopt}, s.sink)
                                                          : s.intake->save(path, s.sink);
                           QCOMPARE(r.receiptNo.value_or(0), 7000001);
                           QCOMPARE(s.intake->model()->rowCount(), 0);
                           QVERIFY(s.intake->name().isEmpty());
                       },
                       [path](Shop& s) {
                           const IntakeSaveResult r = s.intake->save(path, s.sink);
                           QVERIFY(!r.saved());
                           QCOMPARE(r.outcome.text, IntakeTexts::EmptyList);
                       },
                       QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\"")};
    // The order is saved before arming, so only marking it ready meets the break; the second
    // markReady must not go ahead, which leaves one row with Hazir=1.
    c[QStringLiteral("ready")] = Case{[](Shop& s) { s.saveOrder(PaymentPath::TeslimAl); },
                                      [](Shop& s) {
                                          QVERIFY(OrderLifecycle(*s.db).markReady(7000001, false, QString(), true).wentAhead());
                                      },
                                      [](Shop& s) {
                                          QVERIFY(!OrderLifecycle(*s.db).markReady(7000001, false, QString(), true).wentAhead());
                                      },
                                      QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\" WHERE \"Hazir\"=1")};
    // The cash order is saved and marked ready before arming, so delivery is the only posting that
    // meets the break; a second deliverPaid must not go ahead.
    c[QStringLiteral("delivery")] = Case{[](Shop& s) {
                                             s.saveOrder(PaymentPath::Nakit);
                                             QVERIFY(OrderLifecycle(*s.db).markReady(7000001, false, QString(), true).wentAhead());
                                         },
                                         [](Shop& s) {
                                             QVERIFY(OrderLifecycle(*s.db).deliverPaid(QStringLiteral("7000001"), true).wentAhead());
                                         },
                                         [](Shop& s) {
                                             QVERIFY(!OrderLifecycle(*s.db).deliverPaid(QStringLiteral("7000001"), true).wentAhead());
                                         },
                                         QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\" WHERE \"Teslimat\"=1")};
    return c;
}

} // namespace

class TestSavedOnce : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void brokenRightAfterTheCommit_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        // Every backend is crossed with every case name, one row each.
        for (const QString& b : TestDatabase::backends())
            for (const QString& k : cases().keys())
                QTest::newRow(qPrintable(b + QLatin1Char(' ') + k)) << b << k;
    }
    void brokenRightAfterTheCommit()
    {
        QFETCH(QString, backend);
        QFETCH(QString, kind);
        const Case c = cases().value(kind);
        Shop s(backend);
        if (c.setUp)
            c.setUp(s);
        // Messages shown during setup are dropped, so only those from the broken posting are
        // checked.
        s.messages.clear();
        s.armed = true;
        // An exception escaping the posting means committed work was reported as a failure.
        try {
            c.post(s);
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("the saved posting ended in a failure: ") + QString::fromLocal8Bit(e.what())));
        }
        // A failed QCOMPARE or QVERIFY inside a case's lambda returns only from that lambda, so
        // the failure flag is checked here to stop the test.
        if (QTest::currentTestFailed())
            return;
        // Exactly one break shows the hook fired on the posting's commit and on no other.
        QCOMPARE(s.breaker->breaks(), 1);
        for (const QString& said : s.messages.texts())
            QVERIFY2(!said.contains(QStringLiteral("kaydedilmedi")), qPrintable(said));
        // The connection is restored before counting, since the count query runs on the same
        // database.
        s.breaker->mend();
        QCOMPARE(s.count(c.counted), 1);
        // Cases without a repeat step stop here; otherwise the repeat must leave the count at 1.
        if (c.again) {
            c.again(s);
            QCOMPARE(s.count(c.counted), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestSavedOnce)
#include "tst_savedonce.moc"
