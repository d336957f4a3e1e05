/*
 * Tests saving an intake: the checks that refuse a save, limits on amounts, receipt numbering,
 * which customer record gets the order and its balance, the order and business-profile rows
 * written, split payment, working-list line rules, print modes and reprint, and several counters
 * sharing one database. Fixture opens a shop at Now for workstation kasa-1 with every print mode
 * "4", and wires its RecordingPrintSink so that at each print the Tablo3 receipt header row of
 * that workstation is copied into headers. Most tests fill the session through fill and then save,
 * which empties the session again, so each further save needs a new fill.
 */
#include "TestShop.h"
#include "accounts/AccountValues.h"
#include "app/StartupSteps.h"
#include "common/AmountLimits.h"
#include "common/Clock.h"
#include "data/TableNames.h"
#include "intake/IntakeSave.h"
#include "intake/IntakeSession.h"
#include "intake/IntakeTexts.h"
#include "intake/WorkingList.h"
#include "orders/OrderLifecycle.h"
#include "orders/ServiceOrderValues.h"
#include "report/PrintSink.h"
#include "settings/SettingsStore.h"

#include "report/RecordingPrintSink.h"
#include <QSqlQuery>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <functional>

namespace {

// Keeps, each time the printer gets a receipt, the receipt header row that
// is in Tablo3 for this counter at that moment; then runs `then`.
void logHeaders(RecordingPrintSink& sink, Database& db, QList<QStringList>& into, std::function<void()> then = {})
{
    // The lambda keeps db and into by reference, so both must outlive any print the sink still
    // receives; `then` is copied into it.
    sink.onOutput = [&db, &into, then] {
        // The header is read while the print is under way, because once a save returns Tablo3
        // holds no row for the counter, as printModesAndReprint checks.
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM \"Tablo3\" WHERE \"IstasyonKimligi\"=?"), {db.workstation()});
        QStringList h;
        // When this workstation has no header row an empty list is recorded.
        if (q.next())
            for (int i = 1; i <= 10; ++i)
                h << q.value(QStringLiteral("Alan%1").arg(i)).toString();
        into << h;
        // twoCounters uses `then` to start a second counter's save from inside the first counter's
        // print.
        if (then)
            then();
    };
}

// The copies of each print (previews left out), the previews, the texts.
QList<int> printedCopies(const RecordingPrintSink& sink)
{
    // Real prints only, in the order they came; previews() counts the others.
    QList<int> out;
    for (const auto& job : sink.jobs())
        if (!job.preview)
            out << job.copies;
    return out;
}

int previews(const RecordingPrintSink& sink)
{
    // Counts jobs flagged as preview.
    return int(std::count_if(sink.jobs().begin(), sink.jobs().end(), [](const auto& job) { return job.preview; }));
}

QStringList texts(const RecordingPrintSink& sink)
{
    QStringList out;
    for (const auto& job : sink.jobs())
        out << job.text;
    return out;
}

// Tuesday 10:15; Delivery is Wednesday 14:30, the moment fill sets and the saved orders are
// expected to carry.
const QDateTime Now(QDate(2026, 12, 15), QTime(10, 15));
const QDateTime Delivery(QDate(2026, 12, 16), QTime(14, 30));

std::optional<Money> m(const char* text)
{
    return Money::parse(QString::fromUtf8(text));
}

// Writes one mode to the five receipt settings that printModesAndReprint changes one at a time.
void setPrintModes(SettingsStore& settings, const QString& mode)
{
    for (const QString& s : {Setting::NakitSatisFisi, Setting::KrediKartSatisFisi, Setting::VeresiyeSatisFisi,
                             Setting::CokluOdemeSatisFisi, Setting::TamamlaSatisFisi})
        settings.write(s, mode);
}

// The intake as the operator fills it: a customer, 100 kg, and two lines of
// KURUTMA (1,00 a kg) for 100 and 50 kg: a working total of 150,00, money
// received.
void fill(IntakeSession& s, const QString& name = QStringLiteral("AHMET YILMAZ"),
          const QString& phone = QStringLiteral("05321112233"))
{
    s.setName(name);
    s.setPhone(phone);
    s.setHazelnut(AmountInput::fromText(QStringLiteral("100")));
    // The first KURUTMA line gets 100 kg, the hazelnut amount, with no operation amount typed; the
    // second uses the 50 set just before it.
    s.addOperation(QStringLiteral("KURUTMA"));
    s.setOperationAmount(AmountInput::fromText(QStringLiteral("50")));
    s.addOperation(QStringLiteral("KURUTMA"));
    s.setDelivery(Delivery);
    s.setMoneyReceived(true);
}

struct Fixture : TestShop {
    std::unique_ptr<IntakeSession> session;
    RecordingPrintSink sink;
    QList<QStringList> headers; // the receipt header at each print
    explicit Fixture(const QString& backend) : TestShop(backend, Now)
    {
        // The workstation name ties this counter's Tablo3 and working-list rows to it.
        db->setWorkstation(QStringLiteral("kasa-1"));
        // Mode "4" prints nothing, so only tests that change a mode see jobs in sink.
        setPrintModes(settings, QStringLiteral("4"));
        // The session is built after the modes are written and before the sink is wired.
        session = std::make_unique<IntakeSession>(*db, settings);
        logHeaders(sink, *db, headers);
    }
    qint64 customer(const QString& name, const QString& phone, const char* balance = "0")
    {
        // Like the customer helper in tst_heldintakes, but with a starting ToplamBorc parsed from
        // text; the text must parse.
        return db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                        {QStringLiteral("TelefonNumarasi"), phone},
                                                        {QStringLiteral("ToplamBorc"), m(balance)->toDb()}});
    }
    IntakeSaveResult save(PaymentPath path)
    {
        // Fills the session again first, since every save leaves it empty.
        fill(*session);
        return session->save(path, sink);
    }
    QVariant value(const QString& sql, const QVariantList& binds = {}) { return db->scalar(sql, binds); }
    Money money(const QString& sql, const QVariantList& binds = {}) { return Money::fromDb(value(sql, binds)); }
    // Row count of a table given by name, read through scalar.
    int count(const QString& table) { return value(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt(); }
};

} // namespace

class TestIntakeSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and passes an invalid QDateTime to Clock::setFixed, so the
    // fixed moment set by twoCounters and twoCountersSaveAtOnce does not reach later tests.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // The checks before a save, in order; each refuses with its text and
    // field and writes nothing.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        // Fields are carried as int because the table column is int; the test casts check().focus
        // the same way.
        const int None = int(IntakeField::None), Name = int(IntakeField::Name), Phone = int(IntakeField::Phone),
                  Received = int(IntakeField::Received), Discount = int(IntakeField::Discount);
        // The list is checked before anything else: with no lines and nothing typed, only
        // EmptyList is reported and no field gets the focus.
        QTest::newRow("empty list first") << "" << "" << true << "" << "" << IntakeTexts::EmptyList << None;
        // Each later row is valid up to the field it breaks: the name, then the phone, then the
        // received amount, then the discount.
        QTest::newRow("name") << "" << "05" << false << "150" << "" << IntakeTexts::NameEmpty << Name;
        // A phone of just "05" counts as empty, like no phone at all.
        QTest::newRow("phone 05") << "A" << "05" << false << "150" << "" << IntakeTexts::PhoneEmpty << Phone;
        QTest::newRow("phone empty") << "A" << "" << false << "150" << "" << IntakeTexts::PhoneEmpty << Phone;
        // Ten digits fail the length check, while eleven digits starting with 1 fail the prefix
        // check.
        QTest::newRow("phone 10 digits") << "A" << "0532111223" << false << "150" << "" << IntakeTexts::PhoneLength << Phone;
        QTest::newRow("phone 15") << "A" << "15321112233" << false << "150" << "" << IntakeTexts::PhonePrefix << Phone;
        // With the money-received switch on, a received amount of 0 is refused.
        QTest::newRow("received 0") << "A" << "05321112233" << false << "0" << "" << IntakeTexts::ReceivedMissing << Received;
        // The working total is 150,00, so a discount of 150,01 is too large while exactly 150 is
        // accepted.
        QTest::newRow("discount above the total") << "A" << "05321112233" << false << "1" << "150,01"
                                                  << IntakeTexts::DiscountTooLarge << Discount;
        QTest::newRow("discount equal to the total") << "A" << "05321112233" << false << "1" << "150" << "" << None;
        QTest::newRow("all good") << "A" << "05321112233" << false << "1,5" << "" << "" << None;
    }
    void checksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(bool, emptyList);
        QFETCH(QString, received);
        QFETCH(QString, discount);
        QFETCH(QString, message);
        QFETCH(int, focus);
        Fixture fx(QStringLiteral("sqlite"));
        IntakeSession& s = *fx.session;
        // fill also sets name and phone; the row's values overwrite them right after, and received
        // and discount are set for every row.
        if (!emptyList)
            fill(s);
        s.setName(name);
        s.setPhone(phone);
        s.setMoneyReceived(true);
        s.setReceived(AmountInput::fromText(received));
        s.setDiscount(AmountInput::fromText(discount));
        QCOMPARE(s.check().text, message);
        QCOMPARE(int(s.check().focus), focus);
        // A refused save returns the same text as check() and adds no order and no movement.
        if (!message.isEmpty()) {
            const IntakeSaveResult r = s.save(PaymentPath::Nakit, fx.sink);
            QVERIFY(!r.saved());
            QCOMPARE(r.outcome.text, message);
            QCOMPARE(fx.count(TableNames::Orders), 0);
            QCOMPARE(fx.count(TableNames::Movements), 0);
        }
    }

    // Amounts beyond what a shop can mean are refused before anything is
    // computed or written.
    void amountLimits()
    {
        Fixture fx(QStringLiteral("sqlite"));
        IntakeSession& s = *fx.session;
        fill(s);
        const QDateTime before = s.delivery();
        // 10000000 kg is refused while 9999999 kg is accepted below, so the kilogram limit lies
        // between the two; the refusal points at the hazelnut field.
        IntakeOutcome o = s.setHazelnut(AmountInput::fromText(QStringLiteral("10000000")));
        QVERIFY(o.isRefused());
        QCOMPARE(o.text, AmountLimits::kilogramsTooLargeText());
        QCOMPARE(o.focus, IntakeField::Hazelnut);
        // A refused hazelnut amount does not trigger a new appointment, and the save that follows
        // gives the same refusal.
        QCOMPARE(s.delivery(), before); // no appointment for it
        QCOMPARE(s.save(PaymentPath::Nakit, fx.sink).outcome.text, AmountLimits::kilogramsTooLargeText());
        QVERIFY(s.setHazelnut(AmountInput::fromText(QStringLiteral("9999999"))).isDone());
        // A discount of 1000000000 is refused as too large an amount, and the save gives that
        // refusal too.
        o = s.setDiscount(AmountInput::fromText(QStringLiteral("1000000000")));
        QCOMPARE(o.text, AmountLimits::amountTooLargeText());
        QCOMPARE(o.focus, IntakeField::Discount);
        QCOMPARE(s.save(PaymentPath::Nakit, fx.sink).outcome.text, AmountLimits::amountTooLargeText());
        s.setDiscount(AmountInput());
        // An operation amount over the limit refuses the line, so the list keeps fill's two lines
        // and no order is written.
        s.setOperationAmount(AmountInput::fromText(QStringLiteral("10000000")));
        QCOMPARE(s.addOperation(QStringLiteral("KURUTMA")).text, AmountLimits::kilogramsTooLargeText());
        QCOMPARE(s.model()->rowCount(), 2);
        QCOMPARE(fx.count(TableNames::Orders), 0);
    }

    void receiptNumbersOfSaves_data() { TestDatabase::addBackendRows(); }
    void receiptNumbersOfSaves()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        // HizmetNo holds 7000500, yet the first save is numbered 7000001 and the setting is
        // rewritten to that number.
        fx.settings.write(Setting::HizmetNo, QStringLiteral("7000500"));
        QCOMPARE(*fx.save(PaymentPath::Nakit).receiptNo, 7000001);
        QCOMPARE(fx.settings.read(Setting::HizmetNo), QStringLiteral("7000001"));
        QCOMPARE(*fx.save(PaymentPath::Kart).receiptNo, 7000002);
        // Settings reset: a number on an order is never issued twice.
        fx.settings.remove(Setting::HizmetNo);
        QCOMPARE(*fx.save(PaymentPath::Nakit).receiptNo, 7000003);
        fx.settings.remove(Setting::HizmetNo);
        QCOMPARE(*fx.save(PaymentPath::TeslimAl).receiptNo, 7000004);
        // The last order cancelled, and a counter whose record is behind: the
        // cancelled order's number is not handed out again.
        QVERIFY(OrderLifecycle(*fx.db).cancel(7000004, true).wentAhead());
        QCOMPARE(fx.count(QStringLiteral("uretim_hizmet_iptal")), 1);
        fx.settings.write(Setting::HizmetNo, QStringLiteral("7000001"));
        QCOMPARE(*fx.save(PaymentPath::Nakit).receiptNo, 7000005);
        // After flush, a new SettingsStore on the same ayarlar file reads the last number issued.
        fx.settings.flush();
        QCOMPARE(SettingsStore(fx.folder.filePath(QStringLiteral("ayarlar"))).read(Setting::HizmetNo),
                 QStringLiteral("7000005"));
    }

    void customerStepAndBalances_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("path");
        QTest::addColumn<bool>("chosen");     // the picker chose the customer
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<bool>("sameCustomer"); // the order went to the existing record
        QTest::addColumn<QString>("balance");   // the order customer's balance after
        QTest::addColumn<QString>("movementDebt");
        for (const QString& b : TestDatabase::backends()) {
            // newRow returns a reference, so the lambda hands back its address and each row is
            // streamed through *row.
            auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(b + QLatin1Char(' ') + QLatin1String(tag))); };
            // The existing AHMET YILMAZ starts with a balance of 20. A chosen customer paying cash
            // or card keeps 20, and credit adds the 150 to reach 170. Without a choice, cash and
            // credit create a new customer even with the same name, while take-in finds the
            // existing record by the typed name and makes a new one for another spelling. Take-in
            // books a movement debt of 0, yet the matched balance reads 170.
            const int N = int(PaymentPath::Nakit), K = int(PaymentPath::Kart), V = int(PaymentPath::Veresiye), T = int(PaymentPath::TeslimAl);
            *row("cash, chosen") << b << N << true << "AHMET YILMAZ" << true << "20,00" << "150,00";
            *row("cash, new") << b << N << false << "AHMET YILMAZ" << false << "0,00" << "150,00";
            *row("card, chosen") << b << K << true << "AHMET YILMAZ" << true << "20,00" << "150,00";
            *row("credit, chosen") << b << V << true << "AHMET YILMAZ" << true << "170,00" << "150,00";
            *row("credit, new") << b << V << false << "AHMET YILMAZ" << false << "150,00" << "150,00";
            *row("take in, typed match") << b << T << false << "AHMET YILMAZ" << true << "170,00" << "0,00";
            *row("take in, other spelling") << b << T << false << "AHMET YILMAS" << false << "0,00" << "0,00";
        }
    }
    void customerStepAndBalances()
    {
        QFETCH(QString, backend);
        QFETCH(int, path);
        QFETCH(bool, chosen);
        QFETCH(QString, typedName);
        QFETCH(bool, sameCustomer);
        QFETCH(QString, balance);
        QFETCH(QString, movementDebt);
        Fixture fx(backend);
        // Same name and phone as fill uses, so only the name differs in the other-spelling row.
        const qint64 existing = fx.customer(QStringLiteral("AHMET YILMAZ"), QStringLiteral("05321112233"), "20");
        fill(*fx.session, typedName);
        if (chosen) {
            Customer c;
            c.no = existing;
            c.name = QStringLiteral("AHMET YILMAZ");
            c.phone = QStringLiteral("05321112233");
            // choose returns Chosen for a Customer built by hand around the existing number.
            QCOMPARE(fx.session->choose(c).kind, CustomerLookup::Kind::Chosen);
        }
        const IntakeSaveResult r = fx.session->save(PaymentPath(path), fx.sink);
        QVERIFY2(r.saved(), qPrintable(r.outcome.text));
        // The single cariHareketleri row: its Bakiye must equal the customer's balance after the
        // save.
        QSqlQuery m = fx.db->exec(QStringLiteral("SELECT \"Borc\", \"Bakiye\", \"MusteriNo\", \"SatisNo\", \"Aciklama\", \"HareketTipi\", \"islemTipi\", \"FindikMiktari\" FROM \"cariHareketleri\""));
        QVERIFY(m.next());
        const qint64 customerNo = m.value(2).toLongLong();
        QCOMPARE(customerNo == existing, sameCustomer);
        QCOMPARE(fx.count(QStringLiteral("Musteriler")), sameCustomer ? 1 : 2);
        QCOMPARE(fx.money(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?"), {customerNo}).toText(), balance);
        QCOMPARE(Money::fromDb(m.value(0)).toText(), movementDebt);
        QCOMPARE(Money::fromDb(m.value(1)).toText(), balance);
        QCOMPARE(m.value(3).toString(), QString::number(*r.receiptNo));
        // Aciklama reads "<receipt number> nolu Hizmet.".
        QCOMPARE(m.value(4).toString(), QStringLiteral("%1 nolu Hizmet.").arg(*r.receiptNo));
        QCOMPARE(m.value(5).toString(), AccountValues::KindService);
        QCOMPARE(m.value(6).toString(), IntakeSave::paymentKind(PaymentPath(path)));
        // FindikMiktari is the 100 kg hazelnut amount, not the 150 kg of the two lines.
        QCOMPARE(Money::fromDb(m.value(7)), Money::fromInt(100));
    }

    // The order, its lines (which add up to its amount plus its discount),
    // the business profile; the working list is taken by the order.
    void orderRecordAndLines_data() { TestDatabase::addBackendRows(); }
    void orderRecordAndLines()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        IntakeSession& s = *fx.session;
        fill(s);
        s.setDiscount(AmountInput::fromText(QStringLiteral("10")));
        // The working total of 150,00 less the 10 discount.
        QCOMPARE(s.total().toText(), QStringLiteral("140,00"));
        s.setNote(QStringLiteral("KAVRULMUŞ İSTENİYOR"));
        const int n = *s.save(PaymentPath::Veresiye, fx.sink).receiptNo;
        QSqlQuery o = fx.db->exec(QStringLiteral(
            "SELECT \"Tutar\", \"indirim\", \"nakit\", \"kart\", \"borc\", \"ParaAlindi\", \"Hazir\", \"Teslimat\", "
            "\"islemTipi\", \"VerilisTarihi\", \"TeslimatTarihi\", \"TamamlamaTarihi\", \"SMS\", \"SiparisNotu\", "
            "\"FindikMiktari\", \"MusteriTelefon\" FROM \"uretim_hizmet\""));
        QVERIFY(o.next());
        QCOMPARE(Money::fromDb(o.value(0)).toText(), QStringLiteral("140,00"));
        QCOMPARE(Money::fromDb(o.value(1)).toText(), QStringLiteral("10,00"));
        // A credit save leaves nakit and kart NULL and puts the whole 140,00 into borc.
        QVERIFY(o.value(2).isNull());
        QVERIFY(o.value(3).isNull());
        QCOMPARE(Money::fromDb(o.value(4)).toText(), QStringLiteral("140,00"));
        QCOMPARE(o.value(5).toInt(), 1); // money received switch on
        QCOMPARE(o.value(6).toInt(), 0);
        QCOMPARE(o.value(7).toInt(), 0);
        QCOMPARE(o.value(8).toString(), QStringLiteral("Veresiye"));
        QCOMPARE(Database::dateTimeFrom(o.value(9)), Now);
        QCOMPARE(Database::dateTimeFrom(o.value(10)), Delivery);
        // TamamlamaTarihi is midnight 365 days after the issue day.
        QCOMPARE(Database::dateTimeFrom(o.value(11)), QDateTime(Now.date().addDays(365), QTime(0, 0)));
        QCOMPARE(o.value(12).toInt(), 1);
        QCOMPARE(o.value(13).toString(), QStringLiteral("KAVRULMUŞ İSTENİYOR"));
        QCOMPARE(Money::fromDb(o.value(14)), Money::fromInt(100));
        QCOMPARE(o.value(15).toString(), QStringLiteral("05321112233"));
        // The lines sum to 150,00, the order's Tutar of 140,00 plus its indirim of 10,00.
        QCOMPARE(fx.money(QStringLiteral("SELECT sum(\"tutar\") FROM \"uretim_hizmette_islemler\" WHERE \"HizmetNo\"=?"), {n}).toText(),
                 QStringLiteral("150,00"));
        QCOMPARE(fx.count(TableNames::WorkingList), 0);
        // Business profile: capacity taken and the last appointment.
        QCOMPARE(fx.money(QStringLiteral("SELECT \"ToplamKapasite\" FROM \"Ureticiler\"")), Money::fromInt(100));
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"DetaliSonRandevuTarihi\" FROM \"Ureticiler\""))), Delivery);
        // The same delivery is also stored split into a date column and a time column.
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"SonRandevuTarihi\" FROM \"Ureticiler\""))).date(), Delivery.date());
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"SonRandevuSaati\" FROM \"Ureticiler\""))).time(), Delivery.time());

        // Torpilli keeps the shown last appointment but still queues the next one.
        fill(s);
        // With torpilli set, SonRandevuTarihi keeps the earlier delivery date while
        // DetaliSonRandevuTarihi moves to the new delivery three days later, and capacity still
        // grows to 200.
        s.setTorpilli(true);
        s.setDelivery(Delivery.addDays(3));
        QVERIFY(s.save(PaymentPath::Nakit, fx.sink).saved());
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"SonRandevuTarihi\" FROM \"Ureticiler\""))).date(), Delivery.date());
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"DetaliSonRandevuTarihi\" FROM \"Ureticiler\""))), Delivery.addDays(3));
        QCOMPARE(fx.money(QStringLiteral("SELECT \"ToplamKapasite\" FROM \"Ureticiler\"")), Money::fromInt(200));
        // The intake is reset after each save.
        QCOMPARE(s.name(), QString());
        QVERIFY(!s.torpilli());
        QCOMPARE(s.workingTotal(), Money());
    }

    void splitPayment_data() { TestDatabase::addBackendRows(); }
    void splitPayment()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        fill(*fx.session);
        // Cash 120, no card and 30 of debt: together the 150 total.
        const IntakeSaveResult r = fx.session->saveSplit({m("120"), std::nullopt, m("30")}, fx.sink);
        QVERIFY(r.saved());
        QSqlQuery o = fx.db->exec(QStringLiteral("SELECT \"nakit\", \"kart\", \"borc\", \"ParaAlindi\", \"islemTipi\" FROM \"uretim_hizmet\""));
        QVERIFY(o.next());
        QCOMPARE(Money::fromDb(o.value(0)), Money::fromInt(120));
        QVERIFY(o.value(1).isNull());
        QCOMPARE(Money::fromDb(o.value(2)), Money::fromInt(30));
        QCOMPARE(o.value(3).toInt(), 1);
        QCOMPARE(o.value(4).toString(), QStringLiteral("Çoklu Ödeme"));
        // Only the 30 of debt reaches the customer's ToplamBorc, while the movement's Borc carries
        // the full 150.
        QCOMPARE(fx.money(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\"")), Money::fromInt(30));
        QCOMPARE(fx.value(QStringLiteral("SELECT \"Aciklama\" FROM \"cariHareketleri\"")).toString(),
                 QStringLiteral("%1 nolu Hizmet, Bölünmüş Ödeme, NAKİT:120,00, BORÇ:30,00").arg(*r.receiptNo));
        QCOMPARE(fx.money(QStringLiteral("SELECT \"Borc\" FROM \"cariHareketleri\"")), Money::fromInt(150));
    }

    // The working list's rules: a line, its amount and price, the
    // remaining hazelnut amount, deleting.
    void lineRules()
    {
        Fixture fx(QStringLiteral("sqlite"));
        IntakeSession& s = *fx.session;
        // Without a hazelnut amount no line can be added; once it is set, the remaining amount
        // starts at it.
        QCOMPARE(s.addOperation(QStringLiteral("KIRMA")).text, IntakeTexts::HazelnutFirst);
        s.setHazelnut(AmountInput::fromText(QStringLiteral("100")));
        QCOMPARE(s.remaining(), Money::fromInt(100));
        s.setOperationAmount(AmountInput());
        QCOMPARE(s.addOperation(QStringLiteral("KIRMA")).text, IntakeTexts::OperationAmountMissing);
        // multiplier(40) sets the operation amount to 40 kg for the next line.
        s.multiplier(40);
        QVERIFY(s.addOperation(QStringLiteral("KIRMA")).isDone()); // 40 × 1,50, uses the lot
        QCOMPARE(s.remaining(), Money::fromInt(60));
        s.multiplier(20);
        s.addOperation(QStringLiteral("ELEME")); // 20 × 0,50, does not
        QCOMPARE(s.remaining(), Money::fromInt(60));
        QCOMPARE(s.workingTotal().toText(), QStringLiteral("70,00"));
        s.setDiscount(AmountInput::fromText(QStringLiteral("10")));
        QCOMPARE(s.total().toText(), QStringLiteral("60,00"));
        QVERIFY(s.setLineAmount(0, *m("50,5")).isDone());
        QCOMPARE(s.model()->lines().at(0).total.toText(), QStringLiteral("75,75"));
        QCOMPARE(s.remaining().toText(), QStringLiteral("29,50")); // 100 − 50,5 − 20
        // ELEME at 2 a kg gives 20 × 2 = 40, so the working total is 75,75 + 40 = 115,75, or
        // 105,75 after the discount.
        QVERIFY(s.setLinePrice(1, Money::fromInt(2)).isDone());
        QCOMPARE(s.workingTotal().toText(), QStringLiteral("115,75"));
        QCOMPARE(s.total().toText(), QStringLiteral("105,75"));
        // Deleting at index 0 twice removes both lines, since the second shifts down to index 0.
        s.deleteLine(0);
        s.deleteLine(0);
        QCOMPARE(s.workingTotal(), Money());
        // On an empty list both deleting a line and opening the line keypad are refused.
        QCOMPARE(s.deleteLine(0).text, IntakeTexts::EmptyList);
        QCOMPARE(s.lineKeypadAllowed().text, IntakeTexts::EmptyList);
    }

    // Print modes per path; the first print and the reprint show the same
    // receipt in the same formats.
    void printModesAndReprint()
    {
        Fixture fx(QStringLiteral("sqlite"));
        // "4": no receipt, Tablo3 untouched.
        fx.db->insert(TableNames::ReceiptHeader, {{QStringLiteral("Alan1"), QStringLiteral("önceki")},
                                                   {TableNames::WorkstationColumn, fx.db->workstation()}});
        QVERIFY(fx.save(PaymentPath::Nakit).saved());
        QCOMPARE(fx.sink.jobs().size(), 0);
        QCOMPARE(fx.value(QStringLiteral("SELECT \"Alan1\" FROM \"Tablo3\"")).toString(), QStringLiteral("önceki"));
        fx.db->remove(TableNames::ReceiptHeader);
        // "1": printed with YazdirmaAdedi copies (1 when empty).
        fx.settings.write(Setting::KrediKartSatisFisi, QStringLiteral("1"));
        fx.save(PaymentPath::Kart);
        fx.settings.write(Setting::YazdirmaAdedi, QStringLiteral("2"));
        fx.save(PaymentPath::Kart);
        QCOMPARE(printedCopies(fx.sink), (QList<int>{1, 2}));
        // Empty or unknown: preview.
        fx.settings.remove(Setting::VeresiyeSatisFisi);
        fx.save(PaymentPath::Veresiye);
        fx.settings.write(Setting::VeresiyeSatisFisi, QStringLiteral("9"));
        fx.save(PaymentPath::Veresiye);
        QCOMPARE(previews(fx.sink), 2);
        QCOMPARE(fx.count(TableNames::ReceiptHeader), 0);
        QCOMPARE(fx.count(TableNames::WorkingList), 0);

        // The last receipt again, with the copies it was printed with; the
        // same header as its first print.
        fx.settings.write(Setting::YazdirmaAdedi, QStringLiteral("3"));
        fill(*fx.session);
        fx.session->setDiscount(AmountInput::fromText(QStringLiteral("10")));
        // Cash mode "1" with 3 copies and a 10 discount; the header is taken from headers, copied
        // at print time, since Tablo3 is empty afterwards.
        fx.settings.write(Setting::NakitSatisFisi, QStringLiteral("1"));
        const int n = *fx.session->save(PaymentPath::Nakit, fx.sink).receiptNo;
        const QStringList first = fx.headers.last();
        QCOMPARE(first, (QStringList{QStringLiteral("AHMET YILMAZ"), QStringLiteral("05321112233"), QStringLiteral("100,00"),
                                     QStringLiteral("16.12.2026 14:30"), QString::number(n), QStringLiteral("ALINDI"),
                                     QString(), QStringLiteral("10,00"), QStringLiteral("140,00"),
                                     QStringLiteral("15.12.2026 10:15:00")}));
        // The receipt text shows the discount as a negative amount.
        QVERIFY(texts(fx.sink).last().contains(QStringLiteral("-10,00")));
        // An intake in progress: refused, nothing printed.
        fill(*fx.session);
        // With lines on the list the reprint is refused, and the real prints stay at three.
        QCOMPARE(fx.session->reprintLast(fx.sink).text, IntakeTexts::ReprintBusy);
        QCOMPARE(printedCopies(fx.sink).size(), 3);
        fx.session->reset();
        // After reset the reprint goes out with 3 copies, the same header and the same text as the
        // first print.
        QVERIFY(fx.session->reprintLast(fx.sink).isDone());
        QCOMPARE(printedCopies(fx.sink).last(), 3);
        QCOMPARE(fx.headers.last(), first);
        QCOMPARE(texts(fx.sink).last(), texts(fx.sink).at(texts(fx.sink).size() - 2));
        QCOMPARE(fx.count(TableNames::WorkingList), 0);
        QCOMPARE(fx.count(TableNames::ReceiptHeader), 0);
    }

    // Lines left on the list by a crash never join the next order: the
    // start-up empties this counter's list (another counter's stays).
    void leftoverLinesAfterACrash_data() { TestDatabase::addBackendRows(); }
    void leftoverLinesAfterACrash()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        // One leftover line for this workstation and one for kasa-2.
        fx.db->insert(TableNames::WorkingList, {{QStringLiteral("IslemAdi"), QStringLiteral("KIRMA")},
                                                {QStringLiteral("tutar"), Money::fromInt(15).toDb()},
                                                {TableNames::WorkstationColumn, fx.db->workstation()}});
        fx.db->insert(TableNames::WorkingList, {{QStringLiteral("IslemAdi"), QStringLiteral("ELEME")},
                                                {QStringLiteral("tutar"), Money::fromInt(7).toDb()},
                                                {TableNames::WorkstationColumn, QStringLiteral("kasa-2")}});
        // Shown with their true total if they are there ...
        QCOMPARE(IntakeSession(*fx.db, fx.settings).workingTotal(), Money::fromInt(15));
        // ... and gone at start-up.
        StartupSteps::clearWorkingList(*fx.db);
        IntakeSession fresh(*fx.db, fx.settings);
        QCOMPARE(fresh.workingTotal(), Money());
        // Only this counter's line is removed; kasa-2's stays.
        QCOMPARE(fx.count(TableNames::WorkingList), 1);
        fill(fresh);
        const int n = *fresh.save(PaymentPath::Nakit, fx.sink).receiptNo;
        // The order's lines add up to Tutar plus indirim, so the leftover 15 joined no order.
        QCOMPARE(fx.money(QStringLiteral("SELECT sum(\"tutar\") FROM \"uretim_hizmette_islemler\" WHERE \"HizmetNo\"=?"), {n}),
                 fx.money(QStringLiteral("SELECT \"Tutar\" + \"indirim\" FROM \"uretim_hizmet\" WHERE \"HizmetNo\"=?"), {n}));
    }

    // Two counters on one database: each has its own working list; one
    // closing leaves the other's intact; receipts printed at the same
    // moment each show their own order.
    void twoCounters_data() { TestDatabase::addBackendRows(); }
    void twoCounters()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        // Both connections point at one shared database created under dir.
        const QString target = TestDatabase::newSharedAddress(backend, dir.path());
        auto connect = [&](const QString& workstation) {
            auto db = TestDatabase::connect(backend, target);
            db->setWorkstation(workstation);
            return db;
        };
        // Set here since this test builds no Fixture; cleanup undoes it.
        Clock::setFixed(Now);
        auto dbA = connect(QStringLiteral("kasa-A"));
        auto dbB = connect(QStringLiteral("kasa-B"));
        // Separate settings files give each counter its own receipt counter and print modes.
        SettingsStore settingsA(dir.filePath(QStringLiteral("a"))), settingsB(dir.filePath(QStringLiteral("b")));
        setPrintModes(settingsA, QStringLiteral("1"));
        setPrintModes(settingsB, QStringLiteral("1"));
        IntakeSession a(*dbA, settingsA), b(*dbB, settingsB);
        fill(a, QStringLiteral("AHMET KASA A"));
        b.setName(QStringLiteral("BERNA KASA B"));
        b.setPhone(QStringLiteral("05339998877"));
        b.setHazelnut(AmountInput::fromText(QStringLiteral("30")));
        b.addOperation(QStringLiteral("KIRMA")); // 30 × 1,50
        QCOMPARE(a.model()->rowCount(), 2);
        QCOMPARE(b.model()->rowCount(), 1);

        // Counter B closes: A's list is intact.
        StartupSteps::clearWorkingList(*dbB);
        QCOMPARE(WorkingList(*dbA).lines().size(), 2);
        QVERIFY(WorkingList(*dbB).isEmpty());
        // B starts over after its list was cleared.
        b.reset();
        b.setName(QStringLiteral("BERNA KASA B"));
        b.setPhone(QStringLiteral("05339998877"));
        b.setHazelnut(AmountInput::fromText(QStringLiteral("30")));
        b.addOperation(QStringLiteral("KIRMA"));

        // A's receipt is being printed when B saves and prints its own.
        RecordingPrintSink sinkA, sinkB;
        QList<QStringList> headersA, headersB;
        IntakeSaveResult savedB;
        logHeaders(sinkB, *dbB, headersB);
        // A's print callback saves B, only once, so B's save, its print and its use of Tablo3 all
        // happen while A's print is still running; savedB starts out unsaved.
        logHeaders(sinkA, *dbA, headersA, [&] {
            if (!savedB.saved())
                savedB = b.save(PaymentPath::TeslimAl, sinkB);
        });
        const IntakeSaveResult savedA = a.save(PaymentPath::TeslimAl, sinkA);
        QVERIFY(savedA.saved());
        QVERIFY(savedB.saved());
        // Each receipt and each header shows its own counter's customer and lines and none of the
        // other's.
        QCOMPARE(texts(sinkA).size(), 1);
        QCOMPARE(texts(sinkB).size(), 1);
        QVERIFY(texts(sinkA)[0].contains(QStringLiteral("AHMET KASA A")));
        QVERIFY(texts(sinkA)[0].contains(QStringLiteral("KURUTMA")));
        QVERIFY(!texts(sinkA)[0].contains(QStringLiteral("KIRMA")));
        QVERIFY(texts(sinkB)[0].contains(QStringLiteral("BERNA KASA B")));
        QVERIFY(texts(sinkB)[0].contains(QStringLiteral("KIRMA")));
        QVERIFY(!texts(sinkB)[0].contains(QStringLiteral("KURUTMA")));
        QCOMPARE(headersA[0].value(0), QStringLiteral("AHMET KASA A"));
        QCOMPARE(headersB[0].value(0), QStringLiteral("BERNA KASA B"));
        // After both saves no Tablo3 or gecici_uretim_hizmet rows remain on the shared database.
        QCOMPARE(dbA->scalar(QStringLiteral("SELECT count(*) FROM \"Tablo3\"")).toInt(), 0);
        QCOMPARE(dbA->scalar(QStringLiteral("SELECT count(*) FROM \"gecici_uretim_hizmet\"")).toInt(), 0);
        QVERIFY(*savedA.receiptNo != *savedB.receiptNo);
    }

    // Two counters posting at the same time never share a receipt number.
    void twoCountersSaveAtOnce_data() { TestDatabase::addBackendRows(); }
    void twoCountersSaveAtOnce()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        const QString target = TestDatabase::newSharedAddress(backend, dir.path());
        Clock::setFixed(Now);
        // Each counter has its own settings (its own receipt counter) and its
        // own connection; both post 15 orders at the same time.
        QList<int> numbers[2];
        // An exception leaving a QThread's function would end the program, so each thread catches
        // it and stores its message, checked once the threads have ended.
        QString errors[2];
        QList<QThread*> threads;
        for (int c = 0; c < 2; ++c) {
            // Thread c writes only numbers[c] and errors[c], and both are read only after wait()
            // returns.
            threads << QThread::create([&, c] {
                try {
                    auto db = TestDatabase::connect(backend, target);
                    db->setWorkstation(QStringLiteral("kasa-%1").arg(c));
                    SettingsStore settings(dir.filePath(QStringLiteral("counter%1").arg(c)));
                    const Operation op{0, QStringLiteral("KIRMA"), 1, Money::fromInt(1), true};
                    for (int i = 0; i < 15; ++i) {
                        // Each order gets one line, added to this counter's working list just
                        // before the post.
                        WorkingList(*db).add(op, Money::fromInt(10));
                        IntakeForm f;
                        f.name = QStringLiteral("KASA %1").arg(c);
                        f.phone = QStringLiteral("05321112233");
                        f.hazelnut = Money::fromInt(10);
                        f.delivery = Now.addDays(1);
                        // post saves the form directly, without an IntakeSession, and each number
                        // it returns is kept.
                        numbers[c] << IntakeSave::post(*db, settings, f, PaymentPath::Nakit).receiptNo;
                    }
                } catch (const std::exception& e) {
                    errors[c] = QString::fromUtf8(e.what());
                }
            });
        }
        for (QThread* t : threads)
            t->start();
        for (QThread* t : threads) {
            t->wait();
            // QThread::create leaves ownership with the caller, so each thread is deleted after it
            // has finished.
            delete t;
        }
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        QSet<int> all;
        for (const auto& list : numbers)
            for (int n : list)
                all.insert(n);
        // 30 distinct numbers: no receipt number went to both counters.
        QCOMPARE(all.size(), 30);
    }
};

QTEST_MAIN(TestIntakeSave)
#include "tst_intakesave.moc"
