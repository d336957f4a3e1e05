// A writer process killed with SIGKILL in the middle of postings leaves, after
// reopening, only whole postings.
#include "TestDatabase.h"
#include "common/Money.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <csignal>

namespace {

// One posting: an order, its five lines, and the customer's balance.
void post(Database& db, int n)
{
    // Each posting is one transaction, so a kill anywhere inside it leaves either all of its
    // order, five lines and balance change, or none of them.
    db.transaction([&] {
        db.insert(QStringLiteral("uretim_hizmet"), {{QStringLiteral("HizmetNo"), 7000000 + n},
                                                   {QStringLiteral("MusteriNo"), 1},
                                                   {QStringLiteral("Tutar"), Money::fromInt(50).toDb()}});
        for (int i = 0; i < 5; ++i)
            db.insert(QStringLiteral("uretim_hizmette_islemler"),
                      {{QStringLiteral("HizmetNo"), 7000000 + n}, {QStringLiteral("tutar"), Money::fromInt(10).toDb()}});
        // Adds the same 50 that the order carries, so the final balance must be 50 for each
        // surviving order.
        db.exec(QStringLiteral("UPDATE \"Musteriler\" SET \"ToplamBorc\"=\"ToplamBorc\"+? WHERE \"MusteriNo\"=1"),
                {Money::fromInt(50).toDb()});
    });
}

int writerMain(const QString& target)
{
    // A target beginning with "postgres" selects the server; any other target is treated as a
    // SQLite file.
    auto db = target.startsWith(QLatin1String("postgres")) ? Database::openPostgres(target)
                                                           : Database::openSqlite(target);
    // The loop never ends, so the writer stops only when the test kills it.
    for (int n = 1;; ++n)
        post(*db, n);
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void killedWriterLeavesWholePostings_data() { TestDatabase::addBackendRows(); }
    void killedWriterLeavesWholePostings()
    {
        QFETCH(QString, backend);
        const QString target = TestDatabase::newSharedAddress(backend, m_dir.path(), QStringLiteral("crash.db"));
        auto db = TestDatabase::connect(backend, target);
        db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("A")},
                                                 {QStringLiteral("ToplamBorc"), Money().toDb()}});
        // Drops the setup connection before any writer process starts.
        db.reset();

        for (int round = 0; round < 3; ++round) {
            QProcess writer;
            writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), target});
            QVERIFY(writer.waitForStarted());
            // The wait grows each round (700, 850, then 1000 ms), so the three kills land at
            // different moments of the writer's work.
            QThread::msleep(700 + 150 * round);
            ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
        }

        // Reads through a fresh connection, which sees only what was committed before the kills.
        db = TestDatabase::connect(backend, target);
        const int orders = db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\"")).toInt();
        const int lines = db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmette_islemler\"")).toInt();
        const Money balance = Money::fromDb(db->scalar(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\"")));
        qInfo("%d whole postings survived", orders);
        QVERIFY(orders > 0);
        // With 40 surviving orders, for example, there must be exactly 200 lines and a balance of
        // 2000.
        QCOMPARE(lines, orders * 5);
        QCOMPARE(balance, Money::fromInt(50LL * orders));
    }
};

int main(int argc, char* argv[])
{
    // The same executable becomes the writer when started as "--writer <target>", which is how the
    // test launches it through applicationFilePath.
    if (argc == 3 && QByteArray(argv[1]) == "--writer") {
        QCoreApplication app(argc, argv);
        return writerMain(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestCrashSafety t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_crashsafety.moc"
