/*
 * Checks DatabaseBackup from end to end: the target name, SQLite copies made while other
 * connections write, copies made in steps and stopped, overwriting, entries on the record of
 * actions, failures that keep an earlier backup, PostgreSQL dumps, the long part handed to a
 * caller's runner, removal of temporary leftovers, a full disk, and daily copies with their
 * retention and second folder. Each test opens its own database through TestDatabase inside the
 * shared m_dir. LockedFolder makes an unwritable folder for the scope of one block, and
 * PostingCounter keeps committing from a thread of its own, so a copy can be made while writes go
 * on.
 */
#include "ExternalTools.h"
#include "TestDatabase.h"
#include "admin/OperatorSession.h"
#include "admin/Operators.h"
#include "admin/Rights.h"
#include "backup/DatabaseBackup.h"
#include "data/BackgroundCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Every target name takes its date part from this fixed day, so the expected file names in the
// tests never change.
const QDate Today(2026, 3, 1);

// Returns an empty string when the file can't be opened, so a comparison with the expected content
// fails instead of crashing.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Opening WriteOnly truncates an existing file, and f is closed when it goes out of scope, so
// callers see exactly this content right after the call.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

qint64 addCustomer(Database& db, const QString& name)
{
    return db.insert(QStringLiteral("Musteriler"),
                     {{QStringLiteral("AdiSoyadi"), name}, {QStringLiteral("TelefonNumarasi"), QStringLiteral("05321112233")}});
}

// The table name goes through Database::q for quoting, in the same way the tests build their other
// statements.
int customers(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::q(QStringLiteral("Musteriler")))).toInt();
}

// A folder nothing can be written into, not even by root (immutable flag);
// undone on destruction.
class LockedFolder {
public:
    // Root ignores permission bits, so as root the folder gets the immutable attribute through
    // chattr; otherwise the owner's write permission is dropped. ok() is false when either step
    // fails, and callers check it only when the lock has to hold.
    explicit LockedFolder(const QString& path) : m_path(path)
    {
        if (geteuid() == 0)
            m_ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        else
            m_ok = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    // Restores the folder so that QTemporaryDir can delete it afterwards; the owner gets read,
    // write and execute back whatever he had before.
    ~LockedFolder()
    {
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};

// Another counter posting customers in a loop on a connection of its own.
class PostingCounter {
public:
    // The database is opened inside the thread, so the connection belongs to the thread that uses
    // it. Each turn commits one customer in its own transaction, and m_posted rises only after
    // that commit, so it never counts a row that isn't in the database yet.
    explicit PostingCounter(const QString& file)
        : m_thread(QThread::create([this, file] {
              auto other = Database::openSqlite(file);
              while (!m_stop) {
                  other->transaction([&] { addCustomer(*other, QStringLiteral("SATIŞ %1").arg(m_posted.load())); });
                  ++m_posted;
              }
          }))
    {
        m_thread->start();
    }
    // Stopping here joins the thread before the unique_ptr destroys the QThread, since destroying
    // a QThread that is still running aborts the program.
    ~PostingCounter() { stop(); }
    int posted() const { return m_posted; }
    // Safe to call twice: the destructor calls it again after the test's own stop(), and wait()
    // returns at once on a finished thread.
    void stop()
    {
        m_stop = true;
        m_thread->wait();
    }

private:
    // Both atomics are shared between the test's thread and the posting thread.
    std::atomic_bool m_stop{false};
    std::atomic_int m_posted{0};
    // Declared after the atomics, so they are already built when the thread starts in the
    // constructor body and reads them.
    std::unique_ptr<QThread> m_thread;
};

} // namespace

class TestDatabaseBackup : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void targetName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        // The date is added right after the chosen name and ".db" after it; nothing typed by the
        // user is stripped.
        QTest::newRow("plain") << QStringLiteral("/a/yedek") << QStringLiteral("/a/yedek01.03.2026.db");
        QTest::newRow("typed extension stays before the date")
            << QStringLiteral("/a/yedek.bak") << QStringLiteral("/a/yedek.bak01.03.2026.db");
    }
    void targetName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        // A SQLite database is needed because the extension depends on the backend; the PostgreSQL
        // test expects ".dump".
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        QCOMPARE(DatabaseBackup::targetPath(chosen, Today, *db), expected);
    }

    // A row another connection committed is still in the write-ahead log
    // (no checkpoint yet); the copy has it, opens on its own and passes.
    void sqliteCopyHasRowsStillInTheLog()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        const QString file = db->connection().databaseName();
        addCustomer(*db, QStringLiteral("İLK"));
        // Emptying the log first means the only thing in the log afterwards is the second
        // counter's row.
        db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        {
            auto other = Database::openSqlite(file);
            // With automatic checkpoints off, the commit on the next line stays in the log and
            // never reaches the main file.
            other->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
            addCustomer(*other, QStringLiteral("İKİNCİ SAYAÇ"));
            // Kept open: closing the last other connection could checkpoint.
            QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 0);

            QTemporaryDir out;
            const QString target = DatabaseBackup::targetPath(out.filePath(QStringLiteral("yedek")), Today, *db);
            const DatabaseBackup::Result r = DatabaseBackup::make(*db, target);
            QVERIFY2(r.ok, qPrintable(r.reason));
            // A successful message is the success text, a newline and the target path.
            QCOMPARE(r.message(), DatabaseBackup::SuccessText + QLatin1Char('\n') + target);
            // Only the backup is in the folder: no temporary file, no log.
            QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});

            // Moved on its own to another folder, it opens and passes.
            QTemporaryDir alone;
            const QString moved = alone.filePath(QStringLiteral("geri.db"));
            // Copied under another name into a folder with no log file, so the copy has to hold
            // every row by itself.
            QVERIFY(QFile::copy(target, moved));
            auto copy = Database::openSqlite(moved);
            QCOMPARE(copy->checkIntegrity(60000), Database::Integrity::Sound);
            // Two rows: the first one was checkpointed into the main file, the second was only in
            // the log when the copy was made.
            QCOMPARE(customers(*copy), 2);
            QCOMPARE(copy->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                      .arg(Database::q(QStringLiteral("Musteriler")),
                                           Database::q(QStringLiteral("AdiSoyadi"))),
                                  {QStringLiteral("İKİNCİ SAYAÇ")})
                         .toInt(),
                     1);
        }
    }

    // Another counter posts in a loop while the copy is made: the copy
    // passes its quick check at once and the full check afterwards, and
    // opens as a database of the program. A later copy of that name is not
    // verified until its own full check passes.
    void copyWhileAnotherCounterPosts()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        const QString file = db->connection().databaseName();
        PostingCounter counter(file);
        QTRY_VERIFY_WITH_TIMEOUT(counter.posted() > 20, 30000);
        QTemporaryDir out;
        const QString target = DatabaseBackup::targetPath(out.filePath(QStringLiteral("yedek")), Today, *db);
        const DatabaseBackup::Result r = DatabaseBackup::make(*db, target);
        const int before = counter.posted();
        // Commits that go on after make() returns show that the copy left the writer free to
        // continue.
        QTRY_VERIFY_WITH_TIMEOUT(counter.posted() > before + 5, 30000); // still posting after the copy
        counter.stop();
        QVERIFY2(r.ok, qPrintable(r.reason));
        // A fresh copy is not marked verified; only markVerified after a full BackgroundCheck sets
        // the mark.
        QVERIFY(!DatabaseBackup::isVerified(target));
        QCOMPARE(BackgroundCheck::run(target, BackgroundCheck::Depth::Full).verdict, Database::Integrity::Sound);
        DatabaseBackup::markVerified(target);
        QVERIFY(DatabaseBackup::isVerified(target));
        {
            auto copy = Database::openSqlite(target);
            QVERIFY(customers(*copy) >= 20);
            // The copy is one earlier moment's database: the counter kept posting after it, so the
            // live database has more rows.
            QVERIFY(customers(*copy) < customers(*db));
            QCOMPARE(copy->schemaVersion(), db->schemaVersion());
        }
        // Making the same target again drops the earlier verified mark until the new file passes
        // its own full check.
        QVERIFY(DatabaseBackup::make(*db, target).ok);
        QVERIFY(!DatabaseBackup::isVerified(target));
    }

    // The automatic copy in steps, on a connection of its own, while another
    // counter posts in a loop: what commits meanwhile neither waits for it
    // nor restarts it; the copy is one moment's database and passes the full
    // check. Stopped, it leaves nothing behind.
    void copyInStepsWhileAnotherCounterPosts()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        const QString file = db->connection().databaseName();
        // 300 rows with 200-character descriptions spread the file over many pages, so with two
        // pages a step the copy takes many steps and the counter commits between them.
        db->transaction([&] {
            for (int i = 0; i < 300; ++i)
                db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ÖNCE %1").arg(i)},
                                                         {QStringLiteral("Aciklama"), QString(200, QLatin1Char('x'))}});
        });
        PostingCounter counter(file);
        QTRY_VERIFY_WITH_TIMEOUT(counter.posted() > 5, 30000);
        QTemporaryDir out;
        const QString target = DatabaseBackup::targetPath(out.filePath(QStringLiteral("otomatik")), Today, *db);
        DatabaseBackup::Steps steps;
        steps.pages = 2;
        steps.pauseMs = 1;
        const int before = counter.posted();
        DatabaseBackup::Result r;
        {
            // A connection of its own, opened and closed in this block, so the copy doesn't run on
            // db and is closed before the checks.
            auto own = Database::openSqlite(file);
            r = DatabaseBackup::makeInSteps(*own, target, steps);
        }
        // Read before stop(), so after counts only commits made up to the end of the copy.
        const int after = counter.posted();
        counter.stop();
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(after > before); // the counter went on posting during the copy
        QCOMPARE(BackgroundCheck::run(target, BackgroundCheck::Depth::Full).verdict, Database::Integrity::Sound);
        {
            auto copy = Database::openSqlite(target);
            // The lower bound is the rows present when the copy began. The upper bound allows one
            // more than after, because a transaction can commit before m_posted is raised: with
            // before 6 and after 40, between 306 and 341 customers.
            QVERIFY(customers(*copy) >= 300 + before);
            QVERIFY(customers(*copy) <= 300 + after + 1);
        }
        // Only the finished copy is left: neither the temporary file nor a log file remains.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});

        // The stop flag is already set, so makeInSteps is expected to give up, create no second
        // file and leave the folder with only the first copy.
        const std::atomic_bool closing{true};
        steps.stop = &closing;
        const QString second = out.filePath(QStringLiteral("ikinci.db"));
        auto own = Database::openSqlite(file);
        QVERIFY(!DatabaseBackup::makeInSteps(*own, second, steps).ok);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    }

    // The same name on the same day: the second backup replaces the first.
    void sameNameTwiceOverwrites()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        QTemporaryDir out;
        const QString target = DatabaseBackup::targetPath(out.filePath(QStringLiteral("yedek")), Today, *db);
        // The first backup is made while the table is still empty, so the count of one below can
        // only come from the second backup.
        QVERIFY(DatabaseBackup::make(*db, target).ok);
        addCustomer(*db, QStringLiteral("SONRA"));
        QVERIFY(DatabaseBackup::make(*db, target).ok);
        auto copy = Database::openSqlite(target);
        QCOMPARE(customers(*copy), 1);
    }

    // The operator's backup leaves one entry on the record of actions
    // (record: the file's name, with the operator and the approving
    // manager); a failed one and the day's automatic copy leave none.
    void operatorsBackupIsRecorded()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        Operators ops(*db);
        // The cashier is saved and logged in, so the backup entry is recorded under that
        // operator's name.
        const Operators::Saved cashier = ops.save({0, QStringLiteral("AHMET"), QStringLiteral("2580"), Operator::Role::Cashier, true});
        QCOMPARE(int(ops.login(cashier.no, QStringLiteral("2580")).kind), int(Operators::Login::Kind::Accepted));
        // Counts the entries on the record of actions for the backup action only, so other entries
        // don't affect the result.
        const auto entries = [&] {
            return db->scalar(QStringLiteral("SELECT count(*) FROM \"IslemGunlugu\" WHERE \"Islem\"=?"),
                              {Rights::text(Rights::Action::Backup)})
                .toInt();
        };
        QTemporaryDir out;
        // The subfolder doesn't exist, so take fails, and a failed backup must leave no entry.
        QVERIFY(!DatabaseBackup::take(*db, out.filePath(QStringLiteral("yok/yedek.db"))).ok);
        QCOMPARE(entries(), 0);
        bool made = false;
        // The automatic daily copy succeeds, yet the count stays at zero: only the operator's
        // backup is recorded.
        QVERIFY(DatabaseBackup::daily(*db, Today, out.filePath(QStringLiteral("otomatik")), &made).ok);
        QVERIFY(made);
        QCOMPARE(entries(), 0);
        const QString target = DatabaseBackup::targetPath(out.filePath(QStringLiteral("yedek")), Today, *db);
        {
            // The approval lasts only for this block, so the take inside it runs under the
            // manager's approval.
            const OperatorSession::Approved approved(*db, *ops.managerByPin(QStringLiteral("1234")));
            QVERIFY(DatabaseBackup::take(*db, target).ok);
        }
        QCOMPARE(entries(), 1);
        QSqlQuery q = db->exec(QStringLiteral("SELECT \"Kayit\", \"KullaniciAdi\", \"OnaylayanAdi\" FROM \"IslemGunlugu\" "
                                              "WHERE \"Islem\"=?"),
                               {Rights::text(Rights::Action::Backup)});
        QVERIFY(q.next());
        // The entry holds the backup file's name, not its full path.
        QCOMPARE(q.value(0).toString(), QFileInfo(target).fileName());
        QCOMPARE(q.value(1).toString(), QStringLiteral("AHMET"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("YÖNETİCİ"));
    }

    void failureKeepsTheEarlierBackup_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("unwritable folder") << true;
        QTest::newRow("missing folder") << false;
    }
    void failureKeepsTheEarlierBackup()
    {
        QFETCH(bool, locked);
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        QTemporaryDir out;
        // In the missing case the target points into a subfolder that is never created.
        QString folder = out.path();
        if (!locked)
            folder += QStringLiteral("/yok");
        const QString target = DatabaseBackup::targetPath(folder + QStringLiteral("/yedek"), Today, *db);
        // Only the locked case has an earlier backup to keep, and it is written before the folder
        // is locked.
        if (locked)
            writeFile(target, "önceki yedek");
        DatabaseBackup::Result r;
        {
            // The lock is also taken in the missing case, but it has to hold only when the folder
            // is meant to be unwritable; it is undone before the checks so the folder can be read
            // and removed.
            LockedFolder lock(out.path());
            if (locked)
                QVERIFY(lock.ok());
            r = DatabaseBackup::make(*db, target);
        }
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        // A failure message is the failure text, a newline and the reason.
        QCOMPARE(r.message(), DatabaseBackup::FailureText + QLatin1Char('\n') + r.reason);
        if (locked) {
            QCOMPARE(readAll(target), QStringLiteral("önceki yedek"));
            // A single file means that no temporary copy was left next to the earlier backup.
            QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        } else {
            // A failed backup doesn't create the folder it was pointed at.
            QVERIFY(!QFileInfo::exists(folder));
        }
    }

    void postgresDump_data()
    {
        QTest::addColumn<bool>("withPgDump");
        QTest::newRow("pg_dump present") << true;
        QTest::newRow("pg_dump missing") << false;
    }
    void postgresDump()
    {
        QFETCH(bool, withPgDump);
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("no PostgreSQL test server");
        auto db = TestDatabase::open(QStringLiteral("postgres"), m_dir.path());
        addCustomer(*db, QStringLiteral("SUNUCUDAKİ MÜŞTERİ"));
        QTemporaryDir out;
        const QString target = DatabaseBackup::targetPath(out.filePath(QStringLiteral("yedek")), Today, *db);
        // A PostgreSQL backup gets the ".dump" extension after the date.
        QVERIFY(target.endsWith(QStringLiteral("01.03.2026.dump")));
        DatabaseBackup::Tools tools;
        // Pointing pgDump at a file that doesn't exist makes pg_dump missing in this row.
        if (!withPgDump)
            tools.pgDump = out.filePath(QStringLiteral("pg_dump_yok"));
        const DatabaseBackup::Result r = DatabaseBackup::make(*db, target, tools);
        if (!withPgDump) {
            QVERIFY(!r.ok);
            QCOMPARE(r.message(), DatabaseBackup::FailureText + QLatin1Char('\n') + DatabaseBackup::NoPgDumpText);
            // A missing pg_dump leaves nothing at all in the folder.
            QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.reason));
        bool ok = false;
        // With --list, pg_restore prints the table of contents, which names the table's data
        // entry.
        const QString listing = ExternalTools::run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), target}, &ok);
        QVERIFY(ok);
        QVERIFY(listing.contains(QStringLiteral("TABLE DATA public Musteriler")));
        // The data itself: the dump restored as SQL text has the row.
        const QString sql = ExternalTools::run(QStringLiteral("pg_restore"),
                                               {QStringLiteral("--data-only"), QStringLiteral("--file=-"), target}, &ok);
        QVERIFY(ok);
        QVERIFY(sql.contains(QStringLiteral("SUNUCUDAKİ MÜŞTERİ")));
    }

    // The long part (the copy's check; pg_dump and pg_restore) may run on a
    // worker thread: the backup is the same.
    void longPartOnAWorkerThread_data() { TestDatabase::addBackendRows(); }
    void longPartOnAWorkerThread()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        addCustomer(*db, QStringLiteral("İŞÇİ İPLİĞİ"));
        QTemporaryDir out;
        const QString target = DatabaseBackup::targetPath(out.filePath(QStringLiteral("yedek")), Today, *db);
        int calls = 0;
        bool elsewhere = false;
        // The runner receives the long part as work; this one runs it on a new thread and waits
        // for it, so make still returns only after the work has finished.
        const DatabaseBackup::Result r = DatabaseBackup::make(*db, target, {}, [&](const std::function<void()>& work) {
            ++calls;
            std::unique_ptr<QThread> t(QThread::create([&] {
                elsewhere = QThread::currentThread() != QCoreApplication::instance()->thread();
                work();
            }));
            t->start();
            t->wait();
        });
        QVERIFY2(r.ok, qPrintable(r.reason));
        // The long part is handed over in one piece, exactly once.
        QCOMPARE(calls, 1);
        QVERIFY(elsewhere);
        if (backend == QLatin1String("sqlite")) {
            auto copy = Database::openSqlite(target);
            QCOMPARE(customers(*copy), 1);
        } else {
            bool ok = false;
            const QString sql = ExternalTools::run(QStringLiteral("pg_restore"),
                                                   {QStringLiteral("--data-only"), QStringLiteral("--file=-"), target}, &ok);
            QVERIFY(ok);
            QVERIFY(sql.contains(QStringLiteral("İŞÇİ İPLİĞİ")));
        }
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    }

    // Temporary copies a killed backup left (with their journal files) go
    // at the next backup into that folder, and at start-up in the backups
    // folder and below; a copy another backup still writes (its lock held)
    // stays, also while this backup runs.
    void leftoversOfKilledBackupsGo()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        addCustomer(*db, QStringLiteral("KALAN"));
        QTemporaryDir out;
        // A stale leftover, with a journal file and a log file beside it, whose lock nobody holds.
        const QString leftover = out.filePath(QStringLiteral(".yedek28.02.2026.db.Ab12Cd.gecici"));
        writeFile(leftover, QByteArray(256 * 1024, 'x'));
        writeFile(leftover + QStringLiteral("-journal"), "j");
        writeFile(out.filePath(QStringLiteral(".başka.db.Zz99Yy.gecici-wal")), "w");
        // flag its file with an exclusive flock, in the same way a backup that is still writing
        // would.
        const QString busy = out.filePath(QStringLiteral(".yedek01.03.2026.db.Qq34Rr.gecici"));
        writeFile(busy, "yazılıyor");
        const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
        // A name that doesn't follow the leftover pattern, so it must survive every cleanup.
        writeFile(out.filePath(QStringLiteral("gecici.txt")), "dokunulmaz");

        const QString target = DatabaseBackup::targetPath(out.filePath(QStringLiteral("yedek")), Today, *db);
        int removedMeanwhile = -1;
        // The runner calls removeLeftovers while this backup's own temporary copy exists.
        const DatabaseBackup::Result r = DatabaseBackup::make(*db, target, {}, [&](const std::function<void()>& work) {
            // This backup's own copy is being written: nothing of it goes.
            removedMeanwhile = DatabaseBackup::removeLeftovers(out.path());
            work();
        });
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Zero means nothing was removed at that moment: neither the locked file nor this backup's
        // own copy.
        QCOMPARE(removedMeanwhile, 0);
        QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        // Sorted, a dot comes before letters: the locked file, the unrelated text file and the new
        // backup remain.
        QCOMPARE(left, (QStringList{QFileInfo(busy).fileName(), QStringLiteral("gecici.txt"), QFileInfo(target).fileName()}));
        ::close(fd);

        // Start-up: the backups folder and the daily copies' folder below it.
        const QString daily = out.filePath(QStringLiteral("otomatik"));
        QVERIFY(QDir().mkpath(daily));
        writeFile(daily + QStringLiteral("/.otomatik01.03.2026.db.Xy56Zt.gecici"), QByteArray(1024, 'x'));
        // The second argument reaches the subfolder too. Two files go: the formerly locked file,
        // unlocked by the close above, and the leftover in the daily folder.
        QCOMPARE(DatabaseBackup::removeLeftovers(out.path(), true), 2);
        // The text file and the backup are what remains in the top folder.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QCOMPARE(QDir(daily).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // A disk without room for the copy: the reason is Turkish only (the
    // driver's words and the statement go to the error log), nothing is
    // left behind and the earlier backup stays.
    void fullDiskSaysSoInTurkish()
    {
        // Mounting a tmpfs needs root; under CI a missing root fails the test instead of skipping
        // it, so the case can't go unnoticed there.
        if (::geteuid() != 0) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("CI=true but not root: a full disk cannot be tested");
            QSKIP("needs root for a tmpfs");
        }
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        // 3000 rows of 300 characters come to about 900,000 characters, far more than the 256k
        // tmpfs can hold, so the copy has to run out of room.
        db->transaction([&] {
            for (int i = 0; i < 3000; ++i)
                db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("MÜŞTERİ %1").arg(i)},
                                                         {QStringLiteral("Aciklama"), QString(300, QLatin1Char('x'))}});
        });
        QTemporaryDir out;
        QVERIFY(::mount("tmpfs", QFile::encodeName(out.path()).constData(), "tmpfs", 0, "size=256k") == 0);
        // Declared after out, so it is destroyed first: the tmpfs is detached before QTemporaryDir
        // removes the folder, even when a check returns early.
        struct Unmount {
            QString path;
            ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
        } unmount{out.path()};
        const QString target = DatabaseBackup::targetPath(out.filePath(QStringLiteral("yedek")), Today, *db);
        // The earlier backup is small enough to fit on the tmpfs.
        writeFile(target, "önceki yedek");
        const DatabaseBackup::Result r = DatabaseBackup::make(*db, target);
        QVERIFY(!r.ok);
        // The reason is exactly the disk-full text for that folder, with nothing from the driver
        // added.
        QCOMPARE(r.reason, DatabaseBackup::diskFullText(out.path()));
        QVERIFY2(!r.message().contains(QStringLiteral("VACUUM")) && !r.message().contains(QStringLiteral("disk is full")),
                 qPrintable(r.message()));
        QCOMPARE(readAll(target), QStringLiteral("önceki yedek"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    }

    // Once a day; a week of daily copies kept, then one a week.
    void dailyCopies()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        QTemporaryDir out;
        // Fifteen older copies, 1 to 15 days old, named like daily copies; their content is not a
        // database, since only their names and dates count here.
        for (int i = 1; i <= 15; ++i)
            writeFile(out.filePath(QStringLiteral("otomatik%1.db").arg(Today.addDays(-i).toString(QStringLiteral("dd.MM.yyyy")))), "eski");
        writeFile(out.filePath(QStringLiteral("başka.db")), "dokunulmaz");
        bool made = false;
        DatabaseBackup::Result r = DatabaseBackup::daily(*db, Today, out.path(), &made);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(made);
        // Today (a Sunday) and the six days before it; 22 February, the
        // newest of its week; 15 February, the newest of the week before.
        const QStringList kept = DatabaseBackup::automaticCopies(out.path());
        // Ages 0 to 6 give seven; then the newest of days 7 to 13 (age 7) and of days 14 to 15
        // (age 14) make nine, and the other seven old files go.
        QCOMPARE(kept.size(), 9);
        QCOMPARE(QFileInfo(kept.last()).fileName(), QStringLiteral("otomatik01.03.2026.db"));
        // The list is ordered oldest first, so the newest copy is last.
        QCOMPARE(QFileInfo(kept.first()).fileName(), QStringLiteral("otomatik15.02.2026.db"));
        QCOMPARE(QFileInfo(kept[1]).fileName(), QStringLiteral("otomatik22.02.2026.db"));
        QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("başka.db"))));
        auto copy = Database::openSqlite(kept.last());
        QCOMPARE(copy->checkIntegrity(60000), Database::Integrity::Sound);

        // Later the same day: nothing more.
        r = DatabaseBackup::daily(*db, Today, out.path(), &made);
        QVERIFY(r.ok);
        QVERIFY(!made);
    }

    // The day's copy goes on into a second folder, which keeps its own
    // copies the same way; a missing second folder is said in the result and
    // the day's copy stays made.
    void dailyCopyInASecondFolder_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("second folder present") << true;
        QTest::newRow("second folder missing") << false;
    }
    void dailyCopyInASecondFolder()
    {
        QFETCH(bool, present);
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        addCustomer(*db, QStringLiteral("USB'DEKİ"));
        QTemporaryDir out;
        QTemporaryDir usb;
        DatabaseBackup::DailyPlaces places;
        places.folder = out.path();
        // The missing case points at a path below usb that is never created.
        places.secondFolder = present ? usb.path() : usb.filePath(QStringLiteral("takili-degil"));
        if (present)
            writeFile(usb.filePath(QStringLiteral("otomatik%1.db").arg(Today.addDays(-40).toString(QStringLiteral("dd.MM.yyyy")))), "eski");
        bool made = false;
        const DatabaseBackup::Result r = DatabaseBackup::daily(*db, Today, places, &made);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(made);
        // The day's copy in the first folder exists even when the second folder fails.
        QVERIFY(QFileInfo::exists(r.path));
        if (!present) {
            QVERIFY(r.secondPath.isEmpty());
            QVERIFY2(r.secondReason.contains(QStringLiteral("bulunamadı")), qPrintable(r.secondReason));
            // The text shown for the second folder ends with the reason itself.
            QVERIFY(DatabaseBackup::secondFolderText(r.secondReason).endsWith(r.secondReason));
            return;
        }
        QVERIFY2(r.secondReason.isEmpty(), qPrintable(r.secondReason));
        QCOMPARE(r.secondPath, usb.filePath(QStringLiteral("otomatik01.03.2026.db")));
        QCOMPARE(DatabaseBackup::automaticCopies(usb.path()), QStringList{r.secondPath});
        // No temporary file is left in the second folder either.
        QCOMPARE(QDir(usb.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("otomatik01.03.2026.db")});
        auto copy = Database::openSqlite(r.secondPath);
        QCOMPARE(customers(*copy), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
