// A stored date-time read from a row is kept as its text: the moment it
// gives and the text a list shows are those of the whole parse, for the
// stored form, the older forms, nothing and an unreadable text.

#include "data/Database.h"
#include "data/StoredMoment.h"

#include <QTest>

class TestStoredMoment : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a stored value with the text a list should show. Seconds are dropped, so
    // 14:30:59 shows as 14:30. An impossible day, a letter in the month, empty text and NULL all
    // show as empty.
    void sameAsTheWholeParse_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stored form") << QVariant(QStringLiteral("2026-12-03 14:30:59")) << QStringLiteral("03.12.2026 14:30");
        QTest::newRow("midnight") << QVariant(QStringLiteral("2024-02-29 00:00:00")) << QStringLiteral("29.02.2024 00:00");
        QTest::newRow("older form") << QVariant(QStringLiteral("03.12.2026 14:30:00")) << QStringLiteral("03.12.2026 14:30");
        QTest::newRow("ISO with T") << QVariant(QStringLiteral("2026-12-03T14:30:00")) << QStringLiteral("03.12.2026 14:30");
        QTest::newRow("no such day") << QVariant(QStringLiteral("2026-02-30 10:00:00")) << QString();
        QTest::newRow("letters") << QVariant(QStringLiteral("2026-0a-03 10:00:00")) << QString();
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QString();
        // A null QVariant that still carries the QString type.
        QTest::newRow("NULL") << QVariant(QMetaType::fromType<QString>()) << QString();
        // A value already held as a QDateTime rather than as text.
        QTest::newRow("driver's date-time") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))
                                            << QStringLiteral("02.01.2026 03:04");
    }
    // StoredMoment must agree with Database::dateTimeFrom on both the moment and its validity. Its
    // shown text must equal that moment formatted with the list's pattern, or be empty when the
    // moment is invalid.
    void sameAsTheWholeParse()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        const StoredMoment m = StoredMoment::fromDb(stored);
        const QDateTime whole = Database::dateTimeFrom(stored);
        QCOMPARE(m.toDateTime(), whole);
        QCOMPARE(m.isValid(), whole.isValid());
        QCOMPARE(m.shown(), shown);
        QCOMPARE(m.shown(), whole.isValid() ? whole.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString());
    }

    void givenMomentIsKept()
    {
        const QDateTime t(QDate(2026, 12, 3), QTime(9, 5));
        // Built straight from a QDateTime, it must give the same moment back and compare equal to
        // it; a default one is both null and invalid.
        const StoredMoment m = t;
        QCOMPARE(m.toDateTime(), t);
        QVERIFY(m == t);
        QVERIFY(StoredMoment().isNull());
        QVERIFY(!StoredMoment().isValid());
    }
};

QTEST_GUILESS_MAIN(TestStoredMoment)
#include "tst_storedmoment.moc"
