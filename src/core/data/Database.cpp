/*
 * Wraps one named Qt SQL connection, to an SQLite file or a PostgreSQL server, behind a single
 * interface. Opening picks the dialect, and for a file it installs the collation and checks for
 * damage before anything is written. Statements then run through exec, or are kept prepared by SQL
 * text (runPrepared, runKept, finishKept) and driven through sqlite3 or libpq directly when the
 * binds and result columns allow, falling back to the Qt driver otherwise. Every failure is
 * classed as damage, full disk, lost connection or a plain statement error. Damage sets a lasting
 * flag that refuses all later statements, and a lost server sets m_lost so the next statement
 * outside a posting reconnects. begin, commit and rollback nest by counting m_depth; only the
 * outermost level sends SQL.
 */
#include "Database.h"
#include "KeptStatement.h"
#include "StoredMoment.h"

#include <algorithm>
#include <atomic>

#include "Migrations.h"
#include "TurkishCollation.h"
#include "common/DataFolder.h"
#include "common/ErrorLog.h"
#include "settings/SettingsStore.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QUrl>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The driver hands its raw handle over as a QVariant; only one whose type name is "sqlite3*" is
// read, so a closed connection or another driver gives null.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

PGconn* serverHandle(const QSqlDatabase& db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // The driver names the type by libpq's struct.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

// The statement with libpq's numbered marks ($1, $2, ...) for its '?'
// marks, quoted texts and names left as they are.
QByteArray numberedMarks(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    // Holds the quote character that opened the current quoted text, and is null outside quotes. A
    // doubled quote inside text closes and reopens at once, so it comes out unchanged; for example
    // "b = ? AND c = '?'" becomes "b = $1 AND c = '?'".
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            // Skips the append below, so the '?' itself is replaced rather than kept.
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// Values a kept server statement sends as text (NULL as none); false for
// a type the driver sends its own way.
bool serverTexts(const QVariantList& binds, std::vector<QByteArray>& texts, std::vector<const char*>& values)
{
    // Both vectors are sized before any pointer is taken, so they never reallocate and each
    // pointer in values stays valid into texts. A null bind leaves its slot empty with a null
    // pointer, which libpq sends as SQL NULL.
    texts.assign(size_t(binds.size()), QByteArray());
    values.assign(size_t(binds.size()), nullptr);
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        if (v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::QString: {
            const auto* text = static_cast<const QString*>(v.constData());
            // A null QString goes as NULL, while an empty but non-null one is sent as an empty
            // text.
            if (text->isNull())
                continue;
            texts[size_t(i)] = text->toUtf8();
            break;
        }
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong: texts[size_t(i)] = QByteArray::number(v.toLongLong()); break;
        // Bool, Double, dates and any other type refuse the whole list; the caller then leaves
        // this run to the driver.
        default: return false;
        }
        values[size_t(i)] = texts[size_t(i)].constData();
    }
    return true;
}

// Lets go of a statement prepared on the server (it keeps one for the
// session until told). Not while a read of the driver's is going on: the
// statement then stays with the session, harmless.
void releaseOnServer(PGconn* conn, const QByteArray& name)
{
    // While a command is in progress on the connection, PQexec would interfere with it, so the
    // release is skipped. Its result is cleared at once and a failure is ignored.
    if (conn && PQtransactionStatus(conn) != PQTRANS_ACTIVE)
        PQclear(PQexec(conn, QByteArray("DEALLOCATE \"" + name + '"').constData()));
}

// Reads only: a lost connection may repeat them at once on a new one.
bool isRead(const QString& sql)
{
    // Only text whose first word is SELECT counts, after leading blanks are trimmed; a statement
    // opening with WITH, for one, is not treated as a read.
    return sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

QString nextConnectionName()
{
    // QSqlDatabase registers connections by name for the whole process, so each Database gets its
    // own name from one shared counter: kalvero-0, kalvero-1, and so on.
    static QAtomicInt counter;
    return QStringLiteral("kalvero-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Every field is zero-padded with the largest unit first, so stored moments sort as text in the
// same order as in time.
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Binds the values as the SQLite driver would (a null text or byte array
// as NULL); false for a count that does not match, or a type the driver
// converts its own way: the driver then runs the statement.
bool bindSqlite(sqlite3_stmt* s, const QVariantList& binds)
{
    // A count mismatch is caught before anything is bound.
    if (binds.size() != sqlite3_bind_parameter_count(s))
        return false;
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        const int at = i + 1;
        int rc = SQLITE_OK;
        // isNull is true both for an empty QVariant and for a typed null such as the one toDb
        // returns for an invalid moment.
        if (v.isNull()) { // no value, or a typed null (QVariant(QMetaType))
            if (sqlite3_bind_null(s, at) != SQLITE_OK)
                return false;
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::UnknownType: rc = sqlite3_bind_null(s, at); break;
        case QMetaType::QString: {
            const auto* text = static_cast<const QString*>(v.constData());
            // The length is given in bytes, two per QChar. SQLITE_TRANSIENT makes SQLite copy the
            // text, so the QString need not outlive the call.
            rc = text->isNull() ? sqlite3_bind_null(s, at)
                                : sqlite3_bind_text16(s, at, text->utf16(), int(text->size() * sizeof(QChar)),
                                                      SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Int:
        case QMetaType::Bool:
        case QMetaType::UInt:
        // Bool is bound as the integer 0 or 1.
        case QMetaType::LongLong: rc = sqlite3_bind_int64(s, at, v.toLongLong()); break;
        case QMetaType::Double: rc = sqlite3_bind_double(s, at, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const auto* bytes = static_cast<const QByteArray*>(v.constData());
            rc = bytes->isNull() ? sqlite3_bind_null(s, at)
                                 : sqlite3_bind_blob(s, at, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
            break;
        }
        // Types such as QDateTime are left to the driver's own conversion.
        default: return false;
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace

Database::Database(Dialect dialect, const QString& connectionName)
    : m_dialect(dialect), m_connectionName(connectionName)
{
}

Database::~Database()
{
    // Kept statements belong to this connection, so they are released before it is closed and
    // removed.
    m_prepared.clear();
    // A damaged file keeps its write-ahead log: closing does not fold it in.
    {
        // The QSqlDatabase copy lives only inside these braces; removeDatabase comes after every
        // copy is gone, as Qt requires for a clean removal.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Database> Database::openSqlite(const QString& file)
{
    const QString name = nextConnectionName();
    // If anything below throws, d is destroyed on the way out, and its destructor closes and
    // removes the named connection again.
    std::unique_ptr<Database> d(new Database(Dialect::SQLite, name));
    d->m_description = file;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    // Another process that holds the write lock is waited for up to 15000 ms before a statement
    // fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    if (!db.open())
        throw DbError(QStringLiteral("Veritabanı açılamadı (%1): %2").arg(file, db.lastError().text()));
    // Names sort in Turkish order; the schema names the collation of the
    // index kept in that order, so it comes first.
    TurkishCollation::install(db);
    // Before anything could write to it: a file that is not a database or
    // shows damage where opening reads is refused as it is.
    if (d->checkOpening() == Integrity::Damaged)
        d->refuseDamaged(QStringLiteral("PRAGMA quick_check"));
    // Switching to WAL is itself recorded in the file, which is one reason the damage check has to
    // come first. With synchronous=FULL, every commit is synced to disk before it returns.
    d->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    d->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    d->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    return d;
}

std::unique_ptr<Database> Database::openPostgres(const QString& uri)
{
    const QUrl url(uri);
    // Both URI scheme spellings are accepted; anything else is refused before a connection is even
    // registered.
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql")
                           && url.scheme() != QLatin1String("postgres")))
        throw DbError(QStringLiteral("Geçersiz PostgreSQL adresi: %1").arg(uri));
    const QString name = nextConnectionName();
    std::unique_ptr<Database> d(new Database(Dialect::PostgreSQL, name));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    // With no host the local address is used, and with no port 5432 is used.
    db.setHostName(url.host().isEmpty() ? QStringLiteral("127.0.0.1") : url.host());
    db.setPort(url.port(5432));
    db.setUserName(url.userName());
    db.setPassword(url.password());
    // The URL path "/kal" names the database "kal"; an empty path falls back to the user name.
    QString dbName = url.path();
    if (dbName.startsWith(QLatin1Char('/')))
        dbName.remove(0, 1);
    db.setDatabaseName(dbName.isEmpty() ? url.userName() : dbName);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    // Only host, port and database name go into the description, which is written to the error log
    // and to errors, so the password never appears there.
    d->m_description = QStringLiteral("%1:%2/%3").arg(db.hostName()).arg(db.port()).arg(db.databaseName());
    if (!db.open())
        throw DbError(QStringLiteral("Veritabanı sunucusuna bağlanılamadı (%1): %2")
                          .arg(d->m_description, db.lastError().text()));
    d->setUpSession();
    return d;
}

void Database::setUpSession()
{
    // A SET lasts only for the session, so this runs after each open and after each reconnect.
    if (m_dialect == Dialect::PostgreSQL)
        exec(QStringLiteral("SET client_min_messages TO WARNING"));
}

void Database::reconnect()
{
    // Kept statements, including those prepared on the server, belong to the old session and are
    // dropped first.
    m_prepared.clear();
    QSqlDatabase db = connection();
    db.close();
    // A failed reopen leaves m_lost set, so the next statement tries again.
    if (!db.open()) {
        const QString text = QStringLiteral("Veritabanı sunucusuna yeniden bağlanılamadı (%1): %2")
                                 .arg(m_description, db.lastError().text());
        ErrorLog::write(text);
        throw DbError(DbError::Kind::ConnectionLost, text);
    }
    m_lost = false;
    ErrorLog::write(QStringLiteral("Veritabanı sunucusuna yeniden bağlanıldı (%1)").arg(m_description));
    setUpSession();
}

bool Database::boundSteps(long steps)
{
    // Only SQLite has a progress hook; on a server or without a handle, false tells the caller
    // that no bound is in force.
    sqlite3* handle = m_dialect == Dialect::SQLite ? sqliteHandle(connection()) : nullptr;
    if (!handle)
        return false;
    m_stepBoundHit = false;
    m_stepsLeft = steps;
    // A count of zero or less removes the hook and ends any earlier bound.
    if (steps <= 0) {
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        return true;
    }
    // The hook runs about every 1000 virtual-machine steps and subtracts a whole 1000 each time.
    // With steps = 2500, the counter reads 1500, then 500, then -500, and the statement is cut at
    // about 3000 steps. The hook stays installed across statements until boundSteps is called with
    // zero or less. m_stepBoundHit makes failWith throw StepBoundReached instead of a database
    // error.
    constexpr int Every = 1000;
    sqlite3_progress_handler(
        handle, Every,
        [](void* p) -> int {
            auto* d = static_cast<Database*>(p);
            d->m_stepsLeft -= Every;
            if (d->m_stepsLeft > 0)
                return 0;
            d->m_stepBoundHit = true;
            return 1;
        },
        this);
    return true;
}

Database::Integrity Database::checkIntegrity(int msBound)
{
    // A server has no file to check, so it always reports Sound, and a file already marked damaged
    // is not read again.
    if (m_dialect != Dialect::SQLite)
        return Integrity::Sound;
    if (m_damaged)
        return Integrity::Damaged;
    sqlite3* handle = sqliteHandle(connection());
    // The deadline lives on this stack frame and the hook receives its address, which is why the
    // hook is removed below before the function returns.
    struct Deadline {
        QElapsedTimer clock;
        qint64 ms;
    } deadline{QElapsedTimer(), msBound};
    deadline.clock.start();
    if (handle)
        sqlite3_progress_handler(
            handle, 1000,
            [](void* p) -> int {
                auto* d = static_cast<Deadline*>(p);
                return d->clock.elapsed() > d->ms ? 1 : 0;
            },
            &deadline);
    QStringList findings;
    QSqlError error;
    {
        QSqlQuery q(connection());
        q.setForwardOnly(true);
        // quick_check answers a single "ok" row for a sound file, or one row for each problem it
        // finds.
        if (q.exec(QStringLiteral("PRAGMA quick_check"))) {
            while (q.next())
                findings << q.value(0).toString();
        }
        error = q.lastError();
    }
    if (handle)
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    // A check cut off by the deadline fails with an interrupt, which is not damage; it is logged
    // and reported as Unfinished rather than as sound.
    if (error.type() != QSqlError::NoError) {
        if (classify(error) == DbError::Kind::Damaged) {
            markDamaged(error.text());
            return Integrity::Damaged;
        }
        ErrorLog::write(QStringLiteral("Veritabanı denetimi bitmedi (%1)").arg(m_description), error.text());
        return Integrity::Unfinished;
    }
    if (findings == QStringList{QStringLiteral("ok")})
        return Integrity::Sound;
    // Every problem row goes into the log, joined one per line.
    markDamaged(findings.join(QLatin1Char('\n')));
    return Integrity::Damaged;
}

Database::Integrity Database::checkOpening()
{
    if (m_dialect != Dialect::SQLite)
        return Integrity::Sound;
    if (m_damaged)
        return Integrity::Damaged;
    // One read: damage ends the check; any other failure (a partial index
    // the planner will not scan on its own, a table without row numbers)
    // proves nothing either way.
    enum class Read { Done, Failed, Damaged };
    // Rows are drained without being kept, because only the reading of the pages matters. A
    // failure that is not damage returns Failed and is ignored by the caller.
    const auto read = [this](const QString& sql) {
        QSqlQuery q(connection());
        q.setForwardOnly(true);
        if (q.exec(sql)) {
            while (q.next()) {
            }
            return Read::Done;
        }
        const QSqlError e = q.lastError();
        if (classify(e) != DbError::Kind::Damaged)
            return Read::Failed;
        markDamaged(QStringLiteral("%1 [%2]").arg(e.text(), sql));
        return Read::Damaged;
    };
    // The header and the schema: page 1 and whatever the schema spans.
    struct Tree {
        bool index;
        QString name;
        QString table;
    };
    QList<Tree> trees;
    {
        // Views, triggers and virtual tables have no b-tree of their own (their rootpage is 0), so
        // only real tables and indexes are listed.
        const QString sql = QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master "
                                           "WHERE rootpage > 0 AND type IN ('table', 'index')");
        QSqlQuery q(connection());
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            const QSqlError e = q.lastError();
            if (classify(e) == DbError::Kind::Damaged) {
                markDamaged(QStringLiteral("%1 [%2]").arg(e.text(), sql));
                return Integrity::Damaged;
            }
            // If the schema itself cannot be read for a reason other than damage, the database is
            // not opened at all.
            throw DbError(QStringLiteral("Veritabanı açılamadı (%1): %2").arg(m_description, e.text()));
        }
        while (q.next())
            trees.append({q.value(0).toString() == QLatin1String("index"), q.value(1).toString(),
                          q.value(2).toString()});
    }
    // The schema version the migrations go by.
    try {
        // The version is read only so that its pages are touched; the value is discarded. Its
        // damage error becomes Damaged, and any other error propagates.
        Migrations::currentVersion(*this);
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Damaged)
            return Integrity::Damaged;
        throw;
    }
    // Every b-tree's root, and the path from it to its first leaf.
    for (const Tree& t : trees) {
        Read r;
        if (t.index) {
            // INDEXED BY makes the planner read through this index, so its root and first leaf are
            // visited. A partial index that the query cannot use just fails and proves nothing.
            r = read(QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2 LIMIT 1").arg(q(t.table), q(t.name)));
        } else {
            // Ordering by rowid walks from the table's root to its first leaf. A table without row
            // numbers fails here, and the plain read below is tried instead.
            r = read(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(q(t.name)));
            if (r == Read::Failed)
                r = read(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(q(t.name)));
        }
        if (r == Read::Damaged)
            return Integrity::Damaged;
    }
    return Integrity::Sound;
}

// Marks the file and throws at once, so the caller's operation stops as a damage error.
void Database::damageFound(const QString& why)
{
    markDamaged(why);
    refuseDamaged(QStringLiteral("PRAGMA quick_check"));
}

void Database::markDamaged(const QString& why)
{
    // Logged only on the first finding; a second call just sets the flag again.
    if (!m_damaged)
        ErrorLog::write(QStringLiteral("Veritabanı dosyası bozuk; artık yazılmayacak: %1").arg(m_description),
                        why);
    m_damaged = true;
    // With this set, closing the connection does not checkpoint the write-ahead log into the
    // damaged main file.
    if (sqlite3* handle = sqliteHandle(connection()))
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void Database::refuseDamaged(const QString& sql) const
{
    // Always throws. The last argument records whether a posting was open, and the file is
    // attached for the error's report.
    throw DbError(DbError::Kind::Damaged, QStringLiteral("veritabanı dosyası bozuk [%1]").arg(sql.left(200)),
                  sql, m_depth > 0)
        .setFile(m_description);
}

std::unique_ptr<Database> Database::openConfigured(const SettingsStore& settings)
{
    // A non-empty server setting, after trimming, always wins over the local file.
    const QString uri = settings.read(Setting::VeritabaniSunucusu).trimmed();
    if (!uri.isEmpty())
        return openPostgres(uri);
    // No server named: the local file, unless the settings file is there
    // but says nothing readable. Then a server may well be meant, and a new
    // empty local database would quietly stand in for the shop's data.
    const QString local = DataFolder::databaseFile();
    const QString file = settings.filePath(SettingsStore::Key::Kalvero);
    switch (settings.fileState(SettingsStore::Key::Kalvero)) {
    // For example, a settings file that exists but is empty while no local database exists yet is
    // refused, instead of a new empty file being created. If the local file exists, its data is
    // opened as usual.
    case SettingsStore::FileState::Unreadable:
        throw DbError(DbError::Kind::Refused, settingsUnreadableText(file));
    case SettingsStore::FileState::Empty:
        if (!QFileInfo::exists(local))
            throw DbError(DbError::Kind::Refused, settingsUnreadableText(file));
        break;
    case SettingsStore::FileState::Missing:
    case SettingsStore::FileState::Readable:
        break;
    }
    return openSqlite(local);
}

QString Database::settingsUnreadableText(const QString& settingsFile)
{
    // The path is shown with the platform's own separators.
    return QStringLiteral("Ayar dosyası okunamıyor ya da boş: %1\nVeritabanı sunucusu ayarı "
                          "(VeritabaniSunucusu) okunamadığı için yeni, boş bir yerel veritabanı açılmadı. "
                          "Dosyayı denetleyin "
                          "(gerekirse yedeğinden geri koyun) ve programı yeniden başlatın.")
        .arg(QDir::toNativeSeparators(settingsFile));
}

QSqlDatabase Database::connection() const
{
    // false means the connection is returned as it stands, open or not, and never opened here.
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::looksLost(const QSqlError& e) const
{
    // An SQLite file cannot be lost this way.
    if (m_dialect != Dialect::PostgreSQL)
        return false;
    // The driver closes a connection the server has dropped; the server
    // says so itself when it shuts down (57P0x) or the link fails (08xxx).
    const QString code = e.nativeErrorCode();
    return !connection().isOpen() || code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
           || code == QLatin1String("57P02") || code == QLatin1String("57P03");
}

bool Database::isDamageError(const QSqlError& e)
{
    // Extended result codes carry the primary code in their low 8 bits, so a corrupt-index code
    // still reads as SQLITE_CORRUPT. When the driver gives no number, toInt yields 0, and the
    // message text is matched instead.
    const int code = e.nativeErrorCode().toInt() & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB
           || e.text().contains(QLatin1String("database disk image is malformed"))
           || e.text().contains(QLatin1String("file is not a database"));
}

DbError::Kind Database::classify(const QSqlError& e) const
{
    const QString text = e.text();
    if (m_dialect == Dialect::SQLite) {
        const int code = e.nativeErrorCode().toInt() & 0xff;
        if (isDamageError(e))
            return DbError::Kind::Damaged;
        if (code == SQLITE_FULL || text.contains(QLatin1String("database or disk is full")))
            return DbError::Kind::DiskFull;
        return DbError::Kind::Statement;
    }
    // Loss is tested first, because a dropped link can come with any code. 53100 is PostgreSQL's
    // disk_full state.
    if (looksLost(e))
        return DbError::Kind::ConnectionLost;
    if (e.nativeErrorCode() == QLatin1String("53100"))
        return DbError::Kind::DiskFull;
    return DbError::Kind::Statement;
}

void Database::fail(const QSqlQuery& q, const QString& sql)
{
    failWith(q.lastError(), sql);
}

void Database::failWith(const QSqlError& e, const QString& sql)
{
    // A read cut short by boundSteps is neither classed nor logged.
    if (m_stepBoundHit) // a bounded read cut short: no fault
        throw StepBoundReached{};
    // An empty driver message is replaced so that the log always says something; a closed
    // connection is named as such.
    QString text = e.text().trimmed();
    if (text.isEmpty())
        text = connection().isOpen() ? QStringLiteral("bilinmeyen hata") : QStringLiteral("bağlantı kapalı");
    const DbError::Kind kind = classify(e);
    // The damage and lost flags are set before throwing, so every later statement sees them.
    if (kind == DbError::Kind::Damaged)
        markDamaged(text);
    if (kind == DbError::Kind::ConnectionLost)
        m_lost = true;
    const QString details = QStringLiteral("%1 [%2]").arg(text, sql.left(200));
    ErrorLog::write(QStringLiteral("Veritabanı hatası (%1)").arg(m_description), details);
    // Always throws. Only the first 200 characters of the SQL go into the message, while the full
    // SQL travels with the error.
    throw DbError(kind, details, sql, m_depth > 0).setFile(m_description);
}

bool Database::run(QSqlQuery& q, const QString& sql, const QVariantList& binds)
{
    // Each run gets a fresh forward-only query, so the rows are read once and not buffered for
    // going back.
    q = QSqlQuery(connection());
    q.setForwardOnly(true);
    // Without binds the text runs directly; with binds it is prepared and the values are bound by
    // position in the order given.
    if (binds.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : binds)
        q.addBindValue(v);
    return q.exec();
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& binds)
{
    // The order matters: damage is refused before any reconnect is tried.
    if (m_damaged)
        refuseDamaged(sql);
    if (m_lost) {
        // Inside a posting the broken transaction is gone with its
        // connection; the posting fails whole and the next one reconnects.
        if (m_depth > 0)
            throw DbError(DbError::Kind::ConnectionLost,
                          QStringLiteral("bağlantı koptu [%1]").arg(sql.left(200)), sql, true);
        // Outside a posting, a lost connection is reopened before the statement runs; a failed
        // reopen throws ConnectionLost.
        reconnect();
    }
    QSqlQuery q;
    if (run(q, sql, binds))
        return q;
    // A read outside a posting after the server came back (a restart
    // between two actions): once more on a fresh connection.
    if (m_depth == 0 && isRead(sql) && looksLost(q.lastError())) {
        ErrorLog::write(QStringLiteral("Veritabanı sunucusuna bağlantı koptu (%1)").arg(m_description),
                        q.lastError().text());
        m_lost = true;
        reconnect();
        if (run(q, sql, binds))
            return q;
    }
    // fail always throws, so nothing is returned past here.
    fail(q, sql);
}

std::shared_ptr<KeptStatement> Database::runPrepared(const QString& sql, const QVariantList& binds)
{
    // A null result means the kept path is not taken. It is also null while the file is damaged or
    // the server is lost, so that exec's checks apply.
    if (m_damaged || m_lost)
        return nullptr;
    std::shared_ptr<KeptStatement> kept;
    if (const auto it = m_prepared.constFind(sql); it != m_prepared.cend()) {
        // A count above one means an earlier caller still holds this statement, probably mid-read,
        // so it cannot be reused at the same time.
        if (it.value().use_count() > 1)
            return nullptr;
        kept = it.value();
    } else {
        // When the cache reaches MaxKept, every idle statement is dropped, not just one.
        if (m_prepared.size() >= MaxKept)
            dropIdleKept();
        kept = prepareKept(sql);
        if (!kept)
            return nullptr;
        m_prepared.insert(sql, kept);
    }
    if (!runKept(*kept, binds)) {
        if (m_stepBoundHit)
            throw StepBoundReached{};
        // Values the driver binds its own way leave the statement kept;
        // one that failed is prepared anew next time.
        if (!kept->direct() || kept->step != 0)
            m_prepared.remove(sql);
        return nullptr;
    }
    return kept;
}

void Database::dropIdleKept()
{
    PGconn* conn = m_dialect == Dialect::PostgreSQL ? serverHandle(connection()) : nullptr;
    // Statements held elsewhere stay. Idle ones prepared on the server are released there first,
    // then erased.
    for (auto it = m_prepared.begin(); it != m_prepared.end();) {
        if (it.value().use_count() > 1) {
            ++it;
            continue;
        }
        if (!it.value()->pgName.isEmpty())
            releaseOnServer(conn, it.value()->pgName);
        it = m_prepared.erase(it);
    }
}

std::shared_ptr<KeptStatement> Database::prepareKept(const QString& sql)
{
    auto kept = std::make_shared<KeptStatement>();
    kept->sql = sql;
    if (m_dialect == Dialect::SQLite) {
        sqlite3* handle = sqliteHandle(connection());
        if (!handle)
            return nullptr;
        // The length is given in bytes. SQLITE_PREPARE_PERSISTENT tells SQLite the statement will
        // be reused for a long time.
        const int rc = sqlite3_prepare16_v3(handle, sql.utf16(), int(sql.size() * sizeof(QChar)),
                                            SQLITE_PREPARE_PERSISTENT, &kept->stmt, nullptr);
        if (rc != SQLITE_OK || !kept->stmt)
            return nullptr;
        return kept;
    }
    // On a server: prepared through libpq when every column it gives is
    // one it reads itself; else by the driver.
    if (PGconn* conn = serverHandle(connection())) {
        // The counter is shared by every connection in the process, so names never collide within
        // a session.
        static std::atomic<quint64> counter{0};
        const QByteArray name = "kalvero_" + QByteArray::number(++counter);
        PGresult* prepared = PQprepare(conn, name.constData(), numberedMarks(sql).constData(), 0, nullptr);
        const bool made = PQresultStatus(prepared) == PGRES_COMMAND_OK;
        PQclear(prepared);
        if (made) {
            // Describing the prepared statement gives its result column types. A single column
            // that ServerColumn does not read itself sends the whole statement to the driver.
            PGresult* described = PQdescribePrepared(conn, name.constData());
            bool direct = PQresultStatus(described) == PGRES_COMMAND_OK;
            for (int i = 0; direct && i < PQnfields(described); ++i)
                direct = ServerColumn::readsDirectly(PQftype(described, i));
            PQclear(described);
            if (direct) {
                kept->pgName = name;
                return kept;
            }
            // The driver prepares its own.
            releaseOnServer(conn, name);
        }
    }
    // This path is also reached when no libpq handle is available or the server refuses to
    // prepare; a driver prepare failure gives null.
    kept->query = std::make_unique<QSqlQuery>(connection());
    kept->query->setForwardOnly(true);
    if (!kept->query->prepare(sql))
        return nullptr;
    return kept;
}

bool Database::runKept(KeptStatement& kept, const QVariantList& binds)
{
    // The path is chosen by which field is set: a server name, an SQLite statement, or otherwise
    // the driver's query.
    if (!kept.pgName.isEmpty())
        return runOnServer(kept, binds);
    if (!kept.stmt) {
        for (int i = 0; i < binds.size(); ++i)
            kept.query->bindValue(i, binds[i]);
        return kept.query->exec();
    }
    // step is reset before binding, so a bind that is refused leaves it at 0, and runPrepared then
    // keeps the statement.
    kept.step = 0;
    if (!bindSqlite(kept.stmt, binds))
        return false;
    kept.step = sqlite3_step(kept.stmt);
    // SQLITE_ROW leaves the first row ready to be read, and SQLITE_DONE means no rows or a
    // finished write. The statement is not reset on success; finishKept does that.
    if (kept.step == SQLITE_ROW || kept.step == SQLITE_DONE)
        return true;
    sqlite3_reset(kept.stmt);
    return false;
}

bool Database::runOnServer(KeptStatement& kept, const QVariantList& binds)
{
    PGconn* conn = serverHandle(connection());
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    // Cases that fall back to the driver leave step at 0, so the statement stays kept.
    kept.step = 0;
    // The driver may be part-way through a read of its own on the
    // connection (one row at a time): the driver then runs this one.
    if (!conn || PQtransactionStatus(conn) == PQTRANS_ACTIVE || !serverTexts(binds, texts, values))
        return false;
    // The previous result is freed first; row -1 marks the position before the first row.
    PQclear(kept.result);
    kept.row = -1;
    kept.result = PQexecPrepared(conn, kept.pgName.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(kept.result);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return true;
    // The statement failed on a sound connection: said as the driver's
    // failure is said (its SQLSTATE decides the kind). A broken connection
    // is left to the driver's path, which meets it as any statement does.
    kept.step = -1;
    // A broken connection just returns false, so the statement is dropped and exec meets the loss
    // on its own path.
    if (PQstatus(conn) != CONNECTION_OK || !kept.result)
        return false;
    // The SQLSTATE becomes the native code, so classify reads it as it would read the driver's own
    // error, for example 53100 as DiskFull.
    const QSqlError e(QStringLiteral("Unable to execute statement"),
                      QString::fromUtf8(PQresultErrorMessage(kept.result)).trimmed(), QSqlError::StatementError,
                      QString::fromUtf8(PQresultErrorField(kept.result, PG_DIAG_SQLSTATE)));
    PQclear(kept.result);
    kept.result = nullptr;
    // failWith always throws.
    failWith(e, kept.sql);
}

void Database::finishKept(KeptStatement& kept)
{
    if (!kept.pgName.isEmpty()) {
        PQclear(kept.result);
        kept.result = nullptr;
        kept.row = -1;
    } else if (kept.stmt) {
        // Reset returns the statement to its start while keeping its bindings, ready for its next
        // use.
        sqlite3_reset(kept.stmt);
        kept.step = 0;
    } else {
        kept.query->finish();
    }
}

void Database::failStep(KeptStatement& kept)
{
    // For an error from a later sqlite3_step while rows are being read: the step's result code
    // becomes the native code, so isDamageError and classify see, for example, SQLITE_CORRUPT.
    const QSqlError e(QStringLiteral("Unable to fetch row"),
                      QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(kept.stmt))), QSqlError::StatementError,
                      QString::number(kept.step));
    sqlite3_reset(kept.stmt);
    kept.step = 0;
    failWith(e, kept.sql);
}

QVariant Database::scalar(const QString& sql, const QVariantList& binds)
{
    // The first column of the first row, or an invalid QVariant when there are no rows.
    return readPrepared(sql, binds, [](Rows& r) { return r.next() ? r.value(0) : QVariant(); });
}

int Database::write(const QString& sql, const QVariantList& binds)
{
    return readPrepared(sql, binds, [](Rows& r) { return r.numRowsAffected(); });
}

QString Database::page(int limit, int offset, QVariantList& binds)
{
    // The limit is appended before the offset, matching the clause's marks, so the clause must
    // close the statement. page(50, -10, b) adds 50 and 0.
    binds << limit << std::max(offset, 0);
    return QStringLiteral(" LIMIT ? OFFSET ?");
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
    // An empty row cannot name columns, so every column takes its default.
    if (names.isEmpty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(q(table));
    const QString key = Migrations::keyOf(table);
    // On a server with a known key column, the new key comes back through RETURNING, or 0 if no
    // row returns. Otherwise lastInsertId is used, which on SQLite is the new rowid.
    const bool returning = m_dialect == Dialect::PostgreSQL && !key.isEmpty();
    if (returning)
        sql += QStringLiteral(" RETURNING ") + q(key);
    // A posting writes the same few statements again and again: they stay
    // prepared for the connection's life.
    return readPrepared(sql, binds, [&](Rows& r) -> qint64 {
        if (returning)
            return r.next() ? r.value(0).toLongLong() : 0;
        return r.lastInsertId().toLongLong();
    });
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
    // The SET values come before the WHERE values because their marks come first in the text.
    binds << whereBinds;
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(q(table), sets.join(QLatin1Char(',')));
    // An empty condition applies to every row of the table.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return write(sql, binds);
}

int Database::remove(const QString& table, const QString& where, const QVariantList& whereBinds)
{
    QString sql = QStringLiteral("DELETE FROM %1").arg(q(table));
    // An empty condition deletes every row.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return write(sql, whereBinds);
}

void Database::begin()
{
    // Inner levels only count; the outermost transaction covers them all.
    if (m_depth > 0) {
        ++m_depth;
        return;
    }
    if (m_damaged)
        refuseDamaged(QStringLiteral("BEGIN"));
    if (m_lost)
        reconnect();
    // The depth is set before BEGIN runs, so exec neither retries nor reconnects in the middle of
    // it. A failed BEGIN puts the depth back to 0 for the next try.
    m_depth = 1;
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

namespace {
// Counts successful outermost commits across every Database in the process.
std::atomic<quint64> committedPostings{0};
}

quint64 Database::commitCount()
{
    return committedPostings.load();
}

void Database::commit()
{
    // Inner levels only count down; the COMMIT is sent only at the outermost level.
    if (--m_depth > 0)
        return;
    try {
        exec(QStringLiteral("COMMIT"));
        ++committedPostings;
    } catch (...) {
        // A commit that failed (a full disk, say) may leave the transaction
        // open: it is dropped, so the next posting starts clean.
        if (!m_damaged && connection().isOpen()) {
            // ROLLBACK goes straight to the driver, so it is not refused and cannot throw over the
            // original error. m_depth is already 0 here, so a later rollback() does nothing.
            QSqlQuery q(connection());
            q.exec(QStringLiteral("ROLLBACK"));
        }
        throw;
    }
    // Runs only after a successful outermost commit.
    if (m_afterCommit)
        m_afterCommit();
}

void Database::rollback()
{
    // At depth 0 it does nothing, so calling it after a failed commit or twice is harmless.
    if (m_depth == 0)
        return;
    if (--m_depth > 0) {
        // An inner failure dooms the whole posting: the outer level rolls back
        // when the exception reaches it.
        return;
    }
    if (!connection().isOpen())
        return; // a lost server rolled the transaction back itself
    QSqlQuery q(connection());
    // An error from the ROLLBACK itself is ignored.
    q.exec(QStringLiteral("ROLLBACK"));
}

void Database::lockForPosting()
{
    // SQLite already holds the file's write lock (BEGIN IMMEDIATE).
    if (m_dialect == Dialect::PostgreSQL)
        scalar(QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(7000001)"));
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
    // On a server only the current schema is searched; the name is bound, never spliced into the
    // text.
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
    // 1=0 returns no rows, yet the record still carries every column name in order.
    QSqlQuery qr = exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(q(table)));
    const QSqlRecord r = qr.record();
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i);
    return out;
}

QString Database::q(const QString& identifier)
{
    QString s = identifier;
    // Embedded quotes are doubled, so my"t becomes "my""t".
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString Database::q(const QString& table, const QString& field)
{
    return q(table) + QLatin1Char('.') + q(field);
}

QString Database::containsPattern(const QString& text)
{
    QString t = text;
    // Backslash is escaped first, so the escapes added next are not doubled. "5%_a" becomes
    // "%5\%\_a%", with backslash as the escape character the pattern assumes.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

QString Database::likeOperator() const
{
    // On a server ILIKE ignores case; SQLite's LIKE already ignores ASCII case.
    return m_dialect == Dialect::PostgreSQL ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}

QString Database::weekNumber(const QString& e) const
{
    // Only the first ten characters, the day, are used, so the time of day never shifts the week.
    const QString day = QStringLiteral("substr(%1, 1, 10)").arg(e);
    if (m_dialect == Dialect::PostgreSQL)
        return QStringLiteral("((CAST(%1 AS date) - DATE '1900-01-01') / 7)").arg(day);
    // Whole days since 1900-01-01, divided by 7. Day 14 after it gives week 2, and since that base
    // day was a Monday, weeks run Monday to Sunday. Both dialects give the same number.
    return QStringLiteral("(CAST(julianday(%1) - julianday('1900-01-01') AS INTEGER) / 7)").arg(day);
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
    // A day is stored as its midnight moment.
    return QDateTime(day, QTime(0, 0)).toString(DateTimeFormat);
}

QDateTime Database::dateTimeFrom(const QVariant& value)
{
    if (value.isNull())
        return QDateTime();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString s = value.toString();
    // The stored form read directly: the general parser is slow.
    QDate day;
    QTime time;
    // The stored form is tried first, then ISO, then two day-first forms with and without seconds.
    // If none parses, an invalid QDateTime is returned.
    if (StoredMoment::readStoredForm(s, day, time))
        return QDateTime(day, time);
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
    // Stored moments carry whole seconds, so 23:59:59 is the last moment of the day, and a
    // between-both-ends test covers the whole day.
    return QDateTime(d, QTime(23, 59, 59)).toString(DateTimeFormat);
}
