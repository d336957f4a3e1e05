// Which automatic copies stay: a table of copy dates and sizes against the
// free space.
#include "backup/BackupRetention.h"

#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// Every copy date is derived from this fixed day, so the ages always fall into the same weeks.
const QDate Today(2026, 3, 1); // a Sunday

// Inclusive on both ends, so range(8, 13) gives six ages; when from is above to, the list is
// empty.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// Each age gets its own path, so the expected removals can be built from ages alone and compared
// as strings.
QString pathOf(int age) { return QStringLiteral("/yedek/otomatik-%1.db").arg(age); }

} // namespace

class TestBackupRetention : public QObject {
    Q_OBJECT
private slots:
    void whatGoes_data()
    {
        QTest::addColumn<QList<int>>("ages"); // days before today, one copy each
        QTest::addColumn<qint64>("size");     // of each copy
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<int>("share");
        QTest::addColumn<QList<int>>("removed");
        // Free space this large keeps the share from removing anything, so these rows test the
        // date rules alone.
        QTest::newRow("a week of copies: all stay") << range(0, 6) << qint64(100) << qint64(1000000) << 50
                                                    << QList<int>{};
        // Days 7..13 are one week (16-22 February): its newest stays.
        QTest::newRow("two weeks: the older week keeps its newest")
            << range(0, 13) << qint64(100) << qint64(1000000) << 50 << range(8, 13);
        // Weekly copies for a month: days 7, 14, 21 and 28 (each a Sunday,
        // the newest of its week); 29 and 30 share day 28's week.
        QTest::newRow("forty days: a week daily, a month weekly")
            << range(0, 39) << qint64(100) << qint64(1000000) << 50
            << (range(8, 13) + range(15, 20) + range(22, 27) + range(29, 39));
        // Space for the copies: (400 free + 700 taken) / 100 × 50 = 550.
        QTest::newRow("over the share: the oldest go first")
            << range(0, 6) << qint64(100) << qint64(400) << 50 << QList<int>{6, 5};
        // By the formula above, (0 free + 1000 taken) × 10% leaves room for 100 bytes, less than
        // the single 1000-byte copy, yet that copy is expected to stay.
        QTest::newRow("the newest stays even alone over the share")
            << QList<int>{0} << qint64(1000) << qint64(0) << 10 << QList<int>{};
        // Both copies are more than a month old, and only the older one, 60 days old, goes.
        QTest::newRow("a gap of days: the newest copy stays though old")
            << QList<int>{40, 60} << qint64(100) << qint64(1000000) << 50 << QList<int>{60};
    }
    void whatGoes()
    {
        QFETCH(QList<int>, ages);
        QFETCH(qint64, size);
        QFETCH(qint64, freeBytes);
        QFETCH(int, share);
        QFETCH(QList<int>, removed);
        QList<BackupRetention::CopyFile> copies;
        // One copy per age, dated that many days before Today and all of the same size, so only
        // dates and space decide.
        for (int age : ages)
            copies.append({pathOf(age), Today.addDays(-age), size});
        QStringList expected;
        // QCOMPARE on string lists checks the order too, so the expected ages follow the order
        // toRemove returns: range(8, 13) becomes 13 down to 8.
        std::sort(removed.begin(), removed.end(), std::greater<int>()); // oldest first
        for (int age : removed)
            expected << pathOf(age);
        QCOMPARE(BackupRetention::toRemove(copies, Today, freeBytes, share), expected);
    }

    void shareSetting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("percent");
        // Empty, zero, over a hundred and non-numeric text all fall back to the default; spaces
        // around a number are accepted.
        QTest::newRow("empty") << QString() << BackupRetention::DefaultSharePercent;
        QTest::newRow("a number") << QStringLiteral(" 30 ") << 30;
        QTest::newRow("zero") << QStringLiteral("0") << BackupRetention::DefaultSharePercent;
        QTest::newRow("over a hundred") << QStringLiteral("150") << BackupRetention::DefaultSharePercent;
        QTest::newRow("not a number") << QStringLiteral("yarım") << BackupRetention::DefaultSharePercent;
    }
    void shareSetting()
    {
        QFETCH(QString, text);
        QFETCH(int, percent);
        QCOMPARE(BackupRetention::sharePercent(text), percent);
    }
};

// Runs the slots on a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestBackupRetention)
#include "tst_backupretention.moc"
