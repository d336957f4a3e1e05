/*
 * Exercises the update path end to end against a FakeUpdateServer on loopback. UpdateCheck builds
 * the request and turns the server's JSON into an UpdateAnswer, which is accepted as Newer only
 * when a signature under the key held by UpdateSignature covers the version, size and SHA-256.
 * UpdateDownload then fetches the file and either replaces the program or saves a package, and
 * UpdateTrial watches the first start of a replaced program. The public key is process-wide state:
 * initTestCase installs the release key, one test swaps it briefly, and cleanupTestCase clears it.
 * The download tests share runToEnd, which waits for exactly one of the four end signals, and then
 * compare files and folder listings byte for byte.
 */
#include "ExternalTools.h"
#include "FakeUpdateServer.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDownload.h"
#include "update/UpdateInstall.h"
#include "ReleaseKey.h"
#include "update/UpdateSignature.h"
#include "update/UpdateTexts.h"
#include "update/UpdateTrial.h"

#include <QFileInfo>

#include <QCryptographicHash>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <unistd.h>

namespace {

// Two distinct system binaries act as the new and the old program; the download test checks that
// both are readable, non-empty and different before relying on them.
const QString SmallProgram = QStringLiteral("/usr/bin/true");
const QString OtherProgram = QStringLiteral("/usr/bin/false");

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    // A missing or unreadable file yields an empty array, so a comparison against it fails instead
    // of aborting the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

UpdateRequest requestTo(const FakeUpdateServer& server, const QString& path = QString())
{
    // The pc and user values carry a space, '&', '=', '+' and a non-ASCII letter, so every kind of
    // character that URL encoding must escape appears in the query; path lets a test place the
    // check script below a folder on the server.
    return {server.address() + path, QStringLiteral("KALVERO-QT6"), QStringLiteral("KASA 1&2"), QStringLiteral("ayşe=x+y"),
            QString()};
}

// The signature also covers the size and SHA-256 of the seven bytes "program", which answers()
// reads back as size 7.
QByteArray answer(const char* version) { return signedAnswer(version, "program"); }

// A small Debian package as the package manager reads its start: an ar
// archive whose first member is debian-binary.
QByteArray debianPackage()
{
    // An ar archive starts with an eight-byte magic, then each member has a 60-byte header (name
    // 16, mtime 12, uid 6, gid 6, mode 8, size 10, then a backquote and newline) followed by its
    // data. Here debian-binary holds the 4 bytes "2.0\n" and control.tar.xz holds 512 filler
    // bytes, so the whole package is 8 + 60 + 4 + 60 + 512 = 644 bytes.
    QByteArray deb = "!<arch>\n";
    deb += "debian-binary   0           0     0     100644  4         `\n2.0\n";
    deb += "control.tar.xz  0           0     0     100644  512       `\n" + QByteArray(512, 'c');
    return deb;
}

// The names in a folder, hidden ones included.
QStringList namesIn(const QString& folder)
{
    // Leaving out . and .. but listing hidden and system entries means any leftover temporary
    // file, even a dot-file, makes the listing differ.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Starts the download (as nobody when asNobody and the tests run as root,
// since root writes into any folder), cancels it once cancelAt bytes
// arrived (0: never) and waits until it ended one way or another.
bool runToEnd(UpdateDownload& d, qint64 cancelAt, bool asNobody)
{
    // A short stall timeout lets the stalling-server rows end well within the 20-second wait
    // below.
    d.setStallTimeout(500);
    // These spies count end signals on their own, apart from any spies the caller holds on the
    // same object.
    QSignalSpy saved(&d, &UpdateDownload::saved);
    QSignalSpy replaced(&d, &UpdateDownload::replaced);
    QSignalSpy failed(&d, &UpdateDownload::failed);
    QSignalSpy cancelled(&d, &UpdateDownload::cancelled);
    if (cancelAt > 0)
        QObject::connect(&d, &UpdateDownload::progress, &d, [&d, cancelAt](qint64 received) {
            // Cancelling from the progress handler stops the transfer mid-body; for example, in
            // the package test's cancel row exactly 300 of the 644 bytes arrive before the server
            // stalls.
            if (received >= cancelAt)
                d.cancel();
        });
    // Rights are lowered only when running as root, because an ordinary user is already refused by
    // a read-only folder. If either seteuid call fails, the helper returns false instead of
    // running on with the wrong rights.
    const bool dropRights = asNobody && geteuid() == 0;
    if (dropRights && seteuid(65534) != 0)
        return false;
    // Only start() runs under the lowered effective uid; rights are restored before qWaitFor spins
    // the event loop.
    d.start();
    if (dropRights && seteuid(0) != 0)
        return false;
    // The predicate needs a total of exactly one, so at any check where two end signals have fired
    // (say failed, then cancelled) it does not hold. After 20 000 ms without success it returns
    // false.
    return QTest::qWaitFor([&] { return saved.size() + replaced.size() + failed.size() + cancelled.size() == 1; }, 20000);
}

UpdateDownload::Expected published(const QByteArray& file)
{
    // These are the published size and SHA-256 digest the download must match, taken from the very
    // bytes the server sends in the good rows.
    return {file.size(), QCryptographicHash::hash(file, QCryptographicHash::Sha256)};
}

} // namespace

// The update check against a server on loopback, and the download that
// replaces the program only when every check holds.
class TestUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every answer signed with releaseKey() verifies only while its public key is installed, and
    // the key is global, so it is set once for the whole run.
    void initTestCase() { UpdateSignature::setPublicKey(releaseKey().publicKey()); }
    void cleanupTestCase() { UpdateSignature::setPublicKey({}); }

    // The rows treat CurrentVersion as 5.7.1.0.4: "equal" is not newer while "next" is. Parts
    // compare as numbers, so 5.7.1.0.10 beats 5.7.1.0.4 although "1" sorts before "4" as text. A
    // trailing .0 adds nothing, and a non-numeric part or an empty string never counts as newer.
    void versionsCompareAsNumbers_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("newer");
        QTest::newRow("equal") << QStringLiteral("5.7.1.0.4") << false;
        QTest::newRow("older") << QStringLiteral("5.7.1.0.3") << false;
        QTest::newRow("next") << QStringLiteral("5.7.1.0.5") << true;
        QTest::newRow("two digits") << QStringLiteral("5.7.1.0.10") << true;
        QTest::newRow("minor") << QStringLiteral("5.8") << true;
        QTest::newRow("shorter equal") << QStringLiteral("5.7.1.0.4.0") << false;
        QTest::newRow("older major") << QStringLiteral("4.99.99") << false;
        QTest::newRow("not a version") << QStringLiteral("5.7.x") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void versionsCompareAsNumbers()
    {
        QFETCH(QString, offered);
        QFETCH(bool, newer);
        QCOMPARE(UpdateVersion::isNewer(offered, UpdateTexts::CurrentVersion), newer);
        // This check does not depend on CurrentVersion: 10 > 9 as numbers, even though text order
        // would put "10" first.
        QVERIFY(UpdateVersion::isNewer(QStringLiteral("5.7.1.0.10"), QStringLiteral("5.7.1.0.9")));
    }

    // The three keys go out URL-encoded; the address may carry a path.
    void requestKeysEncoded()
    {
        FakeUpdateServer server;
        // Only the path below /guncelle answers, so an UpToDate result shows the request kept the
        // address's own path.
        server.answers["/guncelle/check_version.php"].body = answer("5.7.1.0.4");
        const UpdateAnswer a = UpdateCheck::ask(requestTo(server, QStringLiteral("/guncelle")), UpdateTexts::CurrentVersion);
        QCOMPARE(a.kind, UpdateAnswer::Kind::UpToDate);
        QCOMPARE(server.targets.size(), 1);
        const QByteArray target = server.targets.first();
        // Worked encoding: "KASA 1&2" becomes KASA%201%262, with the space as %20 and '&' as %26,
        // so the '&' cannot split the pc value into a new key.
        QVERIFY2(target.startsWith("/guncelle/check_version.php?uygulama_adi=KALVERO-QT6&pc=KASA%201%262&user="), target);
        const QUrlQuery query(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
        QCOMPARE(query.queryItemValue(QStringLiteral("pc"), QUrl::FullyDecoded), QStringLiteral("KASA 1&2"));
        QCOMPARE(query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded), QStringLiteral("ayşe=x+y"));
        // A '+' would be read back as a space by form decoding; the '+' in the user value has to
        // go out percent-encoded, as the decoded round trip above confirms.
        QVERIFY(!target.contains('+'));

        // A package install says so; the server then offers the package.
        UpdateRequest fromPackage = requestTo(server);
        // The install kind reaches the server only through this field; as checked below, OwnFolder
        // yields an empty value.
        fromPackage.installKind = UpdateInstall::requestKind(UpdateInstall::Kind::Package);
        UpdateCheck::ask(fromPackage, UpdateTexts::CurrentVersion);
        QCOMPARE(server.targets.size(), 2);
        QVERIFY2(server.targets.last().endsWith("&paket=deb"), server.targets.last());
        QCOMPARE(UpdateInstall::requestKind(UpdateInstall::Kind::OwnFolder), QString());
    }

    // A program in a folder of the user's replaces itself; one under /usr
    // or in a folder of another user is a package install.
    void installKinds()
    {
        QTemporaryDir own;
        // A writable folder of the current user counts as OwnFolder.
        QCOMPARE(UpdateInstall::of(own.filePath(QStringLiteral("kalvero"))), UpdateInstall::Kind::OwnFolder);
        QCOMPARE(UpdateInstall::of(QStringLiteral("/usr/bin/kalvero")), UpdateInstall::Kind::Package);
        QCOMPARE(UpdateInstall::of(QStringLiteral("/usr/local/bin/kalvero")), UpdateInstall::Kind::Package);
        // A path whose folder does not exist is a package install, not OwnFolder.
        QCOMPARE(UpdateInstall::of(own.filePath(QStringLiteral("yok/kalvero"))), UpdateInstall::Kind::Package);
        QTemporaryDir others;
        // Root owns every folder it creates, so as root the second folder is handed to another
        // uid; an ordinary user uses /, which it does not own.
        if (geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(others.path()).constData(), 65534, 65534), 0);
        const QString othersFolder = geteuid() == 0 ? others.path() : QStringLiteral("/");
        QCOMPARE(UpdateInstall::of(othersFolder + QStringLiteral("/kalvero")), UpdateInstall::Kind::Package);
        // The file name puts the version between the fixed name and the amd64 architecture suffix,
        // the usual Debian package naming.
        QCOMPARE(UpdateInstall::packageFileName(QStringLiteral("5.7.2")), QStringLiteral("kalvero_5.7.2_amd64.deb"));
    }

    // Under a package install the checked package lands whole in the
    // download folder under its own name, or nothing does; the program and
    // its folder are never written.
    void packageSavedForTheUser_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("good") << QStringLiteral("good");
        QTest::newRow("a program, not a package") << QStringLiteral("program");
        QTest::newRow("short body") << QStringLiteral("short");
        QTest::newRow("digest differs") << QStringLiteral("digest");
        QTest::newRow("cancel while stalled") << QStringLiteral("cancel");
        QTest::newRow("download folder not writable") << QStringLiteral("readonly");
    }
    void packageSavedForTheUser()
    {
        QFETCH(QString, kind);
        // Every row starts from the 644-byte package and changes one thing.
        QByteArray deb = debianPackage();
        QTemporaryDir programDir;
        const QString program = programDir.filePath(QStringLiteral("kalvero"));
        // The installed program is a copy of OtherProgram, and its folder listing is captured so
        // the test can show that nothing beside it was added or changed.
        QVERIFY(QFile::copy(OtherProgram, program));
        const QStringList programFolder = namesIn(programDir.path());
        QTemporaryDir home;
        // The downloads folder is not created here. Only the readonly row makes it beforehand, so
        // in the good row the download has to create it.
        const QString downloads = home.filePath(QStringLiteral("İndirilenler"));

        FakeUpdateServer server;
        FakeUpdateServer::Answer& a = server.answers["/indir/kalvero.deb"];
        a.body = deb;
        UpdateDownload::Expected expected = published(deb);
        if (kind == QLatin1String("program")) {
            // A real program with a matching published size and digest passes the digest check, so
            // only the package-format check can reject it.
            a.body = bytesOf(SmallProgram);
            expected = published(a.body);
        } else if (kind == QLatin1String("short")) {
            // Half of 644, that is 322 bytes, arrive before the connection ends.
            a.sendOnly = deb.size() / 2;
        } else if (kind == QLatin1String("digest")) {
            // Byte 600 lies in the control.tar.xz filler (bytes 132 to 643), so the size stays 644
            // but the SHA-256 no longer matches.
            a.body[600] = 'x';
        } else if (kind == QLatin1String("cancel")) {
            // 300 bytes arrive and then the server stalls; runToEnd cancels once progress reports
            // 300.
            a.sendOnly = 300;
            a.stall = true;
        } else if (kind == QLatin1String("readonly")) {
            QVERIFY(QDir().mkpath(downloads));
            // This gives mode 0500: the owner can read and enter the folder but not write to it.
            QVERIFY(QFile::setPermissions(downloads, QFile::ReadOwner | QFile::ExeOwner));
        }
        const UpdateDownload::SaveAs saveAs{downloads, UpdateInstall::packageFileName(QStringLiteral("5.7.2"))};
        UpdateDownload d(QUrl(server.address() + QStringLiteral("/indir/kalvero.deb")), expected, saveAs);
        QSignalSpy saved(&d, &UpdateDownload::saved);
        QSignalSpy replaced(&d, &UpdateDownload::replaced);
        QSignalSpy failed(&d, &UpdateDownload::failed);
        QSignalSpy cancelled(&d, &UpdateDownload::cancelled);
        QVERIFY(runToEnd(d, kind == QLatin1String("cancel") ? 300 : 0, kind == QLatin1String("readonly")));
        // Owner write comes back before any check so the listing works and QTemporaryDir can
        // delete the folder; in rows where downloads does not exist the call simply fails.
        QFile::setPermissions(downloads, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // In every row a package install never replaces anything: the program's bytes and its
        // folder listing must be as before.
        QCOMPARE(replaced.size(), 0);
        QCOMPARE(bytesOf(program), bytesOf(OtherProgram));
        QCOMPARE(namesIn(programDir.path()), programFolder);
        if (kind == QLatin1String("good")) {
            QCOMPARE(saved.first().first().toString(), saveAs.file());
            QCOMPARE(namesIn(downloads), QStringList{QStringLiteral("kalvero_5.7.2_amd64.deb")});
            QCOMPARE(bytesOf(saveAs.file()), deb);
            QVERIFY(UpdateInstall::isDebianPackage(saveAs.file()));
            // The saved package must not be executable by anyone or writable by others, yet it
            // must be readable by others.
            QCOMPARE(QFile::permissions(saveAs.file()) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::WriteOther),
                     QFile::Permissions());
            QVERIFY(QFile::permissions(saveAs.file()) & QFile::ReadOther);
            return;
        }
        // Every failing row leaves the downloads folder empty, with no partial or temporary file.
        QCOMPARE(saved.size(), 0);
        QCOMPARE(namesIn(downloads), QStringList());
        // failed carries the reason text as its first argument; the cancel row emits no failed
        // signal, hence the empty fallback.
        const QString reason = failed.isEmpty() ? QString() : failed.first().first().toString();
        if (kind == QLatin1String("program"))
            QCOMPARE(reason, UpdateTexts::NotAPackage);
        if (kind == QLatin1String("digest"))
            QCOMPARE(reason, UpdateTexts::NotThePublishedFile);
        if (kind == QLatin1String("readonly"))
            QCOMPARE(reason, UpdateTexts::cannotWriteDownloads(downloads));
        if (kind == QLatin1String("cancel"))
            QCOMPARE(cancelled.size(), 1);
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using K = UpdateAnswer::Kind;
        // The refusal message is passed through exactly as received, HTML tags and '&' included.
        QTest::newRow("refused") << QByteArray("{\"success\":false,\"message\":\"Lisans <b>süresi</b> doldu & yenileyin.\"}")
                                 << int(K::Refused) << QStringLiteral("Lisans <b>süresi</b> doldu & yenileyin.");
        QTest::newRow("equal") << answer("5.7.1.0.4") << int(K::UpToDate) << QString();
        QTest::newRow("older") << answer("5.7.1.0.3") << int(K::UpToDate) << QString();
        // The signed download_url is relative; the result resolves it against the address the
        // check was answered from.
        QTest::newRow("newer by number") << answer("5.7.1.0.10") << int(K::Newer) << QStringLiteral("/indir/KALVERO");
        QTest::newRow("bad json") << QByteArray("<html>hata</html>") << int(K::Silent) << QString();
        QTest::newRow("missing keys") << QByteArray("{\"success\":true}") << int(K::Silent) << QString();
        // A refusal without a message becomes Silent, just like malformed JSON or missing keys.
        QTest::newRow("refused without message") << QByteArray("{\"success\":false}") << int(K::Silent) << QString();
        // A newer version is offered only when the release key vouches for it.
        QTest::newRow("unsigned") << QByteArray("{\"success\":true,\"version\":\"5.8\",\"download_url\":\"/indir/KALVERO\"}")
                                  << int(K::Silent) << QString();
        // A ReleaseKey other than releaseKey(), whose signatures the installed public key must not
        // accept.
        static const ReleaseKey stranger;
        QTest::newRow("signed by another key") << signedAnswer("5.8", "program", stranger) << int(K::Silent) << QString();
        // These rows sign values that differ from those the answer carries, a size of 8 or a
        // digest of 64 'a' bytes, so checking the signature against the answer's own fields must
        // fail.
        QTest::newRow("signature over another size") << signedAnswer("5.8", "program", releaseKey(), 8) << int(K::Silent)
                                                     << QString();
        QTest::newRow("signature over another digest")
            << signedAnswer("5.8", "program", releaseKey(), -1, QByteArray(64, 'a')) << int(K::Silent) << QString();
        QByteArray otherVersion = signedAnswer("5.8", "program");
        // Editing the version after signing leaves the signature over 5.8, so an answer claiming
        // 5.9 must be rejected.
        otherVersion.replace("\"5.8\"", "\"5.9\"");
        QTest::newRow("signature over another version") << otherVersion << int(K::Silent) << QString();
    }
    void answers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, text);
        FakeUpdateServer server;
        // Asked through a redirect, as servers move.
        server.answers["/check_version.php"] = {"302 Found", {}, "Location: /yeni/check_version.php\r\n", -1, -1, false};
        server.answers["/yeni/check_version.php"].body = body;
        const UpdateAnswer a = UpdateCheck::ask(requestTo(server), UpdateTexts::CurrentVersion);
        QCOMPARE(int(a.kind), kind);
        if (a.kind == UpdateAnswer::Kind::Refused)
            QCOMPARE(a.message, text);
        if (a.kind == UpdateAnswer::Kind::Newer) {
            QCOMPARE(a.downloadUrl.path(), text);
            // The relative download path resolves against the server's address, so the port must
            // be the fake server's.
            QCOMPARE(a.downloadUrl.port(), QUrl(server.address()).port());
            // Size 7 and the SHA-256 of "program" are the values answer() signs.
            QCOMPARE(a.size, 7);
            QCOMPARE(a.sha256, QCryptographicHash::hash("program", QCryptographicHash::Sha256));
        }
    }

    // The release step (scripts/sign-release: a new key, then the answer
    // for a program) makes what the program accepts, with that key only.
    void releaseScriptSignsWhatTheProgramChecks()
    {
        QTemporaryDir dir;
        // KALVERO_SOURCE_DIR must point at the source tree. The script runs twice: first it makes
        // a key file and prints its public key in Base64, then it prints a signed answer for
        // SmallProgram.
        const QString script = qEnvironmentVariable("KALVERO_SOURCE_DIR") + QStringLiteral("/scripts/sign-release");
        bool ok = false;
        const QString key = dir.filePath(QStringLiteral("anahtar.pem"));
        const QByteArray publicKey =
            QByteArray::fromBase64(ExternalTools::run(script, {QStringLiteral("--new-key"), key}, &ok).trimmed().toLatin1());
        QVERIFY(ok);
        // The decoded public key must be exactly 32 bytes.
        QCOMPARE(publicKey.size(), 32);
        const QString body = ExternalTools::run(script, {key, SmallProgram, QStringLiteral("5.8"), QStringLiteral("/indir/KALVERO")}, &ok);
        QVERIFY(ok);
        // The script's key replaces the release key only for this interpret call and is restored
        // before the checks. A failing QCOMPARE returns from the function, so checking first would
        // leave the wrong key for later tests.
        UpdateSignature::setPublicKey(publicKey);
        // interpret parses a body directly, with no server; the URL is the base for the relative
        // download address.
        const UpdateAnswer a = UpdateCheck::interpret(body.toUtf8(), UpdateTexts::CurrentVersion, QUrl(QStringLiteral("http://127.0.0.1/")));
        UpdateSignature::setPublicKey(releaseKey().publicKey());
        QCOMPARE(a.kind, UpdateAnswer::Kind::Newer);
        QCOMPARE(a.size, bytesOf(SmallProgram).size());
        QCOMPARE(a.sha256, QCryptographicHash::hash(bytesOf(SmallProgram), QCryptographicHash::Sha256));
        // Under another key the same answer offers nothing.
        QCOMPARE(UpdateCheck::interpret(body.toUtf8(), UpdateTexts::CurrentVersion, QUrl(QStringLiteral("http://127.0.0.1/"))).kind,
                 UpdateAnswer::Kind::Silent);
    }

    // The old program waits for the new one's main window: shown, it is
    // done; a new program that crashes or hangs is ended, the old one is
    // put back in its place and started, told that the update failed.
    void firstStartWatched_data()
    {
        // Each row is the shell body of the new program. The first writes 1 into the file named by
        // an environment variable, which the expected outcome ties to a finished start. The second
        // kills its own shell with SIGSEGV, and the third outlasts the 1500 ms limit.
        QTest::addColumn<QString>("newProgram");
        QTest::addColumn<int>("outcome");
        QTest::newRow("comes up") << QStringLiteral("echo 1 > \"$KALVERO_GUNCELLEME_DENEMESI\"") << int(UpdateTrial::Outcome::Started);
        QTest::newRow("crashes at start") << QStringLiteral("kill -SEGV $$") << int(UpdateTrial::Outcome::PutBack);
        QTest::newRow("hangs") << QStringLiteral("exec sleep 30") << int(UpdateTrial::Outcome::PutBack);
    }
    void firstStartWatched()
    {
        QFETCH(QString, newProgram);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("KALVERO"));
        const QString ran = dir.filePath(QStringLiteral("eski-calisti"));
        // The helper writes a shell script with mode 0700 so it can be run directly.
        auto script = [](const QString& file, const QString& body) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        };
        // The kept old program writes the value of the failure variable into a file, so the test
        // sees both that it ran and what it was told.
        const QString oldBody = QStringLiteral("echo \"$KALVERO_GUNCELLEME_BASARISIZ\" > '%1'").arg(ran);
        // The old program sits under keptProgramFile's name and the new one at the program path,
        // the layout that a replacing download leaves.
        script(UpdateDownload::keptProgramFile(program), oldBody);
        script(program, newProgram);
        QString problem;
        // watch gets 1500 ms; problem stays empty in every row, including the ones where the old
        // program is put back.
        QCOMPARE(int(UpdateTrial::watch(program, {}, 1500, &problem)), outcome);
        QCOMPARE(problem, QString());
        if (outcome == int(UpdateTrial::Outcome::Started)) {
            QVERIFY(bytesOf(program).contains("DENEMESI"));
            QVERIFY(QFileInfo::exists(UpdateDownload::keptProgramFile(program)));
            // A short wait gives a wrongly started old program time to write its file before its
            // absence is checked.
            QTest::qWait(200);
            QVERIFY(!QFileInfo::exists(ran));
        } else {
            QVERIFY(bytesOf(program).contains(oldBody.toUtf8()));
            QVERIFY(!QFileInfo::exists(UpdateDownload::keptProgramFile(program)));
            // QTRY_COMPARE polls because the restarted old program writes its file on its own
            // schedule; it must have seen the failure variable set to 1.
            QTRY_COMPARE(bytesOf(ran).trimmed(), QByteArray("1"));
        }
    }

    // A version answer longer than 64 KB is no answer: refused before it
    // is held (a 1 GB one announced, or a long one without a length).
    void longAnswerRefused_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("1 GB announced") << true;
        QTest::newRow("1 MB without a length") << false;
    }
    void longAnswerRefused()
    {
        QFETCH(bool, announced);
        FakeUpdateServer server;
        FakeUpdateServer::Answer& a = server.answers["/check_version.php"];
        // The body is a valid signed answer padded with one MiB of spaces, far beyond the 64 KB
        // limit.
        a.body = answer("5.8") + QByteArray(1024 * 1024, ' ');
        if (announced) {
            // The server announces 1 GiB (1024 × 1024 × 1024 bytes) and then stalls, so the check
            // faces a length it could never hold.
            a.announced = 1024LL * 1024 * 1024;
            a.stall = true;
        } else {
            // Without a length header, the limit can only be applied while the body is being read.
            a.noLength = true;
        }
        QCOMPARE(UpdateCheck::ask(requestTo(server), UpdateTexts::CurrentVersion, 3000).kind, UpdateAnswer::Kind::Silent);
    }

    // No address: nothing is asked. A closed port or a server that never
    // answers: silent.
    void silentFailures()
    {
        FakeUpdateServer server;
        UpdateRequest none = requestTo(server);
        // With no base address, ask returns NoRequest without contacting the server, as the
        // unchanged target count shows.
        none.baseAddress.clear();
        QCOMPARE(UpdateCheck::ask(none, UpdateTexts::CurrentVersion).kind, UpdateAnswer::Kind::NoRequest);
        QCOMPARE(server.targets.size(), 0);

        // The server records the request but sends nothing back; the check still ends Silent.
        server.answersAtAll = false;
        QCOMPARE(UpdateCheck::ask(requestTo(server), UpdateTexts::CurrentVersion, 300).kind, UpdateAnswer::Kind::Silent);
        QCOMPARE(server.targets.size(), 1);

        // The request is built before close() because it reads the server's address; after close()
        // the port refuses connections.
        const UpdateRequest closed = requestTo(server);
        server.close();
        QCOMPARE(UpdateCheck::ask(closed, UpdateTexts::CurrentVersion).kind, UpdateAnswer::Kind::Silent);
    }

    // A good download replaces the program byte for byte, stays executable
    // and restarts once; every bad one leaves the program as it was, never
    // restarts and leaves no temporary file.
    void download_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("good") << QStringLiteral("good");
        QTest::newRow("404") << QStringLiteral("404");
        QTest::newRow("short body") << QStringLiteral("short");
        QTest::newRow("cut short without a length") << QStringLiteral("short-nolength");
        QTest::newRow("header, then zeros") << QStringLiteral("zeros");
        QTest::newRow("another program") << QStringLiteral("another");
        QTest::newRow("longer than published") << QStringLiteral("longer");
        QTest::newRow("redirect to another host") << QStringLiteral("elsewhere");
        QTest::newRow("trickle, then nothing") << QStringLiteral("trickle");
        QTest::newRow("never answers") << QStringLiteral("never");
        QTest::newRow("not a program") << QStringLiteral("html");
        QTest::newRow("other machine") << QStringLiteral("foreign");
        QTest::newRow("cancel while stalled") << QStringLiteral("cancel");
        QTest::newRow("read-only folder") << QStringLiteral("readonly");
    }
    void download()
    {
        QFETCH(QString, kind);
        // SmallProgram plays the good new program and OtherProgram the installed old one.
        const QByteArray newProgram = bytesOf(SmallProgram);
        const QByteArray oldProgram = bytesOf(OtherProgram);
        QVERIFY(!newProgram.isEmpty() && !oldProgram.isEmpty() && newProgram != oldProgram);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("KALVERO"));
        QVERIFY(QFile::copy(OtherProgram, program));
        // Mode 0755 is set explicitly so the good row can check that the replacement keeps exactly
        // this mode.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const QFile::Permissions mode = QFile::permissions(program);

        FakeUpdateServer server;
        FakeUpdateServer::Answer& a = server.answers["/indir/KALVERO"];
        a.body = newProgram;
        if (kind == QLatin1String("404"))
            server.answers.remove("/indir/KALVERO");
        else if (kind == QLatin1String("short"))
            a.sendOnly = newProgram.size() / 2;
        else if (kind == QLatin1String("html"))
            a.body = "<html><body>Sayfa bulunamadi</body></html>";
        else if (kind == QLatin1String("foreign"))
            a.body[18] = char(a.body[18] ^ 0x7f); // another e_machine
        else if (kind == QLatin1String("cancel") || kind == QLatin1String("trickle")) {
            // The server sends 1000 bytes and then stalls. The cancel row stops the download at
            // 1000, while trickle waits for the 500 ms stall timeout.
            a.sendOnly = 1000;
            a.stall = true;
        } else if (kind == QLatin1String("short-nolength")) {
            a.noLength = true;
            // The body ends after 17832 bytes with no length header, so only the published size
            // reveals the shortfall, reported as incomplete(17832, full size).
            a.sendOnly = 17832;
        } else if (kind == QLatin1String("zeros")) {
            // The first 64 bytes, which include the ELF file header, stay genuine and the rest are
            // zeros, so the start looks like a program but the digest differs.
            a.body = newProgram.left(64) + QByteArray(newProgram.size() - 64, '\0');
        } else if (kind == QLatin1String("another")) {
            // A genuine program, but not the published one.
            a.body = bytesOf(QStringLiteral("/usr/bin/id"));
        } else if (kind == QLatin1String("longer")) {
            // The published bytes followed by 4096 zeros: a correct prefix must not pass when more
            // bytes arrive than were published.
            a.body = newProgram + QByteArray(4096, '\0');
        } else if (kind == QLatin1String("elsewhere")) {
            a = {"302 Found", {}, "Location: " + server.address().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")).toLatin1() + "/indir/KALVERO2\r\n", -1, -1, false};
            server.answers["/indir/KALVERO2"].body = newProgram;
        } else if (kind == QLatin1String("never")) {
            server.answersAtAll = false;
        }

        QStringList restarts;
        // The restart callback receives the path to start; the good row expects exactly one call,
        // with the program path.
        UpdateDownload d(QUrl(server.address() + QStringLiteral("/indir/KALVERO")), published(newProgram), program,
                         [&](const QString& file) { restarts << file; });
        QSignalSpy replaced(&d, &UpdateDownload::replaced);
        QSignalSpy failed(&d, &UpdateDownload::failed);
        QSignalSpy cancelled(&d, &UpdateDownload::cancelled);
        // The folder becomes 0555 after the spies are in place and before the download starts.
        if (kind == QLatin1String("readonly"))
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(runToEnd(d, kind == QLatin1String("cancel") ? 1000 : 0, kind == QLatin1String("readonly")));
        // Owner write comes back so the final listing and QTemporaryDir's cleanup work.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        if (kind == QLatin1String("good")) {
            QCOMPARE(bytesOf(program), newProgram);
            // The replacement keeps the 0755 mode read before the download.
            QCOMPARE(QFile::permissions(program), mode);
            QCOMPARE(restarts, QStringList{program});
            // The old program is kept beside it.
            QCOMPARE(bytesOf(UpdateDownload::keptProgramFile(program)), oldProgram);
            // The kept copy is removed so the final listing can require the program alone.
            QVERIFY(QFile::remove(UpdateDownload::keptProgramFile(program)));
        } else {
            QCOMPARE(replaced.size(), 0);
            QCOMPARE(bytesOf(program), oldProgram);
            QCOMPARE(restarts, QStringList());
            if (kind == QLatin1String("cancel"))
                QCOMPARE(cancelled.size(), 1);
            else
                QCOMPARE(failed.size(), 1);
            const QString reason = failed.isEmpty() ? QString() : failed.first().first().toString();
            if (kind == QLatin1String("foreign") || kind == QLatin1String("zeros") || kind == QLatin1String("longer"))
                QCOMPARE(reason, UpdateTexts::NotThePublishedFile);
            if (kind == QLatin1String("short-nolength"))
                QCOMPARE(reason, UpdateTexts::incomplete(17832, newProgram.size()));
            if (kind == QLatin1String("elsewhere"))
                QCOMPARE(reason, UpdateTexts::RedirectedElsewhere);
            // A trickle that stops and a server that never sends both end with the stalled reason,
            // well before runToEnd's 20-second wait runs out.
            if (kind == QLatin1String("trickle") || kind == QLatin1String("never"))
                QCOMPARE(reason, UpdateTexts::stalled(1));
            if (kind == QLatin1String("404"))
                QCOMPARE(failed.first().first().toString(), UpdateTexts::httpStatus(404));
        }
        // The folder must hold only the program: no temporary, partial or kept file may remain in
        // any row, good or bad.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("KALVERO")});
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which is enough for the signals, sockets and
// processes used here.
QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
