#pragma once

#include "DbError.h"
#include "Rows.h"
#include "admin/Operator.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class SettingsStore;

// Field name → value, in the order the fields are written.
using Row = QList<QPair<QString, QVariant>>;

// The one connection to the shop's database: the SQLite file in the data
// folder, or a PostgreSQL server named by the workstation's settings.
// Every statement binds its values; every dialect difference lives here.
// Errors throw DbError.
class Database {
public:
    enum class Dialect { SQLite, PostgreSQL };

    static std::unique_ptr<Database> openSqlite(const QString& file);
    // uri: postgresql://user:password@host:port/database
    static std::unique_ptr<Database> openPostgres(const QString& uri);
    // The server named by the setting VeritabaniSunucusu, else DataFolder::databaseFile().
    // A settings file that is there but cannot be read (or is empty while
    // no local database exists yet) is refused (DbError::Kind::Refused):
    // the server it may name is unknown.
    static std::unique_ptr<Database> openConfigured(const SettingsStore& settings);
    static QString settingsUnreadableText(const QString& settingsFile);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Dialect dialect() const { return m_dialect; }
    QSqlDatabase connection() const;
    QString description() const { return m_description; }

    // The SQLite file showed damage (a check or any statement): from then on
    // every statement is refused with a Damaged error and nothing, not even
    // the closing checkpoint, is written to the file.
    bool isDamaged() const { return m_damaged; }
    // The server connection broke; the next statement outside a posting
    // opens it again.
    bool connectionLost() const { return m_lost; }

    // PRAGMA quick_check, given at most `msBound` milliseconds. A check that
    // runs out of time counts as Unfinished (the damage, if any, is met by
    // the statements that touch it). PostgreSQL: always Sound.
    enum class Integrity { Sound, Damaged, Unfinished };
    Integrity checkIntegrity(int msBound);
    // What opening proves, in a few page reads whatever the file's size:
    // the file is an SQLite database (its header), its schema reads, the
    // stored schema version reads, and the root (and first leaf) of every
    // table and index reads. Every other page is left to the structural
    // check on a connection of its own (BackgroundCheck) and to the
    // statements that touch it. Damaged: marked as damaged.
    Integrity checkOpening();
    // An SQLite error that says the file is damaged or not a database.
    static bool isDamageError(const QSqlError& e);
    // Damage a check on another connection found in this file: marked here
    // (nothing more is written), then the Damaged error is thrown.
    [[noreturn]] void damageFound(const QString& why);

    // Runs one statement with its bound values (positional '?').
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {});
    // Runs a statement that stays prepared for the connection's life (and
    // is prepared again after a reconnect) and hands its rows to read(),
    // which must not keep them: for every statement run again and again.
    // Errors and a lost server are met as exec() meets them.
    template <class Read>
    decltype(auto) readPrepared(const QString& sql, const QVariantList& binds, Read&& read)
    {
        const std::shared_ptr<KeptStatement> kept = runPrepared(sql, binds);
        if (!kept) {
            QSqlQuery q = exec(sql, binds);
            Rows rows(q);
            return read(rows);
        }
        struct Finish {
            Database& db;
            KeptStatement& kept;
            ~Finish() { db.finishKept(kept); }
        } finish{*this, *kept};
        Rows rows(*kept, *this);
        return read(rows);
    }
    // readPrepared() that SQLite may give up on: after about `steps` steps
    // of its virtual machine the read stops, and nullopt says it was cut
    // short (nothing is reported; the caller takes another way). On a
    // server the read always runs whole.
    template <class Read>
    auto readWithin(long steps, const QString& sql, const QVariantList& binds, Read&& read)
        -> std::optional<std::decay_t<decltype(read(std::declval<Rows&>()))>>
    {
        if (!boundSteps(steps))
            return readPrepared(sql, binds, read);
        struct Unbound {
            Database& db;
            ~Unbound() { db.boundSteps(0); }
        } unbound{*this};
        try {
            return readPrepared(sql, binds, read);
        } catch (const StepBoundReached&) {
            return std::nullopt;
        }
    }
    // First column of the first row; an invalid QVariant when there is no row.
    // Kept prepared, as readPrepared().
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    // Runs a statement that changes rows, kept prepared as readPrepared()
    // (a posting runs its writes again and again); the rows it changed.
    int write(const QString& sql, const QVariantList& binds = {});
    // A page of a list: " LIMIT ? OFFSET ?" with `limit` and `offset` (0 at
    // least) added to binds, so every page runs the same kept statement.
    static QString page(int limit, int offset, QVariantList& binds);
    // Appends a row and returns its autonumber key.
    qint64 insert(const QString& table, const Row& values);
    // Sets the values on the rows `where` (an SQL condition with '?') selects.
    int update(const QString& table, const Row& values, const QString& where,
               const QVariantList& whereBinds = {});
    int remove(const QString& table, const QString& where = QString(),
               const QVariantList& whereBinds = {});

    // Runs f inside one transaction: all of its writes land, or none of them
    // (any exception rolls back and is passed on). Nested calls join the
    // outer transaction.
    template <class F>
    decltype(auto) transaction(F&& f)
    {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                commit();
            } else {
                decltype(auto) r = f();
                commit();
                return r;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }
    bool inTransaction() const { return m_depth > 0; }

    // How many postings this process has committed, on any connection. A
    // failure met after the count moved struck after something was saved,
    // and is said so ("kaydedildi, ancak …"), never as "not saved".
    static quint64 commitCount();
    // Runs right after each posting's commit, before the caller goes on:
    // the fault tests break the connection at that moment.
    void setAfterCommit(std::function<void()> hook) { m_afterCommit = std::move(hook); }

    // Inside a transaction: waits until no other connection is posting, so
    // number-issuing postings on several counters are serialized.
    void lockForPosting();

    // The counter this connection serves. Scratch rows it writes carry this
    // identity, and it reads and deletes only its own (TableNames).
    void setWorkstation(const QString& identity) { m_workstation = identity.isNull() ? QStringLiteral("") : identity; }
    const QString& workstation() const { return m_workstation; }

    // Who works on this connection: the operator logged in at the counter
    // and, while an action a manager approved on the spot runs, that
    // manager. Set only through OperatorSession; read by the postings'
    // user fields and the record of actions.
    void setOperator(const Operator& who) { m_operator = who; }
    const Operator& loggedInOperator() const { return m_operator; }
    void setApprover(const Operator& who) { m_approver = who; }
    const Operator& approver() const { return m_approver; }

    // Schema.
    int schemaVersion();
    void migrate();
    bool hasTable(const QString& name);
    QStringList columns(const QString& table);

    // Quoted identifier: "uretim_hizmet".
    static QString q(const QString& identifier);
    // "t"."f"
    static QString q(const QString& table, const QString& field);
    // Case-insensitive pattern match operator of the dialect.
    QString likeOperator() const;
    // The whole weeks (Monday to Sunday) from Monday 1900-01-01 to the day
    // of a stored date-time expression, as an integer.
    QString weekNumber(const QString& dateTimeExpression) const;
    // A LIKE pattern (with ESCAPE '\\') finding the typed text anywhere: % and
    // _ in the text match only themselves.
    static QString containsPattern(const QString& text);

    // Date-times are stored as "yyyy-MM-dd HH:mm:ss" text on both databases.
    static QVariant toDb(const QDateTime& moment);
    static QVariant toDb(const QDate& day);
    static QDateTime dateTimeFrom(const QVariant& value);
    static QString dayStart(const QDate& d);
    static QString dayEnd(const QDate& d);

private:
    Database(Dialect dialect, const QString& connectionName);
    void begin();
    void commit();
    void rollback();
    bool run(QSqlQuery& q, const QString& sql, const QVariantList& binds);
    [[noreturn]] void fail(const QSqlQuery& q, const QString& sql);
    [[noreturn]] void failWith(const QSqlError& e, const QString& sql);
    DbError::Kind classify(const QSqlError& e) const;
    bool looksLost(const QSqlError& e) const;
    void markDamaged(const QString& why);
    [[noreturn]] void refuseDamaged(const QString& sql) const;
    // Opens the server connection again (and sets up the session); throws
    // ConnectionLost while the server cannot be reached.
    void reconnect();
    void setUpSession();
    // The kept statement of sql, run with binds (its first step taken);
    // null when it cannot be used now (an outer read of it is still going
    // on, a value SQLite's own binding does not take, or it failed: exec()
    // then runs it and reports). A statement dropped from the map while it
    // is being read lives until the read is done.
    std::shared_ptr<KeptStatement> runPrepared(const QString& sql, const QVariantList& binds);
    std::shared_ptr<KeptStatement> prepareKept(const QString& sql);
    void dropIdleKept();
    bool runKept(KeptStatement& kept, const QVariantList& binds);
    bool runOnServer(KeptStatement& kept, const QVariantList& binds);
    // The read of a kept statement is over: it lets go of what it read.
    void finishKept(KeptStatement& kept);
    // A step of a kept SQLite statement failed part-way through its rows.
    [[noreturn]] void failStep(KeptStatement& kept);
    friend class Rows;
    // Bounds the steps of what runs next on SQLite (0: no bound); false
    // where nothing can be bounded.
    bool boundSteps(long steps);
    struct StepBoundReached {};
    long m_stepsLeft = 0;
    bool m_stepBoundHit = false;
    // Statements kept at most; past it the idle ones are let go (a text
    // built with varying parts must not keep statements without end).
    static constexpr qsizetype MaxKept = 400;
    QHash<QString, std::shared_ptr<KeptStatement>> m_prepared;
    Dialect m_dialect;
    QString m_connectionName;
    QString m_description;
    int m_depth = 0;
    QString m_workstation = QStringLiteral(""); // never null: stored as '' when no identity is set
    Operator m_operator;
    Operator m_approver;
    bool m_damaged = false;
    bool m_lost = false;
    std::function<void()> m_afterCommit;
};
