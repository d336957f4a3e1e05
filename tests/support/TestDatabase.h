#pragma once

#include "data/Database.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A throwaway data folder: KALVERO_DATA_DIR points at a fresh temporary
// folder for the life of the object, so nothing touches the user's data.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// Fresh, migrated databases for tests: SQLite always, PostgreSQL when the
// test script started a server (KALVERO_TEST_PG_URI). With CI=true a missing
// server is a failure, not a skip.
namespace TestDatabase {

QStringList backends();
// Adds the column "backend" and one row per backend to a Qt Test data table.
void addBackendRows();
// A new empty migrated database on the backend ("sqlite" puts its file in
// dir): a copy of one database the test program migrated once.
std::unique_ptr<Database> open(const QString& backend, const QString& dir);
// A new database without running the migrations.
std::unique_ptr<Database> openBare(const QString& backend, const QString& dir);
// PostgreSQL URI of a new empty database on the test server (a copy of
// the template database named, when one is).
QString newPostgresDatabase(const QString& templateName = QString());
// The address of a new migrated database that several connections (or
// processes) open: a PostgreSQL URI, or a SQLite file named `file` in dir.
QString newSharedAddress(const QString& backend, const QString& dir, const QString& file = QStringLiteral("shared.db"));
// A connection to such an address.
std::unique_ptr<Database> connect(const QString& backend, const QString& address);
// Two connections to one new migrated database (one SQLite file in dir, or
// one PostgreSQL database): two counters of one shop.
std::pair<std::unique_ptr<Database>, std::unique_ptr<Database>> openTwo(const QString& backend, const QString& dir);

} // namespace TestDatabase

// A PostgreSQL server of the test's own, on loopback, that the test may stop
// and start again (a server lost in the middle of a session) without
// disturbing the shared test server other tests run on at the same time.
// available() is false when no PostgreSQL binaries are installed.
class PrivatePostgres {
public:
    PrivatePostgres();
    ~PrivatePostgres();
    bool available() const { return m_ok; }
    QString uri() const { return m_uri; }
    bool stop();
    bool start();

private:
    bool ctl(const QStringList& args);
    QTemporaryDir m_dir;
    QString m_bin;
    int m_port = 0;
    QString m_uri;
    bool m_ok = false;
    bool m_running = false;
};

// Breaks a connection for real at a chosen moment (the fault tests use it
// right after a posting's commit, through Database::setAfterCommit): on
// PostgreSQL the connection's server process is ended, so every following
// statement meets a lost server until the connection is opened again; on
// SQLite every following statement is interrupted until mend().
class ConnectionBreaker {
public:
    explicit ConnectionBreaker(Database& db);
    void breakNow();
    void mend();
    int breaks() const { return m_breaks; }

private:
    Database& m_db;
    qint64 m_serverPid = 0;
    int m_breaks = 0;
};
