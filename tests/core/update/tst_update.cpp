#include "FakeUpdateServer.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDownload.h"
#include "update/UpdateTexts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <unistd.h>

namespace {

const QString SmallProgram = QStringLiteral("/usr/bin/true");
const QString OtherProgram = QStringLiteral("/usr/bin/false");

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

UpdateRequest requestTo(const FakeUpdateServer& server, const QString& path = QString())
{
    return {server.address() + path, QStringLiteral("KALVERO-QT6"), QStringLiteral("KASA 1&2"), QStringLiteral("ayşe=x+y")};
}

QByteArray answer(const char* version)
{
    return QByteArrayLiteral("{\"success\":true,\"version\":\"") + version
           + QByteArrayLiteral("\",\"download_url\":\"/indir/KALVERO\"}");
}

} // namespace

// The update check against a server on loopback, and the download that
// replaces the program only when every check holds.
class TestUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QVERIFY(UpdateVersion::isNewer(QStringLiteral("5.7.1.0.10"), QStringLiteral("5.7.1.0.9")));
    }

    // The three keys go out URL-encoded; the address may carry a path.
    void requestKeysEncoded()
    {
        FakeUpdateServer server;
        server.answers["/guncelle/check_version.php"].body = answer("5.7.1.0.4");
        const UpdateAnswer a = UpdateCheck::ask(requestTo(server, QStringLiteral("/guncelle")), UpdateTexts::CurrentVersion);
        QCOMPARE(a.kind, UpdateAnswer::Kind::UpToDate);
        QCOMPARE(server.targets.size(), 1);
        const QByteArray target = server.targets.first();
        QVERIFY2(target.startsWith("/guncelle/check_version.php?uygulama_adi=KALVERO-QT6&pc=KASA%201%262&user="), target);
        const QUrlQuery query(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
        QCOMPARE(query.queryItemValue(QStringLiteral("pc"), QUrl::FullyDecoded), QStringLiteral("KASA 1&2"));
        QCOMPARE(query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded), QStringLiteral("ayşe=x+y"));
        QVERIFY(!target.contains('+'));
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using K = UpdateAnswer::Kind;
        QTest::newRow("refused") << QByteArray("{\"success\":false,\"message\":\"Lisans <b>süresi</b> doldu & yenileyin.\"}")
                                 << int(K::Refused) << QStringLiteral("Lisans <b>süresi</b> doldu & yenileyin.");
        QTest::newRow("equal") << answer("5.7.1.0.4") << int(K::UpToDate) << QString();
        QTest::newRow("older") << answer("5.7.1.0.3") << int(K::UpToDate) << QString();
        QTest::newRow("newer by number") << answer("5.7.1.0.10") << int(K::Newer) << QStringLiteral("/indir/KALVERO");
        QTest::newRow("bad json") << QByteArray("<html>hata</html>") << int(K::Silent) << QString();
        QTest::newRow("missing keys") << QByteArray("{\"success\":true}") << int(K::Silent) << QString();
        QTest::newRow("refused without message") << QByteArray("{\"success\":false}") << int(K::Silent) << QString();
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
            QCOMPARE(a.downloadUrl.port(), QUrl(server.address()).port());
        }
    }

    // No address: nothing is asked. A closed port or a server that never
    // answers: silent.
    void silentFailures()
    {
        FakeUpdateServer server;
        UpdateRequest none = requestTo(server);
        none.baseAddress.clear();
        QCOMPARE(UpdateCheck::ask(none, UpdateTexts::CurrentVersion).kind, UpdateAnswer::Kind::NoRequest);
        QCOMPARE(server.targets.size(), 0);

        server.answersAtAll = false;
        QCOMPARE(UpdateCheck::ask(requestTo(server), UpdateTexts::CurrentVersion, 300).kind, UpdateAnswer::Kind::Silent);
        QCOMPARE(server.targets.size(), 1);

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
        QTest::newRow("not a program") << QStringLiteral("html");
        QTest::newRow("other machine") << QStringLiteral("foreign");
        QTest::newRow("cancel while stalled") << QStringLiteral("cancel");
        QTest::newRow("read-only folder") << QStringLiteral("readonly");
    }
    void download()
    {
        QFETCH(QString, kind);
        const QByteArray newProgram = bytesOf(SmallProgram);
        const QByteArray oldProgram = bytesOf(OtherProgram);
        QVERIFY(!newProgram.isEmpty() && !oldProgram.isEmpty() && newProgram != oldProgram);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("KALVERO"));
        QVERIFY(QFile::copy(OtherProgram, program));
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
        else if (kind == QLatin1String("cancel")) {
            a.sendOnly = 1000;
            a.stall = true;
        }

        QStringList restarts;
        UpdateDownload d(QUrl(server.address() + QStringLiteral("/indir/KALVERO")), program,
                         [&](const QString& file) { restarts << file; });
        QSignalSpy replaced(&d, &UpdateDownload::replaced);
        QSignalSpy failed(&d, &UpdateDownload::failed);
        QSignalSpy cancelled(&d, &UpdateDownload::cancelled);
        if (kind == QLatin1String("cancel"))
            connect(&d, &UpdateDownload::progress, &d, [&](qint64 received) {
                if (received >= 1000)
                    d.cancel();
            });

        const bool dropRights = kind == QLatin1String("readonly") && geteuid() == 0;
        if (kind == QLatin1String("readonly"))
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        // root writes into any folder: the download runs as nobody then.
        if (dropRights)
            QCOMPARE(seteuid(65534), 0);
        d.start();
        if (dropRights)
            QCOMPARE(seteuid(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(replaced.size() + failed.size() + cancelled.size() == 1, 20000);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        if (kind == QLatin1String("good")) {
            QCOMPARE(bytesOf(program), newProgram);
            QCOMPARE(QFile::permissions(program), mode);
            QCOMPARE(restarts, QStringList{program});
        } else {
            QCOMPARE(replaced.size(), 0);
            QCOMPARE(bytesOf(program), oldProgram);
            QCOMPARE(restarts, QStringList());
            if (kind == QLatin1String("cancel"))
                QCOMPARE(cancelled.size(), 1);
            else
                QCOMPARE(failed.size(), 1);
            if (kind == QLatin1String("html") || kind == QLatin1String("foreign"))
                QCOMPARE(failed.first().first().toString(), UpdateTexts::NotAProgram);
            if (kind == QLatin1String("404"))
                QCOMPARE(failed.first().first().toString(), UpdateTexts::httpStatus(404));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("KALVERO")});
    }
};

QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
