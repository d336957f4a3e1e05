// The login with 1 and with 20 operators (the PIN hash's cost is chosen so
// a login takes 0.1–0.3 s on the counter's machine), and a posting with its
// entry in the record of actions against the same posting without.
//
//   build/bench/bench_operators [folder]
#include "admin/IslemGunlugu.h"
#include "admin/Operators.h"
#include "admin/PasswordHash.h"
#include "admin/Rights.h"
#include "common/DataFolder.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes the samples by value, so sorting leaves the caller's vector as it was. For five samples it
// returns index 2, the third smallest; for an even count it returns the upper of the two middle
// values.
double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // With a folder argument the database is written there and kept; otherwise it goes into the
    // temporary folder, which is removed when tmp goes out of scope.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(folder);
    auto db = Database::openSqlite(folder + QStringLiteral("/bench_operators.db"));
    db->migrate();
    Operators ops(*db);
    // Shifting right by 20 turns bytes into MiB, e.g. 67108864 >> 20 = 64.
    std::printf("Argon2id: opslimit %llu, memlimit %zu MiB\n", PasswordHash::OpsLimit, PasswordHash::MemLimit >> 20);

    QElapsedTimer t;
    t.start();
    // Times one hash alone, so the login figures can be set against the cost of the hash itself.
    const QString made = PasswordHash::make(QStringLiteral("2580"));
    std::printf("one hash made: %.0f ms\n", double(t.nsecsElapsed()) / 1e6);

    // Times five logins one by one on the shared timer and returns their median. A refused login
    // is printed but still counted, so a wrong PIN shows up as the time of a refusal.
    auto loginTimes = [&](qint64 no, const QString& pin) {
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            t.restart();
            const Operators::Login in = ops.login(no, pin);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (in.kind != Operators::Login::Kind::Accepted)
                std::printf("login refused: %s\n", qPrintable(in.text));
        }
        return medianMs(ms);
    };
    // Row 1 starts with the older MD5 form; its first login rewrites it.
    t.restart();
    // Timed apart from loginTimes, so the one-time rewrite stays out of the median on the next
    // line.
    ops.login(1, QStringLiteral("1234"));
    std::printf("first login of an older MD5 row (checked, rewritten): %.0f ms\n", double(t.nsecsElapsed()) / 1e6);
    std::printf("login, 1 operator: %.0f ms (median of 5)\n", loginTimes(1, QStringLiteral("1234")));
    qint64 last = 0;
    // Adds operators 2 to 20 as cashiers with PINs 1002 to 1020. The number of the last one saved
    // is kept, so loginTimes(last, "1020") logs in as the twentieth.
    for (int i = 2; i <= 20; ++i)
        last = ops.save({0, QStringLiteral("KASİYER %1").arg(i), QStringLiteral("%1").arg(1000 + i), Operator::Role::Cashier, true}).no;
    std::printf("login, 20 operators (the last one): %.0f ms (median of 5)\n", loginTimes(last, QStringLiteral("1020")));
    t.restart();
    ops.managerByPin(QStringLiteral("1234"));
    std::printf("manager's PIN on the spot (1 manager among 20): %.0f ms\n", double(t.nsecsElapsed()) / 1e6);

    // A posting (an expense row) with and without its record, 2000 each.
    const int n = 2000;
    // Each row gets its own transaction, so the figure per posting includes a commit. Returns ms
    // per posting, e.g. 2000 postings in 600 ms give 0.300.
    auto posting = [&](bool withRecord) {
        t.restart();
        for (int i = 0; i < n; ++i)
            db->transaction([&] {
                const qint64 k = db->insert(TableNames::Expenses,
                                            {{QStringLiteral("GiderAdi"), QStringLiteral("KİRA")},
                                             {QStringLiteral("Miktar"), Money::fromInt(100).toDb()}});
                if (withRecord)
                    IslemGunlugu::write(*db, {Rights::text(Rights::Action::DeleteExpense),
                                              QStringLiteral("Masraf No: %1").arg(k), Money::fromInt(100), Money(),
                                              {}, {}});
            });
        return double(t.nsecsElapsed()) / 1e6 / n;
    };
    // Its result is thrown away, so neither timed run is the first to touch the table.
    posting(false); // warm
    const double without = posting(false);
    const double with = posting(true);
    // e.g. 0.300 ms with the record against 0.200 ms without gives a ratio of 1.50.
    std::printf("posting without record: %.3f ms, with record: %.3f ms, ratio %.2f\n", without, with, with / without);
    return 0;
}
