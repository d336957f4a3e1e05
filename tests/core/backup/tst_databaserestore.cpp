// Putting a backup back: the copy is checked, the current database is kept
// as a copy of its own, and the checked copy takes the database file's place
// in one rename once the database is closed.
#include "TestDatabase.h"
#include "admin/Rights.h"
#include "backup/DatabaseBackup.h"
#include "backup/DatabaseRestore.h"
#include "common/DataFolder.h"
#include "data/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime Now(QDate(2026, 3, 2), QTime(18, 30, 5));

void addCustomer(Database& db, const QString& name)
{
    db.insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name}});
}

QStringList names(Database& db)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"AdiSoyadi\" FROM \"Musteriler\" ORDER BY \"MusteriNo\""));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The shop's database in the data folder with one customer, and a checked
// copy of it in the backups folder; a second customer comes after the copy.
struct Shop {
    TempDataFolder folder;
    QString file = DataFolder::databaseFile();
    std::unique_ptr<Database> db;
    QString copy;
    Shop()
    {
        db = Database::openSqlite(file);
        db->migrate();
        addCustomer(*db, QStringLiteral("ÖNCE"));
        QDir().mkpath(DataFolder::backupsDir());
        copy = DatabaseBackup::targetPath(DataFolder::backupsDir() + QStringLiteral("/yedek"), Now.date(), *db);
        const DatabaseBackup::Result r = DatabaseBackup::make(*db, copy);
        if (!r.ok)
            qFatal("%s", qPrintable(r.reason));
        addCustomer(*db, QStringLiteral("SONRA"));
    }
};

} // namespace

class TestDatabaseRestore : public QObject {
    Q_OBJECT
private slots:
    // The copy is listed, checked and put in place: what came after it is
    // gone, and the database as it was before stays as a copy of its own.
    void roundTrip()
    {
        Shop shop;
        const QList<DatabaseRestore::Copy> listed = DatabaseRestore::copies(*shop.db);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().path, QFileInfo(shop.copy).absoluteFilePath());
        QCOMPARE(listed.first().size, QFileInfo(shop.copy).size());
        QVERIFY(!listed.first().verified);

        const DatabaseRestore::Prepared p = DatabaseRestore::prepare(*shop.db, shop.copy, Now);
        QVERIFY2(p.ok, qPrintable(p.reason));
        QCOMPARE(QFileInfo(p.keptCurrent).fileName(), QStringLiteral("geri_yukleme_oncesi02.03.2026-18.30.05.db"));
        QCOMPARE(p.staged, DatabaseRestore::stagedPath(shop.file));
        // Nothing changed in the running database.
        QCOMPARE(names(*shop.db), (QStringList{QStringLiteral("ÖNCE"), QStringLiteral("SONRA")}));

        // While the database is open its log holds pages: not put in place.
        QString reason;
        QVERIFY(!DatabaseRestore::putInPlace(p.staged, shop.file, &reason));
        QVERIFY(reason.contains(QStringLiteral("hâlâ açık")));
        QCOMPARE(names(*shop.db), (QStringList{QStringLiteral("ÖNCE"), QStringLiteral("SONRA")}));

        shop.db.reset();
        QVERIFY2(DatabaseRestore::putInPlace(p.staged, shop.file, &reason), qPrintable(reason));
        QVERIFY(!QFileInfo::exists(p.staged));
        // The restore's entry goes into the database put back, naming who
        // put it back and the manager who approved.
        const Operator who{7, QStringLiteral("AHMET"), Operator::Role::Cashier};
        const Operator manager{1, QStringLiteral("YÖNETİCİ"), Operator::Role::Manager};
        QVERIFY(DatabaseRestore::record([&] { return Database::openSqlite(shop.file); },
                                        {shop.copy, who, manager, QStringLiteral("KASA-1")}));
        {
            auto restored = Database::openSqlite(shop.file);
            restored->migrate();
            QCOMPARE(names(*restored), QStringList{QStringLiteral("ÖNCE")});
            addCustomer(*restored, QStringLiteral("YENİ"));
            QSqlQuery q = restored->exec(QStringLiteral("SELECT \"Kayit\", \"KullaniciAdi\", \"OnaylayanAdi\", \"Istasyon\" "
                                                        "FROM \"IslemGunlugu\" WHERE \"Islem\"=?"),
                                         {Rights::text(Rights::Action::Restore)});
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QFileInfo(shop.copy).fileName());
            QCOMPARE(q.value(1).toString(), QStringLiteral("AHMET"));
            QCOMPARE(q.value(2).toString(), QStringLiteral("YÖNETİCİ"));
            QCOMPARE(q.value(3).toString(), QStringLiteral("KASA-1"));
            QVERIFY(!q.next());
        }
        // A database that cannot be opened: the restore stands, nothing more.
        QVERIFY(!DatabaseRestore::record([]() -> std::unique_ptr<Database> { throw DbError(QStringLiteral("yok")); },
                                         {shop.copy, who, manager, QString()}));
        {
            auto kept = Database::openSqlite(p.keptCurrent);
            QCOMPARE(names(*kept), (QStringList{QStringLiteral("ÖNCE"), QStringLiteral("SONRA")}));
            QCOMPARE(kept->scalar(QStringLiteral("SELECT count(*) FROM \"IslemGunlugu\" WHERE \"Islem\"=?"),
                                  {Rights::text(Rights::Action::Restore)})
                         .toInt(),
                     0);
        }
        // The kept database is listed among the copies, newest first.
        auto again = Database::openSqlite(shop.file);
        QCOMPARE(DatabaseRestore::copies(*again).size(), 2);
    }

    // A copy that cannot be put back is refused and nothing changes: no
    // kept copy, no staged file, the database as it was.
    void refused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("damaged pages") << QStringLiteral("garbled") << QStringLiteral("bozuk");
        QTest::newRow("not a database") << QStringLiteral("text") << QStringLiteral("bozuk");
        QTest::newRow("another program's database") << QStringLiteral("foreign") << QStringLiteral("yedeği değil");
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("bulunamadı");
    }
    void refused()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        Shop shop;
        if (fault == QLatin1String("garbled")) {
            QFile f(shop.copy);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(2 * 4096));
            f.write(QByteArray(int(f.size() - 3 * 4096), '\x5a'));
        } else if (fault == QLatin1String("text")) {
            QFile f(shop.copy);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(8192, 'x'));
        } else if (fault == QLatin1String("foreign")) {
            QFile::remove(shop.copy);
            auto other = Database::openSqlite(shop.copy);
            other->exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
            other->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        } else {
            QFile::remove(shop.copy);
        }
        const QStringList before = QDir(DataFolder::backupsDir()).entryList(QDir::Files | QDir::Hidden);
        const DatabaseRestore::Prepared p = DatabaseRestore::prepare(*shop.db, shop.copy, Now);
        QVERIFY(!p.ok);
        QVERIFY2(p.reason.contains(said), qPrintable(p.reason));
        QCOMPARE(QDir(DataFolder::backupsDir()).entryList(QDir::Files | QDir::Hidden), before);
        QVERIFY(!QFileInfo::exists(DatabaseRestore::stagedPath(shop.file)));
        QCOMPARE(names(*shop.db), (QStringList{QStringLiteral("ÖNCE"), QStringLiteral("SONRA")}));
        addCustomer(*shop.db, QStringLiteral("YİNE"));
    }

    // PostgreSQL: the dump loads into a new database, named for the
    // counters' setting only once it loaded whole; the current database stays
    // as it was. Another session on the database refuses the restore.
    void postgresRoundTrip()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("no PostgreSQL test server");
        const QString uri = TestDatabase::newPostgresDatabase();
        auto db = Database::openPostgres(uri);
        db->migrate();
        addCustomer(*db, QStringLiteral("ÖNCE"));
        QTemporaryDir out;
        const QString dump = DatabaseBackup::targetPath(out.filePath(QStringLiteral("yedek")), Now.date(), *db);
        const DatabaseBackup::Result r = DatabaseBackup::make(*db, dump);
        QVERIFY2(r.ok, qPrintable(r.reason));
        addCustomer(*db, QStringLiteral("SONRA"));
        QCOMPARE(DatabaseRestore::copies(*db, out.path()).size(), 1);

        {
            auto otherCounter = Database::openPostgres(uri);
            const DatabaseRestore::Prepared refused = DatabaseRestore::prepare(*db, dump, Now);
            QVERIFY(!refused.ok);
            QVERIFY2(refused.reason.contains(QStringLiteral("başka bir kasa")), qPrintable(refused.reason));
        }
        // A file that is not a dump: refused, no database left behind.
        const QString junk = out.filePath(QStringLiteral("bozuk.dump"));
        {
            QFile f(junk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        // Only this database's restore copies are counted: other tests make
        // databases on the same server meanwhile.
        const QString restoreCopies = QStringLiteral(
            "SELECT COUNT(*) FROM pg_database WHERE starts_with(datname, current_database() || '_geri_')");
        // The other counter's and pg_dump's server processes end a moment
        // after their connections close.
        QTRY_COMPARE_WITH_TIMEOUT(db->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                            "current_database() AND pid <> pg_backend_pid()"))
                                      .toInt(),
                                  0, 10000);
        const int databases = db->scalar(restoreCopies).toInt();
        QVERIFY(!DatabaseRestore::prepare(*db, junk, Now).ok);
        QCOMPARE(db->scalar(restoreCopies).toInt(), databases);

        const DatabaseRestore::Prepared p = DatabaseRestore::prepare(*db, dump, Now);
        QVERIFY2(p.ok, qPrintable(p.reason));
        QVERIFY(p.newServer.endsWith(QStringLiteral("_geri_20260302_183005")));
        auto restored = Database::openPostgres(p.newServer);
        QCOMPARE(names(*restored), QStringList{QStringLiteral("ÖNCE")});
        restored->migrate();
        addCustomer(*restored, QStringLiteral("YENİ"));
        QCOMPARE(names(*db), (QStringList{QStringLiteral("ÖNCE"), QStringLiteral("SONRA")}));
        // The restore's entry lands in the restored database, not the old one.
        QVERIFY(DatabaseRestore::record([&] { return Database::openPostgres(p.newServer); },
                                        {dump, Operator{1, QStringLiteral("YÖNETİCİ"), Operator::Role::Manager}, {}, {}}));
        const QString entries = QStringLiteral("SELECT count(*) FROM \"IslemGunlugu\" WHERE \"Islem\"=?");
        QCOMPARE(restored->scalar(entries, {Rights::text(Rights::Action::Restore)}).toInt(), 1);
        QCOMPARE(db->scalar(entries, {Rights::text(Rights::Action::Restore)}).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseRestore)
#include "tst_databaserestore.moc"
