// Window actions that meet a failure: the operator reads a Turkish sentence,
// the details go to the error log, the window stays usable; a damaged
// database ends the event loop; amount fields take no more digits than the
// limits.
#include "OrderTestSupport.h"
#include "../UiShop.h"
#include "common/AmountLimits.h"
#include "common/ErrorLog.h"
#include "main/GuardedApplication.h"
#include "orders/TFormUrunHazir.h"
#include "widgets/ActionGuard.h"
#include "widgets/TFormTUTARGIR.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A widget whose own event handler fails: only the application's safety
// net stands between it and the end of the process.
class FailingWidget : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override { throw DbError(QStringLiteral("sürücü metni [SELECT 1]")); }
};

} // namespace

class TestActionGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void databaseErrorLeavesTheWindowUsable()
    {
        UiShop shop;
        const QString log = shop.folder.path() + QStringLiteral("/hatalar.log");
        ErrorLog::setFile(log);
        OrderTest::OrderFixture order;
        OrderTest::addOrder(*shop.db, order);
        OrderTest::FakeOrderSms sms;
        TFormUrunHazir window(shop.ctx, &sms);
        window.show();
        // The orders table is gone from under the window.
        shop.db->exec(QStringLiteral("ALTER TABLE \"uretim_hizmet\" RENAME TO \"kayip\""));
        auto* search = window.findChild<QLineEdit*>(QStringLiteral("EditFisNo"));
        QVERIFY(search);
        QTest::keyClicks(search, QStringLiteral("7000001"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(shop.messages.shown().size(), 1);
        const QString shown = shop.messages.last();
        QVERIFY(shown.startsWith(QStringLiteral("Veritabanı işlemi yapılamadı; işleminiz kaydedilmedi.")));
        QVERIFY(!shown.contains(QStringLiteral("SELECT")));
        QVERIFY(!shown.contains(QStringLiteral("no such table")));
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(f.readAll());
        QVERIFY(logged.contains(QStringLiteral("no such table")));
        QVERIFY(logged.contains(QStringLiteral("SELECT")));

        // Back in place: the same window works on.
        shop.db->exec(QStringLiteral("ALTER TABLE \"kayip\" RENAME TO \"uretim_hizmet\""));
        shop.messages.clear();
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("ButonTemizle")), Qt::LeftButton);
        QVERIFY(shop.messages.shown().isEmpty());
        QCOMPARE(window.listedNumbers(), QList<int>{7000001});
        ErrorLog::setFile(QString());
    }

    // The server stops while the window is open: a search says so in
    // Turkish, the window stays; once the server is back it works on.
    void lostServerLeavesTheWindowUsable()
    {
        PrivatePostgres server;
        if (!server.available()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("no PostgreSQL server could be started");
            QSKIP("no PostgreSQL binaries: a lost server cannot be tested");
        }
        TempDataFolder folder;
        SettingsStore settings(folder.path() + QStringLiteral("/ayarlar"));
        auto db = Database::openPostgres(server.uri());
        db->migrate();
        OrderTest::addOrder(*db, OrderTest::OrderFixture{});
        ScriptedMessages messages;
        RecordingPrintSink printer;
        AppContext ctx{*db, settings, messages, printer};
        OrderTest::FakeOrderSms sms;
        TFormUrunHazir window(ctx, &sms);
        window.show();
        auto* search = window.findChild<QLineEdit*>(QStringLiteral("EditFisNo"));
        QVERIFY(server.stop());
        QTest::keyClicks(search, QStringLiteral("7000001"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(messages.last(), DbTexts::connectionLost());
        QVERIFY(window.isVisible());
        QVERIFY(server.start());
        messages.clear();
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(window.listedNumbers(), QList<int>{7000001});
    }

    // A damaged database is said once, in Turkish, and the event loop ends.
    void damageEndsTheEventLoop()
    {
        ScriptedMessages messages;
        const DbError damaged =
            DbError(DbError::Kind::Damaged, QStringLiteral("database disk image is malformed [SELECT 1]"))
                .setFile(QStringLiteral("/veri/veritabani.db"));
        for (int i = 0; i < 2; ++i)
            ActionGuard::run(messages, [&] { throw damaged; });
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY(messages.last().contains(QStringLiteral("Veritabanı dosyası bozulmuş: /veri/veritabani.db")));
        QVERIFY(messages.last().contains(QStringLiteral("yedekler")));
        QCOMPARE(QCoreApplication::exec(), ActionGuard::DamagedExitCode);
    }

    void failureInsideAnEventHandlerIsCaught()
    {
        ScriptedMessages messages;
        static_cast<GuardedApplication*>(QCoreApplication::instance())->setMessages(&messages);
        FailingWidget w;
        w.resize(100, 100);
        w.show();
        QTest::mouseClick(&w, Qt::LeftButton);
        static_cast<GuardedApplication*>(QCoreApplication::instance())->setMessages(nullptr);
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY(messages.last().startsWith(QStringLiteral("Veritabanı işlemi yapılamadı")));
    }

    void keypadTakesNoMoreDigitsThanTheLimit_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("price") << int(TFormTUTARGIR::Mode::ServiceLinePrice) << QStringLiteral("123456789,1234");
        QTest::newRow("quantity") << int(TFormTUTARGIR::Mode::ServiceLineQuantity) << QStringLiteral("1234567,1234");
    }
    void keypadTakesNoMoreDigitsThanTheLimit()
    {
        QFETCH(int, mode);
        QFETCH(QString, expected);
        ScriptedMessages messages;
        auto* pad = new TFormTUTARGIR(TFormTUTARGIR::Mode(mode), messages);
        // Twelve digits, a comma and six more, on the keys and on a keyboard.
        const QString typed = QStringLiteral("123456789012,123456");
        for (QChar c : typed)
            QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("tus_") + c), Qt::LeftButton);
        QCOMPARE(pad->entry()->text(), expected);
        pad->entry()->clear();
        QTest::keyClicks(pad->entry(), typed);
        QCOMPARE(pad->entry()->text(), expected);
        delete pad;
    }
};

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    TestActionGuard t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_actionguard.moc"
