// Held intakes, templates and the update, in one run:
//   - holding a 10-line intake, resuming it and applying a four-operation
//     template, on an empty and a large database, against the same rows
//     written bare (SQLite's C API, statements prepared once) in one
//     transaction;
//   - the program's start-up with the update address empty, with a server
//     answering "no update" and with a server that never answers (bounded
//     by the check's time-out);
//   - a 50 MB download with its checks and the replacement, against a bare
//     download of the same file, on loopback.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_holds [large-folder] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "../tests/support/FakeUpdateServer.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "intake/IntakeSession.h"
#include "intake/OperationTemplates.h"
#include "settings/SettingsStore.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDownload.h"
#include "update/UpdateTexts.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Medians in milliseconds: the program's own hold, resume and template paths, and the same rows
// written by hand through bare statements.
struct Figures {
    double hold = 0, resume = 0, applyTemplate = 0;
    double bareHold = 0, bareResume = 0, bareTemplate = 0;
};

// Runs on one database file with its own settings folder; called once for an empty file and once
// for the large copy so their numbers line up.
Figures measureHolds(const QString& file, const QString& settingsDir, int runs)
{
    auto db = Database::openSqlite(file);
    db->migrate();
    db->setWorkstation(QStringLiteral("olcum"));
    SettingsStore settings(settingsDir);
    // Removes templates 1 to 4 and held slots 1 to 3 before template 1 is given its operations, so
    // rows left from an earlier run don't enter the timings.
    for (int n = 1; n <= 4; ++n)
        db->remove(TableNames::operationTemplate(n));
    for (int s = 1; s <= 3; ++s)
        db->remove(TableNames::heldIntake(s));
    const QList<Operation> ops = WorkingList::catalogue(*db);
    // i % ops.size() wraps the catalogue: with three operations the fourth entry reuses the first.
    for (int i = 0; i < 4; ++i)
        OperationTemplates::add(*db, 1, ops.at(i % ops.size()), QStringLiteral("ÖLÇÜM"));
    IntakeSession s(*db, settings);
    // Untimed preparation before each hold: a fresh session with a customer and ten lines; setting
    // the multiplier before each addOperation gives line i the quantity i+1, the same numbers
    // lineRow writes bare.
    auto fill = [&](int) {
        s.reset();
        s.setName(QStringLiteral("ÖLÇÜM MÜŞTERİ"));
        s.setPhone(QStringLiteral("05321112233"));
        s.setHazelnut(AmountInput::fromText(QStringLiteral("1000")));
        for (int i = 0; i < 10; ++i) {
            s.multiplier(i + 1);
            s.addOperation(ops.at(i % ops.size()).name);
        }
    };
    Figures f;
    // fill prepares each run and only touchSlot(1) on the filled session is timed: that is the
    // hold.
    f.hold = medianMs(runs, fill, [&](int) { s.touchSlot(1); });
    // The preparation fills and holds in slot 1, so the timed second touch of the same slot brings
    // the intake back.
    f.resume = medianMs(runs, [&](int i) {
        fill(i);
        s.touchSlot(1);
    }, [&](int) { s.touchSlot(1); });
    // Each run starts from an empty session with 100 of hazelnut and a multiplier of 10, then
    // times applying template 1.
    f.applyTemplate = medianMs(runs, [&](int) {
        s.reset();
        s.setHazelnut(AmountInput::fromText(QStringLiteral("100")));
        s.multiplier(10);
    }, [&](int) { s.applyTemplate(1); });
    // Leaves the session empty before the working list is written by hand.
    s.reset();

    // The same rows by hand, in one transaction each.
    const QString mine = QStringLiteral("\"IstasyonKimligi\"=?");
    // Row for working-list line i with quantity i+1 and amount price × (i+1), stamped with this
    // workstation.
    auto lineRow = [&](int i) {
        return Row{{QStringLiteral("IslemAdi"), ops.at(i % ops.size()).name},
                   {QStringLiteral("miktar"), Money::fromInt(i + 1).toDb()},
                   {QStringLiteral("fiyat"), ops.at(i % ops.size()).price.toDb()},
                   {QStringLiteral("tutar"), (ops.at(i % ops.size()).price * Money::fromInt(i + 1)).toDb()},
                   {TableNames::WorkstationColumn, db->workstation()}};
    };
    // Bare counterpart of fill: this workstation's working lines are removed and ten rows inserted
    // through the database layer, untimed.
    auto fillBare = [&](int) {
        db->remove(TableNames::WorkingList, mine, {db->workstation()});
        for (int i = 0; i < 10; ++i)
            db->insert(TableNames::WorkingList, lineRow(i));
    };
    // The same statements bare (SQLite's C API, each prepared once), in one
    // transaction each: the real minimum.
    BareSqlite bare(file);
    const std::string working = Database::q(TableNames::WorkingList).toStdString();
    const std::string station = Database::q(TableNames::WorkstationColumn).toStdString();
    const std::string insertLine = "INSERT INTO " + working + " (\"IslemAdi\", \"miktar\", \"fiyat\", \"tutar\", "
                                   + station + ") VALUES (?, ?, ?, ?, ?)";
    const std::string removeMine = "DELETE FROM " + working + " WHERE " + station + "=?";
    // Stored amounts come back as integer text; this turns them into the plain money text the hold
    // table's columns receive.
    auto money = [](const QByteArray& stored) { return Money::fromDb(QVariant(stored.toLongLong())).toPlainText(); };
    auto bareHold = [&] {
        // IMMEDIATE takes the write lock at BEGIN, so the read and the writes that follow share
        // one transaction without upgrading a read lock midway.
        bare.exec("BEGIN IMMEDIATE");
        bare.keepRows(true);
        bare.run("SELECT \"IslemAdi\", \"miktar\", \"fiyat\", \"tutar\" FROM " + working + " WHERE " + station
                     + "=? ORDER BY \"ID\"",
                 {db->workstation()});
        bare.keepRows(false);
        // The four columns of each working line in ID order: r[0] the name, r[1] to r[3] quantity,
        // price and amount.
        const auto rows = bare.keptRows();
        // One held row per working line: customer name, operation, quantity, phone, price, amount
        // and the hazelnut text "1000", the same values fill gave the session.
        for (const auto& r : rows)
            bare.run("INSERT INTO \"BeklemeHizmetTablo2\" (\"Alan2\", \"Alan4\", \"Alan5\", \"Alan6\", \"Alan7\", "
                     "\"Alan8\", \"Alan9\") VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {"ÖLÇÜM MÜŞTERİ", QString::fromUtf8(r[0]), money(r[1]), "05321112233", money(r[2]), money(r[3]),
                      "1000"});
        // The hold ends with the workstation's working list emptied inside the same transaction.
        bare.run(removeMine, {db->workstation()});
        bare.exec("COMMIT");
    };
    f.bareHold = medianMs(runs, fillBare, [&](int) { bareHold(); });
    // As for the program's resume, each run first fills and holds bare, then the timed part reads
    // the held rows back.
    f.bareResume = medianMs(runs, [&](int i) {
        fillBare(i);
        bareHold();
    }, [&](int) {
        bare.exec("BEGIN IMMEDIATE");
        bare.keepRows(true);
        bare.run("SELECT \"Alan4\", \"Alan5\", \"Alan7\", \"Alan8\" FROM \"BeklemeHizmetTablo2\" ORDER BY \"Kimlik\"", {});
        bare.keepRows(false);
        const auto rows = bare.keptRows();
        bare.run(removeMine, {db->workstation()});
        // Held amounts are text again; parseOrZero turns each into money units for the working
        // list's integer columns, with zero for text that doesn't parse.
        auto units = [](const QByteArray& text) { return Money::parseOrZero(QString::fromUtf8(text))->units(); };
        for (const auto& r : rows)
            bare.run(insertLine, {QString::fromUtf8(r[0]), units(r[1]), units(r[2]), units(r[3]), db->workstation()});
        // Removes every held row, not only this workstation's, before committing.
        bare.run("DELETE FROM \"BeklemeHizmetTablo2\"", {});
        bare.exec("COMMIT");
    });
    // Preparation empties the working list; the timed part inserts four template lines with
    // quantities 1 to 4 in one transaction.
    f.bareTemplate = medianMs(runs, [&](int) { db->remove(TableNames::WorkingList, mine, {db->workstation()}); }, [&](int) {
        bare.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < 4; ++i) {
            const Operation& op = ops.at(i % ops.size());
            bare.run(insertLine, {op.name, Money::fromInt(i + 1).units(), op.price.units(),
                                  (op.price * Money::fromInt(i + 1)).units(), db->workstation()});
        }
        bare.exec("COMMIT");
    });
    // Leaves this workstation's working list empty after the last measurement.
    db->remove(TableNames::WorkingList, mine, {db->workstation()});
    return f;
}

// Milliseconds from the program's start until it has shown its main window
// and ended (KALVERO_EXIT_AFTER_SHOW): the whole start with its first paint,
// which the update check's event loop may run earlier. The event loop keeps
// serving the fake update server meanwhile.
double startOnce(const QString& dataFolder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen platform so the program can show its window without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KALVERO_DATA_DIR"), dataFolder);
    env.insert(QStringLiteral("KALVERO_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    env.insert(QStringLiteral("KALVERO_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    // The program is looked for relative to this benchmark's own folder.
    p.start(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../src/app/kalvero")), {});
    double shown = 0;
    QByteArray out;
    // Polls in 5 ms steps: processEvents lets the fake update server in this process answer, and
    // stdout is gathered until the marker line appears.
    while (p.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        p.waitForReadyRead(5);
        out += p.readAllStandardOutput();
        if (shown == 0 && out.contains("KALVERO_SHOWN "))
            shown = 1;
    }
    // The time is taken after the process has ended, so it includes the exit; a start that never
    // printed the marker returns 0 and prints the program's stderr.
    if (shown != 0)
        shown = t.nsecsElapsed() / 1e6;
    else
        std::fprintf(stderr, "program did not show its window:\n%s\n", p.readAllStandardError().constData());
    return shown;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Thirty-one runs unless a count is given as the second argument.
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 31;
    QTemporaryDir tmp;
    const QString copy = largeDatabaseCopy(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), tmp);
    if (copy.isEmpty())
        return 1;
    // The empty side uses a new file in the temporary folder, the large side the copy.
    const Figures empty = measureHolds(tmp.filePath(QStringLiteral("bos.db")), tmp.filePath(QStringLiteral("ayar-bos")), runs);
    const Figures big = measureHolds(copy, tmp.filePath(QStringLiteral("ayar-buyuk")), runs);

    std::printf("held intakes and templates, median of %d runs (SQLite, synchronous=FULL)\n", runs);
    std::printf("%-44s %12s %12s\n", "", "empty", "large");
    auto row = [](const char* what, double a, double b) { std::printf("%-44s %9.3f ms %9.3f ms\n", what, a, b); };
    auto ratio = [](const char* what, double a, double b) { std::printf("%-44s %9.2f    %9.2f     (aim < 2)\n", what, a, b); };
    row("hold a 10-line intake", empty.hold, big.hold);
    row("resume it", empty.resume, big.resume);
    row("apply a four-operation template", empty.applyTemplate, big.applyTemplate);
    row("minimum (C API, kept statements), hold", empty.bareHold, big.bareHold);
    row("minimum (C API, kept statements), resume", empty.bareResume, big.bareResume);
    row("minimum (C API, kept statements), template", empty.bareTemplate, big.bareTemplate);
    ratio("ratio hold / bare", empty.hold / empty.bareHold, big.hold / big.bareHold);
    ratio("ratio resume / bare", empty.resume / empty.bareResume, big.resume / big.bareResume);
    ratio("ratio template / bare", empty.applyTemplate / empty.bareTemplate, big.applyTemplate / big.bareTemplate);

    // ---- start-up with the update check
    const int startRuns = std::max(3, runs / 6);
    const QString folder = tmp.filePath(QStringLiteral("program"));
    QDir().mkpath(folder);
    // The program's data folder gets the large database under the file name it opens.
    QFile::copy(databaseFileOf(copy), folder + QStringLiteral("/veritabani.db"));
    syncDisks();
    SettingsStore settings(folder + QStringLiteral("/ayarlar"));
    FakeUpdateServer server;
    // The server answers the check with the version the program already has, so the check finds no
    // update.
    server.answers["/check_version.php"].body =
        QByteArrayLiteral("{\"success\":true,\"version\":\"") + UpdateTexts::CurrentVersion.toLatin1()
        + QByteArrayLiteral("\",\"download_url\":\"/indir\"}");
    // The two cases take turns, so a change in the machine's load meets both.
    std::vector<double> empties, checks;
    // Requests the server has logged so far; the difference afterwards counts the checks that
    // reached it.
    const int before = int(server.targets.size());
    // startRuns+1 rounds: round 0 warms up and is dropped; with 31 runs startRuns is 5, so five
    // starts of each case remain.
    for (int i = 0; i <= startRuns; ++i) {
        // Settings are rewritten before each start: an empty update address, then the fake
        // server's.
        settings.write(Setting::GuncellemeAdresi, QString());
        const double e = startOnce(folder);
        settings.write(Setting::GuncellemeAdresi, server.address());
        const double c = startOnce(folder);
        if (i == 0)
            continue; // warm-up
        empties.push_back(e);
        checks.push_back(c);
    }
    const int asked = int(server.targets.size()) - before;
    // Sorted copy, middle element: index 2 of 5; with an even count it takes the upper of the two
    // middle values.
    auto medianOf = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double noAddress = medianOf(empties);
    const double noUpdate = medianOf(checks);
    // The server stops answering, so each start waits for the check's time-out.
    server.answersAtAll = false;
    const double silent = medianMs(3, nullptr, [&](int) { startOnce(folder); });
    std::printf("\nstart-up to the main window and exit, large database, median of %d runs (taking turns)\n", startRuns);
    std::printf("%-44s %9.1f ms\n", "update address empty", noAddress);
    std::printf("%-44s %9.1f ms   ratio %.2f (aim < 1.2; %d checks reached the server)\n", "server answers \"no update\"",
                noUpdate, noUpdate / noAddress, asked);
    std::printf("%-44s %9.1f ms   ratio %.2f (bounded by the %d ms time-out)\n", "server never answers (3 runs)", silent,
                silent / noAddress, UpdateCheck::TimeoutMs);

    // ---- a 50 MB download: checks and replacement against a bare download
    QByteArray payload;
    {
        QFile f(QStringLiteral("/usr/bin/true"));
        // If the file can't be read, the payload is 50 MB of zeros.
        if (f.open(QIODevice::ReadOnly))
            payload = f.readAll();
    }
    payload.resize(50 * 1024 * 1024, '\0'); // still the same ELF program at its start
    server.answersAtAll = true;
    server.answers["/indir/KALVERO"].body = payload;
    const QUrl url(server.address() + QStringLiteral("/indir/KALVERO"));
    const QString dl = tmp.filePath(QStringLiteral("indirme"));
    QDir().mkpath(dl);
    const QString program = dl + QStringLiteral("/KALVERO");
    const int dlRuns = 5;
    int restarts = 0;
    // Before each run the target is replaced by a copy of /usr/bin/false, so each download has a
    // file to replace.
    const double checked = medianMs(dlRuns, [&](int) {
        QFile::remove(program);
        QFile::copy(QStringLiteral("/usr/bin/false"), program);
    }, [&](int) {
        // Expected size and SHA-256 of the payload are the checks; the callback counts each
        // replacement it reports.
        UpdateDownload d(url, {payload.size(), QCryptographicHash::hash(payload, QCryptographicHash::Sha256)}, program,
                         [&](const QString&) { ++restarts; });
        QEventLoop loop;
        QObject::connect(&d, &UpdateDownload::replaced, &loop, &QEventLoop::quit);
        // A failure is printed and still ends the loop, so a failed run is timed as well.
        QObject::connect(&d, &UpdateDownload::failed, &loop, [&](const QString& why) {
            std::fprintf(stderr, "download failed: %s\n", qPrintable(why));
            loop.quit();
        });
        d.start();
        loop.exec();
    });
    // Same URL fetched by plain Qt networking, each chunk written as it arrives; the final readAll
    // takes whatever is left after finished.
    const double bare = medianMs(dlRuns, nullptr, [&](int) {
        QNetworkAccessManager manager;
        QFile out(dl + QStringLiteral("/bare"));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] { out.write(reply->readAll()); });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        out.write(reply->readAll());
        out.close();
        delete reply;
    });
    std::printf("\n50 MB update on loopback, median of %d runs (%d replacements)\n", dlRuns, restarts);
    std::printf("%-44s %9.1f ms\n", "download, checks, fsync and rename", checked);
    std::printf("%-44s %9.1f ms\n", "bare download into a file", bare);
    std::printf("%-44s %9.2f    (aim < 1.5)\n", "ratio", checked / bare);
    return 0;
}
