/*
 * Checks how an SMS request shows that it is busy. A fake gateway's request hook samples the
 * visible wait window, its caption, the sending window's button and the override cursor at the
 * moment the request arrives. The test then compares those samples for each send mode and checks
 * that everything is restored once the call returns. A second test shows a bare wait window and
 * checks that it is frameless, stays on top, is centred on the screen, has its corners masked away
 * and has a caption label large enough to read, optionally saving a screenshot.
 */
#include "FakeSmsGateway.h"
#include "TestDatabase.h"
#include "settings/SettingsStore.h"
#include "sms/Connectivity.h"
#include "sms/SmsBusyIndicator.h"
#include "sms/SmsClient.h"
#include "sms/SmsWaitWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Scans every top-level widget and returns the first SmsWaitWindow that is visible, or null; a
// wait window that still exists but is hidden counts as not shown.
SmsWaitWindow* shownWaitWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<SmsWaitWindow*>(w); wait && wait->isVisible())
            return wait;
    return nullptr;
}

} // namespace

class TestSmsWaitWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // While a real request runs, the operator sees the wait window (one to
    // many) or only the busy cursor (per number); the sending window is held
    // back and gets everything back afterwards.
    void busyWhileTheRequestRuns_data()
    {
        // The column picks sendOneToMany or sendPerNumber for the same single number and text, so
        // both rows go through one request.
        QTest::addColumn<bool>("oneToMany");
        QTest::newRow("one to many") << true;
        QTest::newRow("per number") << false;
    }
    void busyWhileTheRequestRuns()
    {
        QFETCH(bool, oneToMany);
        // Each data row gets a fresh temporary folder for database and settings, so nothing
        // written by one row is seen by the next.
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        SettingsStore settings(dir.path());
        FixedConnectivity online;
        FakeSmsGateway gateway;
        // Pointing the SMS provider address setting at the fake gateway makes the client's request
        // reach onRequest below.
        settings.write(Setting::SmsSaglayiciAdresi, gateway.address());

        QWidget owner;
        owner.setObjectName(QStringLiteral("TFormSMSAYARI"));
        auto* button = new QPushButton(QStringLiteral("GÖNDER"), &owner);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // The indicator is given the owner window; the expectations below show the owner's button
        // disabled during a one-to-many send and left enabled per number.
        SmsBusyIndicator indicator(&owner);
        SmsClient client(*db, settings, online, &indicator);

        bool sawWindow = false, ownerEnabled = true, busyCursor = false;
        QString caption;
        // The hook runs while the client is inside its request, so these captures record the
        // mid-request state rather than the state after sending; all of them write into locals by
        // reference.
        gateway.onRequest = [&](const FakeSmsGateway::Request&) {
            SmsWaitWindow* wait = shownWaitWindow();
            sawWindow = wait != nullptr;
            if (wait)
                caption = wait->findChild<QLabel*>(QStringLiteral("lblBekle"))->text();
            ownerEnabled = button->isEnabled();
            // overrideCursor returns null when no override is set, hence the check before shape().
            busyCursor = QApplication::overrideCursor()
                         && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        };
        const SmsResult r = oneToMany ? client.sendOneToMany({QStringLiteral("05321111111")}, QStringLiteral("x"))
                                      : client.sendPerNumber(QStringLiteral("05321111111"), QStringLiteral("x"),
                                                             SmsNotice::None);
        QVERIFY(r.answered());
        QCOMPARE(gateway.requests.size(), 1);
        QVERIFY(busyCursor);
        // Worked case: the "one to many" row expects sawWindow true and ownerEnabled false; the
        // "per number" row expects no window and an enabled button; both expect the wait cursor.
        QCOMPARE(sawWindow, oneToMany);
        QCOMPARE(ownerEnabled, !oneToMany);
        if (oneToMany)
            QCOMPARE(caption, QStringLiteral("İŞLEMİNİZ BİRAZ ZAMAN ALABİLİR\nLÜTFEN BEKLEYİNİZ..."));

        // Afterwards: window gone, owner enabled, normal cursor.
        QVERIFY(!shownWaitWindow());
        QVERIFY(button->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void waitWindowShape()
    {
        SmsWaitWindow wait;
        wait.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wait));
        QVERIFY(wait.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Centred on the screen, rounded: the corners are cut away.
        const QRect screen = wait.screen()->geometry();
        // Allows one pixel of slack, because integer halving of odd sizes can move the centre by
        // one.
        QVERIFY(qAbs(wait.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(wait.geometry().center().y() - screen.center().y()) <= 1);
        // Point (8,8) lies in the top-left corner of the rectangle, so its absence from the mask
        // shows that the corner is cut away, while the centre point must still be inside.
        QVERIFY(!wait.mask().contains(QPoint(8, 8)));
        QVERIFY(wait.mask().contains(QPoint(wait.width() / 2, wait.height() / 2)));
        // The whole caption fits.
        auto* label = wait.findChild<QLabel*>(QStringLiteral("lblBekle"));
        // A label at least as wide as its size hint shows the caption text without clipping.
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(label->font().pointSizeF() >= 12);

        // A screenshot is saved only when the environment variable names a folder; the file name
        // carries the screen size, so a 1920x1080 screen gives sms-wait-1920x1080.png.
        const QString shots = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            wait.grab().save(QStringLiteral("%1/sms-wait-%2x%3.png")
                                 .arg(shots)
                                 .arg(screen.width())
                                 .arg(screen.height()));
        }
    }
};

QTEST_MAIN(TestSmsWaitWindow)
#include "tst_smswaitwindow.moc"
