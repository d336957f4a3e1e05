/*
 * Supplies the databases the tests run on. SQLite databases are copies of one template file
 * migrated once per process. PostgreSQL databases are created on the test server from a template
 * database migrated once, each with a unique name. Shared addresses let several connections open
 * one database. PrivatePostgres builds and runs a throwaway server in a temporary folder through
 * initdb and pg_ctl. ConnectionBreaker cuts a live connection, either by ending its server process
 * or by installing a SQLite progress handler that interrupts every statement.
 */
#include "TestDatabase.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDriver>
#include <QTcpServer>
#include <QCoreApplication>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

TempDataFolder::TempDataFolder()
{
    // Whether the variable was set is kept apart from its value, so a previously set but empty
    // value is put back rather than removed.
    m_hadPrevious = qEnvironmentVariableIsSet("KALVERO_DATA_DIR");
    m_previous = qgetenv("KALVERO_DATA_DIR");
    qputenv("KALVERO_DATA_DIR", m_dir.path().toUtf8());
}

TempDataFolder::~TempDataFolder()
{
    if (m_hadPrevious)
        qputenv("KALVERO_DATA_DIR", m_previous);
    else
        qunsetenv("KALVERO_DATA_DIR");
}

QStringList TestDatabase::backends()
{
    QStringList out{QStringLiteral("sqlite")};
    // SQLite is always listed. PostgreSQL is added only when the test server URI is given in the
    // environment.
    if (!qEnvironmentVariable("KALVERO_TEST_PG_URI").isEmpty()) {
        out << QStringLiteral("postgres");
    } else if (qEnvironmentVariable("CI") == QLatin1String("true")) {
        qFatal("CI=true but no PostgreSQL test server (KALVERO_TEST_PG_URI is empty)");
    } else {
        // The skip notice is printed once per process, however many test functions ask for the
        // backends.
        static bool told = false;
        if (!told) {
            std::fprintf(stderr, "SKIP PostgreSQL: no test server (KALVERO_TEST_PG_URI unset); "
                                 "SQLite only\n");
            told = true;
        }
    }
    return out;
}

void TestDatabase::addBackendRows()
{
    QTest::addColumn<QString>("backend");
    // Each backend name is also the row tag, so a failing row is reported as "sqlite" or
    // "postgres".
    for (const QString& b : backends())
        QTest::newRow(b.toUtf8().constData()) << b;
}

QString TestDatabase::newPostgresDatabase(const QString& templateName)
{
    const QString base = qEnvironmentVariable("KALVERO_TEST_PG_URI");
    static QAtomicInt n;
    // The process id, a per-process counter and eight characters of a fresh UUID are joined, so
    // test programs sharing one server, and repeated calls in one program, get different names.
    const QString name = QStringLiteral("kt_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(n.fetchAndAddRelaxed(1))
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    {
        // The admin connection on the base URI's database lives only in this block and is dropped
        // before the URI is returned. Names are quoted through Database::q.
        auto admin = Database::openPostgres(base);
        if (templateName.isEmpty())
            admin->exec(QStringLiteral("CREATE DATABASE %1").arg(Database::q(name)));
        else
            admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(Database::q(name), Database::q(templateName)));
    }
    // The new URI is the base URI with only its path replaced by the new database name. User, host
    // and port are kept.
    QUrl url(base);
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

std::unique_ptr<Database> TestDatabase::openBare(const QString& backend, const QString& dir)
{
    if (backend == QLatin1String("postgres"))
        return Database::openPostgres(newPostgresDatabase());
    // Bare files are numbered per process, as test-0.db, test-1.db and so on in dir.
    static QAtomicInt n;
    return Database::openSqlite(
        QStringLiteral("%1/test-%2.db").arg(dir).arg(n.fetchAndAddRelaxed(1)));
}

namespace {

// Every fixture of a test program starts from a copy of one database
// migrated once: copying a finished schema is far cheaper than running
// every migration again (on PostgreSQL, CREATE DATABASE … TEMPLATE).
QString postgresTemplate()
{
    // The template is created and migrated on the first call only, and later calls return the same
    // name. The value kept is the URI's path without its leading slash.
    static const QString name = [] {
        const QString uri = TestDatabase::newPostgresDatabase();
        Database::openPostgres(uri)->migrate(); // closed again: a template takes no other users
        return QUrl(uri).path().mid(1);
    }();
    return name;
}

QString sqliteTemplate()
{
    // The folder holding the template is static too, so the template file stays for every copy
    // made in this process and is removed at exit.
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("template.db"));
        Database::openSqlite(path)->migrate();
        return path;
    }();
    return file;
}

QString newMigratedPostgresDatabase()
{
    return TestDatabase::newPostgresDatabase(postgresTemplate());
}

// A migrated SQLite file at path, copied from the template (a file already
// there is opened and brought up to date).
std::unique_ptr<Database> migratedSqliteAt(const QString& path)
{
    // An existing file is migrated in place rather than replaced, so a second caller with the same
    // path reaches the data already there.
    if (QFile::exists(path)) {
        auto db = Database::openSqlite(path);
        db->migrate();
        return db;
    }
    // QFile::copy does not overwrite, and the exists check above keeps that case away. A failed
    // copy ends the program.
    if (!QFile::copy(sqliteTemplate(), path))
        qFatal("could not copy the template database to %s", qUtf8Printable(path));
    return Database::openSqlite(path);
}

} // namespace

std::unique_ptr<Database> TestDatabase::open(const QString& backend, const QString& dir)
{
    if (backend == QLatin1String("postgres"))
        return Database::openPostgres(newMigratedPostgresDatabase());
    static QAtomicInt n;
    // The "m" in the name keeps these files apart from openBare's test-N.db files in the same
    // folder.
    return migratedSqliteAt(QStringLiteral("%1/test-m%2.db").arg(dir).arg(n.fetchAndAddRelaxed(1)));
}

namespace {

// Runs a PostgreSQL tool as the owner of the data folder (postgres when we
// are root: the server refuses to run as root).
bool runAsOwner(const QString& program, const QStringList& args)
{
    QProcess p;
    // Output and errors are merged, so a failure message shows everything the tool printed.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (::geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                       QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    // A tool that is still running after two minutes, crashes or exits non-zero counts as a
    // failure, and its merged output goes to stderr.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qUtf8Printable(program), p.readAll().constData());
        return false;
    }
    return true;
}

} // namespace

PrivatePostgres::PrivatePostgres()
{
    // The last directory in name order is taken as the tool directory. With no directories, or no
    // temporary folder, m_ok stays false and available() reports false.
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (versions.isEmpty() || !m_dir.isValid())
        return;
    m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(versions.last());
    // The folder is opened to everyone, so the tools still write the data directory when they run
    // under runuser as another user.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                            | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    {
        // The port is read from a listener that is closed again at the end of this block, leaving
        // the port free for the server to bind.
        QTcpServer probe; // a free port on loopback
        probe.listen(QHostAddress::LocalHost);
        m_port = probe.serverPort();
    }
    // The cluster's superuser is the role named in the URI below, with trust authentication, so
    // connections need no password.
    if (!runAsOwner(m_bin + QStringLiteral("initdb"),
                    {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-U"),
                     QStringLiteral("kalvero"), QStringLiteral("-A"), QStringLiteral("trust"),
                     QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")}))
        return;
    QFile conf(m_dir.filePath(QStringLiteral("data/postgresql.conf")));
    if (!conf.open(QIODevice::Append))
        return;
    // The server listens only on loopback at the probed port and keeps its socket in the temporary
    // folder. fsync is off because nothing in the cluster must outlive the test.
    conf.write(QStringLiteral("listen_addresses = '127.0.0.1'\nport = %1\nunix_socket_directories = '%2'\n"
                              "fsync = off\n")
                   .arg(m_port)
                   .arg(m_dir.path())
                   .toUtf8());
    conf.close();
    m_uri = QStringLiteral("postgresql://kalvero@127.0.0.1:%1/postgres").arg(m_port);
    // m_ok records only whether the first start succeeded. Later stop() and start() calls change
    // m_running alone.
    m_ok = start();
}

PrivatePostgres::~PrivatePostgres()
{
    // Only a running server is stopped. A server the test has already stopped is left alone.
    if (m_running)
        stop();
}

bool PrivatePostgres::ctl(const QStringList& args)
{
    // -w makes pg_ctl wait up to 60 seconds for the start or stop to finish, so a true result
    // means the server has really come up or gone down.
    return runAsOwner(m_bin + QStringLiteral("pg_ctl"),
                      QStringList{QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-w"),
                                  QStringLiteral("-t"), QStringLiteral("60")}
                          + args);
}

bool PrivatePostgres::stop()
{
    // A failed stop leaves m_running true, so the destructor tries again.
    m_running = !ctl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
    return !m_running;
}

bool PrivatePostgres::start()
{
    // The server writes its log to a file in the temporary folder.
    m_running = ctl({QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")), QStringLiteral("start")});
    return m_running;
}

QString TestDatabase::newSharedAddress(const QString& backend, const QString& dir, const QString& file)
{
    if (backend == QLatin1String("postgres"))
        return newMigratedPostgresDatabase();
    const QString path = dir + QLatin1Char('/') + file;
    // The connection migratedSqliteAt returns is dropped at once; only the migrated file is wanted
    // here.
    migratedSqliteAt(path);
    return path;
}

std::unique_ptr<Database> TestDatabase::connect(const QString& backend, const QString& address)
{
    return backend == QLatin1String("postgres") ? Database::openPostgres(address) : Database::openSqlite(address);
}

std::pair<std::unique_ptr<Database>, std::unique_ptr<Database>> TestDatabase::openTwo(const QString& backend,
                                                                                   const QString& dir)
{
    const QString address = newSharedAddress(backend, dir, QStringLiteral("shop.db"));
    // Both connections open the same address, so what one writes the other can read.
    return {connect(backend, address), connect(backend, address)};
}

ConnectionBreaker::ConnectionBreaker(Database& db) : m_db(db)
{
    // Only PostgreSQL needs the server process id. On SQLite m_serverPid stays 0.
    if (db.dialect() == Database::Dialect::PostgreSQL)
        m_serverPid = db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
}

void ConnectionBreaker::breakNow()
{
    ++m_breaks;
    if (m_db.dialect() == Database::Dialect::SQLite) {
        // The driver handle is a QVariant holding a sqlite3 pointer, so its data is read as a
        // pointer to that pointer.
        const QVariant h = m_db.connection().driver()->handle();
        sqlite3* handle = h.isValid() ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
        QVERIFY(handle);
        // A progress handler that returns nonzero on every step interrupts each statement on this
        // connection until mend() removes it.
        sqlite3_progress_handler(handle, 1, [](void*) -> int { return 1; }, nullptr);
        return;
    }
    // A separate admin connection ends the backend process. The test's own connection is not told
    // and finds its server gone on its next statement.
    auto admin = Database::openPostgres(qEnvironmentVariable("KALVERO_TEST_PG_URI"));
    admin->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {m_serverPid});
    // Until the server process is really gone.
    for (int i = 0; i < 500; ++i) {
        if (admin->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {m_serverPid}).toInt() == 0)
            break;
        QTest::qWait(10);
    }
}

void ConnectionBreaker::mend()
{
    if (m_db.dialect() == Database::Dialect::SQLite) {
        const QVariant h = m_db.connection().driver()->handle();
        // A null handler with interval 0 removes the handler breakNow installed. Without a valid
        // handle nothing is done.
        if (h.isValid())
            sqlite3_progress_handler(*static_cast<sqlite3* const*>(h.constData()), 0, nullptr, nullptr);
        return;
    }
    // The next statement opens the connection again; the new server
    // process is the one to end next time.
    m_serverPid = m_db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
}
