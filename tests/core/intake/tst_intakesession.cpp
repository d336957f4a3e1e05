/*
 * Drives IntakeSession through the steps an intake form takes around a save: customer search by
 * name and phone, the delivery appointment and its capacity notice, the SMS text and its sending,
 * and the money-received switch. Each slot builds its own Fixture, which is a TestShop on sqlite
 * at the fixed clock Now. Rows are seeded straight through db->insert or db->exec before the
 * session is made. The session is then driven through its setters in form order, and cleanup
 * clears the fixed clock after every slot.
 */
#include "TestShop.h"
#include "common/Clock.h"
#include "intake/Appointment.h"
#include "intake/IntakeSession.h"
#include "intake/IntakeTexts.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"

#include <QTest>

namespace {

// The delivery expected in appointmentAndCapacity is traced from this clock: with a whole amount,
// Tuesday 15 December 10:15 gives Thursday 17 December 08:30.
const QDateTime Now(QDate(2026, 12, 15), QTime(10, 15)); // a Tuesday

struct Fixture : TestShop {
    // The NakitSatisFisi setting is written before any IntakeSession is built, so every session
    // and save in these tests reads it.
    Fixture() : TestShop(QStringLiteral("sqlite"), Now) { settings.write(Setting::NakitSatisFisi, QStringLiteral("4")); }
    // Inserts one Musteriler row and returns its new id. The flag goes into the BabaAdi column,
    // which the search test uses as the blacklist mark: "1" is refused and "0" is not.
    qint64 customer(const QString& name, const QString& phone, const QString& flag = QString(),
                    const QString& note = QString())
    {
        return db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                        {QStringLiteral("TelefonNumarasi"), phone},
                                                        {QStringLiteral("BabaAdi"), flag},
                                                        {QStringLiteral("Aciklama"), note}});
    }
};

} // namespace

// The intake's rules around the save: the customer searches, the
// appointment and its capacity warning, the SMS text and its sending.
class TestIntakeSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each slot. A null QDateTime clears the fixed time so no later test inherits a
    // clock.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void customerSearches()
    {
        Fixture fx;
        // Flag "1" makes this the only blacklisted customer, the one the "kara" search must
        // refuse.
        fx.customer(QStringLiteral("KARA MEHMET"), QStringLiteral("05329998877"), QStringLiteral("1"));
        const qint64 ali = fx.customer(QStringLiteral("ALİ O'NEİL"), QStringLiteral("05321234567"), QStringLiteral("0"),
                                       QStringLiteral("Borcu var"));
        fx.customer(QStringLiteral("AYŞE DEMİR"), QStringLiteral("05301112233"));
        fx.customer(QStringLiteral("AYŞE KAYA"), QStringLiteral("05301112244"));
        // One movement of 250 for Ali, so the chosen lookup must report 1 receipt and 250
        // hazelnut.
        fx.db->insert(QStringLiteral("cariHareketleri"), {{QStringLiteral("MusteriNo"), QString::number(ali)},
                                                         {QStringLiteral("FindikMiktari"), Money::fromInt(250).toDb()}});
        IntakeSession s(*fx.db, fx.settings);
        QCOMPARE(s.setName(QStringLiteral("ışık istanbul")), QStringLiteral("IŞIK İSTANBUL"));
        QCOMPARE(s.searchByName().kind, CustomerLookup::Kind::None);
        QVERIFY(!s.customerNo());

        // One blacklisted match: refused, the name emptied.
        s.setName(QStringLiteral("kara"));
        CustomerLookup r = s.searchByName();
        QCOMPARE(r.kind, CustomerLookup::Kind::Refused);
        QCOMPARE(r.outcome.text, Customer::BlacklistMessage);
        QCOMPARE(r.outcome.focus, IntakeField::Name);
        QCOMPARE(s.name(), QString());

        // One match: taken with its warning and totals.
        s.setName(QStringLiteral("o'neil"));
        r = s.searchByName();
        QCOMPARE(r.kind, CustomerLookup::Kind::Chosen);
        QCOMPARE(s.name(), QStringLiteral("ALİ O'NEİL"));
        QCOMPARE(s.phone(), QStringLiteral("05321234567"));
        QCOMPARE(s.customerNo(), std::optional<qint64>(ali));
        QCOMPARE(r.note, QStringLiteral("Borcu var"));
        QCOMPARE(r.totals.receipts, 1);
        QCOMPARE(r.totals.hazelnut, Money::fromInt(250));

        // Several: the picker chooses. The phone matches exactly.
        s.setName(QStringLiteral("ayşe"));
        // The two AYŞE rows give Several and pick neither, so the phone search below decides.
        QCOMPARE(s.searchByName().kind, CustomerLookup::Kind::Several);
        // Phone search is exact: a number one digit short finds nothing, even though it is the
        // start of a stored number.
        s.setPhone(QStringLiteral("0530111223"));
        QCOMPARE(s.searchByPhone().kind, CustomerLookup::Kind::None);
        s.setPhone(QStringLiteral("05301112233"));
        QCOMPARE(s.searchByPhone().kind, CustomerLookup::Kind::Chosen);
        QCOMPARE(s.name(), QStringLiteral("AYŞE DEMİR"));
    }

    // The appointment follows a whole amount; a used-up capacity warns when
    // the field is left, and the operator may go on.
    void appointmentAndCapacity()
    {
        Fixture fx;
        IntakeSession s(*fx.db, fx.settings);
        s.setHazelnut(AmountInput::fromText(QStringLiteral("1000")));
        QCOMPARE(s.delivery(), QDateTime(QDate(2026, 12, 17), QTime(8, 30)));
        QCOMPARE(s.given(), Money::fromInt(1000));
        QCOMPARE(s.operationAmountText(), QStringLiteral("1000"));
        QVERIFY(s.leaveHazelnut().isDone());
        s.setHazelnut(AmountInput::fromText(QStringLiteral("12,5"))); // not whole: the pickers keep theirs
        QCOMPARE(s.delivery(), QDateTime(QDate(2026, 12, 17), QTime(8, 30)));
        // Zeroes AraKapasite and sets KapasiteYenile on every Ureticiler row. Leaving the field
        // then yields only a Notice, which the operator may pass.
        fx.db->exec(QStringLiteral("UPDATE \"Ureticiler\" SET \"AraKapasite\"=0, \"KapasiteYenile\"=1"));
        const IntakeOutcome o = s.leaveHazelnut();
        QCOMPARE(o.kind, IntakeOutcome::Kind::Notice);
        QCOMPARE(o.text, Appointment::CapacityWarning);
        // An empty amount leaves cleanly and clears the operation amount text.
        s.setHazelnut(AmountInput());
        QVERIFY(s.leaveHazelnut().isDone());
        QCOMPARE(s.operationAmountText(), QString());
    }

    // The SMS text follows the name and the amount; after the save it goes
    // to the phone with the receipt number, unless the switch is off.
    void smsTextAndSending()
    {
        Fixture fx;
        // Turns on row NO=1 with the name and kg parts and the accept message that the composed
        // text must end with.
        fx.db->exec(QStringLiteral("UPDATE \"SMS_AYARI\" SET \"AKTIFLIK\"=1, \"SMS_KABUL_ISIM\"=1, \"SMS_KABUL_KG\"=1, "
                                   "\"SMS_MESAJ_KABUL\"='Fındığınız alındı.' WHERE \"NO\"=1"));
        IntakeSession s(*fx.db, fx.settings);
        QStringList sent;
        // Records each send as phone|text|receipt number and reports success.
        s.setSmsSender([&](const QString& phone, const QString& text, int receiptNo) {
            sent << QStringLiteral("%1|%2|%3").arg(phone, text).arg(receiptNo);
            return true;
        });
        RecordingPrintSink printer;
        QString composed;
        // Fills the form in order and reads smsText after the amount but before the save.
        auto take = [&](bool smsOn) {
            s.setName(QStringLiteral("AHMET & OĞLU"));
            s.setPhone(QStringLiteral("05321112233"));
            s.setHazelnut(AmountInput::fromText(QStringLiteral("25")));
            composed = s.smsText();
            s.addOperation(QStringLiteral("ELEME"));
            s.setSmsOn(smsOn);
            s.setReceived(AmountInput::fromText(QStringLiteral("12,5")));
            return s.save(PaymentPath::Nakit, printer);
        };
        QVERIFY(take(true).saved());
        QCOMPARE(composed, QStringLiteral("Sayın AHMET & OĞLU 25 Kg Fındığınız alındı."));
        // The first save's receipt number, 7000001, reaches the sender together with the phone and
        // the composed text.
        QCOMPARE(sent, QStringList{QStringLiteral("05321112233|Sayın AHMET & OĞLU 25 Kg Fındığınız alındı.|7000001")});
        // A successful save resets the session, so the SMS text is empty again.
        QCOMPARE(s.smsText(), QString()); // reset
        QVERIFY(take(false).saved());
        // With the switch off the sender is not called, so only the first send is recorded.
        QCOMPARE(sent.size(), 1);
        // A failing sender does not undo the saved order.
        s.setSmsSender([](const QString&, const QString&, int) -> bool { throw std::runtime_error("ağ yok"); });
        const IntakeSaveResult r = take(true);
        QVERIFY(r.saved());
        QCOMPARE(r.problems, QStringList{IntakeTexts::SmsFailed});
    }

    // "ALINAN PARA" and the money-received switch follow each other.
    void moneyReceivedSwitch()
    {
        Fixture fx;
        IntakeSession s(*fx.db, fx.settings);
        s.setHazelnut(AmountInput::fromText(QStringLiteral("100")));
        s.addOperation(QStringLiteral("KIRMA")); // 100 × 1,50
        s.setMoneyReceived(true);
        // Turning the switch on fills ALINAN PARA with the operation total, 150.
        QCOMPARE(s.receivedText(), QStringLiteral("150"));
        s.setReceived(AmountInput());
        // Clearing the received amount turns the switch off, and entering 20 turns it back on.
        QVERIFY(!s.moneyReceived());
        s.setReceived(AmountInput::fromText(QStringLiteral("20")));
        QVERIFY(s.moneyReceived());
        s.setMoneyReceived(false);
        QCOMPARE(s.receivedText(), QString());
    }
};

// Generates main to run every private slot. The moc include is needed because Q_OBJECT is declared
// in this .cpp.
QTEST_MAIN(TestIntakeSession)
#include "tst_intakesession.moc"
