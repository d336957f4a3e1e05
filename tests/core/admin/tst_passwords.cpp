/*
 * Tests Passwords, the single-password logic. digest must reproduce known MD5 hex values, taking
 * Turkish letters as one byte each. login must accept any user row that matches and return set
 * messages and focus fields when it refuses. change must apply its checks in a fixed order. A
 * successful change stores a salted hash that PasswordHash::verify accepts, not a digest, and
 * stamps row 1 with the Clock time. The last test shows that a change checked against a stored
 * value read earlier fails once that value has changed.
 */
#include "TestDatabase.h"
#include "admin/PasswordHash.h"
#include "admin/Passwords.h"
#include "common/Clock.h"
#include "data/Seed.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads the password column of row 1, the row that change writes.
QString rowOneDigest(Database& db)
{
    return db.scalar(QStringLiteral("SELECT \"Sifre\" FROM \"Kullanicilar\" WHERE \"no\" = 1")).toString();
}

} // namespace

class TestPasswords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void digest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("md5");
        // Expected values are lowercase hex compared as exact text, so digest must return
        // lowercase hex.
        QTest::newRow("empty") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("default") << QString::fromLatin1(Seed::DefaultPassword)
                                 << "81dc9bdb52d04dc20036dbd8313ed055";
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("rfc1321") << "message digest" << "f96b697d7cb7938d525a2f31aaf161d0";
        // Turkish letters one byte each, as the Turkish code page has them.
        QTest::newRow("turkish") << QStringLiteral("şğı") << "a868f0a13516b64e421054a0a13d4f1d";
        QTest::newRow("turkish capitals") << QStringLiteral("İŞÇÖÜĞ") << "f7c7a364bb00b8c5aa54cb21a7aabeb7";
    }
    void digest()
    {
        QFETCH(QString, text);
        QFETCH(QString, md5);
        QCOMPARE(Passwords::digest(text), md5);
    }

    void login_data() { TestDatabase::addBackendRows(); }
    void login()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        Passwords p(*db);
        // An empty password is refused before any match, with focus on the password field. A wrong
        // one is refused with the field marked to be cleared.
        const PasswordOutcome empty = p.login(QString());
        QVERIFY(empty.isRefused());
        QCOMPARE(empty.text, QStringLiteral("Lütfen Önce Şifreyi Giriniz."));
        QCOMPARE(empty.focus, PasswordField::Password);
        const PasswordOutcome wrong = p.login(QStringLiteral("4321"));
        QVERIFY(wrong.isRefused());
        QCOMPARE(wrong.text, QStringLiteral("Şifreniz doğru değildir."));
        QCOMPARE(wrong.focus, PasswordField::PasswordCleared);
        // The seeded default password logs in.
        QVERIFY(p.login(QString::fromLatin1(Seed::DefaultPassword)).isDone());
        // Any user row with that password lets in.
        db->insert(QStringLiteral("Kullanicilar"),
                   {{QStringLiteral("KullaniciAdi"), QStringLiteral("KASA")},
                    {QStringLiteral("Sifre"), Passwords::digest(QStringLiteral("9999"))}});
        // The added row holds a plain digest, so login still accepts the legacy form for any user
        // row, not just row 1.
        QVERIFY(p.login(QStringLiteral("9999")).isDone());
        // No users at all: nothing happens, nothing is said.
        db->remove(QStringLiteral("Kullanicilar"));
        // With the Kullanicilar table emptied, login refuses with empty text, telling the caller
        // to show nothing.
        const PasswordOutcome noUsers = p.login(QStringLiteral("1234"));
        QVERIFY(noUsers.isRefused());
        QVERIFY(noUsers.text.isEmpty());
    }

    // Rows are ordered by the check they hit. New and confirm differing is caught first, even when
    // old is empty; then old empty, then new empty, then old wrong. Letters are accepted in a new
    // password here, unlike operator PINs.
    void changeChecksInOrder_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("message");
        // Each row fails the earliest check it breaks, whatever else is wrong.
        QTest::newRow("differ before all") << "" << "1" << "" << false
                                           << "Girdiğiniz Şifreler Farklı. Lütfen Kontrol Edin !";
        QTest::newRow("old empty") << "" << "" << "" << false << "Lütfen Eski Şifreyi Giriniz.";
        QTest::newRow("new empty") << "0000" << "" << "" << false
                                   << "Lütfen Yeni Şifreyi Giriniz.";
        // 0000 against the seeded 1234 passes every earlier check and fails only on the old
        // password.
        QTest::newRow("old wrong") << "0000" << "5678" << "5678" << false
                                   << "Eski Sifrenizi Yanlış Girdiniz. Lütfen Kontrol Edin !";
        QTest::newRow("changed") << "1234" << "5678" << "5678" << true
                                 << "Güvenlik Bilgileri Güncellenmiştir.";
        QTest::newRow("letters accepted") << "1234" << "ab12" << "ab12" << true
                                          << "Güvenlik Bilgileri Güncellenmiştir.";
    }
    void changeChecksInOrder()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, confirm);
        QFETCH(bool, changed);
        QFETCH(QString, message);
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        Passwords p(*db);
        const QString before = rowOneDigest(*db);
        // storedDigest supplies the value read now; change compares the old text against the value
        // it is given.
        const PasswordOutcome o = p.change(p.storedDigest(), oldText, newText, confirm);
        QCOMPARE(o.wentAhead(), changed);
        QCOMPARE(o.text, message);
        if (changed) {
            // Kept as the slow salted hash of the new password, never its digest.
            QVERIFY(PasswordHash::verify(rowOneDigest(*db), newText));
            // The new value must not be the digest form, even though login still accepts digests.
            QVERIFY(rowOneDigest(*db) != Passwords::digest(newText));
        } else {
            QCOMPARE(rowOneDigest(*db), before);
        }
    }

    void changeWritesRowOne_data() { TestDatabase::addBackendRows(); }
    void changeWritesRowOne()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        Passwords p(*db);
        // The time is fixed so the stamp written by change can be compared as text. This class has
        // no cleanup slot, so the fixed time is cleared by hand two lines later.
        Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0)));
        const QString atOpen = p.storedDigest();
        // A successful change reports as a notice.
        QVERIFY(p.change(atOpen, QStringLiteral("1234"), QStringLiteral("2468"), QStringLiteral("2468")).isNotice());
        Clock::setFixed(QDateTime());
        QVERIFY(rowOneDigest(*db) != QStringLiteral("e82c4b19b8151ddc25d4d93baf7b908f")); // not MD5 of "2468"
        QVERIFY(PasswordHash::verify(rowOneDigest(*db), QStringLiteral("2468")));
        const QString afterChange = rowOneDigest(*db);
        // change writes the fixed time into OlusturmaTarih in yyyy-MM-dd HH:mm:ss form.
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"OlusturmaTarih\" FROM \"Kullanicilar\" WHERE \"no\" = 1"))
                     .toString(),
                 QStringLiteral("2026-12-12 09:30:00"));
        QVERIFY(p.login(QStringLiteral("2468")).isDone());
        // A second change checked against the digest read before the first
        // one does not overwrite it.
        const PasswordOutcome stale =
            p.change(atOpen, QStringLiteral("1234"), QStringLiteral("1111"), QStringLiteral("1111"));
        // The stale call passes 1234, which matched atOpen, yet is refused with OldWrong and focus
        // on the old field. The newer hash stays in place.
        QCOMPARE(stale.text, PasswordTexts::OldWrong);
        QCOMPARE(stale.focus, PasswordField::Old);
        QCOMPARE(rowOneDigest(*db), afterChange);
    }
};

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
