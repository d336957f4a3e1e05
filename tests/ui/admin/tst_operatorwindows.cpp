/*
 * Exercises operator handling through its windows: the name-then-PIN login and its lockout, the
 * hand-over and the idle lock in TMdiForm, the manager-PIN gate that RightsGate::run puts before
 * guarded actions, and the windows that edit operators and list the IslemGunlugu record. Most
 * tests add a cashier AYŞE next to the operator at row 1 and log in through Operators::login or
 * the login window. RightsGate's PIN asker is replaced by lambdas that return a chosen answer, and
 * cleanup clears it after every test so no later test calls a lambda holding a finished test's
 * locals. records counts record rows by action to check what each step wrote.
 */
#include "../UiShop.h"
#include "LoginKeys.h"
#include "admin/IslemGunlugu.h"
#include "admin/OperatorSession.h"
#include "admin/OperatorTexts.h"
#include "admin/Operators.h"
#include "admin/RightsGate.h"
#include "admin/TFormGUVENLIK.h"
#include "admin/TFormIslemGunlugu.h"
#include "admin/TFormKullanicilar.h"
#include "common/Tone.h"
#include "main/TMdiForm.h"
#include "retail/PosSession.h"
#include "retail/TFormINDIRIMLER.h"
#include "sheet/FileOpener.h"
#include "widgets/TouchMetrics.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Stops the whole run with the missing name instead of letting a test click through a null
// pointer.
QPushButton* button(QWidget* on, const QString& name)
{
    auto* b = on->findChild<QPushButton*>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

// Counts IslemGunlugu rows whose Islem equals the given action text, bound as a parameter.
int records(UiShop& shop, const QString& action)
{
    return shop.db->scalar(QStringLiteral("SELECT count(*) FROM \"IslemGunlugu\" WHERE \"Islem\" = ?"), {action}).toInt();
}

// Handed to TFormIslemGunlugu so the export step opens no file and is always reported as opened.
class NoOpener : public FileOpener {
public:
    bool open(const QString&) override { return true; }
};

} // namespace

class TestOperatorWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test slot; the asker is static state and some lambdas capture the test's
    // locals by reference.
    void cleanup() { RightsGate::setPinAsker({}); }

    // With a second operator the login shows the names first, then the
    // keypad for the chosen one; "Kullanıcı Değiştir" hands the counter over.
    void loginByNameThenPin()
    {
        UiShop shop;
        // A second operator is what makes the login list names before showing the keypad.
        QVERIFY(Operators(*shop.db).save({0, QStringLiteral("AYŞE"), QStringLiteral("2580"), Operator::Role::Cashier, true}).ok);
        // One minute of idle time; the timer interval checked below is derived from it, 1 × 60 ×
        // 1000 ms.
        shop.settings.write(Setting::BostaKilitDakika, QStringLiteral("1"));
        TMdiForm main(shop.ctx);
        main.show();
        QTRY_VERIFY(loginWindow());
        TFormGUVENLIK* login = loginWindow();
        QVERIFY(!main.isEnabled());
        QPushButton* ayse = nullptr;
        // The name buttons are found by their text, since only the first one is checked by object
        // name.
        for (QPushButton* b : login->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("AYŞE"))
                ayse = b;
        QVERIFY(ayse && ayse->isVisible());
        QVERIFY(button(login, QStringLiteral("btnKullanici1"))->isVisible());
        // Every visible button, names and keypad alike, must be at least
        // TouchMetrics::MinimumTarget tall.
        for (QPushButton* b : login->findChildren<QPushButton*>())
            if (b->isVisible())
                QVERIFY2(b->height() >= TouchMetrics::MinimumTarget, qPrintable(b->objectName()));
        QTest::mouseClick(ayse, Qt::LeftButton);
        auto* entry = login->findChild<QLineEdit*>(QStringLiteral("edtSifre"));
        QVERIFY(entry->isVisible());
        // The PIN label names the operator chosen, so the keypad PIN is checked against AYŞE
        // alone.
        QVERIFY(login->findChild<QLabel*>(QStringLiteral("lblSifre"))->text().contains(QStringLiteral("AYŞE")));
        press(login, QStringLiteral("2581"));
        QTest::mouseClick(button(login, QStringLiteral("btnSistemeGir")), Qt::LeftButton);
        // A wrong PIN clears the entry, so the next digits start a fresh PIN rather than appending
        // to 2581.
        QCOMPARE(shop.messages.last(), OperatorTexts::Wrong);
        QCOMPARE(entry->text(), QString());
        press(login, QStringLiteral("2580"));
        QTest::mouseClick(button(login, QStringLiteral("btnSistemeGir")), Qt::LeftButton);
        QVERIFY(main.isEnabled());
        QTRY_VERIFY(!loginWindow());
        // The session in the database and the main form's label both name the operator who logged
        // in.
        QCOMPARE(OperatorSession::current(*shop.db).name, QStringLiteral("AYŞE"));
        QCOMPARE(main.findChild<QLabel*>(QStringLiteral("lblKullanici"))->text(), QStringLiteral("AYŞE"));

        // The hand-over: logged out, recorded, the login again.
        QTest::mouseClick(button(&main, QStringLiteral("btnKullaniciDegistir")), Qt::LeftButton);
        QTRY_VERIFY(loginWindow());
        QVERIFY(!main.isEnabled());
        // Handing over ends the session at once and writes one Logout entry before anyone logs in
        // again.
        QVERIFY(!OperatorSession::current(*shop.db).known());
        QCOMPARE(records(shop, IslemGunlugu::Logout), 1);
        QTest::mouseClick(button(loginWindow(), QStringLiteral("btnKullanici1")), Qt::LeftButton);
        press(loginWindow(), QStringLiteral("1234"));
        QTest::mouseClick(button(loginWindow(), QStringLiteral("btnSistemeGir")), Qt::LeftButton);
        QVERIFY(main.isEnabled());
        // The first operator, entered with 1234, becomes the current session as number 1.
        QCOMPARE(OperatorSession::current(*shop.db).no, 1);

        // The idle lock: a minute without a touch brings the login back.
        auto* idle = main.findChild<QTimer*>(QStringLiteral("BostaKilit"));
        QVERIFY(idle && idle->isActive());
        QCOMPARE(idle->interval(), 60 * 1000);
        // Restarting at 10 ms fires the lock now instead of after a minute; expiry must log out as
        // the hand-over does.
        idle->start(10);
        QTRY_VERIFY(loginWindow());
        QVERIFY(!main.isEnabled());
        QVERIFY(!OperatorSession::current(*shop.db).known());
    }

    // Five wrong PINs: the keypad shows the time still to wait and does not
    // take a PIN until then.
    void lockShowsTimeLeft()
    {
        UiShop shop;
        QVERIFY(Operators(*shop.db).save({0, QStringLiteral("AYŞE"), QStringLiteral("2580"), Operator::Role::Cashier, true}).ok);
        TFormGUVENLIK login(shop.ctx);
        // The window lives on the stack, so closing it must not delete it.
        login.setAttribute(Qt::WA_DeleteOnClose, false);
        login.show();
        // The second name button is AYŞE's here, the only operator given a PIN in this test
        // besides the first.
        QTest::mouseClick(button(&login, QStringLiteral("btnKullanici2")), Qt::LeftButton);
        // Five wrong PINs in a row for the same operator trigger the lock.
        for (int i = 0; i < 5; ++i) {
            press(&login, QStringLiteral("0000"));
            QTest::mouseClick(button(&login, QStringLiteral("btnSistemeGir")), Qt::LeftButton);
        }
        auto* lock = login.findChild<QLabel*>(QStringLiteral("lblKilit"));
        QVERIFY(lock->isVisible());
        QVERIFY2(lock->text().contains(QStringLiteral("saniye")), qPrintable(lock->text()));
        // While locked the enter button is disabled, and the message says how many seconds remain.
        QVERIFY(!button(&login, QStringLiteral("btnSistemeGir"))->isEnabled());
        QVERIFY(shop.messages.last().contains(QStringLiteral("saniye sonra")));
        // Back to the names and to the manager: not locked.
        QTest::mouseClick(button(&login, QStringLiteral("btnGeri")), Qt::LeftButton);
        // The lock belongs to the operator who failed: the first operator's keypad opens unlocked.
        QTest::mouseClick(button(&login, QStringLiteral("btnKullanici1")), Qt::LeftButton);
        QVERIFY(!lock->isVisible());
        QVERIFY(button(&login, QStringLiteral("btnSistemeGir"))->isEnabled());
    }

    // A cashier's guarded action asks for a manager's PIN; refused or given
    // up, nothing happens.
    void managerPinOnTheSpot()
    {
        UiShop shop;
        Operators ops(*shop.db);
        // save returns the new operator's number, used below to log AYŞE in directly.
        const qint64 no = ops.save({0, QStringLiteral("AYŞE"), QStringLiteral("2580"), Operator::Role::Cashier, true}).no;
        QWidget parent;
        int ran = 0;
        QString approverDuring;
        // Counts runs and notes which approver the database names while the guarded work runs.
        auto work = [&] {
            ++ran;
            approverDuring = shop.db->approver().name;
        };
        // Nobody logged in, or a manager: no question.
        int asked = 0;
        RightsGate::setPinAsker([&](QWidget*) { ++asked; return std::optional<QString>(); });
        // With no session the guarded action runs without asking.
        QVERIFY(RightsGate::run(shop.ctx, &parent, Rights::Action::DeleteCustomer, work));
        QCOMPARE(asked, 0);
        // From here on a cashier is logged in, so guarded actions need a manager.
        QCOMPARE(int(ops.login(no, QStringLiteral("2580")).kind), int(Operators::Login::Kind::Accepted));
        // The daily work: no question.
        QVERIFY(RightsGate::run(shop.ctx, &parent, Rights::Action::Sale, work));
        QCOMPARE(asked, 0);
        QCOMPARE(ran, 2);
        // Given up.
        QVERIFY(!RightsGate::run(shop.ctx, &parent, Rights::Action::DeleteCustomer, work));
        QCOMPARE(asked, 1);
        QCOMPARE(ran, 2);
        // A wrong PIN: refused, said, recorded.
        RightsGate::setPinAsker([](QWidget*) { return std::optional<QString>(QStringLiteral("9999")); });
        // A PIN that is not a manager's is refused, reported with OperatorTexts::ManagerPinWrong
        // and recorded as ApprovalRefused.
        QVERIFY(!RightsGate::run(shop.ctx, &parent, Rights::Action::DeleteCustomer, work));
        QCOMPARE(ran, 2);
        QCOMPARE(shop.messages.last(), OperatorTexts::ManagerPinWrong);
        QCOMPARE(records(shop, IslemGunlugu::ApprovalRefused), 1);
        // The manager's PIN: runs, naming the manager meanwhile only.
        RightsGate::setPinAsker([](QWidget*) { return std::optional<QString>(QStringLiteral("1234")); });
        QVERIFY(RightsGate::run(shop.ctx, &parent, Rights::Action::DeleteCustomer, work));
        QCOMPARE(ran, 3);
        // During the work the approver is the manager whose PIN was given, and it is cleared as
        // soon as run returns.
        QCOMPARE(approverDuring, QStringLiteral("YÖNETİCİ"));
        QVERIFY(!shop.db->approver().known());
    }

    // The new sale of an exchange meets the cashier's discount limit as any
    // sale does, held against the sale's whole discount: past it the
    // manager's PIN is asked; declined, no discount; given, the sale's
    // record of its discount names the manager.
    void exchangeDiscountNeedsManager()
    {
        UiShop shop;
        // Cashier discount limit of 10, checked against the sale's whole discount.
        shop.settings.write(Setting::KasiyerIndirimSiniri, QStringLiteral("10"));
        shop.db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("İÇ FINDIK")},
                                                    {QStringLiteral("SeriNumarasi"), QStringLiteral("1")},
                                                    {QStringLiteral("BirimSatisFiyati"), Money::fromInt(20).toDb()},
                                                    {QStringLiteral("BirimAlisFiyati"), Money::fromInt(1).toDb()}});
        Operators ops(*shop.db);
        const qint64 no = ops.save({0, QStringLiteral("AYŞE"), QStringLiteral("2580"), Operator::Role::Cashier, true}).no;
        QCOMPARE(int(ops.login(no, QStringLiteral("2580")).kind), int(Operators::Login::Kind::Accepted));
        RecordingTone tone;
        PosSession session(*shop.db, shop.settings, tone, shop.db->workstation());
        // An exchange starting with a cash credit of 15 against the new sale.
        session.startExchange(ExchangeCredit::cash(Money::fromInt(15)));
        session.scanBarcode(QStringLiteral("1"));
        QCOMPARE(session.setLineQuantity(0, Money::fromInt(3)).kind, PosOutcome::Kind::Changed);
        int asked = 0;
        std::optional<QString> answer;
        // Returns whatever answer holds at the time of asking: empty first, a PIN later.
        RightsGate::setPinAsker([&](QWidget*) {
            ++asked;
            return answer;
        });
        // 4 a unit on three: 12 in all, past the limit of 10.
        const auto discount = [&](const QString& amount) {
            TFormINDIRIMLER d(shop.ctx, session, 0);
            d.findChild<QLineEdit*>(QStringLiteral("editIndirim"))->setText(amount);
            Q_EMIT d.findChild<QLineEdit*>(QStringLiteral("editIndirim"))->textEdited(amount);
            QTest::mouseClick(button(&d, QStringLiteral("btnSeciliUrune")), Qt::LeftButton);
        };
        // 3 × 3 = 9 stays under the limit of 10, so no PIN is asked and 9 is recorded.
        discount(QStringLiteral("3"));
        QCOMPARE(asked, 0);
        QCOMPARE(session.recordedDiscount(), std::optional<Money>(Money::fromInt(9)));
        // Putting back the line's own price of 20 removes the discount of 9, so the next check
        // starts from none.
        session.setLinePrice(0, Money::fromInt(20)); // the line's own price again: its discount goes
        QVERIFY(!session.recordedDiscount());
        // 4 × 3 = 12 passes the limit; the asker returns nothing, so no discount is kept.
        discount(QStringLiteral("4"));
        QCOMPARE(asked, 1);
        QVERIFY(!session.recordedDiscount()); // given up: nothing
        answer = QStringLiteral("1234");
        discount(QStringLiteral("4"));
        QCOMPARE(asked, 2);
        // With the manager's PIN the whole 12 is recorded, and the approver is cleared again.
        QCOMPARE(session.recordedDiscount(), std::optional<Money>(Money::fromInt(12)));
        QVERIFY(!shop.db->approver().known());
        QCOMPARE(session.complete(SaleMode::Nakit).kind, PosOutcome::Kind::Completed);
        QSqlQuery q = shop.db->exec(QStringLiteral("SELECT \"KullaniciAdi\", \"OnaylayanAdi\", \"Onceki\", \"Sonraki\" "
                                                   "FROM \"IslemGunlugu\" WHERE \"Islem\"=?"),
                                    {Rights::text(Rights::Action::Discount)});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("AYŞE"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("YÖNETİCİ"));
        // Before the discount the sale owed 60 less the 15 credit, 45; after it, 45 − 12 = 33.
        QCOMPARE(Money::fromDb(q.value(2)), Money::fromInt(60 - 15));
        QCOMPARE(Money::fromDb(q.value(3)), Money::fromInt(60 - 15 - 12));
        QVERIFY(!q.next());
    }

    // A window a cashier opened with a manager's PIN names that manager on
    // its saves later: the limits' save leaves one entry, the same save
    // again none.
    void approvalKeptForTheWindowsSaves()
    {
        UiShop shop;
        Operators ops(*shop.db);
        const qint64 no = ops.save({0, QStringLiteral("AYŞE"), QStringLiteral("2580"), Operator::Role::Cashier, true}).no;
        QCOMPARE(int(ops.login(no, QStringLiteral("2580")).kind), int(Operators::Login::Kind::Accepted));
        RightsGate::setPinAsker([](QWidget*) { return std::optional<QString>(QStringLiteral("1234")); });
        std::unique_ptr<TFormKullanicilar> w;
        // The window is built inside the approved work, so only its construction happens with the
        // approver set.
        QVERIFY(RightsGate::run(shop.ctx, nullptr, Rights::Action::Operators,
                                [&] { w = std::make_unique<TFormKullanicilar>(shop.ctx); }));
        // Once run returns, the database names no approver, yet the window's saves below still
        // name the manager.
        QVERIFY(!shop.db->approver().known());
        const QString settings = Rights::text(Rights::Action::Settings);
        w->findChild<QLineEdit*>(QStringLiteral("edtIndirimSiniri"))->setText(QStringLiteral("25"));
        QTest::mouseClick(button(w.get(), QStringLiteral("btnSinirKaydet")), Qt::LeftButton);
        QCOMPARE(shop.settings.read(Setting::KasiyerIndirimSiniri), QStringLiteral("25"));
        // Saving the same value a second time must add no record entry, leaving one.
        QTest::mouseClick(button(w.get(), QStringLiteral("btnSinirKaydet")), Qt::LeftButton);
        QCOMPARE(records(shop, settings), 1);
        QSqlQuery q = shop.db->exec(QStringLiteral("SELECT \"KullaniciAdi\", \"OnaylayanAdi\", \"Aciklama\" FROM \"IslemGunlugu\" "
                                                   "WHERE \"Islem\"=?"),
                                    {settings});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("AYŞE"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("YÖNETİCİ"));
        // The entry's description holds the setting's key.
        QCOMPARE(q.value(2).toString(), Setting::KasiyerIndirimSiniri);
        QVERIFY(!shop.db->approver().known());
    }

    // The operators window: add a cashier by touch, change a role, keep row 1.
    void operatorsWindow()
    {
        UiShop shop;
        TFormKullanicilar w(shop.ctx);
        // Sized so every button is laid out before the touch-size check.
        w.resize(1000, 700);
        w.show();
        auto* list = w.findChild<QListWidget*>(QStringLiteral("lstKullanicilar"));
        QCOMPARE(list->count(), 1);
        for (QPushButton* b : w.findChildren<QPushButton*>())
            QVERIFY2(b->height() >= TouchMetrics::MinimumTarget, qPrintable(b->objectName()));
        QTest::mouseClick(button(&w, QStringLiteral("btnYeni")), Qt::LeftButton);
        w.findChild<QLineEdit*>(QStringLiteral("edtKullaniciAdi"))->setText(QStringLiteral("MEHMET"));
        // Two digits only: the save is rejected with OperatorTexts::PinForm and the list keeps one
        // row.
        press(&w, QStringLiteral("12"));
        QTest::mouseClick(button(&w, QStringLiteral("btnKaydet")), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), OperatorTexts::PinForm);
        QCOMPARE(list->count(), 1);
        press(&w, QStringLiteral("345"));
        // 12 then 345 make 12345; btnSil removes the last digit, leaving 1234.
        QTest::mouseClick(button(&w, QStringLiteral("btnSil")), Qt::LeftButton);
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("edtPin"))->text(), QStringLiteral("1234"));
        QTest::mouseClick(button(&w, QStringLiteral("btnKaydet")), Qt::LeftButton);
        QCOMPARE(list->count(), 2);
        QVERIFY(list->item(1)->text().contains(QStringLiteral("MEHMET")));
        QVERIFY(list->item(1)->text().contains(OperatorTexts::CashierRole));
        // Each row keeps the operator number as user data; the new cashier logs in with the PIN
        // just saved.
        QCOMPARE(int(Operators(*shop.db).login(list->item(1)->data(Qt::UserRole).toLongLong(), QStringLiteral("1234")).kind),
                 int(Operators::Login::Kind::Accepted));
        // Row 1 stays an active manager.
        list->setCurrentRow(0);
        // Turning row 1 into a cashier is refused on save with OperatorTexts::FirstStays.
        QTest::mouseClick(button(&w, QStringLiteral("btnKasiyer")), Qt::LeftButton);
        QTest::mouseClick(button(&w, QStringLiteral("btnKaydet")), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), OperatorTexts::FirstStays);
    }

    // The record's list filters by operator and action and exports.
    void recordWindow()
    {
        UiShop shop;
        Operators ops(*shop.db);
        // A right then a wrong PIN for operator 1 give the two entries the grid starts with.
        ops.login(1, QStringLiteral("1234"));
        ops.login(1, QStringLiteral("0000"));
        NoOpener opener;
        TFormIslemGunlugu w(shop.ctx, &opener);
        w.show();
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("gridIslemler"));
        QCOMPARE(grid->rowCount(), 2);
        auto* action = w.findChild<QComboBox*>(QStringLiteral("cmbIslem"));
        action->setCurrentText(IslemGunlugu::WrongPin);
        QTest::mouseClick(button(&w, QStringLiteral("btnListele")), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 1);
        // Column 4 holds the action, so the filtered row is the wrong-PIN entry.
        QCOMPARE(grid->item(0, 4)->text(), IslemGunlugu::WrongPin);
        QTest::mouseClick(button(&w, QStringLiteral("btnYazdir")), Qt::LeftButton);
        QCOMPARE(shop.printer.jobs().size(), 1);
        // The print goes to the recording sink as a preview holding the title and the listed
        // entries.
        QVERIFY(shop.printer.jobs().first().preview);
        QVERIFY(shop.printer.jobs().first().text.contains(QStringLiteral("İŞLEM GÜNLÜĞÜ")));
        QVERIFY(shop.printer.jobs().first().text.contains(IslemGunlugu::WrongPin));
        QTest::mouseClick(button(&w, QStringLiteral("btnExcel")), Qt::LeftButton);
    }
};

QTEST_MAIN(TestOperatorWindows)
#include "tst_operatorwindows.moc"
