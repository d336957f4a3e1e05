#include "widgets/PhoneEdit.h"

#include <QSignalSpy>
#include <QTest>

// The phone field under real key presses: the number comes out right whether
// the operator types it after the "05" or whole over it.
class TestPhoneEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refusals");
        QTest::newRow("after the prefix and one more") << "3244455661" << "05324445566" << 1;
        QTest::newRow("after the prefix, exact") << "324445566" << "05324445566" << 0;
        QTest::newRow("whole number") << "05324445566" << "05324445566" << 0;
        QTest::newRow("whole number and one more") << "053244455667" << "05324445566" << 1;
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, refusals);
        PhoneEdit e;
        e.show();
        QCOMPARE(e.text(), QStringLiteral("05"));
        QSignalSpy tooLong(&e, &PhoneEdit::tooLong);
        e.setFocus();
        e.end(false);
        QTest::keyClicks(&e, keys);
        QCOMPARE(e.text(), text);
        QCOMPARE(tooLong.size(), refusals);
        QCOMPARE(e.refusedTooLong(), refusals > 0);
    }

    // Emptied by the operator or by the program, the field holds "05" and
    // the next whole number replaces it.
    void emptiedFieldHoldsThePrefix()
    {
        PhoneEdit e;
        e.show();
        e.setFocus();
        QTest::keyClicks(&e, QStringLiteral("32"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(&e, Qt::Key_Backspace);
        QCOMPARE(e.text(), QStringLiteral("05"));
        e.setText(QStringLiteral("05551112233"));
        e.setText(QStringLiteral("05"));
        e.end(false);
        QTest::keyClicks(&e, QStringLiteral("05321234567"));
        QCOMPARE(e.text(), QStringLiteral("05321234567"));
    }
};

QTEST_MAIN(TestPhoneEdit)
#include "tst_phoneedit.moc"
