/*
 * Tests the split-payment model CokluOdeme, where a total is divided into credit (Veresiye), cash
 * (Nakit) and card (Kart) parts typed as text. The parts are filled either directly with setText
 * or key by key through the keypad. remainingText shows what the parts still leave of the total.
 * complete(customer) either accepts the split or returns one refusal message. Once accepted, parts
 * hands back each typed amount.
 */
#include "common/Outcome.h"
#include "payment/CokluOdeme.h"
#include "payment/PaymentTexts.h"

#include <QTest>

class TestCokluOdeme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "TAMAMLA": the three checks in order, and the parts handed back as
    // typed with the unused ones empty.
    void complete_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("veresiye");
        QTest::addColumn<QString>("nakit");
        QTest::addColumn<QString>("kart");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("kalan");
        QTest::addColumn<QString>("message"); // empty: handed back
        // 150 − 50 credit − 100 cash leaves 0,00, and a customer is named, so the split is
        // accepted.
        QTest::newRow("100 cash + 50 credit") << "150,00" << "50" << "100" << "" << "ALİ" << "0,00" << "";
        QTest::newRow("cash only, short") << "150,00" << "" << "100" << "" << "ALİ" << "50,00" << PaymentTexts::SplitRemaining;
        QTest::newRow("cents add up") << "150,30" << "" << "100,10" << "50,20" << "" << "0,00" << "";
        // 150 − 100 − 60 gives −10,00: an overpayment shows as a negative remainder and is refused
        // like a shortfall.
        QTest::newRow("over the total") << "150,00" << "" << "100" << "60" << "" << "-10,00" << PaymentTexts::SplitRemaining;
        // The total is parsed with a dot for thousands, while the typed part has none; both must
        // come to 1234,56 for the remainder to be 0,00.
        QTest::newRow("thousands in total") << "1.234,56" << "" << "1234,56" << "" << "" << "0,00" << "";
        QTest::newRow("all empty") << "150,00" << "" << "" << "" << "ALİ" << "150,00" << PaymentTexts::SplitEmpty;
        // A customer name made only of a blank counts as no customer when credit is used.
        QTest::newRow("credit without customer") << "150,00" << "150" << "" << "" << " " << "0,00" << PaymentTexts::SplitNoCustomer;
        // With all parts empty, SplitEmpty wins even though nothing remains: the empty check runs
        // before the remainder check.
        QTest::newRow("empty before remaining") << "0,00" << "" << "" << "" << "" << "0,00" << PaymentTexts::SplitEmpty;
        // Credit without a customer is refused for the 50,00 still open first, so the remainder
        // check runs before the customer check.
        QTest::newRow("remaining before customer") << "150,00" << "100" << "" << "" << "" << "50,00" << PaymentTexts::SplitRemaining;
    }
    void complete()
    {
        QFETCH(QString, total);
        QFETCH(QString, veresiye);
        QFETCH(QString, nakit);
        QFETCH(QString, kart);
        QFETCH(QString, customer);
        QFETCH(QString, kalan);
        QFETCH(QString, message);
        CokluOdeme d(Money::parse(total));
        d.setText(CokluOdeme::Part::Veresiye, veresiye);
        d.setText(CokluOdeme::Part::Nakit, nakit);
        d.setText(CokluOdeme::Part::Kart, kart);
        // The remainder is the total minus the typed parts, always with two decimals.
        QCOMPARE(d.remainingText(), kalan);
        const Outcome<> done = d.complete(customer);
        // An empty expected message means the split is accepted; any message means it is refused
        // with exactly that text.
        QCOMPARE(done.isDone(), message.isEmpty());
        QCOMPARE(done.text, message);
        if (done.isDone()) {
            // Credit comes back as borc; only parts that were left empty are nullopt.
            const SplitResult parts = d.parts();
            // Typed parts; a part left empty has no value.
            auto typed = [](const QString& t) { return t.isEmpty() ? std::nullopt : Money::parse(t); };
            QCOMPARE(parts.nakit, typed(nakit));
            QCOMPARE(parts.kart, typed(kart));
            QCOMPARE(parts.borc, typed(veresiye));
        }
    }

    // The keypad types into the selected field (credit at the start); a comma
    // never comes first nor twice, so a part is always a number.
    void keypad()
    {
        CokluOdeme d(Money::fromInt(1000));
        QCOMPARE(d.target(), CokluOdeme::Part::Veresiye);
        // The leading comma is dropped because the field is empty; the comma after 2 is kept, so
        // the keys give 2,50.
        for (QChar k : QStringLiteral(",2,5,0"))
            d.pressKey(k);
        QCOMPARE(d.text(CokluOdeme::Part::Veresiye), QStringLiteral("2,50"));
        // pressSil removes the last character of the selected part.
        d.pressSil();
        QCOMPARE(d.text(CokluOdeme::Part::Veresiye), QStringLiteral("2,5"));
        d.select(CokluOdeme::Part::Kart);
        d.pressSil(); // nothing to remove
        // 'x' is not a keypad key and is ignored, so Kart reads 997,5.
        for (QChar k : QStringLiteral("997x,5"))
            d.pressKey(k);
        QCOMPARE(d.text(CokluOdeme::Part::Kart), QStringLiteral("997,5"));
        QCOMPARE(d.text(CokluOdeme::Part::Nakit), QString());
        // 1000 − 2,5 − 997,5 leaves exactly 0,00.
        QCOMPARE(d.remainingText(), QStringLiteral("0,00"));
        QVERIFY(!CokluOdeme::acceptsKey(QString(), QLatin1Char(',')));
        QVERIFY(CokluOdeme::acceptsKey(QStringLiteral("5"), QLatin1Char(',')));
        QVERIFY(!CokluOdeme::acceptsKey(QStringLiteral("5,"), QLatin1Char(',')));
        QVERIFY(!CokluOdeme::acceptsKey(QStringLiteral("5"), QLatin1Char('.')));
        // Backspace is accepted as a key.
        QVERIFY(CokluOdeme::acceptsKey(QStringLiteral("5"), QChar(u'\b')));
    }
};

QTEST_GUILESS_MAIN(TestCokluOdeme)
#include "tst_cokluodeme.moc"
