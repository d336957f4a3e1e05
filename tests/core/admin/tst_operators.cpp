/*
 * Tests operator accounts and permissions, each test on its own test database. A table of roles by
 * actions checks Rights::decide. Login tests check that a legacy stored PIN is upgraded to a
 * salted hash, and that wrong PINs cause a lockout that doubles each time and survives a restart.
 * Save tests check the validation messages. The last tests check that IslemGunlugu action records
 * are written inside the posting's transaction, name the logged-in operator and any approving
 * manager, and disappear when the posting throws. Clock::setFixed pins time for the lockout
 * arithmetic, and cleanup clears it after every test.
 */
#include "TestDatabase.h"
#include "admin/IslemGunlugu.h"
#include "admin/OperatorSession.h"
#include "admin/OperatorTexts.h"
#include "admin/Operators.h"
#include "admin/PasswordHash.h"
#include "admin/Passwords.h"
#include "admin/Rights.h"
#include "accounts/Customers.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "expenses/Expenses.h"
#include "stock/ProductRecord.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace {

// Reads the raw password column of the Kullanicilar row with the given no, so tests can compare
// the stored form before and after a login or save.
QString stored(Database& db, qint64 no)
{
    return db.scalar(QStringLiteral("SELECT \"Sifre\" FROM \"Kullanicilar\" WHERE \"no\" = ?"), {no}).toString();
}

// Counts IslemGunlugu rows whose Islem equals the action text, so a test can expect exactly one
// record, or zero for a rolled-back or refused posting.
int records(Database& db, const QString& action)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM \"IslemGunlugu\" WHERE \"Islem\" = ?"), {action}).toInt();
}

// Saving with no 0 inserts a new active cashier and returns its assigned number. A failed save
// ends the whole run with qFatal and the returned text, because later steps depend on the row.
qint64 addCashier(Operators& ops, const QString& name, const QString& pin)
{
    const Operators::Saved s = ops.save({0, name, pin, Operator::Role::Cashier, true});
    if (!s.ok)
        qFatal("%s", qPrintable(s.text));
    return s.no;
}

} // namespace

class TestOperators : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and clears any fixed time, so a lockout test's clock cannot
    // reach the next test.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Roles × actions: allowed, asks for a manager's PIN, refused.
    void rights_data()
    {
        QTest::addColumn<int>("role");    // 0 nobody logged in, 1 manager, 2 cashier
        QTest::addColumn<int>("action");
        // The approval and outcome columns hold Rights::Approval and Rights::Outcome cast to int,
        // so rows can be built in loops over the enums.
        QTest::addColumn<int>("approval");
        QTest::addColumn<int>("outcome");
        using A = Rights::Action;
        using P = Rights::Approval;
        using O = Rights::Outcome;
        // Cashiers may do daily actions without approval, while guarded actions need a manager's
        // PIN from a cashier. The 4 daily and 13 guarded actions are the ones the table covers.
        const QList<A> daily{A::Sale, A::ServiceOrder, A::ReadyAndDeliver, A::Collection};
        const QList<A> guarded{A::Return,       A::CancelOrder,   A::CancelMovement, A::DeleteCustomer,
                               A::DeleteProduct, A::DeleteExpense, A::Discount,       A::PriceChange,
                               A::Settings,      A::Backup,        A::Restore,        A::Operators,
                               A::ActionRecord};
        // Each action gives nine rows: three approvals each for nobody and for a manager, plus
        // three cashier rows. So 17 actions make 153 rows, each named with the action text so a
        // failure shows which one.
        for (A a : daily + guarded) {
            const QString n = Rights::text(a);
            for (P p : {P::NotAsked, P::Given, P::Declined}) {
                // With nobody logged in, and for a manager, the table expects Allowed whatever the
                // approval state.
                QTest::addRow("nobody %s %d", qPrintable(n), int(p)) << 0 << int(a) << int(p) << int(O::Allowed);
                QTest::addRow("manager %s %d", qPrintable(n), int(p)) << 1 << int(a) << int(p) << int(O::Allowed);
            }
            // A cashier doing a daily action is allowed even when approval was declined. A guarded
            // action needs a manager PIN when approval was not asked, and is refused when it was
            // declined. A given approval allows both kinds.
            const bool free = daily.contains(a);
            QTest::addRow("cashier %s", qPrintable(n))
                << 2 << int(a) << int(P::NotAsked) << int(free ? O::Allowed : O::NeedsManagerPin);
            QTest::addRow("cashier %s pin given", qPrintable(n)) << 2 << int(a) << int(P::Given) << int(O::Allowed);
            QTest::addRow("cashier %s pin refused", qPrintable(n))
                << 2 << int(a) << int(P::Declined) << int(free ? O::Allowed : O::Refused);
        }
    }
    void rights()
    {
        QFETCH(int, role);
        QFETCH(int, action);
        QFETCH(int, approval);
        QFETCH(int, outcome);
        // A default Operator means nobody is logged in. Roles 1 and 2 build operator 7 as a
        // manager or a cashier; only the role changes between rows.
        Operator who;
        if (role > 0)
            who = {7, QStringLiteral("AYŞE"), role == 1 ? Operator::Role::Manager : Operator::Role::Cashier};
        // Casts between int and the enums in both directions, because the data columns are plain
        // ints.
        QCOMPARE(int(Rights::decide(who, Rights::Action(action), Rights::Approval(approval))), outcome);
    }

    // A default Money limit lets a 500 discount through. A discount equal to the limit of 10 stays
    // within it, while 10,01 exceeds it, so the comparison is strictly greater-than.
    void discountLimit()
    {
        const Money ten = Money::fromInt(10);
        QVERIFY(!Rights::discountNeedsManager(Money::fromInt(500), Money())); // 0: any discount
        QVERIFY(!Rights::discountNeedsManager(ten, ten));
        // Money::parse reads a comma decimal and returns an optional. It is dereferenced here
        // because this text is known to parse.
        QVERIFY(Rights::discountNeedsManager(*Money::parse(QStringLiteral("10,01")), ten));
    }

    // An older database's MD5 row logs in and is rewritten; the stored form
    // is never a fast digest of the PIN.
    void oldDigestLogsInAndIsRewritten_data() { TestDatabase::addBackendRows(); }
    void oldDigestLogsInAndIsRewritten()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        // Row 1 is seeded with a legacy hex digest, which the login below must still accept for
        // PIN 1234.
        QCOMPARE(stored(*db, 1), QStringLiteral("81dc9bdb52d04dc20036dbd8313ed055"));
        Operators ops(*db);
        // An accepted login sets the session that OperatorSession::current reads back, and also
        // rewrites row 1's stored password.
        const Operators::Login in = ops.login(1, QStringLiteral("1234"));
        QCOMPARE(int(in.kind), int(Operators::Login::Kind::Accepted));
        QCOMPARE(OperatorSession::current(*db).no, 1);
        QCOMPARE(OperatorSession::current(*db).name, QStringLiteral("YÖNETİCİ"));
        QVERIFY(OperatorSession::current(*db).isManager());
        const QString now = stored(*db, 1);
        // The rewritten value must start with the argon2id prefix. The loop then checks that none
        // of three fast hex digests of the PIN appears inside it, in either letter case.
        QVERIFY2(now.startsWith(QStringLiteral("$argon2id$")), qPrintable(now));
        for (auto algo : {QCryptographicHash::Md5, QCryptographicHash::Sha1, QCryptographicHash::Sha256})
            QVERIFY(!now.contains(QString::fromLatin1(QCryptographicHash::hash("1234", algo).toHex()), Qt::CaseInsensitive));
        QVERIFY(PasswordHash::verify(now, QStringLiteral("1234")));
        QVERIFY(!PasswordHash::verify(now, QStringLiteral("1235")));
        // Again with the new form; two hashes of one PIN differ (salt).
        QCOMPARE(int(ops.login(1, QStringLiteral("1234")).kind), int(Operators::Login::Kind::Accepted));
        // Logging in against a value already in the new form leaves it unchanged, so only the
        // legacy form is rehashed.
        QCOMPARE(stored(*db, 1), now);
        QVERIFY(PasswordHash::make(QStringLiteral("1234")) != PasswordHash::make(QStringLiteral("1234")));
        // Each accepted login writes one Login record, so there are two here.
        QCOMPARE(records(*db, IslemGunlugu::Login), 2);
    }

    // Five wrong PINs in a row lock for 30 s, doubling; the lock outlives a restart.
    void wrongPinsLock()
    {
        QTemporaryDir dir;
        // The fixed start time; every lock duration below is measured from it.
        const QDateTime t0(QDate(2026, 12, 13), QTime(10, 0, 0));
        Clock::setFixed(t0);
        qint64 no = 0;
        QString file;
        {
            // Scoped so the first Database closes before the same sqlite file is opened again
            // below, as in a restart.
            auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
            file = db->connection().databaseName();
            Operators ops(*db);
            no = addCashier(ops, QStringLiteral("AHMET"), QStringLiteral("2580"));
            // The first four wrong PINs return Wrong. The fifth in a row returns Locked, with 30
            // seconds and a message stating them. All five write a WrongPin record.
            for (int i = 1; i <= 4; ++i)
                QCOMPARE(int(ops.login(no, QStringLiteral("1111")).kind), int(Operators::Login::Kind::Wrong));
            const Operators::Login fifth = ops.login(no, QStringLiteral("1111"));
            QCOMPARE(int(fifth.kind), int(Operators::Login::Kind::Locked));
            QCOMPARE(fifth.secondsLeft, 30);
            QVERIFY(fifth.text.contains(QStringLiteral("30 saniye")));
            QCOMPARE(records(*db, IslemGunlugu::WrongPin), 5);
        }
        // A restart: the same file opened again.
        auto db = Database::openSqlite(file);
        db->migrate();
        Operators ops(*db);
        // At 10 s into the 30 s lock, 30 - 10 = 20 seconds remain, and even the correct PIN is
        // refused without starting a session.
        Clock::setFixed(t0.addSecs(10));
        const Operators::Login locked = ops.login(no, QStringLiteral("2580")); // even the right PIN waits
        QCOMPARE(int(locked.kind), int(Operators::Login::Kind::Locked));
        QCOMPARE(locked.secondsLeft, 20);
        QVERIFY(!OperatorSession::current(*db).known());
        // Past the lock: five more wrong ones lock for 60 s.
        Clock::setFixed(t0.addSecs(31));
        for (int i = 1; i <= 4; ++i)
            ops.login(no, QStringLiteral("0000"));
        QCOMPARE(ops.login(no, QStringLiteral("0000")).secondsLeft, 60);
        Clock::setFixed(t0.addSecs(92));
        QCOMPARE(int(ops.login(no, QStringLiteral("2580")).kind), int(Operators::Login::Kind::Accepted));
        QCOMPARE(OperatorSession::current(*db).name, QStringLiteral("AHMET"));
        QVERIFY(!OperatorSession::current(*db).isManager());
        // A good login starts the count again.
        for (int i = 1; i <= 4; ++i)
            ops.login(no, QStringLiteral("0000"));
        // Four wrong PINs, then a good login, then one wrong PIN gives Wrong rather than Locked,
        // showing that acceptance resets the count.
        QCOMPARE(int(ops.login(no, QStringLiteral("2580")).kind), int(Operators::Login::Kind::Accepted));
        QCOMPARE(int(ops.login(no, QStringLiteral("0000")).kind), int(Operators::Login::Kind::Wrong));
    }

    // Each row names the message save must return. The failures are a blank name, an empty PIN,
    // PINs of 3 and 9 digits, a PIN with a letter, a taken name, and demoting or deactivating row
    // 1. The last two rows are a successful add and a successful rename.
    void saveChecks_data()
    {
        QTest::addColumn<qint64>("no");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("text");
        const int cashier = int(Operator::Role::Cashier);
        const int manager = int(Operator::Role::Manager);
        // A name made of a single space is expected to count as empty.
        QTest::newRow("no name") << qint64(0) << " " << "1234" << cashier << true << OperatorTexts::NameEmpty;
        QTest::newRow("no pin") << qint64(0) << "ALİ" << "" << cashier << true << OperatorTexts::PinEmpty;
        QTest::newRow("short pin") << qint64(0) << "ALİ" << "123" << cashier << true << OperatorTexts::PinForm;
        QTest::newRow("long pin") << qint64(0) << "ALİ" << "123456789" << cashier << true << OperatorTexts::PinForm;
        QTest::newRow("letters") << qint64(0) << "ALİ" << "12a4" << cashier << true << OperatorTexts::PinForm;
        QTest::newRow("name taken") << qint64(0) << "YÖNETİCİ" << "1234" << cashier << true << OperatorTexts::NameTaken;
        // Editing an existing row with an empty PIN is allowed and keeps the stored password,
        // which is why the row 1 cases leave the pin blank.
        QTest::newRow("row 1 demoted") << qint64(1) << "YÖNETİCİ" << "" << cashier << true << OperatorTexts::FirstStays;
        QTest::newRow("row 1 inactive") << qint64(1) << "YÖNETİCİ" << "" << manager << false << OperatorTexts::FirstStays;
        QTest::newRow("added") << qint64(0) << "ALİ" << "12345678" << cashier << true << OperatorTexts::added(QStringLiteral("ALİ"));
        QTest::newRow("row 1 renamed") << qint64(1) << "PATRON" << "" << manager << true << OperatorTexts::saved(QStringLiteral("PATRON"));
    }
    void saveChecks()
    {
        QFETCH(qint64, no);
        QFETCH(QString, name);
        QFETCH(QString, pin);
        QFETCH(int, role);
        QFETCH(bool, active);
        QFETCH(QString, text);
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        Operators ops(*db);
        const QString before = stored(*db, 1);
        const Operators::Saved s = ops.save({no, name, pin, Operator::Role(role), active});
        QCOMPARE(s.text, text);
        // Success is recognised from the message ending, since the added and saved texts end in
        // eklendi. and kaydedildi. The expected row count and record count below follow from it.
        const bool done = text.endsWith(QStringLiteral("eklendi.")) || text.endsWith(QStringLiteral("kaydedildi."));
        QCOMPARE(s.ok, done);
        // Row 1 is always present; a second row exists only when a new operator (no 0) was added
        // successfully.
        QCOMPARE(ops.list(false).size(), no == 0 && done ? 2 : 1);
        QCOMPARE(stored(*db, 1), before); // a PIN left empty keeps the password
        // A successful save writes exactly one action record, and a refused save writes none.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"IslemGunlugu\"")).toInt(), done ? 1 : 0);
    }

    void inactiveOperatorsStayOut()
    {
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        Operators ops(*db);
        const qint64 no = addCashier(ops, QStringLiteral("VELİ"), QStringLiteral("4444"));
        // list(true) leaves out inactive operators: two rows before VELİ is deactivated, one
        // after.
        QCOMPARE(ops.list(true).size(), 2);
        // An empty PIN on an existing row keeps the stored hash, so only the active flag changes.
        QVERIFY(ops.save({no, QStringLiteral("VELİ"), QString(), Operator::Role::Cashier, false}).ok);
        QCOMPARE(ops.list(true).size(), 1);
        // Once deactivated, the correct PIN gives Inactive instead of Accepted. managerByPin
        // finding nobody for 4444 also follows from VELİ being a cashier.
        QCOMPARE(int(ops.login(no, QStringLiteral("4444")).kind), int(Operators::Login::Kind::Inactive));
        QVERIFY(!ops.managerByPin(QStringLiteral("4444")));
        // A manager's PIN on the spot names that manager.
        const std::optional<Operator> m = ops.managerByPin(QStringLiteral("1234"));
        QVERIFY(m);
        // Row 1 is the seeded manager, whose PIN is 1234.
        QCOMPARE(m->no, 1);
    }

    // A record names the operator and the approving manager, and lands only
    // with the posting it belongs to.
    void recordGoesWithItsPosting_data() { TestDatabase::addBackendRows(); }
    void recordGoesWithItsPosting()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        // The workstation name is stamped on records written through this Database and read back
        // below as workstation.
        db->setWorkstation(QStringLiteral("KASA-2"));
        Operators ops(*db);
        const qint64 no = addCashier(ops, QStringLiteral("AHMET"), QStringLiteral("2580"));
        QCOMPARE(int(ops.login(no, QStringLiteral("2580")).kind), int(Operators::Login::Kind::Accepted));
        const std::optional<Operator> manager = ops.managerByPin(QStringLiteral("1234"));
        QVERIFY(manager);
        // The record is written inside a transaction that then throws. The exception leaves
        // transaction, and the record must roll back with the posting.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, db->transaction([&] {
            // Approved sets the manager as approver for its scope; records written meanwhile carry
            // that name as approverName.
            OperatorSession::Approved approved(*db, *manager);
            // Fields are action text, record text, then four empty fields for before, after, field
            // name and the last value.
            IslemGunlugu::write(*db, {Rights::text(Rights::Action::DeleteCustomer), QStringLiteral("Müşteri No: 5"), {}, {}, {}, {}});
            throw std::runtime_error("posting failed");
        }));
        QCOMPARE(records(*db, Rights::text(Rights::Action::DeleteCustomer)), 0);
        // The committed case uses the same pattern, with before and after amounts and the field
        // name.
        db->transaction([&] {
            OperatorSession::Approved approved(*db, *manager);
            IslemGunlugu::write(*db, {Rights::text(Rights::Action::PriceChange), QStringLiteral("Ürün No: 3"),
                                      Money::fromInt(10), Money::fromInt(12), QStringLiteral("Satış fiyatı"), {}});
        });
        // Once the Approved guard is gone the Database reports no approver, so an approval cannot
        // outlast its posting.
        QVERIFY(!db->approver().known());
        // Filters are an open date range, operator name and action text; only the committed price
        // change matches.
        const QList<IslemGunlugu::Row> rows =
            IslemGunlugu::read(*db, {QDate(), QDate(), QStringLiteral("AHMET"), Rights::text(Rights::Action::PriceChange)});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].operatorName, QStringLiteral("AHMET"));
        QCOMPARE(rows[0].approverName, QStringLiteral("YÖNETİCİ"));
        QCOMPARE(rows[0].workstation, QStringLiteral("KASA-2"));
        QCOMPARE(rows[0].record, QStringLiteral("Ürün No: 3"));
        QCOMPARE(rows[0].before, std::optional<Money>(Money::fromInt(10)));
        QCOMPARE(rows[0].after, std::optional<Money>(Money::fromInt(12)));
        // AHMET's login shows up among the distinct actions. The manager only approved and never
        // logged in, so AHMET is the only operator name.
        QVERIFY(IslemGunlugu::actions(*db).contains(IslemGunlugu::Login));
        QCOMPARE(IslemGunlugu::operatorNames(*db), QStringList{QStringLiteral("AHMET")});
        // Ending the session clears who is logged in.
        OperatorSession::end(*db);
        QVERIFY(!OperatorSession::current(*db).known());
    }

    // Each guarded posting leaves exactly one record naming the operator and
    // the approving manager; a refused posting leaves none.
    void guardedPostingsLeaveOneRecord_data() { TestDatabase::addBackendRows(); }
    void guardedPostingsLeaveOneRecord()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        Operators ops(*db);
        const qint64 no = addCashier(ops, QStringLiteral("AHMET"), QStringLiteral("2580"));
        QCOMPARE(int(ops.login(no, QStringLiteral("2580")).kind), int(Operators::Login::Kind::Accepted));
        // Dereferenced directly because row 1 with PIN 1234 is the seeded manager.
        const Operator manager = *ops.managerByPin(QStringLiteral("1234"));
        // Each helper reads one column for an action. Each action has at most one record here, so
        // the single value returned belongs to that record.
        auto count = [&](Rights::Action a) { return records(*db, Rights::text(a)); };
        auto approver = [&](Rights::Action a) {
            return db->scalar(QStringLiteral("SELECT \"OnaylayanAdi\" FROM \"IslemGunlugu\" WHERE \"Islem\" = ?"),
                              {Rights::text(a)}).toString();
        };
        auto user = [&](Rights::Action a) {
            return db->scalar(QStringLiteral("SELECT \"KullaniciAdi\" FROM \"IslemGunlugu\" WHERE \"Islem\" = ?"),
                              {Rights::text(a)}).toString();
        };

        // A customer with a balance is not deleted: no record.
        const qint64 customer = Customers::add(*db, {QStringLiteral("VELİ"), QStringLiteral("05321234567"), QString(), QString()});
        // A nonzero ToplamBorc balance makes remove throw, and the failed delete must leave no
        // DeleteCustomer record.
        db->exec(QStringLiteral("UPDATE \"Musteriler\" SET \"ToplamBorc\" = 50000 WHERE \"MusteriNo\" = ?"), {customer});
        QVERIFY_THROWS_EXCEPTION(std::exception, Customers::remove(*db, customer));
        QCOMPARE(count(Rights::Action::DeleteCustomer), 0);
        db->exec(QStringLiteral("UPDATE \"Musteriler\" SET \"ToplamBorc\" = 0 WHERE \"MusteriNo\" = ?"), {customer});
        {
            // Scoped so the approval ends right after the delete. The record then names AHMET as
            // operator and YÖNETİCİ as approver.
            OperatorSession::Approved approved(*db, manager);
            Customers::remove(*db, customer);
        }
        QCOMPARE(count(Rights::Action::DeleteCustomer), 1);
        QCOMPARE(user(Rights::Action::DeleteCustomer), QStringLiteral("AHMET"));
        QCOMPARE(approver(Rights::Action::DeleteCustomer), QStringLiteral("YÖNETİCİ"));

        // A product: a price change, then the product deleted.
        ProductRecord::Form f{QStringLiteral("8690001"), QStringLiteral("İÇ FINDIK"), {}, {},
                              AmountInput::fromText(QStringLiteral("10")), AmountInput::fromText(QStringLiteral("15")),
                              AmountInput::fromText(QStringLiteral("15")), false, 0, QString()};
        // Creating a product does not count as a price change, so it writes no PriceChange record.
        const ProductRecord::SaveResult created = ProductRecord::save(*db, f);
        QVERIFY(created.saved());
        QCOMPARE(count(Rights::Action::PriceChange), 0);
        // Setting loadedNo to the new product's number makes the next save an edit. Changing the
        // price to 17,50 writes one PriceChange record.
        f.loadedNo = created.product->no;
        f.price = AmountInput::fromText(QStringLiteral("17,50"));
        QVERIFY(ProductRecord::save(*db, f).saved());
        QCOMPARE(count(Rights::Action::PriceChange), 1);
        QVERIFY(ProductRecord::save(*db, f).saved()); // the same price again: nothing to record
        QCOMPARE(count(Rights::Action::PriceChange), 1);
        // No Approved guard was active during the edit, so the approver column is empty.
        QCOMPARE(approver(Rights::Action::PriceChange), QString()); // nobody approved
        ProductRecord::remove(*db, f.loadedNo);
        ProductRecord::remove(*db, f.loadedNo); // already gone: nothing
        // Only the first remove found the product and recorded it.
        QCOMPARE(count(Rights::Action::DeleteProduct), 1);

        // An expense deleted after its question.
        Expenses expenses(*db);
        // wentAhead means the expense was stored.
        QVERIFY(expenses.save(QStringLiteral("ELEKTRİK"), QString(), AmountInput::of(Money::fromInt(250)),
                              Clock::today())
                    .wentAhead());
        // The new expense's id is taken as the highest Kimlik.
        const qint64 kimlik = db->scalar(QStringLiteral("SELECT max(\"Kimlik\") FROM \"MasrafGiderler\"")).toLongLong();
        QVERIFY(expenses.remove(kimlik).isQuestion()); // asked first: nothing deleted yet
        QCOMPARE(count(Rights::Action::DeleteExpense), 0);
        // Calling remove again with true answers the question, which deletes the expense and
        // writes its one record.
        QVERIFY(expenses.remove(kimlik, true).isDone());
        QCOMPARE(count(Rights::Action::DeleteExpense), 1);
    }
};

// Builds main around a QCoreApplication instead of a QApplication.
QTEST_GUILESS_MAIN(TestOperators)
#include "tst_operators.moc"
