/*
 * Runs the update check through a main window against a fake update server and checks what the
 * operator is shown, what is downloaded and what happens to the program file. Each test builds an
 * Env, and every main window is built after it from shop.ctx, so it sees the fixed connectivity
 * and the fake server's address. initTestCase installs the public half of the tests' release key,
 * which the signed offers are checked against, and cleanupTestCase resets it to an empty key.
 * checkForUpdate returns the window it opened or nullptr, and cleanup closes every visible
 * top-level window so no update window carries over.
 */
#include "FakeUpdateServer.h"
#include "ReleaseKey.h"
#include "../UiShop.h"
#include "main/TMdiForm.h"
#include "sms/Connectivity.h"
#include "update/TFormUpdate.h"
#include "update/UpdateTexts.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the whole file, or an empty array if it cannot be opened; the tests compare program
// files by these bytes.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Offers /usr/bin/true, signed with the tests' release key.
QByteArray offer(const char* version)
{
    // /usr/bin/true differs from the /usr/bin/false copy the tests start from, so a replaced
    // program file can be told apart.
    return signedAnswer(version, bytesOf(QStringLiteral("/usr/bin/true")));
}

// Scans top-level widgets rather than asking the main window, so a test can check that the window
// checkForUpdate returned is the one shown; hidden ones are skipped.
TFormUpdate* updateWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* u = qobject_cast<TFormUpdate*>(w); u && u->isVisible())
            return u;
    return nullptr;
}

} // namespace

// The check as the main window runs it once it is shown, and the update
// window from the offer to the restart.
class TestUpdateWindow : public QObject {
    Q_OBJECT

    struct Env {
        UiShop shop;
        // Lets a test switch the state the update check sees between connected and disconnected.
        FixedConnectivity network;
        // Answers by path from its answers map and records each requested target, which the tests
        // count and inspect.
        FakeUpdateServer server;
        Env()
        {
            shop.ctx.connectivity = &network;
            shop.settings.write(Setting::GuncellemeAdresi, server.address());
        }
    };

private Q_SLOTS:
    void initTestCase() { UpdateSignature::setPublicKey(releaseKey().publicKey()); }
    void cleanupTestCase() { UpdateSignature::setPublicKey({}); }

    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
    }

    // A refusal shows exactly the server's message; offline nothing is
    // asked; an offer declined opens nothing.
    void refusalOfflineDeclined()
    {
        Env e;
        // A refusal: success false, with a message the check must show verbatim as the only
        // message.
        e.server.answers["/check_version.php"].body = "{\"success\":false,\"message\":\"Lisans süresi doldu.\"}";
        TMdiForm main(e.shop.ctx);
        QCOMPARE(main.checkForUpdate(), nullptr);
        QCOMPARE(e.shop.messages.texts(), QStringList{QStringLiteral("Lisans süresi doldu.")});

        e.network.set(Connectivity::State::Disconnected);
        e.shop.messages.clear();
        QCOMPARE(main.checkForUpdate(), nullptr);
        // Still one target, the refusal request above, so the disconnected check sent nothing.
        QCOMPARE(e.server.targets.size(), 1);
        QCOMPARE(e.shop.messages.texts(), QStringList());

        e.network.set(Connectivity::State::Connected);
        e.server.answers["/check_version.php"].body = offer("5.7.1.0.10");
        // The scripted reply to the offer question is No, so nothing opens and checkForUpdate
        // gives nullptr.
        e.shop.messages.answer(false);
        QCOMPARE(main.checkForUpdate(), nullptr);
        QCOMPARE(e.shop.messages.shown().size(), 1);
        QCOMPARE(e.shop.messages.shown().first().title, UpdateTexts::OfferTitle);
        QCOMPARE(e.shop.messages.last(), UpdateTexts::Offer);
        QVERIFY(!updateWindow());
    }

    // Yes: the window downloads, the program file is replaced and the
    // restart runs once.
    void acceptedUpdateReplacesAndRestarts()
    {
        Env e;
        QTemporaryDir dir;
        // The program file is a copy in a temporary directory, so the replacement writes only
        // there.
        const QString program = dir.filePath(QStringLiteral("KALVERO"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/bin/false"), program));
        const QByteArray newProgram = bytesOf(QStringLiteral("/usr/bin/true"));
        e.server.answers["/check_version.php"].body = offer("5.7.2");
        // Without this entry the download gets a 404, which failedDownloadStays relies on.
        e.server.answers["/indir/KALVERO"].body = newProgram;
        TMdiForm main(e.shop.ctx);
        main.setProgramFile(program);
        QStringList restarts;
        // Records the restart instead of running one, so the test can check it ran once, with the
        // program path.
        main.setRestart([&](const QString& file) { restarts << file; });
        e.shop.messages.answer(true);
        QWidget* opened = main.checkForUpdate();
        QVERIFY(opened);
        TFormUpdate* w = updateWindow();
        QCOMPARE(static_cast<QWidget*>(w), opened);
        QCOMPARE(w->windowTitle(), UpdateTexts::WindowCaption);
        QVERIFY(!main.isEnabled());
        // The download runs asynchronously; the test waits up to 20 seconds for the restart.
        QTRY_COMPARE_WITH_TIMEOUT(restarts, QStringList{program}, 20000);
        QCOMPARE(bytesOf(program), newProgram);
        QCOMPARE(w->statusLabel()->text(), UpdateTexts::Replacing);
        QCOMPARE(w->percentLabel()->text(), QStringLiteral("100%"));
    }

    // Installed from the package (/usr/bin): the offer says where the new
    // package is, Yes downloads it into the user's download folder, and
    // the window says where it is; the program is neither written nor
    // restarted.
    void packageInstallDownloadsThePackage()
    {
        Env e;
        QTemporaryDir home;
        const QString downloads = home.filePath(QStringLiteral("İndirilenler"));
        // An ar header with a debian-binary member, padded with 4000 bytes; the same bytes are
        // signed in the offer and served for download.
        QByteArray deb = "!<arch>\ndebian-binary   0           0     0     100644  4         `\n2.0\n";
        deb += QByteArray(4000, 'd');
        e.server.answers["/check_version.php"].body = signedAnswer("5.7.2", deb);
        e.server.answers["/indir/KALVERO"].body = deb;
        // A program path under /usr/bin selects the package route; before holds its bytes to show
        // later that it was not written.
        const QString program = QStringLiteral("/usr/bin/false");
        const QByteArray before = bytesOf(program);
        TMdiForm main(e.shop.ctx);
        main.setProgramFile(program);
        main.setDownloadFolder(downloads);
        QStringList restarts;
        main.setRestart([&](const QString& file) { restarts << file; });
        e.shop.messages.answer(true);
        auto* w = qobject_cast<TFormUpdate*>(main.checkForUpdate());
        QVERIFY(w);
        // The package route's check request ends with &paket=deb; on failure the actual target is
        // printed.
        QVERIFY2(e.server.targets.first().endsWith("&paket=deb"), e.server.targets.first());
        QCOMPARE(e.shop.messages.last(),
                 UpdateTexts::packageOffer(QStringLiteral("5.7.2"), e.server.address() + QStringLiteral("/indir/KALVERO")));
        // The name comes from the offered version: 5.7.2 gives kalvero_5.7.2_amd64.deb in the
        // download folder.
        const QString saved = downloads + QStringLiteral("/kalvero_5.7.2_amd64.deb");
        QTRY_COMPARE_WITH_TIMEOUT(w->statusLabel()->text(), UpdateTexts::packageSaved(saved), 20000);
        QCOMPARE(bytesOf(saved), deb);
        QCOMPARE(bytesOf(program), before);
        QCOMPARE(restarts, QStringList());
        // Once saved, the cancel button reads as a close button, and clicking it re-enables the
        // main window.
        QCOMPARE(w->cancelButton()->text(), UpdateTexts::CloseButton);
        QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(main.isEnabled());
    }

    // A failed download says why and keeps the window; "İptal Et" then closes it.
    void failedDownloadStays()
    {
        Env e;
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("KALVERO"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/bin/false"), program));
        e.server.answers["/check_version.php"].body = offer("5.7.2");
        TMdiForm main(e.shop.ctx);
        main.setProgramFile(program);
        e.shop.messages.answer(true);
        auto* w = qobject_cast<TFormUpdate*>(main.checkForUpdate());
        QVERIFY(w);
        // No download answer is set, so the window shows the error prefix with status 404 and
        // stays open.
        QTRY_COMPARE_WITH_TIMEOUT(w->statusLabel()->text(), UpdateTexts::ErrorPrefix + UpdateTexts::httpStatus(404), 20000);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(main.isEnabled());
        // The program file still matches /usr/bin/false.
        QCOMPARE(bytesOf(program), bytesOf(QStringLiteral("/usr/bin/false")));
    }
};

QTEST_MAIN(TestUpdateWindow)
#include "tst_updatewindow.moc"
