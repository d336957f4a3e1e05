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
// statements through SQLite's own API on the same file, each prepared once
// and kept, on a connection set up as the program sets up its own (WAL,
// synchronous=FULL).
class BareSqlite {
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
    };

    explicit BareSqlite(const QString& file)
    {
        if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK)
            std::fprintf(stderr, "bare: cannot open %s\n", qPrintable(file));
        sqlite3_busy_timeout(m_db, 10000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
    }
    ~BareSqlite()
    {
        for (auto& [sql, st] : m_kept)
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    sqlite3* handle() const { return m_db; }
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;

    void exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "bare: %s: %s\n", sql, error ? error : "?");
            sqlite3_free(error);
        }
    }
    // Runs the kept statement with its values, every row stepped; the first
    // column of the first row (0 when there is none).
    qint64 run(const std::string& sql, std::initializer_list<Value> values)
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
        qint64 first = 0;
        bool seen = false;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (!seen)
                first = sqlite3_column_int64(st, 0);
            seen = true;
        }
        if (rc != SQLITE_DONE)
            std::fprintf(stderr, "bare: %s: %s\n", sql.c_str(), sqlite3_errmsg(m_db));
        sqlite3_reset(st);
        return first;
    }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_kept;
};

// What was written is on the disk before anything is timed (a copy of a
// large database would otherwise still be written back while measuring).
inline void syncDisks()
{
    ::sync();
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
