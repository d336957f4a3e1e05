#include "TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <cstdio>

TempDataFolder::TempDataFolder()
{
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
    if (!qEnvironmentVariable("KALVERO_TEST_PG_URI").isEmpty()) {
        out << QStringLiteral("postgres");
    } else if (qEnvironmentVariable("CI") == QLatin1String("true")) {
        qFatal("CI=true but no PostgreSQL test server (KALVERO_TEST_PG_URI is empty)");
    } else {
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
    for (const QString& b : backends())
        QTest::newRow(b.toUtf8().constData()) << b;
}

QString TestDatabase::newPostgresDatabase()
{
    const QString base = qEnvironmentVariable("KALVERO_TEST_PG_URI");
    static QAtomicInt n;
    const QString name = QStringLiteral("kt_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(n.fetchAndAddRelaxed(1))
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    {
        auto admin = Database::openPostgres(base);
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(Database::q(name)));
    }
    QUrl url(base);
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

std::unique_ptr<Database> TestDatabase::openBare(const QString& backend, const QString& dir)
{
    if (backend == QLatin1String("postgres"))
        return Database::openPostgres(newPostgresDatabase());
    static QAtomicInt n;
    return Database::openSqlite(
        QStringLiteral("%1/test-%2.db").arg(dir).arg(n.fetchAndAddRelaxed(1)));
}

std::unique_ptr<Database> TestDatabase::open(const QString& backend, const QString& dir)
{
    auto db = openBare(backend, dir);
    db->migrate();
    return db;
}
