#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <sqlite3.h>
#include <libpq-fe.h>
#include <cstdlib>
#include <memory>
#include <QVariant>
#include <QVariantList>
#include "data/Database.h"
#include "data/TurkishCollation.h"
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

// The median time of a measured step over runs, each run optionally
// prepared outside the measurement.
inline double medianMs(int runs, const std::function<void(int)>& prepare, const std::function<void(int)>& measured)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare(i);
        QElapsedTimer timer;
        timer.start();
        measured(i);
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (t.empty())
        return 0;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// One measured step: what runs before it (untimed) and what is timed.
struct BenchStep {
    std::function<void(int)> prepare;
    std::function<void(int)> measured;
};

// The medians of two steps timed in turns (a, b, a, b, …), so a disk or a
// processor busy with something else weighs on both alike: the program's
// step and its minimum.
inline std::pair<double, double> pairedMediansMs(int runs, const BenchStep& a, const BenchStep& b)
{
    std::vector<double> ta, tb;
    auto once = [](const BenchStep& s, int i, std::vector<double>& into) {
        if (s.prepare)
            s.prepare(i);
        QElapsedTimer timer;
        timer.start();
        s.measured(i);
        into.push_back(timer.nsecsElapsed() / 1e6);
    };
    for (int i = 0; i < runs; ++i) {
        once(a, i, ta);
        once(b, i, tb);
    }
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

// The real minimum a posting or a read is compared with: the same
// statements through the database's own client library, each prepared once
// and kept for the connection's life. On SQLite: its C API on the same file,
// set up as the program sets up its own connection (WAL, synchronous=FULL,
// the Turkish collation). On PostgreSQL: libpq's prepared statements on
// the same server, values sent as text.
class BareStatements {
public:
    // A bound value: a whole number, a text, or NULL.
    struct Value {
        enum class Kind { Int, Text, Null } kind = Kind::Null;
        qint64 i = 0;
        QByteArray t;
        Value() = default;
        template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
        Value(I v) : kind(Kind::Int), i(static_cast<qint64>(v))
        {
        }
        Value(const QString& v) : kind(Kind::Text), t(v.toUtf8()) {}
        Value(const char* v) : kind(Kind::Text), t(v) {}
        // A value the program's own statements bind (a number, a text, NULL).
        static Value of(const QVariant& v)
        {
            if (v.isNull())
                return {};
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool: return Value(v.toLongLong());
            default: return Value(v.toString());
            }
        }
    };

    virtual ~BareStatements() = default;
    // Runs a statement once, unprepared (BEGIN, COMMIT, a setting).
    virtual void exec(const char* sql) = 0;
    // Runs the kept statement with its values ("?" marks them), every row
    // stepped and every column read; the first column of the first row (0
    // when there is none).
    virtual qint64 run(const std::string& sql, const std::vector<Value>& values) = 0;
    qint64 run(const std::string& sql, std::initializer_list<Value> values)
    {
        return run(sql, std::vector<Value>(values));
    }
    // run() given about `steps` steps of SQLite's virtual machine, as the
    // program bounds a read; false when it was cut short. A server runs it
    // whole.
    virtual bool runWithin(long steps, const std::string& sql, const std::vector<Value>& values)
    {
        (void)steps;
        run(sql, values);
        return true;
    }
    // The same with the values a core condition carries.
    qint64 runWith(const QString& sql, const QVariantList& values)
    {
        std::vector<Value> v;
        for (const QVariant& x : values)
            v.push_back(Value::of(x));
        return run(sql.toStdString(), v);
    }
    // Rows the last run stepped, and its first row's columns as numbers.
    int rows() const { return m_rows; }
    // Every row of the last run, each column as text (kept only after
    // keepRows(true)): for copying rows as a posting copies them.
    void keepRows(bool keep) { m_keep = keep; }
    const std::vector<std::vector<QByteArray>>& keptRows() const { return m_kept_rows; }
    qint64 firstRow(int column) const { return column < int(m_first.size()) ? m_first[size_t(column)] : 0; }

protected:
    int m_rows = 0;
    std::vector<qint64> m_first;
    bool m_keep = false;
    std::vector<std::vector<QByteArray>> m_kept_rows;
};

class BareSqlite : public BareStatements {
public:
    explicit BareSqlite(const QString& file)
    {
        if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK)
            std::fprintf(stderr, "bare: cannot open %s\n", qPrintable(file));
        sqlite3_busy_timeout(m_db, 10000);
        TurkishCollation::install(m_db);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
    }
    ~BareSqlite() override
    {
        for (auto& [sql, st] : m_kept)
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    sqlite3* handle() const { return m_db; }
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;

    // BEGIN and COMMIT are kept prepared too: the least SQLite does.
    void exec(const char* sql) override { run(std::string(sql), {}); }
    bool runWithin(long steps, const std::string& sql, const std::vector<Value>& values) override
    {
        m_stepsLeft = steps;
        m_cut = false;
        sqlite3_progress_handler(
            m_db, 1000,
            [](void* p) -> int {
                auto* b = static_cast<BareSqlite*>(p);
                b->m_stepsLeft -= 1000;
                if (b->m_stepsLeft > 0)
                    return 0;
                b->m_cut = true;
                return 1;
            },
            this);
        run(sql, values);
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return !m_cut;
    }
    using BareStatements::run;
    qint64 run(const std::string& sql, const std::vector<Value>& values) override
    {
        sqlite3_stmt*& st = m_kept[sql];
        if (!st && sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare: %s: %s\n", sql.c_str(), sqlite3_errmsg(m_db));
            return 0;
        }
        int i = 1;
        for (const Value& v : values) {
            switch (v.kind) {
            case Value::Kind::Int: sqlite3_bind_int64(st, i, v.i); break;
            case Value::Kind::Text: sqlite3_bind_text(st, i, v.t.constData(), int(v.t.size()), SQLITE_TRANSIENT); break;
            case Value::Kind::Null: sqlite3_bind_null(st, i); break;
            }
            ++i;
        }
        m_rows = 0;
        m_first.clear();
        m_kept_rows.clear();
        int rc;
        const int columns = sqlite3_column_count(st);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (m_rows++ == 0)
                for (int c = 0; c < columns; ++c)
                    m_first.push_back(sqlite3_column_int64(st, c));
            // Each column read as the program reads it: numbers as numbers,
            // texts as their bytes.
            if (m_keep) {
                m_kept_rows.emplace_back();
                for (int c = 0; c < columns; ++c)
                    m_kept_rows.back().emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            } else {
                for (int c = 0; c < columns; ++c)
                    if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                        sqlite3_column_text(st, c);
                    else
                        sqlite3_column_int64(st, c);
            }
        }
        if (rc != SQLITE_DONE && !m_cut)
            std::fprintf(stderr, "bare: %s: %s\n", sql.c_str(), sqlite3_errmsg(m_db));
        sqlite3_reset(st);
        return firstRow(0);
    }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_kept;
    long m_stepsLeft = 0;
    bool m_cut = false;
};

class BarePostgres : public BareStatements {
public:
    explicit BarePostgres(const QString& uri)
    {
        m_conn = PQconnectdb(uri.toUtf8().constData());
        if (PQstatus(m_conn) != CONNECTION_OK)
            std::fprintf(stderr, "bare: cannot connect to %s: %s\n", qPrintable(uri), PQerrorMessage(m_conn));
        exec("SET client_min_messages TO WARNING");
    }
    ~BarePostgres() override { PQfinish(m_conn); }
    BarePostgres(const BarePostgres&) = delete;
    BarePostgres& operator=(const BarePostgres&) = delete;

    void exec(const char* sql) override
    {
        // SQLite's way of taking the write lock up front is, on a server, a
        // transaction and the lock every posting takes first (the
        // program's own statement, kept).
        const bool posting = std::string(sql) == "BEGIN IMMEDIATE";
        PGresult* r = PQexec(m_conn, posting ? "BEGIN" : sql);
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            std::fprintf(stderr, "bare: %s: %s\n", sql, PQerrorMessage(m_conn));
        PQclear(r);
        if (posting)
            run("SELECT 1 FROM pg_advisory_xact_lock(7000001)", {});
    }
    using BareStatements::run;
    qint64 run(const std::string& sql, const std::vector<Value>& values) override
    {
        auto found = m_kept.find(sql);
        if (found == m_kept.end()) {
            const std::string name = "k" + std::to_string(m_kept.size());
            PGresult* r = PQprepare(m_conn, name.c_str(), numbered(sql).c_str(), 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok)
                std::fprintf(stderr, "bare: %s: %s\n", sql.c_str(), PQerrorMessage(m_conn));
            PQclear(r);
            if (!ok)
                return 0;
            found = m_kept.emplace(sql, name).first;
        }
        std::vector<std::string> texts;
        texts.reserve(values.size());
        std::vector<const char*> params;
        for (const Value& v : values) {
            switch (v.kind) {
            case Value::Kind::Int: texts.push_back(std::to_string(v.i)); params.push_back(texts.back().c_str()); break;
            case Value::Kind::Text: texts.emplace_back(v.t.constData(), size_t(v.t.size())); params.push_back(texts.back().c_str()); break;
            case Value::Kind::Null: texts.emplace_back(); params.push_back(nullptr); break;
            }
        }
        PGresult* r = PQexecPrepared(m_conn, found->second.c_str(), int(params.size()), params.data(), nullptr,
                                     nullptr, 0);
        m_rows = 0;
        m_first.clear();
        m_kept_rows.clear();
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            m_rows = PQntuples(r);
            const int columns = PQnfields(r);
            for (int row = 0; row < m_rows; ++row) {
                if (m_keep)
                    m_kept_rows.emplace_back();
                for (int c = 0; c < columns; ++c) {
                    const char* v = PQgetvalue(r, row, c);
                    if (m_keep)
                        m_kept_rows.back().emplace_back(v);
                }
            }
            if (m_rows > 0)
                for (int c = 0; c < columns; ++c)
                    m_first.push_back(std::strtoll(PQgetvalue(r, 0, c), nullptr, 10));
        } else if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "bare: %s: %s\n", sql.c_str(), PQerrorMessage(m_conn));
        }
        PQclear(r);
        return firstRow(0);
    }

private:
    // "?" marks become $1, $2, … (outside quoted names and texts).
    static std::string numbered(const std::string& sql)
    {
        std::string out;
        char quote = 0;
        int n = 0;
        for (char c : sql) {
            if (quote) {
                if (c == quote)
                    quote = 0;
                out += c;
            } else if (c == '\'' || c == '"') {
                quote = c;
                out += c;
            } else if (c == '?') {
                out += '$' + std::to_string(++n);
            } else {
                out += c;
            }
        }
        return out;
    }

    PGconn* m_conn = nullptr;
    std::map<std::string, std::string> m_kept;
};

// Whether a benchmark's target names a PostgreSQL server rather than a file.
inline bool isServerUri(const QString& target)
{
    return target.startsWith(QLatin1String("postgresql://")) || target.startsWith(QLatin1String("postgres://"));
}

// The program's connection to a target (a file or a server's URI) and the
// bare statements beside it.
inline std::unique_ptr<Database> openTarget(const QString& target)
{
    return isServerUri(target) ? Database::openPostgres(target) : Database::openSqlite(target);
}

inline std::unique_ptr<BareStatements> bareFor(const QString& target)
{
    if (isServerUri(target))
        return std::make_unique<BarePostgres>(target);
    return std::make_unique<BareSqlite>(target);
}

// "SQLite" or "PostgreSQL", as the tables name their database.
inline const char* engineOf(const QString& target)
{
    return isServerUri(target) ? "PostgreSQL" : "SQLite, synchronous=FULL";
}

// What was written is on the disk before anything is timed (a copy of a
// large database would otherwise still be written back while measuring).
inline void syncDisks()
{
    ::sync();
}


// The customer name search's statements as the program runs them, a page
// of `limit` names: on SQLite with its trigram index and a text of three
// letters or more, the names walked in order for `walkSteps` and,
// past it, the index counted and its matches sorted (fewer than 1000) or
// the walk run whole; otherwise the walk. `db` gives the dialect's words.
// A trigram index's own statements, bare, as a search runs them before its
// page: whether the index serves the text (SQLite, built, three letters or
// more) and whether fewer than `many` of its rows hold it (its phrase:
// the text in double quotes).
inline QString barePhrase(const QString& text)
{
    QString phrase = text;
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + phrase + QLatin1Char('"');
}
inline bool bareIndexServes(BareStatements& bare, const Database& db, const char* index, const QString& text)
{
    return db.dialect() == Database::Dialect::SQLite && text.size() >= 3
           && bare.run("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", {index}) == 1;
}
inline bool bareFewMatches(BareStatements& bare, const char* index, const QString& text, int many = 1000)
{
    const std::string t = std::string("\"") + index + '"';
    return bare.run("SELECT count(*) FROM (SELECT 1 FROM " + t + " WHERE " + t + " MATCH ? LIMIT ?)",
                    {barePhrase(text), many})
           < many;
}

inline void bareNameSearch(BareStatements& bare, const Database& db, long walkSteps, const QString& text, int limit)
{
    const std::string select = "SELECT \"MusteriNo\", \"AdiSoyadi\", \"TelefonNumarasi\", \"FaturaAdresi\", "
                               "\"Aciklama\", \"ToplamBorc\", \"BabaAdi\" FROM \"Musteriler\" WHERE ";
    const std::string like = "\"AdiSoyadi\" " + db.likeOperator().toStdString() + " ? ESCAPE '\\'";
    const std::string order =
        (QStringLiteral(" ORDER BY ") + TurkishCollation::orderBy(db, QStringLiteral("\"AdiSoyadi\""))
         + QStringLiteral(", \"MusteriNo\" LIMIT ? OFFSET ?"))
            .toStdString();
    const QString pattern = Database::containsPattern(text);
    const std::string walk = select + like + order;
    if (!bareIndexServes(bare, db, "musteri_arama", text)) {
        bare.run(walk, {pattern, limit, 0});
        return;
    }
    if (bare.runWithin(walkSteps, walk, {pattern, limit, 0}))
        return;
    if (bareFewMatches(bare, "musteri_arama", text))
        bare.run(select + "\"MusteriNo\" IN (SELECT rowid FROM \"musteri_arama\" WHERE \"musteri_arama\" MATCH ?) AND "
                     + like + order,
                 {barePhrase(text), pattern, limit, 0});
    else
        bare.run(walk, {pattern, limit, 0});
}

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

// The database file of a generated folder (or the file itself).
inline QString databaseFileOf(const QString& folderOrFile)
{
    return QFileInfo(folderOrFile).isDir() ? folderOrFile + QStringLiteral("/veritabani.db") : folderOrFile;
}

// Makes a database with gen_data into the folder (orders: its size).
inline bool generateDatabase(const QString& folder, const QString& orders = QStringLiteral("1000000"))
{
    const QString gen = QCoreApplication::applicationDirPath() + QStringLiteral("/gen_data");
    std::printf("generating %s (%s orders) with %s ...\n", qPrintable(folder), qPrintable(orders), qPrintable(gen));
    std::fflush(stdout);
    if (QProcess::execute(gen, {folder, orders}) == 0)
        return true;
    std::fprintf(stderr, "gen_data failed\n");
    return false;
}

// A copy of the large database to measure on (postings grow it): the given
// folder or file, or one generated in tmp. Empty when it cannot be had.
inline QString largeDatabaseCopy(const QString& given, const QTemporaryDir& tmp)
{
    QString large = given;
    if (large.isEmpty()) {
        large = tmp.filePath(QStringLiteral("buyuk"));
        if (!generateDatabase(large))
            return QString();
    }
    const QString copy = tmp.filePath(QStringLiteral("buyuk-kopya.db"));
    if (!QFile::copy(databaseFileOf(large), copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(databaseFileOf(large)));
        return QString();
    }
    syncDisks();
    return copy;
}

#include <QUrl>

// The two databases a benchmark compares, empty and large, and the minimum
// beside each. Given a data folder or a file (or nothing: gen_data makes
// one), they are a new file and a copy of the large one in tmp, written to
// the disk before timing. Given a server's URI ("postgresql://…"), they are
// two databases made on that server for the run and dropped after it: an
// empty one, and a copy of the URI's own database (its template), so the
// postings timed never add to the filled database others measure too.
class BenchTargets {
public:
    BenchTargets(const QString& given, const QTemporaryDir& tmp)
    {
        if (!isServerUri(given)) {
            m_large = largeDatabaseCopy(given, tmp);
            m_empty = tmp.filePath(QStringLiteral("bos.db"));
            syncDisks();
            return;
        }
        m_server = given;
        const QString suffix = QString::number(::getpid());
        m_emptyName = QStringLiteral("kalvero_olcum_") + suffix;
        m_largeName = QStringLiteral("kalvero_olcum_buyuk_") + suffix;
        const QString sourceName = QUrl(given).path().mid(1);
        const std::string source = sourceName.toStdString();
        // Commands go through a database that is neither copied nor the
        // empty one's template.
        m_commandsOn = sourceName == QLatin1String("postgres") ? QStringLiteral("template1") : QStringLiteral("postgres");
        // A file copy of the filled database (no other session may be on it).
        if (!serverCommand("CREATE DATABASE \"" + m_largeName.toStdString() + "\" TEMPLATE \"" + source
                           + "\" STRATEGY FILE_COPY"))
            return;
        syncDisks();
        m_large = uriOf(m_largeName);
        if (!serverCommand("CREATE DATABASE \"" + m_emptyName.toStdString() + "\" TEMPLATE template0"))
            return;
        m_empty = uriOf(m_emptyName);
    }
    ~BenchTargets()
    {
        if (!m_empty.isEmpty() && !m_server.isEmpty())
            serverCommand("DROP DATABASE IF EXISTS \"" + m_emptyName.toStdString() + "\" WITH (FORCE)");
        if (!m_large.isEmpty() && !m_server.isEmpty())
            serverCommand("DROP DATABASE IF EXISTS \"" + m_largeName.toStdString() + "\" WITH (FORCE)");
    }
    BenchTargets(const BenchTargets&) = delete;
    BenchTargets& operator=(const BenchTargets&) = delete;

    bool ok() const { return !m_large.isEmpty() && !m_empty.isEmpty(); }
    const QString& empty() const { return m_empty; }
    const QString& large() const { return m_large; }
    bool onServer() const { return !m_server.isEmpty(); }
    const char* engine() const { return engineOf(m_large); }

private:
    QString uriOf(const QString& database) const
    {
        QUrl url(m_server);
        url.setPath(QLatin1Char('/') + database);
        return url.toString();
    }
    // No session may stay on a database copied or dropped: each command
    // runs on a connection of its own to m_commandsOn.
    bool serverCommand(const std::string& sql) const
    {
        PGconn* c = PQconnectdb(uriOf(m_commandsOn).toUtf8().constData());
        bool ok = PQstatus(c) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(c, sql.c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (!ok)
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), PQerrorMessage(c));
        PQfinish(c);
        return ok;
    }

    QString m_server, m_commandsOn, m_emptyName, m_largeName, m_empty, m_large;
};

// The one table the posting and list benchmarks print: each action on the
// empty and the large database, its minimum (the same statements bare, see
// BareStatements), their ratio, and whether the action grows with the
// tables (large over empty; "yes" beyond 2× and 0.1 ms).
class BenchTable {
public:
    // A figure and its minimum (0: the action has no bare counterpart).
    struct Pair {
        double ms = 0, minimum = 0;
    };

    void add(const char* action, Pair empty, Pair large) { m_rows.push_back({action, empty, large}); }

    void print(const char* title, const char* engine, int runs) const
    {
        std::printf("\n%s — %s, median of %d runs; minimum: the same statements bare, prepared once\n", title,
                    engine, runs);
        std::printf("%-46s | %9s %9s %6s | %9s %9s %6s | %s\n", "action", "empty ms", "min ms", "ratio", "large ms",
                    "min ms", "ratio", "grows");
        for (const Row& r : m_rows) {
            // Padded by characters, not bytes: the actions are Turkish.
            std::string action = r.action;
            action.append(size_t(std::max<qsizetype>(0, 46 - QString::fromStdString(r.action).size())), ' ');
            std::printf("%s | %9.3f %9s %6s | %9.3f %9s %6s | %s\n", action.c_str(), r.empty.ms,
                        number(r.empty.minimum, "%.3f").c_str(), ratio(r.empty).c_str(), r.large.ms,
                        number(r.large.minimum, "%.3f").c_str(), ratio(r.large).c_str(), grows(r).c_str());
        }
        std::fflush(stdout);
    }

private:
    struct Row {
        std::string action;
        Pair empty, large;
    };
    static std::string number(double v, const char* format)
    {
        if (v <= 0)
            return "-";
        char b[32];
        std::snprintf(b, sizeof b, format, v);
        return b;
    }
    static std::string ratio(const Pair& p) { return p.minimum > 0 ? number(p.ms / p.minimum, "%.2f") : "-"; }
    static std::string grows(const Row& r)
    {
        if (r.empty.ms <= 0)
            return "-";
        const double factor = r.large.ms / r.empty.ms;
        char b[32];
        std::snprintf(b, sizeof b, "%s (%.1f×)", factor > 2 && r.large.ms - r.empty.ms > 0.1 ? "yes" : "no", factor);
        return b;
    }

    std::vector<Row> m_rows;
};
