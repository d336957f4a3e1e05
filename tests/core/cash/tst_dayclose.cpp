/*
 * Checks the day close of one counter. For single-flow days and one full day, posted through the
 * real sale, return, account posting, expense and order code, the drawer's expected cash from
 * DayClose::open must equal a sum worked out by hand. Other tests check every column a close
 * stores, the difference word against the count, refusal of a second close, two concurrent closes
 * from separate connections, a span that crosses midnight, and how changes made to a closed span
 * surface later. Shop::at fixes the clock, so spans and stored times are known.
 */
#include "TestShop.h"
#include "accounts/AccountPostings.h"
#include "admin/IslemGunlugu.h"
#include "cash/CashTexts.h"
#include "cash/DayClose.h"
#include "cash/DayCloseTexts.h"
#include "common/AmountLimits.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "expenses/Expenses.h"
#include "intake/IntakeSave.h"
#include "intake/WorkingList.h"
#include "orders/OrderLifecycle.h"
#include "retail/SaleCompletion.h"
#include "retail/SaleReturn.h"
#include "settings/SettingsStore.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <functional>

namespace {

const QDate Day(2026, 6, 15);
// The workstation id of the drawer under test. Sales posted from another id stay out of its
// figures, as "başka kasanın satışı" shows.
const QString Counter = QStringLiteral("kasa-1");

// Parses a literal amount written in this file.
Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// One counter of a shop, posting through the real postings.
struct Shop : TestShop {
    ScriptedMessages messages;
    // Set in the constructor and used for credit sales, account postings and orders.
    qint64 customer = 0;

    explicit Shop(const QString& backend) : TestShop(backend)
    {
        // Set before any posting so that every row the shop writes belongs to this counter.
        db->setWorkstation(Counter);
        customer = db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ VELİ")},
                                                            {QStringLiteral("TelefonNumarasi"), QStringLiteral("05321234567")},
                                                            {QStringLiteral("ToplamBorc"), Money().toDb()}});
        at(9, 0);
    }

    // dayOffset moves the clock to later days for the tests that run past midnight or into the
    // next morning.
    void at(int h, int min, int dayOffset = 0) { fixClock(QDateTime(Day.addDays(dayOffset), QTime(h, min))); }

    // Records the opening float under a user name and requires Saved. A second float in the same
    // span would give AlreadyRecorded instead, as secondCloseRefused shows.
    void openWith(const char* amount)
    {
        QCOMPARE(DayClose(*db).recordFloat(*Money::parse(QString::fromUtf8(amount)), QStringLiteral("AYŞE")), DayClose::FloatSaved::Saved);
    }

    // A sale of goods and a bag; returns the sale number.
    qint64 sale(SaleMode mode, const char* goods, const char* bag = "20", SplitResult split = {}, Money exchange = {})
    {
        // Builds a goods line and a bag line, with the bag at 20 by default. The total is goods +
        // bag − exchange, so sale(Nakit, "100", "20", {}, 80) posts a total of 40.
        SaleRequest r;
        r.mode = mode;
        CartLine g;
        g.name = QStringLiteral("İÇ FINDIK");
        g.quantity = m("1");
        g.amount = m(goods);
        CartLine b;
        b.name = QStringLiteral("FİLE");
        b.quantity = m("1");
        b.amount = m(bag);
        r.lines = {g, b};
        r.total = m(goods) + m(bag) - exchange;
        r.exchangeCredit = ExchangeCredit::cash(exchange);
        r.split = split;
        // Only a sale that isCredit judges as credit gets the customer attached.
        if (SaleCompletion::isCredit(r)) {
            r.customerNo = customer;
            r.customerName = QStringLiteral("ALİ VELİ");
        }
        return SaleCompletion::post(*db, settings, r).saleNo;
    }
    // Takes the goods line of a sale back.
    void returnGoods(qint64 saleNo)
    {
        // Finds the sale's goods line by sale number and name, so the bag line stays sold.
        const qint64 line = db->scalar(QStringLiteral("SELECT \"UrunSatisNo\" FROM \"SatilanUrunler\" WHERE \"SatisNo\"=? "
                                                      "AND \"UrunAdi\"=?"),
                                       {saleNo, QStringLiteral("İÇ FINDIK")})
                                .toLongLong();
        SaleReturn r(*db);
        QVERIFY(r.returnLine(line).returned);
    }
    AccountPostings::Posted money(AccountPostings::Kind kind, const QString& type, const char* amount)
    {
        // The type text picks how the money moved ("Nakit", "Kredi Kartı" or "Çek"). The returned
        // movementNo is what cancel and postEdit take.
        AccountPostings::Form f;
        f.amount = AmountInput::fromText(QString::fromUtf8(amount));
        f.type = type;
        return AccountPostings::postNew(*db, kind, customer, f);
    }
    void expense(const char* amount, bool cash)
    {
        // The cash flag decides whether the expense leaves the drawer. In "nakit ve diğer masraf",
        // 100 − 15 = 85, and the 40 does not count.
        QCOMPARE(Expenses(*db)
                     .save(QStringLiteral("ELEKTRİK"), QString(), AmountInput::fromField(QString::fromUtf8(amount), AmountLimits::AmountDigits),
                           Clock::today(), cash)
                     .text,
                 CashTexts::ExpenseSaved);
    }
    int order(PaymentPath path, int amount)
    {
        // Puts one KIRMA operation priced at amount on the working list and then posts an intake
        // for it. Money counts as received only on the Nakit path, and delivery is set one day
        // ahead.
        const Operation op{0, QStringLiteral("KIRMA"), 1, Money::fromInt(amount), false};
        WorkingList(*db).add(op, Money::fromInt(1));
        IntakeForm f;
        f.name = QStringLiteral("ALİ VELİ");
        f.phone = QStringLiteral("05321234567");
        f.customerNo = customer;
        f.hazelnut = Money::fromInt(10);
        f.delivery = Clock::now().addDays(1);
        f.moneyReceived = path == PaymentPath::Nakit;
        return IntakeSave::post(*db, settings, f, path).receiptNo;
    }
    void payOnDelivery(int receiptNo)
    {
        // Marks the order ready straight in the table so the cash payment can be taken at the
        // Ready stage.
        db->exec(QStringLiteral("UPDATE \"uretim_hizmet\" SET \"Hazir\"=1 WHERE \"HizmetNo\"=?"), {receiptNo});
        QVERIFY(OrderLifecycle(*db)
                    .takePayment(receiptNo, OrderLifecycle::Payment::Nakit, Money(), OrderStage::Ready, true)
                    .wentAhead());
    }
    DayClose::Closed closeWith(const char* counted)
    {
        // Opens first to get the current span and then closes that span with a counted total.
        DayClose d(*db);
        const auto open = d.open();
        DrawerCount c;
        c.total = m(counted);
        return d.close(open.span, c, QStringLiteral("not"), QStringLiteral("AYŞE"));
    }
};

using Nakit = AccountPostings::Kind;

// A day of one counter and the cash its drawer should hold, worked out by hand.
struct DayCase {
    // Becomes part of the row name.
    const char* name;
    std::function<void(Shop&)> day;
    // The expected cash as text.
    const char* expected;
};

const QList<DayCase>& dayCases()
{
    // Built once, and the test rows store each day's index, so the order of this list matters.
    // Worked sums: a Nakit sale of 230 with its 20 bag gives 100 + 250 = 350. A returned card sale
    // hands 80 back in cash, so 100 − 80 = 20. For the exchange, 240 = 100 + the first sale's 100
    // + the 40 paid in cash. Collections and payments count only in cash: 100 + 70 − 20 = 150.
    static const QList<DayCase> all{
        {"açılış", [](Shop& s) { s.openWith("150"); }, "150,00"},
        {"nakit satış", [](Shop& s) { s.openWith("100"); s.sale(SaleMode::Nakit, "230"); }, "350,00"},
        {"kartlı satış yanında", [](Shop& s) { s.openWith("100"); s.sale(SaleMode::Kart, "230"); }, "100,00"},
        {"çoklu ödemenin nakdi",
         [](Shop& s) {
             s.openWith("100");
             SplitResult split;
             split.nakit = m("50");
             split.kart = m("40");
             split.borc = m("10");
             s.sale(SaleMode::Coklu, "80", "20", split);
         },
         "150,00"},
        {"nakit satış iadesi",
         [](Shop& s) {
             s.openWith("100");
             s.returnGoods(s.sale(SaleMode::Nakit, "80"));
         },
         "120,00"},
        {"kartlı satış iadesi nakit verilir",
         [](Shop& s) {
             s.openWith("100");
             s.returnGoods(s.sale(SaleMode::Kart, "80"));
         },
         "20,00"},
        {"değişim",
         [](Shop& s) {
             s.openWith("100");
             s.returnGoods(s.sale(SaleMode::Nakit, "80"));
             // The 80 handed back pays for the new goods; 40 more in cash.
             s.sale(SaleMode::Nakit, "100", "20", {}, m("80"));
         },
         "240,00"},
        {"tahsilat ve ödeme",
         [](Shop& s) {
             s.openWith("100");
             s.money(Nakit::Collection, QStringLiteral("Nakit"), "70");
             s.money(Nakit::Collection, QStringLiteral("Kredi Kartı"), "30");
             s.money(Nakit::Collection, QStringLiteral("Çek"), "500");
             s.money(Nakit::Payment, QStringLiteral("Nakit"), "20");
             s.money(Nakit::Payment, QStringLiteral("Kredi Kartı"), "45");
         },
         "150,00"},
        {"iptal edilen tahsilat",
         [](Shop& s) {
             s.openWith("100");
             AccountPostings::cancel(*s.db, s.money(Nakit::Collection, QStringLiteral("Nakit"), "70").movementNo);
         },
         "100,00"},
        {"nakit ve diğer masraf",
         [](Shop& s) {
             s.openWith("100");
             s.expense("15", true);
             s.expense("40", false);
         },
         "85,00"},
        {"hizmet peşin ve teslimde",
         [](Shop& s) {
             s.openWith("100");
             s.order(PaymentPath::Nakit, 60);
             s.order(PaymentPath::Kart, 45);
             s.payOnDelivery(s.order(PaymentPath::TeslimAl, 75));
         },
         "235,00"},
        {"başka kasanın satışı",
         [](Shop& s) {
             s.openWith("100");
             s.db->setWorkstation(QStringLiteral("kasa-2"));
             s.sale(SaleMode::Nakit, "500");
             s.db->setWorkstation(Counter);
         },
         "100,00"},
        {"bütün gün",
         [](Shop& s) {
             s.openWith("200");
             s.sale(SaleMode::Nakit, "80");         // +100
             s.sale(SaleMode::Kart, "80");
             SplitResult split;
             split.nakit = m("30");
             split.kart = m("70");
             s.sale(SaleMode::Coklu, "80", "20", split); // +30
             s.returnGoods(s.sale(SaleMode::Kart, "50")); // −50
             s.money(Nakit::Collection, QStringLiteral("Nakit"), "70"); // +70
             s.money(Nakit::Payment, QStringLiteral("Nakit"), "25");    // −25
             s.expense("15", true);                                     // −15
             s.expense("99", false);
             s.order(PaymentPath::Nakit, 60);                           // +60
             s.payOnDelivery(s.order(PaymentPath::TeslimAl, 75));       // +75
         },
         "445,00"},
    };
    return all;
}

} // namespace

class TestDayClose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per backend and day case, carrying the case's index into dayCases().
    void expectedCashOfADay_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("day");
        for (const QString& b : TestDatabase::backends())
            for (int i = 0; i < dayCases().size(); ++i)
                QTest::newRow(qPrintable(b + QLatin1Char(' ') + QString::fromUtf8(dayCases()[i].name))) << b << i;
    }
    void expectedCashOfADay()
    {
        QFETCH(QString, backend);
        QFETCH(int, day);
        Shop s(backend);
        dayCases()[day].day(s);
        // Opens at 18:00, after every posting of the day.
        s.at(18, 0);
        const DayClose::Open open = DayClose(*s.db).open();
        QCOMPARE(open.figures.expectedCash().toText(), QString::fromUtf8(dayCases()[day].expected));
    }

    // The whole day's figures beside the cash, and what the close stores.
    void closeStoresEveryFigure_data() { TestDatabase::addBackendRows(); }
    void closeStoresEveryFigure()
    {
        QFETCH(QString, backend);
        Shop s(backend);
        dayCases().last().day(s);
        s.at(18, 0);
        // Full day: cash sales 100 + 30 = 130; expenses 15 + 99 = 114, of which only 15 is cash;
        // order cash 60 + 75 = 135. Four sales were posted, and returning the goods of one of them
        // leaves the count at four.
        const DayClose::Open open = DayClose(*s.db).open();
        const DayFigures& f = open.figures;
        QCOMPARE(f.openingFloat.toText(), QStringLiteral("200,00"));
        QCOMPARE(f.cashSales().toText(), QStringLiteral("130,00"));
        QCOMPARE(f.sales.cardSales.toText(), QStringLiteral("190,00")); // 100 + 70 + 20 (the return took 50 off)
        QCOMPARE(f.returnHandedBack.toText(), QStringLiteral("50,00"));
        QCOMPARE(f.sales.returns.toText(), QStringLiteral("50,00"));
        QCOMPARE(f.sales.saleCount, 4);
        QCOMPARE(f.expensesCash.toText(), QStringLiteral("15,00"));
        QCOMPARE(f.sales.expenses.toText(), QStringLiteral("114,00"));
        QCOMPARE(f.orderCash.toText(), QStringLiteral("135,00"));

        DrawerCount c;
        // Pairs of a denomination and its count: 200×2 + 20×2 + 5×1 = 445, plus 0,50 in coins
        // gives 445,50. FARK is counted minus expected, 0,50.
        c.pieces = {{200, 2}, {20, 2}, {5, 1}};
        c.coins = m("0,5");
        QCOMPARE(c.sum().toText(), QStringLiteral("445,50"));
        // Closing at 18:05 sets DETAYLITARIH, while TARIH keeps only the day at 00:00:00.
        s.at(18, 5);
        const auto closed = DayClose(*s.db).close(open.span, c, QStringLiteral("kasa sayıldı"), QStringLiteral("AYŞE"));
        QCOMPARE(closed.kind, DayClose::Closed::Kind::Closed);
        QSqlQuery r = s.db->exec(QStringLiteral("SELECT * FROM \"GunSonlari\" WHERE \"NO\"=?"), {closed.no});
        QVERIFY(r.next());
        auto money = [&](const char* field) { return Money::fromDb(r.value(QString::fromUtf8(field))).toText(); };
        QCOMPARE(money("BEKLENEN"), QStringLiteral("445,00"));
        QCOMPARE(money("SAYILAN"), QStringLiteral("445,50"));
        QCOMPARE(money("FARK"), QStringLiteral("0,50"));
        QCOMPARE(money("ACILIS"), QStringLiteral("200,00"));
        QCOMPARE(money("NAKITSATIS"), QStringLiteral("130,00"));
        QCOMPARE(money("KARTLISATIS"), QStringLiteral("190,00"));
        QCOMPARE(money("TAHSILATNAKIT"), QStringLiteral("70,00"));
        QCOMPARE(money("ODEMENAKIT"), QStringLiteral("25,00"));
        QCOMPARE(money("MASRAFLAR"), QStringLiteral("114,00"));
        QCOMPARE(money("NAKITMASRAF"), QStringLiteral("15,00"));
        QCOMPARE(money("HIZMETNAKIT"), QStringLiteral("135,00"));
        QCOMPARE(money("IADE"), QStringLiteral("50,00"));
        QCOMPARE(r.value(QStringLiteral("SATISSAYISI")).toInt(), 4);
        QCOMPARE(r.value(QStringLiteral("KULLANICI")).toString(), QStringLiteral("AYŞE"));
        QCOMPARE(r.value(QStringLiteral("IstasyonKimligi")).toString(), Counter);
        QCOMPARE(r.value(QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("kasa sayıldı"));
        // The stored count lists the pieces in the order given and then "madeni=" with the coins.
        QCOMPARE(r.value(QStringLiteral("SAYIM")).toString(), QStringLiteral("200=2;20=2;5=1;madeni=0,50"));
        QCOMPARE(r.value(QStringLiteral("DETAYLITARIH")).toString(), QStringLiteral("2026-06-15 18:05:00"));
        QCOMPARE(r.value(QStringLiteral("TARIH")).toString(), QStringLiteral("2026-06-15 00:00:00"));
    }

    // Counted above, equal to and below the expected cash.
    void countedAgainstExpected_data()
    {
        // Expected cash is 100 + 230 + 20 = 350. A count of 352,50 gives +2,50 and Fazla, 350
        // gives Tam, and 340 gives −10,00 and Eksik.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<QString>("word");
        for (const QString& b : TestDatabase::backends()) {
            QTest::newRow(qPrintable(b + QStringLiteral(" fazla"))) << b << "352,50" << "2,50" << "Fazla";
            QTest::newRow(qPrintable(b + QStringLiteral(" tam"))) << b << "350" << "0,00" << "Tam";
            QTest::newRow(qPrintable(b + QStringLiteral(" eksik"))) << b << "340" << "-10,00" << "Eksik";
        }
    }
    void countedAgainstExpected()
    {
        QFETCH(QString, backend);
        QFETCH(QString, counted);
        QFETCH(QString, difference);
        QFETCH(QString, word);
        Shop s(backend);
        s.openWith("100");
        s.sale(SaleMode::Nakit, "230");
        s.at(20, 0);
        const auto closed = s.closeWith(counted.toUtf8().constData());
        QCOMPARE(closed.kind, DayClose::Closed::Kind::Closed);
        QCOMPARE(closed.figures.expectedCash().toText(), QStringLiteral("350,00"));
        QCOMPARE(closed.difference().toText(), difference);
        QCOMPARE(DayClose::differenceWord(closed.difference()), word);
        const ReportData report = DayClose(*s.db).report(closed.no);
        const auto rec = report.lists().value(DayCloseTexts::ReportSource).value(0);
        QCOMPARE(rec.value(QStringLiteral("FARKYONU")).toString(), word);
        // The report stores FARK without a sign and carries the direction in FARKYONU, so the sign
        // is removed before comparing.
        QCOMPARE(rec.value(QStringLiteral("FARK")).value<Money>().toText(), difference.remove(QLatin1Char('-')));
    }

    // A second close of the same span is refused; the float is asked again
    // after a close, once.
    void secondCloseRefused_data() { TestDatabase::addBackendRows(); }
    // needsFloat is false before any close and after a float has been recorded. A negative float
    // and one above MaxAmount are Invalid. Closing the same span again is Stale and writes neither
    // a row nor a log entry. After a close the float is asked again, and a close with an empty
    // count returns CountEmpty.
    void secondCloseRefused()
    {
        QFETCH(QString, backend);
        Shop s(backend);
        DayClose d(*s.db);
        QVERIFY(!d.needsFloat()); // never closed: not asked
        s.openWith("100");
        QVERIFY(!d.needsFloat());
        QCOMPARE(d.recordFloat(Money::fromInt(50), QString()), DayClose::FloatSaved::AlreadyRecorded);
        QCOMPARE(d.recordFloat(Money::fromInt(-1), QString()), DayClose::FloatSaved::Invalid);
        QCOMPARE(d.recordFloat(AmountLimits::MaxAmount + Money::fromInt(1), QString()), DayClose::FloatSaved::Invalid);
        const auto open = d.open();
        DrawerCount c;
        c.total = m("100");
        s.at(18, 0);
        QCOMPARE(d.close(open.span, c, {}, {}).kind, DayClose::Closed::Kind::Closed);
        const auto again = d.close(open.span, c, {}, {});
        QCOMPARE(again.kind, DayClose::Closed::Kind::Stale);
        QCOMPARE(s.db->scalar(QStringLiteral("SELECT count(*) FROM \"GunSonlari\"")).toInt(), 1);
        // The close is in the record of actions once; the refused one is not.
        QCOMPARE(s.db->scalar(QStringLiteral("SELECT count(*) FROM \"IslemGunlugu\" WHERE \"Islem\"=?"),
                              {IslemGunlugu::DayClose})
                     .toInt(),
                 1);
        QVERIFY(d.needsFloat());
        QCOMPARE(d.close(d.open().span, DrawerCount{}, {}, {}).message, DayCloseTexts::CountEmpty);
    }

    // Two connections of the same drawer close at the same moment: one
    // wins, the other is told and writes nothing.
    void twoClosesAtOnce_data() { TestDatabase::addBackendRows(); }
    // Two threads, each with its own connection to a shared database. Each opens first, and the
    // main thread waits for both opens before releasing both closes, so both close the same span
    // at once. Each thread writes only its own slot of results and errors, and exceptions are kept
    // as text and checked here after the threads end.
    void twoClosesAtOnce()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        const QString target = TestDatabase::newSharedAddress(backend, dir.path());
        Clock::setFixed(QDateTime(Day, QTime(18, 0)));
        DayClose::Closed results[2];
        QString errors[2];
        QSemaphore opened, go;
        QList<QThread*> threads;
        for (int i = 0; i < 2; ++i)
            threads << QThread::create([&, i] {
                try {
                    auto db = TestDatabase::connect(backend, target);
                    db->setWorkstation(Counter);
                    DayClose d(*db);
                    const auto open = d.open();
                    opened.release();
                    go.acquire();
                    DrawerCount c;
                    c.total = m("10");
                    results[i] = d.close(open.span, c, {}, {});
                } catch (const std::exception& e) {
                    errors[i] = QString::fromUtf8(e.what());
                }
            });
        for (QThread* t : threads)
            t->start();
        opened.acquire(2);
        go.release(2);
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        QList<DayClose::Closed::Kind> kinds{results[0].kind, results[1].kind};
        std::sort(kinds.begin(), kinds.end());
        // Sorting makes the check independent of which thread won: exactly one Closed and one
        // Stale.
        QCOMPARE(kinds, (QList<DayClose::Closed::Kind>{DayClose::Closed::Kind::Closed, DayClose::Closed::Kind::Stale}));
        const auto& winner = results[0].kind == DayClose::Closed::Kind::Closed ? results[0] : results[1];
        const auto& told = results[0].kind == DayClose::Closed::Kind::Closed ? results[1] : results[0];
        QCOMPARE(told.message, DayCloseTexts::closedMeanwhile(winner.no));
        // A fresh connection confirms that only the winner's row was written.
        auto db = TestDatabase::connect(backend, target);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"GunSonlari\"")).toInt(), 1);
    }

    // A shop works past midnight: the span runs from the last close, not
    // by the calendar.
    void closeAcrossMidnight_data() { TestDatabase::addBackendRows(); }
    void closeAcrossMidnight()
    {
        QFETCH(QString, backend);
        Shop s(backend);
        s.at(21, 0);
        s.openWith("50");
        // Cash 100 at 21:00, 10 at 23:59 with no bag, and 30 at 01:30 the next day: 50 + 100 + 10
        // + 30 = 190. The span starts at 20:59:59, just before the 21:00 float, not at the
        // calendar day's start, and it ends at the 02:00 close.
        s.sale(SaleMode::Nakit, "80");  // 21:00
        s.at(23, 59);
        s.sale(SaleMode::Nakit, "10", "0");
        s.at(1, 30, 1);
        s.sale(SaleMode::Nakit, "30", "0"); // 01:30 the next day
        s.at(2, 0, 1);
        const auto closed = s.closeWith("190");
        QCOMPARE(closed.kind, DayClose::Closed::Kind::Closed);
        QCOMPARE(closed.figures.sales.saleCount, 3);
        QCOMPARE(closed.figures.expectedCash().toText(), QStringLiteral("190,00"));
        QCOMPARE(closed.span.from, QDateTime(Day, QTime(20, 59, 59)));
        QCOMPARE(closed.span.to, QDateTime(Day.addDays(1), QTime(2, 0)));

        // The next span starts at the close: a sale at 02:10 is its own.
        s.at(2, 10, 1);
        // A zero float is accepted. The next span holds only the 02:10 sale, so 0 + 5 = 5.
        s.openWith("0");
        s.sale(SaleMode::Nakit, "5", "0");
        s.at(9, 0, 1);
        const auto next = DayClose(*s.db).open();
        QCOMPARE(next.span.from, QDateTime(Day.addDays(1), QTime(2, 0)));
        QCOMPARE(next.figures.sales.saleCount, 1);
        QCOMPARE(next.figures.expectedCash().toText(), QStringLiteral("5,00"));
    }

    // A closed report keeps what it recorded; a later change of its span
    // shows in the list as "sonradan değişti" and in the next close.
    void lateChangeOfAClosedDay_data() { TestDatabase::addBackendRows(); }
    void lateChangeOfAClosedDay()
    {
        QFETCH(QString, backend);
        Shop s(backend);
        // First day: 100 float + 100 sale + 40 cash collection = 240, counted exactly, so the
        // difference is 0,00.
        s.openWith("100");
        const qint64 sale = s.sale(SaleMode::Nakit, "80");
        const auto collection = s.money(Nakit::Collection, QStringLiteral("Nakit"), "40");
        s.at(18, 0);
        const auto first = s.closeWith("240");
        QCOMPARE(first.difference().toText(), QStringLiteral("0,00"));
        QVERIFY(!DayClose(*s.db).closedDays(10, 0).value(0).changedLater);

        // The next morning: the sale's goods come back (80 in cash) and the
        // collection is corrected from 40 to 30.
        s.at(9, 0, 1);
        // A new span needs its own float after the close.
        s.openWith("100");
        s.returnGoods(sale);
        AccountPostings::Form f;
        f.amount = AmountInput::fromText(QStringLiteral("30"));
        f.type = QStringLiteral("Nakit");
        // postEdit changes the collection from 40 to 30 after the close of the day it was posted
        // in.
        AccountPostings::postEdit(*s.db, collection.movementNo, f);

        const QList<ClosedDay> list = DayClose(*s.db).closedDays(10, 0);
        QCOMPARE(list.size(), 1);
        QVERIFY(list[0].changedLater);
        // The collection's 40 left it; the sale's return is today's: the
        // closed day's payment row stays as its drawer took it.
        QCOMPARE(list[0].changedLater->toText(), QStringLiteral("-40,00"));
        // The list and the stored report keep the closed day's own figures, 240 expected and 100
        // cash sales. changedLater carries the −40 separately.
        QCOMPARE(list[0].expected.toText(), QStringLiteral("240,00"));
        const auto rec = DayClose(*s.db).report(first.no).lists().value(DayCloseTexts::ReportSource).value(0);
        QCOMPARE(rec.value(QStringLiteral("BEKLENEN")).value<Money>().toText(), QStringLiteral("240,00"));
        QCOMPARE(rec.value(QStringLiteral("NAKITSATIS")).value<Money>().toText(), QStringLiteral("100,00"));

        // Today's drawer: float 100, the 80 handed back (the return's row
        // took its cash part off today, counted back as the sale's own), the
        // corrected collection's 30 taken now; the closed day lost 40 since
        // its close: taken in here as a late change.
        s.at(18, 0, 1);
        // 100 float − 80 handed back + 30 corrected collection − 40 late change = 10. Today's cash
        // sales are 0,00.
        const auto second = s.closeWith("10");
        QCOMPARE(second.figures.cashSales().toText(), QStringLiteral("0,00"));
        QCOMPARE(second.figures.returnHandedBack.toText(), QStringLiteral("80,00"));
        QCOMPARE(second.figures.sales.collectedCash.toText(), QStringLiteral("30,00"));
        QCOMPARE(second.figures.lateChanges.toText(), QStringLiteral("-40,00"));
        QCOMPARE(second.figures.expectedCash().toText(), QStringLiteral("10,00"));
        // Taken in once: the close after it has none.
        s.at(9, 0, 2);
        // The late change is taken in once, so the span after the second close shows none.
        QCOMPARE(DayClose(*s.db).open().figures.lateChanges.toText(), QStringLiteral("0,00"));
    }
};

QTEST_GUILESS_MAIN(TestDayClose)
#include "tst_dayclose.moc"
