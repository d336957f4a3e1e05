/*
 * Drives OrderLifecycle and OrderSelection on each backend through a fresh TestShop per data row.
 * The cases cover receipt search with auto-ready, the cash, card, credit and split payments with
 * the fields and debt they leave, and refusals that change nothing. They also cover cancelling
 * into the _iptal tables, handing back paid orders, marking ready with or without SMS, list
 * totals, reprints and SMS resends. Questions get their reply queued with m_messages.answer and
 * run through TestKit::answered, and FakeOrderSms records each send. The clock stays fixed at Now,
 * so stored Tarih values compare equal to it.
 */
#include "AnsweredOutcome.h"
#include "payment/PaymentTexts.h"
#include "OrderTestSupport.h"
#include "TestShop.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "orders/OrderLifecycle.h"
#include "orders/OrderTexts.h"
#include "settings/SettingsStore.h"

#include <QTest>

using namespace OrderTest;

// Registers QList<int> with the meta-type system so it can serve as a data column read back by
// QFETCH.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Fixed instant set as the clock in initTestCase; every Tarih written by an operation is compared
// against it.
const QDateTime Now(QDate(2026, 12, 12), QTime(10, 15, 30));

// One data row per backend and case: "backend/case".
template <class AddCase>
void perBackend(AddCase addCase)
{
    // Adds one set of rows per backend; tags are built as "backend/case", which payments relies on
    // to single out one row.
    for (const QString& b : TestDatabase::backends())
        addCase(b);
}

// Keeps the selection's order, so a QCOMPARE against an expected list also checks the sorting.
QList<int> numbers(const QList<ServiceOrder>& orders)
{
    QList<int> out;
    for (const auto& o : orders)
        out << o.hizmetNo;
    return out;
}

// Takes the payment of order 7000003 by the kind named in a data row,
// asking through messages.
bool payBy(ScriptedMessages& messages, OrderLifecycle& life, const QString& kind, const QString& discount,
           const QStringList& split, OrderStage stage)
{
    if (kind == QLatin1String("Coklu")) {
        // An empty box becomes nullopt, an absent part, rather than zero; any other text goes
        // through Money::parse.
        auto part = [](const QString& t) { return t.isEmpty() ? std::nullopt : Money::parse(t); };
        // Parts in the order nakit, kart, borc, the same order as the split column.
        const SplitResult parts{part(split[0]), part(split[1]), part(split[2])};
        return TestKit::answered(messages, [&](bool yes) {
            return life.takeSplitPayment(7000003, parts, Money::parseOrZero(discount), stage, yes);
        });
    }
    // Any kind other than Nakit, Kart or Coklu is taken as Veresiye.
    const auto payment = kind == QLatin1String("Nakit")  ? OrderLifecycle::Payment::Nakit
                         : kind == QLatin1String("Kart") ? OrderLifecycle::Payment::Kart
                                                         : OrderLifecycle::Payment::Veresiye;
    return TestKit::answered(messages, [&](bool yes) {
        return life.takePayment(7000003, payment, Money::parseOrZero(discount), stage, yes);
    });
}

} // namespace

class TestOrderLifecycle : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> m_shop;
    ScriptedMessages m_messages;
    FakeOrderSms m_sms;

    // Destroys the previous shop before building the next one, and resets the scripted messages
    // and the fake SMS so that shown() and sent hold only this row's traffic.
    Database& open(const QString& backend)
    {
        m_shop.reset();
        m_shop = std::make_unique<TestShop>(backend);
        m_messages.clear();
        m_sms = FakeOrderSms();
        return *m_shop->db;
    }

private Q_SLOTS:
    // Fixes the clock once for all tests; cleanupTestCase hands Clock an empty QDateTime at the
    // end.
    void initTestCase() { Clock::setFixed(Now); }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    // Receipt-number search: the typed digits anywhere in the number, lowest
    // first; auto-ready marks the lowest match and only waiting orders count.
    void receiptSearchAndAutoReady_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("listed");
        QTest::addColumn<int>("marked"); // 0: nothing
        perBackend([](const QString& b) {
            // "12" also matches 212 and 412, but those are not waiting; 112 is the lowest match,
            // so it is the one marked.
            QTest::newRow(qPrintable(b + "/12 lists 112 and 120")) << b << "12" << QList<int>{112, 120} << 112;
            QTest::newRow(qPrintable(b + "/exact 7000001")) << b << "7000001" << QList<int>{7000001} << 7000001;
            // The search gets the trimmed text, while autoReady gets " 120 " as typed and still
            // marks 120.
            QTest::newRow(qPrintable(b + "/scanned with blanks")) << b << " 120 " << QList<int>{120} << 120;
            QTest::newRow(qPrintable(b + "/no match")) << b << "999" << QList<int>{} << 0;
            // A quote in the typed text lists nothing and marks nothing rather than failing.
            QTest::newRow(qPrintable(b + "/quote")) << b << "1'2" << QList<int>{} << 0;
        });
    }
    void receiptSearchAndAutoReady()
    {
        QFETCH(QString, backend);
        QFETCH(QString, typed);
        QFETCH(QList<int>, listed);
        QFETCH(int, marked);
        Database& db = open(backend);
        // Inserted out of order so that the expected lists check the lowest-first sorting.
        for (int no : {120, 45, 7000001, 112})
            addOrder(db, {.no = no});
        addOrder(db, {.no = 212, .hazir = 1}); // ready: not in the waiting list
        addOrder(db, {.no = 412, .hazir = 1, .teslimat = 1});

        const auto sel = OrderSelection::byReceiptNo(OrderStage::Waiting, typed.trimmed());
        QCOMPARE(numbers(sel.orders(db)), listed);
        QCOMPARE(sel.totals(db).count, listed.size());

        OrderLifecycle life(db, &m_sms);
        // Neither radio option chosen: a scan marks nothing.
        const auto notChosen = life.autoReady(typed, OrderLifecycle::AutoReadySms::NotChosen);
        QCOMPARE(notChosen.marked, 0);
        QVERIFY(!notChosen.outcome.wentAhead());
        const auto got = life.autoReady(typed, OrderLifecycle::AutoReadySms::Send);
        QCOMPARE(got.marked, marked);
        QCOMPARE(got.outcome.wentAhead(), marked != 0);
        QVERIFY(!got.outcome.isQuestion()); // no question asked
        // No text either, whether or not anything matched.
        QVERIFY(got.outcome.text.isEmpty());
        const QList<int> ready = numbers(OrderSelection::all(OrderStage::Ready).orders(db));
        QCOMPARE(ready.contains(marked), marked != 0);
        // Before marking, the Ready list holds one order even though 212 and 412 both have Hazir
        // 1, because 412 is also delivered; a marked order makes two.
        QCOMPARE(ready.size(), marked ? 2 : 1);
        if (marked) {
            QCOMPARE(m_sms.sent.size(), 1);
            // The customer name is not set in this test, so it comes from addOrder; the receipt
            // number follows the colon with no blank.
            QCOMPARE(m_sms.sent[0].text, QStringLiteral("Sayın ALİ VELİ siparişiniz hazır Fiş No :%1").arg(marked));
            QCOMPARE(Database::dateTimeFrom(field(db, marked, QStringLiteral("Tarih"))), Now);
        }
    }

    // The payment paths of both windows, with what each stores on the order
    // and takes off the customer's debt (raised by the full amount at intake).
    void payments_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");    // Nakit, Kart, Veresiye, Coklu
        QTest::addColumn<bool>("onDelivery");
        QTest::addColumn<QString>("tutar");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("split"); // nakit, kart, borc as typed
        // Expected stored fields joined with '|': the five money fields as text, then the two
        // flags and the kind.
        QTest::addColumn<QString>("expect");    // Tutar|indirim|nakit|kart|borc|ParaAlindi|Teslimat|islemTipi
        QTest::addColumn<QString>("debtAfter");
        perBackend([](const QString& b) {
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(b + "/" + name)) << b; };
            // 150 less a discount of 10: 140 is stored as Tutar and taken in cash, and the 150
            // debt from intake drops to 0.
            row("cash, discount 10 on 150") << "Nakit" << false << "150,00" << "10" << QStringList{}
                << "140,00|10,00|140,00|0,00|0,00|1|0|Nakit" << "0,00";
            row("card 1.250,00") << "Kart" << false << "1.250,00" << "" << QStringList{}
                << "1.250,00|0,00|0,00|1.250,00|0,00|1|0|Kart" << "0,00";
            row("cash on delivery 2.000,50 less 0,50") << "Nakit" << true << "2.000,50" << "0,50" << QStringList{}
                << "2.000,00|0,50|2.000,00|0,00|0,00|1|1|Nakit" << "0,00";
            // Credit on delivery takes nothing: ParaAlindi stays 0 and the full 150 stays on the
            // debt, even though the lot leaves.
            row("credit on delivery stays unpaid") << "Veresiye" << true << "150,00" << "" << QStringList{}
                << "150,00|0,00|0,00|0,00|0,00|0|1|Veresiye" << "150,00";
            // Only the discount comes off the debt here: 150 − 10 = 140 stays owed.
            row("credit with discount 10") << "Veresiye" << false << "150,00" << "10" << QStringList{}
                << "140,00|10,00|0,00|0,00|0,00|0|0|Veresiye" << "140,00";
            // 100 cash + 50 credit covers 150; the credit part stays as debt, 50,00.
            row("split 100 cash + 50 credit") << "Coklu" << false << "150,00" << ""
                << QStringList{"100", "", "50"} << "150,00|0,00|100,00|0,00|50,00|1|0|NAKİT BORÇ" << "50,00";
            // 1.250 less 50 is 1.200 = 1.000 card + 200 credit; with no cash part, islemTipi
            // starts with a blank.
            row("split card + credit on delivery of 1.250,00 less 50") << "Coklu" << true << "1.250,00" << "50"
                << QStringList{"", "1000", "200"} << "1.200,00|50,00|0,00|1.000,00|200,00|1|1| KART BORÇ" << "200,00";
            // "50,2" reads as 50,20, and 100,10 + 50,20 meets 150,30 exactly.
            row("split three parts with cents") << "Coklu" << false << "150,30" << ""
                << QStringList{"100,10", "50,2", ""} << "150,30|0,00|100,10|50,20|0,00|1|0|NAKİT KART" << "0,00";
        });
    }
    void payments()
    {
        QFETCH(QString, backend);
        QFETCH(QString, kind);
        QFETCH(bool, onDelivery);
        QFETCH(QString, tutar);
        QFETCH(QString, discount);
        QFETCH(QStringList, split);
        QFETCH(QString, expect);
        QFETCH(QString, debtAfter);
        Database& db = open(backend);
        const Money amount = *Money::parse(tutar);
        // The customer's balance starts at the full order amount; the second customer's 77 must
        // not be touched by the payment.
        const int c = addCustomer(db, QStringLiteral("ALİ VELİ"), amount);
        const int other = addCustomer(db, QStringLiteral("AYŞE"), Money::fromInt(77));
        addOrder(db, {.no = 7000003, .tutar = amount, .hazir = onDelivery ? 1 : 0, .musteriNo = c});
        // Movement count before paying, compared again at the end.
        const int movements = db.scalar(QStringLiteral("SELECT count(*) FROM \"cariHareketleri\"")).toInt();

        OrderLifecycle life(db, &m_sms);
        const OrderStage stage = onDelivery ? OrderStage::Ready : OrderStage::Waiting;
        m_messages.answer(true);
        // QVERIFY2 prints the last message shown if the payment is not taken.
        QVERIFY2(payBy(m_messages, life, kind, discount, split, stage), qPrintable(m_messages.last()));
        // Exactly one message, the confirmation question; nothing else is shown on success.
        QCOMPARE(m_messages.shown().size(), 1);
        // The question says what is taken, how, and whether the lot leaves.
        const QString asked = m_messages.shown()[0].text;
        QVERIFY2(asked.startsWith(QStringLiteral("Fiş No: 7000003 - ALİ VELİ\n")), qPrintable(asked));
        // The first field of expect, the net amount, must appear in the question followed by "
        // TL".
        QVERIFY2(asked.contains(expect.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" TL")), qPrintable(asked));
        QCOMPARE(asked.contains(QStringLiteral("ürün teslim edilecek")), onDelivery);
        QCOMPARE(asked.contains(QStringLiteral("hesabına")), kind == QLatin1String("Veresiye"));
        QVERIFY(asked.endsWith(OrderTexts::Confirm));
        // For this one row only, the whole question text is checked.
        if (QTest::currentDataTag() == QStringLiteral("%1/cash, discount 10 on 150").arg(backend))
            QCOMPARE(asked, QStringLiteral("Fiş No: 7000003 - ALİ VELİ\nAlınacak: 140,00 TL NAKİT.\n"
                                           "Bu işlemi yapmak istediğinize emin misiniz?"));
        QCOMPARE(m_messages.shown()[0].title, QStringLiteral("POS"));

        QStringList got;
        // Money columns are read back through Money::fromDb and toText, so they compare in the
        // shown format with thousands dots and two decimals.
        for (const char* n : {"Tutar", "indirim", "nakit", "kart", "borc"})
            got << Money::fromDb(field(db, 7000003, QString::fromUtf8(n))).toText();
        for (const char* n : {"ParaAlindi", "Teslimat", "islemTipi"})
            got << field(db, 7000003, QString::fromUtf8(n)).toString();
        QCOMPARE(got.join(QLatin1Char('|')), expect);
        // Paying does not change the ready flag; it stays as addOrder set it.
        QCOMPARE(field(db, 7000003, QStringLiteral("Hazir")).toInt(), onDelivery ? 1 : 0);
        QCOMPARE(Database::dateTimeFrom(field(db, 7000003, QStringLiteral("Tarih"))), Now);
        QCOMPARE(balanceOf(db, c).toText(), debtAfter);
        QCOMPARE(balanceOf(db, other), Money::fromInt(77));
        // Payments here write no account movement.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM \"cariHareketleri\"")).toInt(), movements);
    }

    // Refused payments: the message, and not a single field changed.
    void refusedPaymentsWriteNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("split");
        QTest::addColumn<int>("paid");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("message"); // empty: only the question
        perBackend([](const QString& b) {
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(b + "/" + name)) << b; };
            // Each row fails before writing. message is the last text shown; for "answered no"
            // only the question appears.
            row("discount not a number") << "Nakit" << "on" << QStringList{} << 0 << true << AmountText::NotANumber;
            row("discount with two commas") << "Kart" << "1,2,3" << QStringList{} << 0 << true << AmountText::NotANumber;
            // A negative discount is refused with the same not-a-number text as unreadable input.
            row("negative discount") << "Veresiye" << "-5" << QStringList{} << 0 << true << AmountText::NotANumber;
            row("discount above amount") << "Nakit" << "150,01" << QStringList{} << 0 << true << OrderTexts::DiscountTooLarge;
            // paid 1 sets ParaAlindi on the order, so a second payment is refused.
            row("already paid") << "Kart" << "" << QStringList{} << 1 << true << OrderTexts::AlreadyPaid;
            row("answered no") << "Nakit" << "" << QStringList{} << 0 << false << QString();
            row("split short of total") << "Coklu" << "" << QStringList{"100", "", ""} << 0 << true << PaymentTexts::SplitRemaining;
            // A negative split part is refused in the same way as unreadable text.
            row("split part negative") << "Coklu" << "" << QStringList{"-100", "", "250"} << 0 << true << AmountText::NotANumber;
            // All three boxes empty gives its own message, separate from a short total.
            row("split all empty") << "Coklu" << "" << QStringList{"", "", ""} << 0 << true << PaymentTexts::SplitEmpty;
            row("split discount not a number") << "Coklu" << "x" << QStringList{"150", "", ""} << 0 << true << AmountText::NotANumber;
        });
    }
    void refusedPaymentsWriteNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, kind);
        QFETCH(QString, discount);
        QFETCH(QStringList, split);
        QFETCH(int, paid);
        QFETCH(bool, yes);
        QFETCH(QString, message);
        Database& db = open(backend);
        const int c = addCustomer(db, QStringLiteral("ALİ VELİ"), Money::fromInt(150));
        addOrder(db, {.no = 7000003, .paraAlindi = paid, .musteriNo = c});
        // Order and customer state before the call; it must match afterwards, whatever the
        // refusal.
        const QString before = snapshot(db, 7000003, c);
        OrderLifecycle life(db, &m_sms);
        m_messages.answer(yes);
        QVERIFY(!payBy(m_messages, life, kind, discount, split, OrderStage::Waiting));
        if (message.isEmpty())
            QVERIFY2(m_messages.last().startsWith(QStringLiteral("Fiş No: 7000003 - ALİ VELİ\nAlınacak: ")),
                     qPrintable(m_messages.last()));
        else
            QCOMPARE(m_messages.last(), message);
        QCOMPARE(snapshot(db, 7000003, c), before);
    }

    // Cancelling the only waiting order moves it and exactly its lines,
    // takes its amount off the debt and removes only its own movement.
    void cancelOnlyOrder_data() { TestDatabase::addBackendRows(); }
    void cancelOnlyOrder()
    {
        QFETCH(QString, backend);
        Database& db = open(backend);
        const int c = addCustomer(db, QStringLiteral("ALİ VELİ"), m("1.500,00"));
        // A retail sale movement carrying the same number, written first.
        db.insert(QStringLiteral("cariHareketleri"), {{QStringLiteral("SatisNo"), QStringLiteral("7000005")},
                                                      {QStringLiteral("HareketTipi"), QStringLiteral("POS Satış")}});
        // A delivered order with 3 lines that must stay put.
        addOrder(db, {.no = 7000004, .hazir = 1, .teslimat = 1, .musteriNo = c, .lines = 3});
        addOrder(db, {.no = 7000005, .tutar = m("1.250,00"), .musteriNo = c, .lines = 2});

        OrderLifecycle life(db, &m_sms);
        m_messages.answer(true);
        QVERIFY2(TestKit::answered(m_messages, [&](bool yes) { return life.cancel(7000005, yes); }),
                 qPrintable(m_messages.last()));

        QVERIFY(OrderSelection::all(OrderStage::Waiting).orders(db).isEmpty());
        QVERIFY(ServiceOrderLine::of(db, 7000005).isEmpty());
        QCOMPARE(ServiceOrderLine::of(db, 7000004).size(), 3);
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"HizmetNo\", \"Tutar\", \"MusteriAdi\", \"SiparisNotu\", "
                                             "\"İptal_Tarihi\", \"VerilisTarihi\", \"islemTipi\" FROM \"uretim_hizmet_iptal\""));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7000005);
        QCOMPARE(Money::fromDb(q.value(1)), m("1.250,00"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("ALİ VELİ"));
        QVERIFY(q.value(3).toString().isEmpty());
        // İptal_Tarihi holds the clock's date at midnight, not the time of day.
        QCOMPARE(Database::dateTimeFrom(q.value(4)), QDateTime(Now.date(), QTime(0, 0)));
        // VerilisTarihi is copied from the order as addOrder wrote it.
        QCOMPARE(Database::dateTimeFrom(q.value(5)), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        QCOMPARE(q.value(6).toString(), QStringLiteral("Teslim Al"));
        QVERIFY(!q.next());
        // Only the cancelled order's 2 lines reach the cancelled-lines table; 7000004's 3 lines
        // stay.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmette_islemler_iptal\" WHERE \"HizmetNo\"=7000005")).toInt(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmette_islemler_iptal\"")).toInt(), 2);
        // 1.500 − 1.250 = 250 left on the customer.
        QCOMPARE(balanceOf(db, c), m("250,00"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT \"HareketTipi\" FROM \"cariHareketleri\" WHERE \"SatisNo\"='7000005'")).toString(),
                 QStringLiteral("POS Satış"));
        // Two movements remain, the retail one among them.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM \"cariHareketleri\"")).toInt(), 2);
        // A ready order is not cancelled from here.
        QCOMPARE(life.cancel(7000004).text, OrderTexts::OrderGone);
    }

    // "ÖDEMESİ ALINMIŞ ÜRÜNÜ TESLİM ET" hands back the order named in the
    // receipt-number field, and only a paid ready one.
    void deliverPaid_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("delivered");
        perBackend([](const QString& b) {
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(b + "/" + name)) << b; };
            // Every case except the last two gives the same SelectReceipt text: empty, unknown,
            // not numeric, waiting or already delivered.
            row("empty field") << "" << OrderTexts::SelectReceipt << 0;
            row("unknown number") << "7000099" << OrderTexts::SelectReceipt << 0;
            row("not a number") << "70000a1" << OrderTexts::SelectReceipt << 0;
            row("waiting order") << "7000001" << OrderTexts::SelectReceipt << 0;
            row("already delivered") << "7000004" << OrderTexts::SelectReceipt << 0;
            row("ready but unpaid") << "7000002" << OrderTexts::DeliverUnpaid << 0;
            // The only success: the last message is the confirmation question for this order.
            row("paid and ready") << "7000003" << OrderTexts::confirmFor(7000003, QStringLiteral("ALİ VELİ")) << 7000003;
        });
    }
    void deliverPaid()
    {
        QFETCH(QString, backend);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(int, delivered);
        Database& db = open(backend);
        addOrder(db, {.no = 7000001});
        addOrder(db, {.no = 7000002, .hazir = 1});
        addOrder(db, {.no = 7000003, .paraAlindi = 1, .hazir = 1});
        addOrder(db, {.no = 7000004, .paraAlindi = 1, .hazir = 1, .teslimat = 1});
        OrderLifecycle life(db, &m_sms);
        m_messages.answer(true);
        // The return value is true only for the hand-back that went ahead.
        QCOMPARE(TestKit::answered(m_messages, [&](bool yes) { return life.deliverPaid(field, yes); }), delivered != 0);
        QCOMPARE(m_messages.last(), message);
        // 7000004 is delivered from the start, so a hand-back brings the count to 2.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\" WHERE \"Teslimat\"=1")).toInt(),
                 delivered ? 2 : 1);
        if (delivered)
            QCOMPARE(Database::dateTimeFrom(OrderTest::field(db, delivered, QStringLiteral("Tarih"))), Now);
    }

    // "HAZIR" with and without the SMS: a failed request leaves the order
    // waiting; SMS switched off sends nothing but marks it.
    void markReady_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("withSms");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("succeed");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("ready");
        perBackend([](const QString& b) {
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(b + "/" + name)) << b; };
            // Columns after the backend: withSms, active, succeed and yes, then the expected
            // number of sends and the ready flag.
            row("with SMS") << true << true << true << true << 1 << true;
            row("without SMS") << false << true << true << true << 0 << true;
            row("SMS switched off") << true << false << true << true << 0 << true;
            // The failed request is still recorded as sent, but the order stays waiting.
            row("SMS request failed") << true << true << false << true << 1 << false;
            // Answering no sends nothing and marks nothing.
            row("answered no") << true << true << true << false << 0 << false;
        });
    }
    void markReady()
    {
        QFETCH(QString, backend);
        QFETCH(bool, withSms);
        QFETCH(bool, active);
        QFETCH(bool, succeed);
        QFETCH(bool, yes);
        QFETCH(int, sent);
        QFETCH(bool, ready);
        Database& db = open(backend);
        addOrder(db, {.no = 7000001, .phone = QStringLiteral("05551112233")});
        m_sms.isActive = active;
        m_sms.succeed = succeed;
        OrderLifecycle life(db, &m_sms);
        m_messages.answer(yes);
        QCOMPARE(TestKit::answered(m_messages,
                                    [&](bool confirmed) { return life.markReady(7000001, withSms, QStringLiteral("memo metni"), confirmed); }),
                 ready);
        QCOMPARE(m_sms.sent.size(), sent);
        if (sent) {
            QCOMPARE(m_sms.sent[0].phone, QStringLiteral("05551112233"));
            // The SMS text is the memo passed in, unchanged.
            QCOMPARE(m_sms.sent[0].text, QStringLiteral("memo metni"));
        }
        QCOMPARE(field(db, 7000001, QStringLiteral("Hazir")).toInt(), ready ? 1 : 0);
    }

    // Totals under the list: count, kilograms, unpaid and paid sums over
    // exactly the listed orders, for the whole stage and for the filters.
    void totals_data() { TestDatabase::addBackendRows(); }
    void totals()
    {
        QFETCH(QString, backend);
        Database& db = open(backend);
        const QDate d(2026, 3, 1);
        // Orders 1 to 3 are waiting and 4 is ready. Orders 1 and 2 are due on d at its first and
        // last second, and 3 at the start of the next day.
        addOrder(db, {.no = 1, .tutar = m("1.000,00"), .findik = m("250,5"), .teslimatTarihi = QDateTime(d, QTime(0, 0))});
        addOrder(db, {.no = 2, .tutar = m("200,00"), .paraAlindi = 1, .findik = m("40"),
                      .teslimatTarihi = QDateTime(d, QTime(23, 59, 59))});
        addOrder(db, {.no = 3, .tutar = m("30,00"), .findik = m("10"), .teslimatTarihi = QDateTime(d.addDays(1), QTime(0, 0))});
        addOrder(db, {.no = 4, .tutar = m("5,00"), .hazir = 1, .findik = m("1")});
        // Formats count|kg|unpaid|paid, and fails the comparison if the totals count differs from
        // the number of listed orders.
        auto text = [&](const OrderSelection& s) -> QString {
            const OrderTotals t = s.totals(db);
            if (t.count != s.orders(db).size())
                return QStringLiteral("list and totals disagree");
            return QStringLiteral("%1|%2|%3|%4").arg(t.count).arg(t.findikMiktari.toText(), t.unpaid.toText(), t.paid.toText());
        };
        const auto all = OrderSelection::all(OrderStage::Waiting);
        // 300,50 = 250,5 + 40 + 10; unpaid is 1.000 + 30 from orders 1 and 3; paid is 200 from
        // order 2.
        QCOMPARE(text(all), QStringLiteral("3|300,50|1.030,00|200,00"));
        // A d-to-d range takes both ends of d and leaves out the next midnight: orders 1 and 2,
        // 290,50 kg.
        QCOMPARE(text(all.withDeliveryDates(d, d)), QStringLiteral("2|290,50|1.000,00|200,00"));
        // The range is on kilograms and includes both ends: orders 2 (40) and 3 (10) give 50,00,
        // with 30 unpaid and 200 paid.
        QCOMPARE(text(all.withAmounts(m("10"), m("40"))), QStringLiteral("2|50,00|30,00|200,00"));
        QCOMPARE(text(all.withAmounts(m("1000"), m("2000"))), QStringLiteral("0|0,00|0,00|0,00"));
        // Only order 4: 1 kg and 5,00 unpaid.
        QCOMPARE(text(OrderSelection::all(OrderStage::Ready)), QStringLiteral("1|1,00|5,00|0,00"));
        // The name and phone fragments match all three waiting orders' data from addOrder.
        QCOMPARE(text(OrderSelection::byName(OrderStage::Waiting, QStringLiteral("Lİ V"))), QStringLiteral("3|300,50|1.030,00|200,00"));
        QCOMPARE(text(OrderSelection::byPhone(OrderStage::Waiting, QStringLiteral("0532"))), QStringLiteral("3|300,50|1.030,00|200,00"));
        // A filter narrows the current search.
        QCOMPARE(text(OrderSelection::byReceiptNo(OrderStage::Waiting, QStringLiteral("2")).withAmounts(m("0"), m("100"))),
                 QStringLiteral("1|40,00|0,00|200,00"));
    }

    // Reprint: the header row and the lines are in the scratch tables while
    // the receipt is on screen, and gone afterwards; refused during an intake.
    void reprint_data() { TestDatabase::addBackendRows(); }
    void reprint()
    {
        QFETCH(QString, backend);
        Database& db = open(backend);
        SettingsStore& settings = m_shop->settings;
        addOrder(db, {.no = 7000007, .tutar = m("1.234,50"), .paraAlindi = 1, .lines = 3});
        OrderLifecycle life(db, &m_sms);
        RecordingPrintSink sink;
        QStringList header;
        int lines = -1;
        // Runs when the sink outputs, so the scratch tables are read while the receipt is on
        // screen.
        sink.onOutput = [&] {
            QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM \"Tablo3\""));
            QVERIFY(q.next());
            // Header fields Alan1 to Alan10 of the single Tablo3 row.
            for (int i = 1; i <= 10; ++i)
                header << q.value(QStringLiteral("Alan%1").arg(i)).toString();
            lines = db.scalar(QStringLiteral("SELECT count(*) FROM \"gecici_uretim_hizmet\"")).toInt();
        };
        QVERIFY(life.reprint(7000007, settings, sink).isDone());
        QCOMPARE(sink.jobs().size(), 1);
        // One job, shown as a preview with no printer name.
        QVERIFY(sink.jobs()[0].preview);
        QCOMPARE(sink.jobs()[0].printer, QString());
        QCOMPARE(header, (QStringList{QStringLiteral("ALİ VELİ"), QStringLiteral("05321234567"), QStringLiteral("100,00"),
                                      QStringLiteral("03.12.2026 14:30"), QStringLiteral("7000007"), QStringLiteral("ALINDI"),
                                      QStringLiteral("kavrulacak"), QStringLiteral("0,00"), QStringLiteral("1.234,50"),
                                      QStringLiteral("01.12.2026 09:00:00")}));
        QCOMPARE(lines, 3);
        // Both scratch tables are emptied once the reprint is done.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM \"Tablo3\"")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM \"gecici_uretim_hizmet\"")).toInt(), 0);

        // An intake in progress: refused, its working list untouched.
        db.insert(QStringLiteral("gecici_uretim_hizmet"), {{QStringLiteral("IslemAdi"), QStringLiteral("KIRMA")}});
        const OrderOutcome refused = life.reprint(7000007, settings, sink);
        QVERIFY(refused.isRefused());
        QCOMPARE(refused.text, OrderTexts::IntakeInProgress);
        // No new job was sent, and the working row survives.
        QCOMPARE(sink.jobs().size(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM \"gecici_uretim_hizmet\"")).toInt(), 1);
    }

    // The re-sent messages go to the order's phone, after the question, and
    // only while SMS sending is on.
    void resend_data() { TestDatabase::addBackendRows(); }
    void resend()
    {
        QFETCH(QString, backend);
        Database& db = open(backend);
        addOrder(db, {.no = 57, .hazir = 1, .phone = QStringLiteral("05559998877")});
        OrderLifecycle life(db, &m_sms);
        // Queues nothing itself; each call uses the answer set just before it.
        auto resendReady = [&] { return TestKit::answered(m_messages, [&](bool yes) { return life.resendReady(57, yes); }); };
        m_messages.answer(true);
        QVERIFY(resendReady());
        m_messages.answer(true);
        QVERIFY(TestKit::answered(m_messages, [&](bool yes) { return life.resendReceived(57, yes); }));
        m_messages.answer(false);
        QVERIFY(!resendReady());
        // With SMS off, a yes still gets the question but no send, and the call reports failure.
        m_sms.isActive = false;
        m_messages.answer(true);
        QVERIFY(!resendReady());
        // Four calls and four questions: the question comes before the SMS-on check.
        QCOMPARE(m_messages.shown().size(), 4); // the four questions, nothing else
        QCOMPARE(m_sms.sent.size(), 2);
        // The "no" call and the SMS-off call sent nothing, so the two records are the first two
        // calls, in order.
        QCOMPARE(m_sms.sent[0].kind, QStringLiteral("readyAgain"));
        QCOMPARE(m_sms.sent[1].kind, QStringLiteral("receivedAgain"));
        QCOMPARE(m_sms.sent[1].phone, QStringLiteral("05559998877"));
        // The record carries the order number as well as the phone.
        QCOMPARE(m_sms.sent[1].hizmetNo, 57);
    }
};

QTEST_MAIN(TestOrderLifecycle)
#include "tst_orderlifecycle.moc"
