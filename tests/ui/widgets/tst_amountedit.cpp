/*
 * Exercises AmountEdit under simulated typing and setValue, its validityChanged signal, and the
 * TFormTUTARGIR keypad that hands its figure on as Money, as digits, or into a field. The
 * data-driven cases pair keys or a set value with the expected text and amount. The expected
 * amount is always compared as Money::parse of a string, so equal amounts written differently
 * match. The keypad tests click its buttons, found by the object name tus_ plus the key character,
 * and confirm with btnTamam.
 */
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/ScriptedMessages.h"
#include "widgets/AmountEdit.h"
#include "widgets/TFormTUTARGIR.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Wraps Money::parse for UTF-8 literals; the result is empty when the text is no amount, so
// callers dereference it only for valid text.
std::optional<Money> amount(const char* text)
{
    return Money::parse(QString::fromUtf8(text));
}

void press(TFormTUTARGIR* pad, const QString& keys)
{
    // Each character is one click on the button named tus_ followed by that character.
    for (QChar k : keys)
        QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("tus_") + k), Qt::LeftButton);
}

} // namespace

// The amount field under real key presses, and the keypad that hands its
// figure over as an amount.
class TestAmountEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value"); // the amount it reads as; empty: none
        QTest::newRow("whole") << "1500" << "1500" << "1500";
        QTest::newRow("decimals kept as typed") << "12,50" << "12,50" << "12,5";
        QTest::newRow("letters are not taken") << "on" << "" << "";
        QTest::newRow("a second comma is not taken") << "1,2,3" << "1,23" << "1,23";
        QTest::newRow("no comma first") << ",5" << "5" << "5";
        QTest::newRow("no minus") << "-5" << "5" << "5";
        QTest::newRow("no grouping dot") << "1.250" << "1250" << "1250";
        // With AmountDigits as the limit, the tenth whole digit of 1234567890 is refused, leaving
        // nine.
        QTest::newRow("nine digits before the comma") << "1234567890" << "123456789" << "123456789";
        QTest::newRow("four after it") << "1,23456" << "1,2345" << "1,2345";
        QTest::newRow("nothing typed") << "" << "" << "";
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, value);
        AmountEdit e;
        // The nine-digit row depends on this limit being set.
        e.setMaxWholeDigits(AmountLimits::AmountDigits);
        e.show();
        e.setFocus();
        QTest::keyClicks(&e, keys);
        QCOMPARE(e.text(), text);
        // Typed 12,50 keeps its text, yet its value equals the amount parsed from 12,5.
        QCOMPARE(e.value(), Money::parse(value));
        // isValid follows whether the row expects any amount.
        QCOMPARE(e.isValid(), !value.isEmpty());
    }

    void setValue_data()
    {
        QTest::addColumn<QString>("value"); // the amount set
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << "1500" << "1500";
        QTest::newRow("decimals without trailing zeros") << "12,50" << "12,5";
        QTest::newRow("four decimals") << "1234,5678" << "1234,5678";
        QTest::newRow("zero") << "0" << "0";
    }
    void setValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        AmountEdit e;
        // Dereferenced unchecked, because every row's value parses.
        e.setValue(*Money::parse(value));
        QCOMPARE(e.text(), text);
        QCOMPARE(e.value(), Money::parse(value));
    }

    // The signal says each change between holding an amount and not.
    void validitySignal()
    {
        AmountEdit e;
        QSignalSpy spy(&e, &AmountEdit::validityChanged);
        e.show();
        e.setFocus();
        QTest::keyClicks(&e, QStringLiteral("12"));
        QTest::keyClick(&e, Qt::Key_Backspace);
        QTest::keyClick(&e, Qt::Key_Backspace);
        e.setValue(Money::fromInt(7));
        e.setText(QStringLiteral("1,2,3")); // a program's text that is no amount
        // Four flips: typing 1 makes it valid, the second backspace empties it, setValue(7) makes
        // it valid again and the two-comma text makes it invalid; the 2 and the first backspace
        // keep the state and emit nothing.
        QCOMPARE(spy.size(), 4);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        QCOMPARE(spy.at(2).at(0).toBool(), true);
        QCOMPARE(spy.at(3).at(0).toBool(), false);
        // Text set by the program is not filtered as typing is, so it can hold a non-amount, and
        // value() is then empty.
        QVERIFY(!e.value());
    }

    // "TAMAM" hands over an amount; empty or no amount: a message and nothing
    // handed over, the keypad stays open.
    void keypadEmitsMoney()
    {
        ScriptedMessages messages;
        auto* pad = new TFormTUTARGIR(TFormTUTARGIR::Mode::PosPrice, messages);
        QSignalSpy amounts(pad, &TFormTUTARGIR::delivered);
        QSignalSpy digits(pad, &TFormTUTARGIR::digitsDelivered);
        // Confirming with nothing entered shows EmptyMessage and nothing else.
        QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{TFormTUTARGIR::EmptyMessage});
        // setText skips the key filter, putting unparsable text in the entry to reach the
        // NotANumber message.
        pad->entry()->setText(QStringLiteral("1,2,3"));
        QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        QCOMPARE(messages.last(), AmountText::NotANumber);
        QCOMPARE(amounts.size(), 0);
        pad->entry()->clear();
        press(pad, QStringLiteral("1250,5"));
        QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        QCOMPARE(amounts.size(), 1);
        QCOMPARE(amounts.at(0).at(0).value<Money>(), *amount("1250,5"));
        // A price keypad delivers an amount and never digits.
        QCOMPARE(digits.size(), 0);
        delete pad;

        // The barcode keypad hands over its digits, never an amount.
        auto* barcode = new TFormTUTARGIR(TFormTUTARGIR::Mode::PosBarcode, messages);
        QSignalSpy barcodeAmounts(barcode, &TFormTUTARGIR::delivered);
        QSignalSpy barcodeDigits(barcode, &TFormTUTARGIR::digitsDelivered);
        // The leading zeros survive because the barcode keypad delivers its text, not an amount.
        press(barcode, QStringLiteral("0086"));
        QTest::mouseClick(barcode->findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        QCOMPARE(barcodeDigits.size(), 1);
        QCOMPARE(barcodeDigits.at(0).at(0).toString(), QStringLiteral("0086"));
        QCOMPARE(barcodeAmounts.size(), 0);
        delete barcode;
    }

    // Field mode sets the amount into the field, within the field's limit.
    void keypadIntoAField()
    {
        ScriptedMessages messages;
        QWidget host;
        auto* field = new AmountEdit(&host);
        field->setMaxWholeDigits(AmountLimits::KilogramDigits);
        // The keypad takes the field's KilogramDigits limit: of 123456789,50 only seven whole
        // digits stay, giving 1234567,50.
        auto* pad = TFormTUTARGIR::openForField(field, messages, &host);
        press(pad, QStringLiteral("123456789,50"));
        QCOMPARE(pad->entry()->text(), QStringLiteral("1234567,50"));
        QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        // On confirm the field gets the amount, and its text drops the trailing zero as setValue
        // does.
        QCOMPARE(field->value(), amount("1234567,5"));
        QCOMPARE(field->text(), QStringLiteral("1234567,5"));
    }
};

QTEST_MAIN(TestAmountEdit)
#include "tst_amountedit.moc"
