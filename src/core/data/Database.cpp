#include "Database.h"

#include "Migrations.h"
#include "TurkishCollation.h"
#include "common/DataFolder.h"
#include "settings/SettingsStore.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QUrl>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("kalvero-%1").arg(counter.fetchAndAddRelaxed(1));
}

const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

Database::Database(Dialect dialect, const QString& connectionName)
    : m_dialect(dialect), m_connectionName(connectionName)
{
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Database> Database::openSqlite(const QString& file)
{
    const QString name = nextConnectionName();
    std::unique_ptr<Database> d(new Database(Dialect::SQLite, name));
    d->m_description = file;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    if (!db.open())
        throw DbError(QStringLiteral("Veritabanı açılamadı (%1): %2").arg(file, db.lastError().text()));
    d->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    d->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    d->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    TurkishCollation::install(db); // names sort in Turkish order
    return d;
}

std::unique_ptr<Database> Database::openPostgres(const QString& uri)
{
    const QUrl url(uri);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql")
                           && url.scheme() != QLatin1String("postgres")))
        throw DbError(QStringLiteral("Geçersiz PostgreSQL adresi: %1").arg(uri));
    const QString name = nextConnectionName();
    std::unique_ptr<Database> d(new Database(Dialect::PostgreSQL, name));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(url.host().isEmpty() ? QStringLiteral("127.0.0.1") : url.host());
    db.setPort(url.port(5432));
    db.setUserName(url.userName());
    db.setPassword(url.password());
    QString dbName = url.path();
    if (dbName.startsWith(QLatin1Char('/')))
        dbName.remove(0, 1);
    db.setDatabaseName(dbName.isEmpty() ? url.userName() : dbName);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    d->m_description = QStringLiteral("%1:%2/%3").arg(db.hostName()).arg(db.port()).arg(db.databaseName());
    if (!db.open())
        throw DbError(QStringLiteral("Veritabanı sunucusuna bağlanılamadı (%1): %2")
                          .arg(d->m_description, db.lastError().text()));
    d->exec(QStringLiteral("SET client_min_messages TO WARNING"));
    return d;
}

std::unique_ptr<Database> Database::openConfigured(const SettingsStore& settings)
{
    const QString uri = settings.read(Setting::VeritabaniSunucusu).trimmed();
    if (!uri.isEmpty())
        return openPostgres(uri);
    return openSqlite(DataFolder::databaseFile());
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void Database::fail(const QSqlQuery& q, const QString& sql) const
{
    QString text = q.lastError().text();
    if (text.trimmed().isEmpty())
        text = QStringLiteral("bilinmeyen hata");
    throw DbError(QStringLiteral("%1 [%2]").arg(text, sql.left(200)));
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            fail(q, sql);
        return q;
    }
    if (!q.prepare(sql))
        fail(q, sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        fail(q, sql);
    return q;
}

QVariant Database::scalar(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = exec(sql, binds);
    if (q.next())
        return q.value(0);
    return QVariant();
}

qint64 Database::insert(const QString& table, const Row& values)
{
    QStringList names, marks;
    QVariantList binds;
    for (const auto& [name, value] : values) {
        names << q(name);
        marks << QStringLiteral("?");
        binds << value;
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(q(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (names.isEmpty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(q(table));
    const QString key = Migrations::keyOf(table);
    if (m_dialect == Dialect::PostgreSQL && !key.isEmpty()) {
        sql += QStringLiteral(" RETURNING ") + q(key);
        QSqlQuery r = exec(sql, binds);
        return r.next() ? r.value(0).toLongLong() : 0;
    }
    QSqlQuery r = exec(sql, binds);
    return r.lastInsertId().toLongLong();
}

int Database::update(const QString& table, const Row& values, const QString& where,
                     const QVariantList& whereBinds)
{
    QStringList sets;
    QVariantList binds;
    for (const auto& [name, value] : values) {
        sets << q(name) + QStringLiteral("=?");
        binds << value;
    }
    binds << whereBinds;
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(q(table), sets.join(QLatin1Char(',')));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return exec(sql, binds).numRowsAffected();
}

int Database::remove(const QString& table, const QString& where, const QVariantList& whereBinds)
{
    QString sql = QStringLiteral("DELETE FROM %1").arg(q(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return exec(sql, whereBinds).numRowsAffected();
}

void Database::begin()
{
    if (m_depth++ > 0)
        return;
    try {
        // SQLite: take the write lock at once, so two writers never deadlock
        // on upgrading a read lock.
        exec(m_dialect == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                          : QStringLiteral("BEGIN"));
    } catch (...) {
        m_depth = 0;
        throw;
    }
}

void Database::commit()
{
    if (--m_depth > 0)
        return;
    exec(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0) {
        // An inner failure dooms the whole posting: the outer level rolls back
        // when the exception reaches it.
        return;
    }
    QSqlQuery q(connection());
    q.exec(QStringLiteral("ROLLBACK"));
}

void Database::lockForPosting()
{
    // SQLite already holds the file's write lock (BEGIN IMMEDIATE).
    if (m_dialect == Dialect::PostgreSQL)
        exec(QStringLiteral("SELECT pg_advisory_xact_lock(7000001)"));
}

int Database::schemaVersion()
{
    return Migrations::currentVersion(*this);
}

void Database::migrate()
{
    Migrations::apply(*this);
}

bool Database::hasTable(const QString& name)
{
    if (m_dialect == Dialect::SQLite)
        return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"),
                      {name}).toInt() > 0;
    return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                 "WHERE table_schema=current_schema() AND table_name=?"),
                  {name}).toInt() > 0;
}

QStringList Database::columns(const QString& table)
{
    QStringList out;
    QSqlQuery qr = exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(q(table)));
    const QSqlRecord r = qr.record();
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i);
    return out;
}

QString Database::q(const QString& identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString Database::q(const QString& table, const QString& field)
{
    return q(table) + QLatin1Char('.') + q(field);
}

QString Database::likeOperator() const
{
    return m_dialect == Dialect::PostgreSQL ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}

QVariant Database::toDb(const QDateTime& moment)
{
    if (!moment.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return moment.toString(DateTimeFormat);
}

QVariant Database::toDb(const QDate& day)
{
    if (!day.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return QDateTime(day, QTime(0, 0)).toString(DateTimeFormat);
}

QDateTime Database::dateTimeFrom(const QVariant& value)
{
    if (value.isNull())
        return QDateTime();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString s = value.toString();
    QDateTime t = QDateTime::fromString(s, DateTimeFormat);
    if (!t.isValid())
        t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid())
        t = QDateTime::fromString(s, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(s, QStringLiteral("dd.MM.yyyy HH:mm"));
    return t;
}

QString Database::dayStart(const QDate& d)
{
    return QDateTime(d, QTime(0, 0, 0)).toString(DateTimeFormat);
}

QString Database::dayEnd(const QDate& d)
{
    return QDateTime(d, QTime(23, 59, 59)).toString(DateTimeFormat);
}
