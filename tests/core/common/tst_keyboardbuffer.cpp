/*
 * Checks that a keyboard buffer turns a sequence of key presses into text, with Turkish case rules
 * and a digit-only mode. The data-driven test splits each row's key string on "|". It sends "CASE"
 * to toggleCase, the buffer's own EraseKey and SpaceKey constants to erase and space, and every
 * other key to press, then compares text() with the row's expected text. The second test checks
 * that the case key's caption and each key's caption follow every toggle, and that a digit-only
 * buffer enables only digits, erase and close.
 */
#include "common/KeyboardBuffer.h"

#include <QTest>

class TestKeyboardBuffer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Keys pressed one after the other ("|" between keys; "CASE" the case
    // key, "SİL", "BOŞLUK"), in a free or a digit-only opening.
    void typing_data()
    {
        // Passed straight to the KeyboardBuffer constructor; false lets every key through, true
        // keeps digits only.
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("capitals") << false << QStringLiteral("K|A|L") << QStringLiteral("KAL");
        // After one toggle, "I" lowers to dotless "ı" and "İ" to dotted "i", as Turkish case
        // folding does; "Q", outside the Turkish alphabet, still lowers to "q".
        QTest::newRow("lower case, Turkish i's") << false << QStringLiteral("CASE|I|İ|Ş|Ğ|Ü|Ö|Ç|Q")
                                                 << QStringLiteral("ıişğüöçq");
        // A second toggle restores capitals, so the same key gives "ı" and then "I".
        QTest::newRow("case back") << false << QStringLiteral("CASE|I|CASE|I") << QStringLiteral("ıI");
        QTest::newRow("signs and blank") << false << QStringLiteral("A|BOŞLUK|@|_|.|,|-|+") << QStringLiteral("A @_.,-+");
        QTest::newRow("erase") << false << QStringLiteral("1|2|SİL") << QStringLiteral("1");
        // Erasing an empty buffer raises nothing and leaves it empty, so the second erase is as
        // harmless as the first.
        QTest::newRow("erase on empty") << false << QStringLiteral("SİL|SİL") << QString();
        // In digit-only mode letters, signs, the blank and even the case toggle add nothing,
        // leaving "8", "6", "9" in the order pressed.
        QTest::newRow("digits only") << true << QStringLiteral("8|A|.|BOŞLUK|6|CASE|9") << QStringLiteral("869");
    }
    void typing()
    {
        QFETCH(bool, digitsOnly);
        QFETCH(QString, keys);
        KeyboardBuffer b(digitsOnly);
        for (const QString& k : keys.split(QLatin1Char('|'))) {
            // "CASE" is only a token of this test, while erase and blank are matched against the
            // class's own constants. Data rows must therefore spell those keys exactly as the
            // class does.
            if (k == QLatin1String("CASE"))
                b.toggleCase();
            else if (k == KeyboardBuffer::EraseKey)
                b.erase();
            else if (k == KeyboardBuffer::SpaceKey)
                b.space();
            else
                b.press(k);
        }
        QTEST(b.text(), "text");
    }

    void caseKey()
    {
        KeyboardBuffer b;
        // A new buffer types capitals, so its case key offers to lower them.
        QCOMPARE(b.caseCaption(), QStringLiteral("Harfleri\r\nKüçült"));
        // A key's caption shows what pressing it would type now, so it changes with the case.
        QCOMPARE(b.caption(QStringLiteral("İ")), QStringLiteral("İ"));
        b.toggleCase();
        QCOMPARE(b.caseCaption(), QStringLiteral("Harfleri\r\nBüyüt"));
        QCOMPARE(b.caption(QStringLiteral("I")), QStringLiteral("ı"));
        QCOMPARE(b.caption(QStringLiteral("İ")), QStringLiteral("i"));
        // Digits have no case and keep their caption after a toggle.
        QCOMPARE(b.caption(QStringLiteral("1")), QStringLiteral("1"));
        b.toggleCase();
        QCOMPARE(b.caption(QStringLiteral("I")), QStringLiteral("I"));
        // A digit-only opening leaves digits, "SİL" and "KAPAT".
        KeyboardBuffer d(true);
        // Erase and close stay usable in digit-only mode, so the user can still correct a typed
        // number and leave.
        for (const QString& k : {QStringLiteral("5"), KeyboardBuffer::EraseKey, KeyboardBuffer::CloseKey})
            QVERIFY(d.isEnabled(k));
        for (const QString& k : {QStringLiteral("A"), QStringLiteral("@"), KeyboardBuffer::SpaceKey})
            QVERIFY(!d.isEnabled(k));
    }
};

QTEST_GUILESS_MAIN(TestKeyboardBuffer)
#include "tst_keyboardbuffer.moc"
