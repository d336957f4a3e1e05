/*
 * Table-driven Qt tests pin down the shared input and arithmetic rules: Money parsing, formatting
 * and overflow-checked arithmetic, digit limits and per-key acceptance for number fields, the
 * three-way reading of an amount field, Turkish upper-casing, and phone validation and keystroke
 * editing. Each row pairs an input with its exact expected result. Money is compared through raw
 * units, which these rows show carry four decimal places, while toText shows two decimals with dot
 * grouping.
 */
#include "common/AmountText.h"
#include "common/Money.h"
#include "common/NumberEntry.h"
#include "common/Phone.h"
#include "common/PhoneEntry.h"
#include "common/TurkishText.h"
#include "data/DbError.h"

#include <QTest>

class TestCommonRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseAndFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("units");
        QTest::addColumn<QString>("formatted");
        // Ten thousand units make one whole, so "1.234,50" becomes 1234.5 × 10000 = 12345000;
        // formatting regroups the thousands and pads to two decimals.
        QTest::newRow("grouped") << "1.234,50" << 12345000LL << "1.234,50";
        QTest::newRow("one decimal") << "12,5" << 125000LL << "12,50";
        QTest::newRow("negative") << "-3,00" << -30000LL << "-3,00";
        QTest::newRow("zero") << "0,00" << 0LL << "0,00";
        QTest::newRow("whole") << "150" << 1500000LL << "150,00";
        QTest::newRow("millions") << "1.234.567,89" << 12345678900LL << "1.234.567,89";
        // Dots are dropped wherever they sit, not checked as thousands separators, so "12.34"
        // reads as 1234 and prints back as "1.234,00".
        QTest::newRow("dots anywhere are removed") << "12.34" << 12340000LL << "1.234,00";
        QTest::newRow("four decimals kept") << "0,1234" << 1234LL << "0,12";
        // A fifth decimal is rounded into the fourth rather than refused: 0,00005 is half a unit
        // and becomes 1 unit, which still displays as "0,00".
        QTest::newRow("fifth decimal rounds") << "0,00005" << 1LL << "0,00";
        // Parsing keeps 20050 units exactly; only the two-decimal display rounds, with the half
        // going away from zero on both signs.
        QTest::newRow("format rounds half up") << "2,005" << 20050LL << "2,01";
        QTest::newRow("negative rounds away") << "-2,005" << -20050LL << "-2,01";
        QTest::newRow("largest") << "922.337.203.685.477,5807" << 9223372036854775807LL
                                 << "922.337.203.685.477,58";
        QTest::newRow("blanks") << "  7,25 " << 72500LL << "7,25";
        QTest::newRow("comma first") << ",5" << 5000LL << "0,50";
    }
    void parseAndFormat()
    {
        QFETCH(QString, text);
        QFETCH(qlonglong, units);
        QFETCH(QString, formatted);
        const auto m = Money::parse(text);
        QVERIFY(m.has_value());
        QCOMPARE(m->units(), units);
        QCOMPARE(m->toText(), formatted);
        // The formatted text with its grouping dots removed must parse again, so toText output
        // stays readable by parse.
        QCOMPARE(Money::parse(m->toText().replace(QLatin1Char('.'), QString())).has_value(), true);
    }

    void refusedTexts_data()
    {
        QTest::addColumn<QString>("text");
        // "9.999.999.999.999.999" is refused because 9999999999999999 × 10000 units exceeds the
        // 64-bit range; the others break the comma, sign or digit rules.
        for (const char* t : {"", "abc", "1,2,3", "12a", "1 000", "--1", "1e5", "9.999.999.999.999.999",
                              ",", "-", "1,5,"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void refusedTexts()
    {
        QFETCH(QString, text);
        QVERIFY(!Money::parse(text).has_value());
    }

    void arithmeticIsExact()
    {
        // 0,1 added ten times is exactly 1 (it is not in double).
        Money sum;
        for (int i = 0; i < 10; ++i)
            sum += *Money::parse(QStringLiteral("0,1"));
        QCOMPARE(sum, Money::fromInt(1));
        QCOMPARE((*Money::parse(QStringLiteral("12,5")) * Money::fromInt(4)).toText(), QStringLiteral("50,00"));
        // 1,3333 × 3 is 3,9999 in units, which the two-decimal display rounds to "4,00".
        QCOMPARE((*Money::parse(QStringLiteral("1,3333")) * *Money::parse(QStringLiteral("3"))).toText(),
                 QStringLiteral("4,00"));
        // toPlainText drops grouping dots and trailing zero decimals, printing "1234,5", and a
        // whole amount without a comma.
        QCOMPARE(Money::parse(QStringLiteral("1234,5"))->toPlainText(), QStringLiteral("1234,5"));
        QCOMPARE(Money::fromInt(150).toPlainText(), QStringLiteral("150"));
        QCOMPARE(Money::parseOrZero(QString())->units(), 0);
    }

    // The bounded product, the rounded quotient and the percentage callers use.
    void productQuotientPercent_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("within");   // a × b within ±1000; "-": beyond
        QTest::addColumn<QString>("quotient"); // a ÷ b; "-": none
        QTest::addColumn<QString>("percent");  // whole percent of a in b; "-": none
        // 12,5 ÷ 4 = 3,125, while the percent 312,5 is cut to 312, so percentOf truncates rather
        // than rounds.
        QTest::newRow("plain") << "12,5" << "4" << "50" << "3,125" << "312";
        // Half a unit from a product or quotient rounds away from zero: 0,0001 × 0,5 = 0,00005
        // becomes 0,0001.
        QTest::newRow("half rounds away") << "0,0001" << "0,5" << "0,0001" << "0,0002" << "0";
        QTest::newRow("negative half rounds away") << "-0,0001" << "0,5" << "-0,0001" << "-0,0002" << "0";
        // 480 × 3 = 1440 passes the ±1000 bound, so timesWithin gives no value while the quotient
        // and percent still exist.
        QTest::newRow("thirds") << "480" << "3" << "-" << "160" << "16000";
        QTest::newRow("at the limit") << "1000" << "1" << "1000" << "1000" << "100000";
        // -500 × 2,0001 = -1000,05 is just beyond -1000; the quotient -249,98750… keeps four
        // decimals and the percent -24998,75 truncates toward zero.
        QTest::newRow("beyond the limit") << "-500" << "2,0001" << "-" << "-249,9875" << "-24998";
        // Dividing by zero yields no quotient and no percent instead of throwing, while the
        // product is a plain 0.
        QTest::newRow("by zero") << "7" << "0" << "0" << "-" << "-";
        // 2 ÷ 3 = 0,66666… rounds up to 0,6667, while the percent 66,66… is cut to 66.
        QTest::newRow("quotient rounds") << "2" << "3" << "6" << "0,6667" << "66";
    }
    void productQuotientPercent()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const Money x = *Money::parse(a), y = *Money::parse(b);
        const auto text = [](const std::optional<Money>& m) { return m ? m->toPlainText() : QStringLiteral("-"); };
        QTEST(text(x.timesWithin(y, Money::fromInt(1000))), "within");
        QTEST(text(x.dividedBy(y)), "quotient");
        const std::optional<std::int64_t> p = x.percentOf(y);
        QTEST(p ? QString::number(*p) : QStringLiteral("-"), "percent");
    }

    // A result beyond what an amount holds is refused, never wrapped.
    void overflowIsRefused_data()
    {
        QTest::addColumn<int>("op");
        QTest::newRow("922.337.203.685.477 kg × 1,50") << 0;
        QTest::newRow("sum past the top") << 1;
        QTest::newRow("difference past the bottom") << 2;
        QTest::newRow("negating the bottom") << 3;
        QTest::newRow("+= keeps the old value") << 4;
        QTest::newRow("whole number too large") << 5;
    }
    void overflowIsRefused()
    {
        QFETCH(int, op);
        const Money top = Money::fromUnits(INT64_MAX);
        const Money bottom = Money::fromUnits(INT64_MIN);
        Money balance = *Money::parse(QStringLiteral("900.000.000.000.000"));
        try {
            switch (op) {
            // 922337203685477 × 1,5 is about 1,38e15 wholes, past the roughly 9,22e14 that 64-bit
            // units hold.
            case 0: (void)(*Money::parse(QStringLiteral("922.337.203.685.477")) * *Money::parse(QStringLiteral("1,50"))); break;
            case 1: (void)(top + Money::fromUnits(1)); break;
            case 2: (void)(bottom - Money::fromUnits(1)); break;
            case 3: (void)(-bottom); break;
            // 900e12 plus 100e12 is 1e15 wholes, past the limit; the check after the try proves
            // the refused += leaves balance unchanged.
            case 4: balance += *Money::parse(QStringLiteral("100.000.000.000.000")); break;
            // INT64_MAX / 1000 fits as an integer, but scaled by 10000 units per whole it
            // overflows.
            case 5: (void)Money::fromInt(INT64_MAX / 1000); break;
            }
            QFAIL("no refusal");
        } catch (const PostingRefused& e) {
            // Overflow arrives as PostingRefused carrying Money::OverflowText, so the text
            // comparison tells it apart from other refusals.
            QCOMPARE(e.text(), Money::OverflowText);
        }
        QCOMPARE(balance, *Money::parse(QStringLiteral("900.000.000.000.000")));
        // Large but representable results still come out exact.
        QCOMPARE((Money::fromInt(9'999'999) * *Money::parse(QStringLiteral("999.999,99"))).toText(),
                 QStringLiteral("9.999.998.900.000,01"));
    }

    void digitLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxWhole");
        QTest::addColumn<bool>("fits");
        // maxWhole 0 means the whole part has no digit limit; decimals are capped at four, as the
        // five-decimal row shows.
        QTest::newRow("no limit") << "12345678901234" << 0 << true;
        QTest::newRow("kilograms at the limit") << "9999999" << 7 << true;
        QTest::newRow("one kilogram digit too many") << "10000000" << 7 << false;
        QTest::newRow("amount at the limit") << "999999999,99" << 9 << true;
        QTest::newRow("amount with four decimals") << "1,2345" << 9 << true;
        QTest::newRow("five decimals") << "1,23456" << 9 << false;
        QTest::newRow("ten digits") << "1000000000" << 9 << false;
    }
    void digitLimits()
    {
        QFETCH(QString, text);
        QFETCH(int, maxWhole);
        QFETCH(bool, fits);
        QCOMPARE(NumberEntry::fitsDigits(text, maxWhole), fits);
        // Typing the last character onto the rest must give the same verdict as checking the full
        // text, so per-key and whole-text limits agree.
        if (!text.isEmpty())
            QCOMPARE(NumberEntry::acceptsWithin(NumberEntry::Kind::Amount, text.chopped(1), text.back(), maxWhole), fits);
    }

    void numberEntry_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        const int A = int(NumberEntry::Kind::Amount), C = int(NumberEntry::Kind::Count);
        QTest::newRow("digit") << A << "" << "7" << true;
        // An Amount field needs a digit before the comma; a second comma, dots, letters and a
        // leading minus are refused.
        QTest::newRow("comma first") << A << "" << "," << false;
        QTest::newRow("comma after digit") << A << "12" << "," << true;
        QTest::newRow("second comma") << A << "12,5" << "," << false;
        QTest::newRow("dot") << A << "12" << "." << false;
        QTest::newRow("letter") << A << "12" << "a" << false;
        QTest::newRow("minus") << A << "" << "-" << false;
        // Backspace, given as '\b', is accepted; the Count kind refuses any comma.
        QTest::newRow("backspace") << A << "12" << "\b" << true;
        QTest::newRow("count comma") << C << "12" << "," << false;
        QTest::newRow("count digit") << C << "12" << "3" << true;
    }
    void numberEntry()
    {
        QFETCH(int, kind);
        QFETCH(QString, current);
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        QCOMPARE(NumberEntry::accepts(NumberEntry::Kind(kind), current, key.at(0)), accepted);
    }

    // An amount field as a rule reads it: nothing typed, an amount, or text
    // that is no amount.
    void amountInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("amount");
        const int E = int(AmountInput::State::Empty), A = int(AmountInput::State::Amount),
                  N = int(AmountInput::State::NotANumber);
        QTest::newRow("empty") << "" << E << "";
        // Blanks alone count as Empty, not NotANumber, while blanks around digits are trimmed into
        // an Amount.
        QTest::newRow("blanks") << "  " << E << "";
        QTest::newRow("decimals") << "12,50" << A << "12,50";
        QTest::newRow("blanks around") << " 12,5 " << A << "12,50";
        QTest::newRow("negative") << "-3" << A << "-3,00";
        QTest::newRow("grouping dots") << "1.000" << A << "1.000,00";
        QTest::newRow("zero") << "0" << A << "0,00";
        QTest::newRow("letters") << "x" << N << "";
        QTest::newRow("comma alone") << "," << N << "";
    }
    void amountInput()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QString, amount);
        const AmountInput in = AmountInput::fromText(text);
        QCOMPARE(int(in.state), state);
        QCOMPARE(in.value() ? in.value()->toText() : QString(), amount);
    }

    void turkishUpper_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ışık") << QStringLiteral("ışık") << QStringLiteral("IŞIK");
        QTest::newRow("istanbul") << QStringLiteral("istanbul") << QStringLiteral("İSTANBUL");
        QTest::newRow("all letters") << QStringLiteral("çğöüşiı abc") << QStringLiteral("ÇĞÖÜŞİI ABC");
        QTest::newRow("already upper") << QStringLiteral("AHMET İNCE") << QStringLiteral("AHMET İNCE");
    }
    void turkishUpper()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(TurkishText::upper(typed), shown);
    }

    void phoneRule()
    {
        QVERIFY(Phone::isValid(QStringLiteral("05321234567")));
        // Ten digits are too short and a leading 1 is refused; an 11-digit number starting with 0
        // passes.
        QVERIFY(!Phone::isValid(QStringLiteral("0532123456")));
        QVERIFY(!Phone::isValid(QStringLiteral("15321234567")));
        // The lone "05" prefix counts as empty, like a null string.
        QVERIFY(Phone::isEmpty(QStringLiteral("05")));
        QVERIFY(Phone::isEmpty(QString()));
    }

    // Keys typed into an empty phone field ("05", caret at the end): digits,
    // '<' Backspace, '*' select all, '^' caret to the start.
    void phoneKeystrokes_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tooLong"); // twelfth digits refused on the way
        QTest::newRow("empty field") << "" << "05" << 0;
        QTest::newRow("rest after the prefix") << "324445566" << "05324445566" << 0;
        // Typing the whole number over the prefix absorbs the leading "05" instead of doubling it.
        QTest::newRow("whole number over the prefix") << "05324445566" << "05324445566" << 0;
        QTest::newRow("twelfth digit refused") << "3244455667" << "05324445566" << 1;
        QTest::newRow("whole number, two extra digits") << "0532444556677" << "05324445566" << 2;
        QTest::newRow("050x rest after the prefix") << "061234567" << "05061234567" << 0;
        QTest::newRow("050x whole number") << "05061234567" << "05061234567" << 0;
        QTest::newRow("0505 whole number") << "05051234567" << "05051234567" << 0;
        // After select all, typed "05" replaces the text and is not treated as the prefix again,
        // so the next 0 is kept, giving "050".
        QTest::newRow("typed 05 is no prefix") << "*05" "0" << "050" << 0;
        QTest::newRow("select all, type whole") << "*05551112233" << "05551112233" << 0;
        QTest::newRow("backspace a typo") << "3244<45566" << "0532445566" << 0;
        // Four backspaces after two digits stop at the prefix, leaving "05".
        QTest::newRow("emptied field holds the prefix") << "32<<<<" << "05" << 0;
        // From a full number, the caret moves just after "05", two backspaces delete the prefix,
        // and 0 and 5 retype it.
        QTest::newRow("full, fix the start") << "324445566^<<05" << "05324445566" << 0;
        QTest::newRow("letters refused") << "3a2-4" << "05324" << 0;
        // Inserting a digit into a full 11-digit number counts as TooLong.
        QTest::newRow("insert in the middle of a full number") << "324445566^1" << "05324445566" << 1;
    }
    void phoneKeystrokes()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, tooLong);
        PhoneEntry::State s = PhoneEntry::empty();
        int refusedLong = 0;
        for (QChar k : keys) {
            if (k == u'*') {
                // Select all: the selection spans the text and the caret sits at its end.
                s.selectionStart = 0;
                s.selectionLength = int(s.text.size());
                s.cursor = s.selectionLength;
                continue;
            }
            if (k == u'^') {
                // Caret to index 2, just after the "05" prefix, clearing any selection.
                s.cursor = 2;
                s.selectionLength = 0;
                continue;
            }
            const PhoneEntry::Outcome o = PhoneEntry::type(s, k == u'<' ? QChar(PhoneEntry::Backspace) : k);
            if (o.result == PhoneEntry::Result::TooLong) {
                ++refusedLong;
                // A TooLong outcome must leave the text unchanged.
                QCOMPARE(o.state.text, s.text);
            }
            s = o.state;
            // After every key the caret must stay within the text.
            QVERIFY(s.cursor >= 0 && s.cursor <= s.text.size());
        }
        QCOMPARE(s.text, text);
        QCOMPARE(refusedLong, tooLong);
    }
};

QTEST_GUILESS_MAIN(TestCommonRules)
#include "tst_commonrules.moc"
