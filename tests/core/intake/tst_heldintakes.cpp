/*
 * Tests holding an intake in a numbered slot and resuming it, applying operation templates, and
 * the operation catalogue editor, on every test database backend. An IntakeSession works on the
 * shared working list table; touchSlot either moves its lines, customer fields and amounts into
 * the slot's held table or moves a held slot's rows back, and both directions must write all or
 * nothing. Fixture builds a shop at a fixed moment, adds a priced operation with cents and offers
 * helpers that read held rows and add customers. Each test builds its own Fixture, so no rows
 * carry over between tests.
 */
#include "TestShop.h"
#include "common/Clock.h"
#include "data/TableNames.h"
#include "intake/HeldIntakes.h"
#include "intake/IntakeSession.h"
#include "intake/IntakeTexts.h"
#include "intake/OperationCatalogue.h"
#include "intake/OperationTemplates.h"
#include "intake/WorkingList.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// A fresh shop for one backend, with its clock fixed at Tuesday 10:15, the same moment
// tst_intakesave calls Now.
struct Fixture : TestShop {
    explicit Fixture(const QString& backend) : TestShop(backend, QDateTime(QDate(2026, 12, 15), QTime(10, 15)))
    {
        // Mode "4" for cash and credit saves; printModesAndReprint in tst_intakesave shows that
        // this mode sends nothing to the printer, so saves here print no receipt.
        for (const QString& s : {Setting::NakitSatisFisi, Setting::VeresiyeSatisFisi})
            settings.write(s, QStringLiteral("4"));
        // A price with cents and a thousands part: it must come back exactly.
        db->insert(TableNames::Operations, {{QStringLiteral("YapilacakIslemAdi"), QStringLiteral("ÖZEL")},
                                            {QStringLiteral("Sira"), 20},
                                            {QStringLiteral("Fiyat"), Money::parse(QStringLiteral("1234,56"))->toDb()},
                                            {QStringLiteral("IslemicinFindikMiktari"), Money::fromInt(1).toDb()}});
    }
    // Returns the ten Alan columns, as text, of the index-th row counted from 0 of a slot's held
    // table in Kimlik order.
    QStringList heldRow(int slot, int index)
    {
        QSqlQuery q = db->exec(QStringLiteral("SELECT * FROM %1 ORDER BY \"Kimlik\"").arg(Database::q(HeldIntakes::table(slot))));
        // next() runs index + 1 times: once to reach the first row and once for each row skipped.
        for (int i = 0; i <= index; ++i)
            q.next();
        QStringList out;
        for (int i = 1; i <= 10; ++i)
            out << q.value(QStringLiteral("Alan%1").arg(i)).toString();
        return out;
    }
    // Adds a customer with a zero ToplamBorc and returns the number the insert gives back, which
    // the tests then use as MusteriNo.
    qint64 customer(const QString& name, const QString& phone)
    {
        return db->insert(TableNames::Customers, {{QStringLiteral("AdiSoyadi"), name},
                                                  {QStringLiteral("TelefonNumarasi"), phone},
                                                  {QStringLiteral("ToplamBorc"), Money().toDb()}});
    }
    // An intake of three lines: ÖZEL × 1, KIRMA × 10, KAVURMA × 10.
    void threeLines(IntakeSession& s)
    {
        s.setHazelnut(AmountInput::fromText(QStringLiteral("1234,56")));
        s.setOperationAmount(AmountInput::fromText(QStringLiteral("1")));
        QVERIFY(s.addOperation(QStringLiteral("ÖZEL")).isDone());
        // multiplier(10) sets the amount used by both later lines: KIRMA at 1,50 gives 15 and
        // KAVURMA at 2,50 gives 25.
        s.multiplier(10);
        QVERIFY(s.addOperation(QStringLiteral("KIRMA")).isDone());
        QVERIFY(s.addOperation(QStringLiteral("KAVURMA")).isDone());
    }
};

// Parses text with a comma as decimal separator; the text must parse, since the optional is opened
// without a check.
Money m(const char* text)
{
    return *Money::parse(QString::fromUtf8(text));
}

// Adds one row per backend and case, named "<backend> <case>", filling the first two columns a
// test declared.
void addBackendCases(const QStringList& cases)
{
    for (const QString& b : TestDatabase::backends())
        for (const QString& c : cases)
            QTest::newRow(qPrintable(b + QLatin1Char(' ') + c)) << b << c;
}

} // namespace

// Held intakes, operation templates and the catalogue editor's rules.
class TestHeldIntakes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and passes an invalid QDateTime to Clock::setFixed, so a
    // fixed moment set during one test does not carry into the next.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Holding writes one row per line and empties the panel; resuming
    // brings the lines back exactly, keeps a typed name or fills an empty
    // one, replaces an empty phone, and sets the amounts.
    void holdThenResume_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("typed");
        // Three cases for what is typed between the hold and the resume: a name, nothing, or a
        // phone.
        addBackendCases({QStringLiteral("name typed"), QStringLiteral("nothing typed"), QStringLiteral("phone typed")});
    }
    void holdThenResume()
    {
        QFETCH(QString, backend);
        QFETCH(QString, typed);
        Fixture fx(backend);
        IntakeSession s(*fx.db, fx.settings);
        s.setName(QStringLiteral("ahmet yılmaz"));
        s.setPhone(QStringLiteral("05321112233"));
        fx.threeLines(s);
        // A line that carries an islemID keeps it through the hold.
        WorkingList(*fx.db).append({0, QStringLiteral("ELEME"), Money::fromInt(2), m("0,5"), Money::fromInt(1), 42});
        QCOMPARE(s.holdButtonCaption(), IntakeTexts::HoldButton);
        QVERIFY(s.holdWindowAllowed().isDone());

        // Touching a free slot while lines are on the list holds them: four lines give four rows
        // in slot 2's table.
        const SlotOutcome held = s.touchSlot(2);
        QCOMPARE(held.kind, SlotOutcome::Kind::Held);
        QCOMPARE(fx.rows(HeldIntakes::table(2)), 4);
        // Row 0 is ÖZEL: empty first and third fields for a line without islemID, the name
        // upper-cased, an amount of "1", the phone, and amounts written as text with a decimal
        // comma.
        QCOMPARE(fx.heldRow(2, 0), (QStringList{QString(), QStringLiteral("AHMET YILMAZ"), QString(), QStringLiteral("ÖZEL"),
                                                QStringLiteral("1"), QStringLiteral("05321112233"), QStringLiteral("1234,56"),
                                                QStringLiteral("1234,56"), QStringLiteral("1234,56"), QString()}));
        // The ELEME row carries 42 in both its first and third fields.
        QCOMPARE(fx.heldRow(2, 3).mid(0, 5), (QStringList{QStringLiteral("42"), QStringLiteral("AHMET YILMAZ"),
                                                          QStringLiteral("42"), QStringLiteral("ELEME"), QStringLiteral("2")}));
        // The panel is empty, the button says a slot is held.
        QCOMPARE(fx.rows(TableNames::WorkingList), 0);
        QCOMPARE(s.model()->rowCount(), 0);
        QCOMPARE(s.workingTotal(), Money());
        QCOMPARE(s.name(), QString());
        // The phone falls back to "05", which checksInOrder in tst_intakesave treats as an empty
        // phone.
        QCOMPARE(s.phone(), QStringLiteral("05"));
        QCOMPARE(s.hazelnutText(), QString());
        QCOMPARE(s.holdButtonCaption(), IntakeTexts::HoldButtonHeld);
        // holdSlots() is indexed from 0, so slot 2 sits at(1) while slot 1 at(0) stays free.
        QCOMPARE(s.holdSlots().at(1).amount, m("1275,56")); // 1234,56 + 15 + 25 + 1
        QVERIFY(!s.holdSlots().at(0).occupied);

        if (typed == QLatin1String("name typed")) {
            s.setName(QStringLiteral("mehmet"));
        } else if (typed == QLatin1String("phone typed")) {
            s.setPhone(QStringLiteral("05559998877"));
        }
        // Touching the occupied slot resumes it: a typed name wins over the held one and is
        // upper-cased, while the "05" left by the hold counts as empty and is replaced by the held
        // phone; a typed phone is kept.
        const SlotOutcome resumed = s.touchSlot(2);
        QCOMPARE(resumed.kind, SlotOutcome::Kind::Resumed);
        QCOMPARE(s.name(), typed == QLatin1String("name typed") ? QStringLiteral("MEHMET") : QStringLiteral("AHMET YILMAZ"));
        QCOMPARE(s.phone(), typed == QLatin1String("phone typed") ? QStringLiteral("05559998877") : QStringLiteral("05321112233"));
        // Both the hazelnut field and the operation amount field come back as 1234,56.
        QCOMPARE(s.hazelnutText(), QStringLiteral("1234,56"));
        QCOMPARE(s.operationAmountText(), QStringLiteral("1234,56"));
        QCOMPARE(s.remaining(), m("1211,56")); // 1234,56 − (1 + 10 + 10 + 2)
        QCOMPARE(s.workingTotal(), m("1275,56"));
        const QList<WorkingLine> lines = WorkingList(*fx.db).lines();
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].name, QStringLiteral("ÖZEL"));
        QCOMPARE(lines[0].price, m("1234,56"));
        QCOMPARE(lines[0].total, m("1234,56"));
        QCOMPARE(lines[1].amount, Money::fromInt(10));
        QCOMPARE(lines[1].total, Money::fromInt(15));
        // A line held without islemID comes back without one rather than with 0.
        QCOMPARE(lines[0].islemID, std::optional<qint64>());
        QCOMPARE(lines[3].islemID, std::optional<qint64>(42));
        // The slot's rows are deleted once resumed, so the button caption returns to the plain
        // one.
        QCOMPARE(fx.rows(HeldIntakes::table(2)), 0);
        QCOMPARE(s.holdButtonCaption(), IntakeTexts::HoldButton);
        // Nothing held and nothing on the list: the window does not open.
        s.reset();
        QCOMPARE(s.holdWindowAllowed().text, IntakeTexts::NothingToHold);
        // An empty list into a free slot writes nothing.
        QCOMPARE(s.touchSlot(1).kind, SlotOutcome::Kind::Nothing);
        QCOMPARE(fx.rows(HeldIntakes::table(1)), 0);
    }

    // The chosen customer comes back with the held name: a debt saved after
    // resuming lands on that customer, not on a new one of the same name.
    void heldCustomerKeepsTheDebt_data() { TestDatabase::addBackendRows(); }
    void heldCustomerKeepsTheDebt()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        const qint64 ayse = fx.customer(QStringLiteral("AYŞE KARA"), QStringLiteral("05301112233"));
        IntakeSession s(*fx.db, fx.settings);
        s.choose(*Customers::byNumber(*fx.db, ayse));
        s.setHazelnut(AmountInput::fromText(QStringLiteral("10")));
        QVERIFY(s.addOperation(QStringLiteral("KIRMA")).isDone());
        // Holding with a chosen customer writes that customer's number into Alan10 and leaves the
        // session with no customer until the resume.
        QCOMPARE(s.touchSlot(1).kind, SlotOutcome::Kind::Held);
        QCOMPARE(fx.heldRow(1, 0).at(9), QString::number(ayse));
        QCOMPARE(s.customerNo(), std::optional<qint64>());
        QCOMPARE(s.touchSlot(1).kind, SlotOutcome::Kind::Resumed);
        QCOMPARE(s.customerNo(), std::optional<qint64>(ayse));
        RecordingPrintSink printer;
        // A credit save of KIRMA 10 × 1,50 adds 15 to the resumed customer's ToplamBorc, which
        // started at 0, and creates no second customer.
        QVERIFY(s.save(PaymentPath::Veresiye, printer).saved());
        QCOMPARE(fx.rows(TableNames::Customers), 1);
        QCOMPARE(Money::fromDb(fx.db->scalar(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?"),
                                             {ayse})),
                 m("15"));

        // A customer deleted while held is not brought back.
        const qint64 ali = fx.customer(QStringLiteral("ALİ"), QStringLiteral("05301112244"));
        s.choose(*Customers::byNumber(*fx.db, ali));
        s.setHazelnut(AmountInput::fromText(QStringLiteral("10")));
        QVERIFY(s.addOperation(QStringLiteral("KIRMA")).isDone());
        // Slot 3 this time; the customer is removed while the intake is held.
        QCOMPARE(s.touchSlot(3).kind, SlotOutcome::Kind::Held);
        fx.db->remove(TableNames::Customers, QStringLiteral("\"MusteriNo\"=?"), {ali});
        // The resume still succeeds and restores the held name, but without a customer number.
        QCOMPARE(s.touchSlot(3).kind, SlotOutcome::Kind::Resumed);
        QCOMPARE(s.name(), QStringLiteral("ALİ"));
        QCOMPARE(s.customerNo(), std::optional<qint64>());
    }

    // A failure in the middle of a hold or a resume writes nothing at all.
    void failureMidwayChangesNothing_data() { TestDatabase::addBackendRows(); }
    void failureMidwayChangesNothing()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        // The slot refuses its third row.
        if (fx.db->dialect() == Database::Dialect::SQLite) {
            fx.db->exec(QStringLiteral("CREATE TRIGGER dolu BEFORE INSERT ON \"BeklemeHizmetTablo3\" "
                                       "WHEN (SELECT count(*) FROM \"BeklemeHizmetTablo3\") >= 2 "
                                       "BEGIN SELECT RAISE(ABORT, 'dolu'); END"));
        } else {
            fx.db->exec(QStringLiteral("CREATE FUNCTION dolu() RETURNS trigger AS $$ BEGIN "
                                       "IF (SELECT count(*) FROM \"BeklemeHizmetTablo3\") >= 2 THEN RAISE EXCEPTION 'dolu'; "
                                       "END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            fx.db->exec(QStringLiteral("CREATE TRIGGER dolu BEFORE INSERT ON \"BeklemeHizmetTablo3\" "
                                       "FOR EACH ROW EXECUTE FUNCTION dolu()"));
        }
        IntakeSession s(*fx.db, fx.settings);
        s.setName(QStringLiteral("VELİ"));
        fx.threeLines(s);
        // The hold throws and leaves no rows in the slot, all three lines still on the list and
        // the typed name untouched.
        QVERIFY_THROWS_EXCEPTION(std::exception, s.touchSlot(3));
        QCOMPARE(fx.rows(HeldIntakes::table(3)), 0);
        QCOMPARE(fx.rows(TableNames::WorkingList), 3);
        QCOMPARE(s.name(), QStringLiteral("VELİ"));

        // A held row that cannot be read back stops the resume before anything changes.
        HeldIntakes::HeldCustomer c{QStringLiteral("X"), QStringLiteral("05"), QStringLiteral("5"), std::nullopt};
        WorkingLine good{0, QStringLiteral("ELEME"), Money::fromInt(1), Money::fromInt(1), Money::fromInt(1), std::nullopt};
        // Three readable rows written into slot 1 directly, without going through the session.
        HeldIntakes::write(*fx.db, 1, {good, good, good}, c);
        // Only the last row by Kimlik gets the unreadable text 'bir' in Alan5, so the resume must
        // read every row before it changes anything.
        fx.db->exec(QStringLiteral("UPDATE \"BeklemeHizmetTablo1\" SET \"Alan5\"='bir' WHERE \"Kimlik\"=(SELECT max(\"Kimlik\") FROM \"BeklemeHizmetTablo1\")"));
        // Slot 1 is occupied, so touching it tries to resume even with three lines on the list; it
        // is refused with a text that ends with the bad value.
        const SlotOutcome o = s.touchSlot(1);
        QCOMPARE(o.kind, SlotOutcome::Kind::Refused);
        QCOMPARE(o.outcome.text, IntakeTexts::HeldValueUnreadable + QStringLiteral("bir"));
        // Nothing moved: the slot keeps its three rows and the list keeps ÖZEL, KIRMA and KAVURMA
        // in order.
        QCOMPARE(fx.rows(HeldIntakes::table(1)), 3);
        QCOMPARE(WorkingList(*fx.db).lines().size(), 3);
        QCOMPARE(WorkingList(*fx.db).lines().at(0).name, QStringLiteral("ÖZEL"));
        QCOMPARE(s.name(), QStringLiteral("VELİ"));
    }

    // A template adds its operations as lines of the operation amount; the
    // remaining amount drops once, by the last line; missing operations are
    // skipped and named.
    void templates_data() { TestDatabase::addBackendRows(); }
    void templates()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        // Looks an operation up by name and opens the optional unchecked, so every name must still
        // exist when it is looked up.
        auto op = [&](const char* name) { return *WorkingList::operationByName(*fx.db, QString::fromUtf8(name)); };
        // Template 1 holds KIRMA twice, so a repeated operation must give two lines while lowering
        // the remaining amount only once.
        for (const char* name : {"KAVURMA", "KIRMA", "ELEME", "KIRMA"})
            OperationTemplates::add(*fx.db, 1, op(name), QString());
        // Template 2 gets the button name TEMİZLİK; its KURUTMA is then removed from the
        // catalogue, so applying the template meets a missing operation.
        OperationTemplates::add(*fx.db, 2, op("ELEME"), QStringLiteral("TEMİZLİK"));
        OperationTemplates::add(*fx.db, 2, op("KURUTMA"), QStringLiteral("TEMİZLİK"));
        fx.db->remove(TableNames::Operations, QStringLiteral("\"YapilacakIslemAdi\"='KURUTMA'"));

        IntakeSession s(*fx.db, fx.settings);
        // The refusals come first: no hazelnut amount, then no operation amount.
        QCOMPARE(s.applyTemplate(1).text, IntakeTexts::HazelnutFirst);
        s.setHazelnut(AmountInput::fromText(QStringLiteral("100")));
        s.setOperationAmount(AmountInput());
        QCOMPARE(s.applyTemplate(1).text, IntakeTexts::OperationAmountMissing);
        s.multiplier(10);
        // With 100 kg and an operation amount of 10 every line is 10 kg: KAVURMA 25, KIRMA 15,
        // ELEME 5 and KIRMA 15.
        QVERIFY(s.applyTemplate(1).isDone());
        const QList<WorkingLine> lines = WorkingList(*fx.db).lines();
        QCOMPARE(lines.size(), 4);
        for (const WorkingLine& l : lines)
            QCOMPARE(l.amount, Money::fromInt(10));
        QCOMPARE(lines[0].name, QStringLiteral("KAVURMA"));
        QCOMPARE(s.workingTotal(), Money::fromInt(60)); // 25 + 15 + 5 + 15
        QCOMPARE(s.remaining(), Money::fromInt(90));     // once, though KIRMA is there twice

        // Template 2 adds ELEME and reports KURUTMA in a Notice rather than refusing, so the list
        // grows from 4 lines to 5.
        const IntakeOutcome missing = s.applyTemplate(2);
        QCOMPARE(missing.kind, IntakeOutcome::Kind::Notice);
        QCOMPARE(missing.text, IntakeTexts::TemplateOperationMissing + QStringLiteral("KURUTMA"));
        QCOMPARE(WorkingList(*fx.db).lines().size(), 5);
        QCOMPARE(s.remaining(), Money::fromInt(90)); // the last row's operation is gone
        QVERIFY(s.applyTemplate(3).isDone());        // an empty template adds nothing
        QCOMPARE(s.model()->rowCount(), 5);

        // Captions: the name, or the default; a rename reaches every row.
        QCOMPARE(s.templateButtonCaptions(), (QStringList{QStringLiteral("ŞABLON\r\n1"), QStringLiteral("TEMİZLİK"),
                                                          QStringLiteral("ŞABLON\r\n3"), QStringLiteral("ŞABLON\r\n4")}));
        QVERIFY(OperationTemplates::rename(*fx.db, 1, QStringLiteral("HIZLI")));
        // rename returns false for template 3, which has no rows to carry a name.
        QVERIFY(!OperationTemplates::rename(*fx.db, 3, QStringLiteral("BOŞ")));
        QCOMPARE(s.templateButtonCaptions().mid(0, 3),
                 (QStringList{QStringLiteral("HIZLI"), QStringLiteral("TEMİZLİK"), QStringLiteral("ŞABLON\r\n3")}));
        // The tab caption puts a space where the button caption has its line break.
        QCOMPARE(OperationTemplates::tabCaption(*fx.db, 3), QStringLiteral("ŞABLON 3"));
        // The new name is written into each of template 1's rows.
        for (const OperationTemplates::Row& r : OperationTemplates::rows(*fx.db, 1))
            QCOMPARE(r.buttonName, QStringLiteral("HIZLI"));
    }

    // The catalogue editor: "Kalan Miktardan düşme" ticked gives an
    // operation that leaves the remaining amount alone; bad entries are
    // refused and write nothing.
    void catalogue_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("refusal");
        for (const QString& b : TestDatabase::backends()) {
            QTest::newRow(qPrintable(b + QStringLiteral(" empty name"))) << b << QStringLiteral("  ") << QStringLiteral("3")
                                                                         << OperationCatalogue::NameEmpty;
            QTest::newRow(qPrintable(b + QStringLiteral(" empty price"))) << b << QStringLiteral("YIKAMA") << QString()
                                                                          << OperationCatalogue::PriceEmpty;
            QTest::newRow(qPrintable(b + QStringLiteral(" present"))) << b << QStringLiteral("kırma") << QStringLiteral("3")
                                                                      << OperationCatalogue::NameTaken;
        }
    }
    void catalogue()
    {
        QFETCH(QString, backend);
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, refusal);
        Fixture fx(backend);
        const int before = fx.rows(TableNames::Operations);
        // A refused add returns the expected text and leaves the number of operations unchanged.
        QCOMPARE(OperationCatalogue::add(*fx.db, {name, QStringLiteral("4"), AmountInput::fromText(price), false}).text, refusal);
        QCOMPARE(fx.rows(TableNames::Operations), before);

        // yıkama with the flag set and an empty second field is stored as YIKAMA, without usesLot,
        // and ordered 21, one after ÖZEL's 20.
        QVERIFY(OperationCatalogue::add(*fx.db, {QStringLiteral("yıkama"), QString(), AmountInput::of(m("2,5")), true}).isDone());
        // Çatlatma with the flag clear is stored as ÇATLATMA with usesLot set.
        QVERIFY(OperationCatalogue::add(*fx.db, {QStringLiteral("Çatlatma"), QStringLiteral("3"), AmountInput::of(m("4")), false}).isDone());
        const Operation washing = *WorkingList::operationByName(*fx.db, QStringLiteral("YIKAMA"));
        QVERIFY(!washing.usesLot);
        QCOMPARE(washing.order, 21); // after the last one
        QVERIFY(WorkingList::operationByName(*fx.db, QStringLiteral("ÇATLATMA"))->usesLot);

        IntakeSession s(*fx.db, fx.settings);
        // With 50 kg, YIKAMA leaves the remaining amount at 50; ÇATLATMA then takes the whole 50
        // and leaves 0.
        s.setHazelnut(AmountInput::fromText(QStringLiteral("50")));
        QVERIFY(s.addOperation(QStringLiteral("YIKAMA")).isDone());
        QCOMPARE(s.remaining(), Money::fromInt(50));
        QVERIFY(s.addOperation(QStringLiteral("ÇATLATMA")).isDone());
        QCOMPARE(s.remaining(), Money());

        // In place: a name already there is refused, a price changes.
        QCOMPARE(OperationCatalogue::setName(*fx.db, washing.no, QStringLiteral("kırma")).text, OperationCatalogue::NameTaken);
        QCOMPARE(OperationCatalogue::setName(*fx.db, washing.no, QString()).text, OperationCatalogue::NameEmpty);
        // The price accepts a dot as thousands separator: 1.250,75 reads as 1250,75.
        QVERIFY(OperationCatalogue::setPrice(*fx.db, washing.no, AmountInput::fromText(QStringLiteral("1.250,75"))).isDone());
        QCOMPARE(WorkingList::operationByName(*fx.db, QStringLiteral("YIKAMA"))->price, m("1250,75"));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestHeldIntakes)
#include "tst_heldintakes.moc"
