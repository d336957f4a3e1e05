/*
 * Drives the login and password-change windows by clicks and keypad taps against a UiShop fixture,
 * then checks the messages it records, the window flags, which form is enabled and the stored
 * digest. Each test builds its own UiShop. The login tests show TMdiForm, wait for the visible
 * TFormGUVENLIK and expect the main form to stay disabled until the right PIN is entered. The
 * password test puts one error at a time into the form and expects each error's message and focus
 * in turn, then expects the window to delete itself on success.
 */
#include "../UiShop.h"
#include "LoginKeys.h"
#include "admin/PasswordHash.h"
#include "admin/Passwords.h"
#include "admin/TFormGUVENLIK.h"
#include "admin/TformSifreDegisimi.h"
#include "common/ScriptedMessages.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"
#include "main/TMdiForm.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestLoginWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loginKeepsMainDisabledUntilRightPassword()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.show();
        // QTRY_VERIFY polls, because the login window can appear only after show returns;
        // loginWindow() looks for a visible top-level TFormGUVENLIK.
        QTRY_VERIFY(loginWindow());
        TFormGUVENLIK* login = loginWindow();
        // While the login window is up only it takes input; the main form stays disabled until a
        // right PIN.
        QVERIFY(!main.isEnabled());
        QVERIFY(login->isEnabled());
        QCOMPARE(login->findChild<QLabel*>(QStringLiteral("lblIsyeriAdi"))->text(),
                 QStringLiteral("KALVERO FINDIK İŞLEME"));
        // The note shows the PIN that the last step of this test enters successfully.
        QVERIFY(login->findChild<QLabel*>(QStringLiteral("lblNot"))->text().contains(QStringLiteral("1234")));
        QVERIFY(login->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(login->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto* entry = login->findChild<QLineEdit*>(QStringLiteral("edtSifre"));
        auto* enter = login->findChild<QPushButton*>(QStringLiteral("btnSistemeGir"));
        QCOMPARE(enter->text(), QStringLiteral("SİSTEME\nGİR"));

        // With nothing typed the button only reports the missing password and checks nothing.
        QTest::mouseClick(enter, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), QStringLiteral("Lütfen Önce Şifreyi Giriniz."));

        press(login, QStringLiteral("4321"));
        QCOMPARE(entry->text(), QStringLiteral("4321"));
        QTest::mouseClick(enter, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), QStringLiteral("Şifreniz doğru değildir."));
        QCOMPARE(entry->text(), QString()); // the next attempt starts empty
        QVERIFY(!main.isEnabled());

        press(login, QStringLiteral("1234"));
        QTest::mouseClick(enter, Qt::LeftButton);
        QVERIFY(main.isEnabled());
        QTRY_VERIFY(!loginWindow());
        // Exactly two messages in the whole run, the empty entry and the wrong PIN: a right PIN
        // shows none.
        QCOMPARE(shop.messages.shown().size(), 2);
    }

    void vazgecEndsTheProgram()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        // The spy is attached before the click so the emission it causes is counted.
        QSignalSpy ended(&main, &TMdiForm::programEnded);
        main.show();
        QTRY_VERIFY(loginWindow());
        QTest::mouseClick(loginWindow()->findChild<QPushButton*>(QStringLiteral("btnVazgec")), Qt::LeftButton);
        QCOMPARE(ended.size(), 1);
        // Ending the program hides the main form as well as closing the login window.
        QVERIFY(!main.isVisible());
        QTRY_VERIFY(!loginWindow());
    }

    void passwordChangeWindow()
    {
        UiShop shop;
        auto* w = new TformSifreDegisimi(shop.ctx);
        // Delete-on-close lets the QPointer below turn null once a successful change closes the
        // window.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TformSifreDegisimi> alive(w);
        w->show();
        // Waits for activation so the key clicks and the focus checks act on this window.
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* oldEdit = w->findChild<QLineEdit*>(QStringLiteral("edtEskiSifre"));
        auto* newEdit = w->findChild<QLineEdit*>(QStringLiteral("edtYeniSifre"));
        auto* confirm = w->findChild<QLineEdit*>(QStringLiteral("edtSifreDogrula"));
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnTamam"));
        for (QLineEdit* e : {oldEdit, newEdit, confirm})
            QCOMPARE(e->echoMode(), QLineEdit::Password);

        // The new PIN and its confirmation differ (5678 against 5679), so the mismatch is what is
        // reported, and focus goes to the confirmation field.
        QTest::keyClicks(oldEdit, QStringLiteral("1234"));
        QTest::keyClicks(newEdit, QStringLiteral("5678"));
        QTest::keyClicks(confirm, QStringLiteral("5679"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), QStringLiteral("Girdiğiniz Şifreler Farklı. Lütfen Kontrol Edin !"));
        QTRY_VERIFY(confirm->hasFocus());

        confirm->setText(QStringLiteral("5678"));
        // Now the pair matches but the old password is wrong; the window must stay open and focus
        // the old field.
        oldEdit->setText(QStringLiteral("1111"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), QStringLiteral("Eski Sifrenizi Yanlış Girdiniz. Lütfen Kontrol Edin !"));
        QTRY_VERIFY(oldEdit->hasFocus());
        QVERIFY(alive);

        oldEdit->setText(QStringLiteral("1234"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), QStringLiteral("Güvenlik Bilgileri Güncellenmiştir."));
        QTRY_VERIFY(!alive);
        // The new password is kept only as a digest, which must verify against 5678.
        QVERIFY(PasswordHash::verify(Passwords(*shop.db).storedDigest(), QStringLiteral("5678")));
    }
};

QTEST_MAIN(TestLoginWindows)
#include "tst_loginwindows.moc"
