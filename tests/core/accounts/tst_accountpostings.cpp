/*
 * Qt Test cases for AccountPostings, run against every database backend from TestDatabase where a
 * row names one. They cover the order of the validation checks, stripping the discount prefix from
 * a stored note, and the fields a new collection or payment writes into the customer, movement and
 * finance tables. They also cover sequences of posts, edits, removals and cancels that must keep a
 * customer's balance equal to its start plus its movements, editing with a kept discount, a cancel
 * marking the finance record, and edits whose finance record cannot be found. The clock is fixed
 * for the whole run so stored times compare exactly.
 */
#include "TestDatabase.h"
#include "accounts/AccountPostings.h"
#include "accounts/AccountTexts.h"
#include "accounts/Customers.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "data/Database.h"

#include "TestKit.h"

#include <QSqlQuery>
#include "intake/IntakeTexts.h"

#include <QTest>

using AccountPostings::Kind;

namespace {

// The fixed time the clock returns; the finance time and the cancel note are compared against it.
const QDateTime Now(QDate(2026, 12, 12), QTime(10, 15, 30));

qint64 addCustomer(Database& db, const QString& name, const char* balance)
{
    // Adds a customer row with a fixed phone number and a balance parsed from text such as
    // "12,50", returning the new customer number.
    return db.insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                   {QStringLiteral("TelefonNumarasi"), QStringLiteral("05321112233")},
                                                   {QStringLiteral("ToplamBorc"),
                                                    Money::parse(QString::fromLatin1(balance))->toDb()}});
}

Money balanceOf(Database& db, qint64 no)
{
    // Reads the stored running balance, the figure the postings must keep in step with the
    // movements.
    return Money::fromDb(db.scalar(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?"), {no}));
}

// Σ (Borc − Alacak) over the customer's movements.
Money movementSum(Database& db, qint64 no)
{
    // The customer number is bound as text, the same way the movement rows inserted in this file
    // store it.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"Borc\", \"Alacak\" FROM \"cariHareketleri\" WHERE \"MusteriNo\"=?"),
                          {QString::number(no)});
    Money s;
    // Each movement contributes debit minus credit: a payment adds to the sum, a collection
    // subtracts from it.
    while (q.next())
        s += Money::fromDb(q.value(0)) - Money::fromDb(q.value(1));
    return s;
}

QVariant financeField(Database& db, qint64 finansNo, const char* field)
{
    // The column name is quoted by Database::q before it is spliced into the statement; the record
    // number is bound.
    return db.scalar(QStringLiteral("SELECT %1 FROM \"Finans\" WHERE \"FinansNo\"=?")
                         .arg(Database::q(QString::fromLatin1(field))),
                     {finansNo});
}

QVariant movementField(Database& db, qint64 no, const char* field)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM \"cariHareketleri\" WHERE \"no\"=?")
                         .arg(Database::q(QString::fromLatin1(field))),
                     {no});
}

// Shorthand for an amount in the program's notation, with a comma for decimals: m("12,5") is
// twelve and a half.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

AccountPostings::Form form(const QString& amount, const QString& discount = QString(),
                           const QString& note = QStringLiteral("Kasa"), const QString& type = QStringLiteral("Nakit"))
{
    // Builds a form from amount, type, discount and note; the last two fields stay empty. An empty
    // discount text is passed on as typed.
    return {AmountInput::fromText(amount), type, AmountInput::fromText(discount), note, QString(), QString()};
}

using TestKit::refusalOf;

} // namespace

class TestAccountPostings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Every posting and its stored time see the same moment.
    void initTestCase() { Clock::setFixed(Now); }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    // The checks of "Kaydet", in order, with the field that gets the focus.
    void checks_data()
    {
        // Each row is one form; the expected text is the first refusal, or empty when the form
        // passes.
        QTest::addColumn<bool>("collection");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("message");
        // Row order mirrors the order of the checks: an empty amount is reported before a missing
        // type, a missing type before a zero amount, and the discount is checked last and only for
        // collections.
        QTest::newRow("empty amount first") << true << "" << "" << "" << AccountTexts::CollectionAmountEmpty;
        QTest::newRow("payment empty amount") << false << "" << "Nakit" << "" << AccountTexts::PaymentAmountEmpty;
        QTest::newRow("type before zero") << true << "0" << "" << "" << AccountTexts::CollectionTypeEmpty;
        QTest::newRow("payment type") << false << "5" << "" << "" << AccountTexts::PaymentTypeEmpty;
        QTest::newRow("type not in list") << false << "5" << "Havale" << "" << AccountTexts::TypeUnknown;
        QTest::newRow("zero") << true << "0" << "Çek" << "" << AccountTexts::CollectionAmountZero;
        QTest::newRow("payment zero") << false << "0,00" << "Kredi Kartı" << "" << AccountTexts::PaymentAmountZero;
        QTest::newRow("bad discount") << true << "10" << "Nakit" << "x" << AmountText::NotANumber;
        QTest::newRow("decimals pass") << true << "12,50" << "Nakit" << "2,5" << QString();
        // "1.000" uses a dot as the thousands separator, so the discount is one thousand against
        // an amount of ten; a discount equal to the amount passes.
        QTest::newRow("discount above the amount") << true << "10" << "Nakit" << "1.000" << IntakeTexts::DiscountTooLarge;
        QTest::newRow("discount as large as the amount") << true << "10" << "Nakit" << "10" << QString();
        QTest::newRow("payment ignores discount") << false << "12,50" << "Nakit" << "x" << QString();
    }
    void checks()
    {
        QFETCH(bool, collection);
        QFETCH(QString, amount);
        QFETCH(QString, type);
        QFETCH(QString, discount);
        QFETCH(QString, message);
        const auto r = AccountPostings::check(collection ? Kind::Collection : Kind::Payment,
                                              {AmountInput::fromText(amount), type, AmountInput::fromText(discount),
                                               QString(), QString(), QString()});
        // An accepted form compares as an empty string.
        QCOMPARE(r.isRefused() ? r.text : QString(), message);
    }

    void notes_data()
    {
        // stored is a note as written to the database; typed is what the edit window shows.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        // Only the leading discount prefix, up to its TL and the space after it, is removed; a TL
        // later in the note is part of the text.
        QTest::newRow("discount prefix") << "İndirim:20,00TL Kasa" << "Kasa";
        QTest::newRow("TL inside the note stays") << "İndirim:1.020,00TL 50 TL bozuk para" << "50 TL bozuk para";
        QTest::newRow("no prefix, TL in note") << "Kalan 30 TL sonra" << "Kalan 30 TL sonra";
        QTest::newRow("empty note") << "İndirim:5,00TL " << "";
    }
    void notes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QCOMPARE(AccountPostings::typedNote(stored), typed);
    }

    // A new collection with a discount and a new payment write what the
    // counter's reports read.
    void newPostings_data() { TestDatabase::addBackendRows(); }
    // A collection of 100 with discount 20 takes 120 off the start of 500, leaving 380; the
    // movement and the finance row both store the balance before the posting.
    void newPostings()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        const qint64 c = addCustomer(*db, QStringLiteral("ALİ VELİ"), "500");

        const auto t = AccountPostings::postNew(*db, Kind::Collection, c, form(QStringLiteral("100"), QStringLiteral("20")));
        QCOMPARE(balanceOf(*db, c), m("380"));
        // Alacak holds the amount plus the discount, while the finance record keeps the collected
        // amount and the discount apart.
        QCOMPARE(Money::fromDb(movementField(*db, t.movementNo, "Alacak")), m("120"));
        QCOMPARE(Money::fromDb(movementField(*db, t.movementNo, "Bakiye")), m("500"));
        QCOMPARE(movementField(*db, t.movementNo, "HareketTipi").toString(), QStringLiteral("Tahsilat"));
        // The movement's SatisNo holds the finance record number, the link that edits and cancels
        // follow.
        QCOMPARE(movementField(*db, t.movementNo, "SatisNo").toString(), QString::number(t.finansNo));
        QCOMPARE(movementField(*db, t.movementNo, "MusteriNo").toString(), QString::number(c));
        QCOMPARE(movementField(*db, t.movementNo, "Aciklama").toString(), QStringLiteral("İndirim:20,00TL Kasa"));
        QCOMPARE(Money::fromDb(financeField(*db, t.finansNo, "TahsilatMiktari")), m("100"));
        QCOMPARE(Money::fromDb(financeField(*db, t.finansNo, "indirim")), m("20"));
        QCOMPARE(Money::fromDb(financeField(*db, t.finansNo, "bakiye")), m("500"));
        QCOMPARE(financeField(*db, t.finansNo, "Aciklama").toString(), QStringLiteral("İndirim:20,00TL Kasa"));
        // deger is 1 for a live finance record; cancelMarksFinance checks that it falls to 0.
        QCOMPARE(financeField(*db, t.finansNo, "deger").toInt(), 1);
        QCOMPARE(financeField(*db, t.finansNo, "islemTipi").toString(), QStringLiteral("Nakit"));
        QCOMPARE(Database::dateTimeFrom(financeField(*db, t.finansNo, "saat")), Now);

        // A payment of 50 adds to the balance: 380 becomes 430. Here the movement's Bakiye is the
        // balance after the posting, while the finance bakiye is the one before it.
        const auto o = AccountPostings::postNew(*db, Kind::Payment, c, form(QStringLiteral("50")));
        QCOMPARE(balanceOf(*db, c), m("430"));
        QCOMPARE(o.balanceBefore, m("380"));
        QCOMPARE(Money::fromDb(movementField(*db, o.movementNo, "Borc")), m("50"));
        QCOMPARE(Money::fromDb(movementField(*db, o.movementNo, "Bakiye")), m("430"));
        QCOMPARE(movementField(*db, o.movementNo, "HareketTipi").toString(), QStringLiteral("Ödeme"));
        QCOMPARE(Money::fromDb(financeField(*db, o.finansNo, "OdemeMiktari")), m("50"));
        QCOMPARE(Money::fromDb(financeField(*db, o.finansNo, "bakiye")), m("380"));
        // A payment leaves the discount column null.
        QVERIFY(financeField(*db, o.finansNo, "indirim").isNull());

        // An empty balance counts as 0.
        const qint64 empty = db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("BOŞ")}});
        // A customer inserted with no balance starts from zero, so a payment of 12,50 leaves 12,5.
        AccountPostings::postNew(*db, Kind::Payment, empty, form(QStringLiteral("12,50")));
        QCOMPARE(balanceOf(*db, empty), m("12,5"));
    }

    // Sequences of postings on one customer. After every step the balance
    // equals the start plus Σ (Borc − Alacak) of the customer's movements:
    // each posting moved it by exactly what its movement wrote, changed or
    // removed. "T a d" collection with discount, "O a" payment, "E a" edit
    // of the last posting, "R" its removal, "C" its cancel; a step with
    // "!text" expects that refusal and no change.
    void sequences_data()
    {
        // Rows are named backend/name and carry the backend first. Worked example, "decimals": 0
        // plus a payment of 12,50 is 12,50; a collection of 2,25 with discount 0,25 takes 2,50,
        // leaving 10; editing it to 3,5 keeps the 0,25 discount, so 3,75 comes off 12,50, giving
        // 8,75.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("end");
        for (const QString& b : TestDatabase::backends()) {
            auto row = [&](const char* name) { return &(QTest::newRow(qPrintable(b + QLatin1Char('/') + QLatin1String(name))) << b); };
            *row("discounted collection edited then removed") << "500" << QStringList{"T 100 20", "E 70", "R"} << "500";
            *row("edit keeps the discount") << "500" << QStringList{"T 100 20", "E 70"} << "410";
            *row("collection edit 100 to 70") << "500" << QStringList{"T 100 0", "E 70"} << "430";
            *row("payment edit 50 to 80") << "380" << QStringList{"O 50", "E 80"} << "460";
            *row("removal after retyping") << "500" << QStringList{"T 100 20", "E 70", "E 95", "R"} << "500";
            *row("cancel discounted collection") << "500" << QStringList{"T 100 20", "C"} << "500";
            *row("stale second cancel") << "500" << QStringList{"O 50", "C", "C !" + AccountTexts::MovementGone} << "500";
            *row("remove after cancel") << "500" << QStringList{"T 12,50 0", "C", "R !" + AccountTexts::MovementGone} << "500";
            *row("edit after removal") << "0" << QStringList{"O 10", "R", "E 5 !" + AccountTexts::MovementGone} << "0";
            *row("edit to zero refused") << "100" << QStringList{"T 40 0", "E 0 !" + AccountTexts::CollectionAmountZero} << "60";
            *row("decimals") << "0" << QStringList{"O 12,50", "T 2,25 0,25", "E 3,5"} << "8,75";
        }
    }
    void sequences()
    {
        QFETCH(QString, backend);
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, end);
        auto db = TestDatabase::open(backend, m_dir.path());
        const Money startBalance = *Money::parse(start);
        const qint64 c = addCustomer(*db, QStringLiteral("ALİ VELİ"), start.toLatin1().constData());
        // A second customer with the same name and a balance of 7 guards against postings that
        // find the customer by name.
        const qint64 other = addCustomer(*db, QStringLiteral("ALİ VELİ"), "7");
        // The movement number of the latest T or O step; E, R and C act on it. It stays zero until
        // a posting succeeds.
        qint64 last = 0;
        for (const QString& step : steps) {
            // The text after '!' is the expected refusal, empty when the step must succeed; for "C
            // !text" the words before it are just "C".
            const QString expected = step.section(QLatin1Char('!'), 1);
            const QStringList p = step.section(QLatin1Char('!'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const Money before = balanceOf(*db, c);
            // refusalOf runs the step and returns the refusal text, or an empty string when
            // nothing was refused.
            const QString got = refusalOf([&] {
                if (p[0] == QLatin1String("T"))
                    last = AccountPostings::postNew(*db, Kind::Collection, c, form(p[1], p[2])).movementNo;
                else if (p[0] == QLatin1String("O"))
                    last = AccountPostings::postNew(*db, Kind::Payment, c, form(p[1])).movementNo;
                else if (p[0] == QLatin1String("E"))
                    AccountPostings::postEdit(*db, last, form(p[1], QString(), QStringLiteral("düzeltme")));
                else if (p[0] == QLatin1String("R"))
                    AccountPostings::remove(*db, last);
                else if (p[0] == QLatin1String("C"))
                    AccountPostings::cancel(*db, last);
            });
            QCOMPARE(got, expected);
            // A refused step must leave the balance as it was.
            if (!expected.isEmpty())
                QCOMPARE(balanceOf(*db, c), before);
            // Checked after each step, refused or not, not only at the end.
            QCOMPARE(balanceOf(*db, c), startBalance + movementSum(*db, c));
        }
        QCOMPARE(balanceOf(*db, c), *Money::parse(end));
        QCOMPARE(balanceOf(*db, other), m("7")); // the same-named customer is never touched
    }

    // The edit window's fields: the amount without the discount, the
    // recorded discount, the note as typed; an edit keeps the discount in
    // the movement and its note.
    void editKeepsDiscount_data() { TestDatabase::addBackendRows(); }
    void editKeepsDiscount()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        const qint64 c = addCustomer(*db, QStringLiteral("ALİ VELİ"), "500");
        const auto t = AccountPostings::postNew(*db, Kind::Collection, c,
                                                form(QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("50 TL bozuk")));
        // editForm splits the stored values back apart: the amount without the discount, the
        // discount, and the note with its prefix removed.
        auto e = AccountPostings::editForm(*db, t.movementNo);
        QCOMPARE(e.amount, m("100"));
        QCOMPARE(e.discount, m("20"));
        QCOMPARE(e.note, QStringLiteral("50 TL bozuk"));
        QCOMPARE(e.finansNo, t.finansNo);

        // The edit passes no discount, yet the recorded 20 stays: the credit becomes 70 + 20 = 90
        // and the note gets the prefix again. The finance bakiye keeps the 500 from before the
        // first posting.
        AccountPostings::postEdit(*db, t.movementNo, form(QStringLiteral("70"), QString(), QStringLiteral("yeni"), QStringLiteral("Çek")));
        QCOMPARE(Money::fromDb(movementField(*db, t.movementNo, "Alacak")), m("90"));
        QCOMPARE(movementField(*db, t.movementNo, "Aciklama").toString(), QStringLiteral("İndirim:20,00TL yeni"));
        QCOMPARE(movementField(*db, t.movementNo, "islemTipi").toString(), QStringLiteral("Çek"));
        QCOMPARE(Money::fromDb(financeField(*db, t.finansNo, "TahsilatMiktari")), m("70"));
        QCOMPARE(Money::fromDb(financeField(*db, t.finansNo, "indirim")), m("20"));
        QCOMPARE(Money::fromDb(financeField(*db, t.finansNo, "bakiye")), m("500"));
        e = AccountPostings::editForm(*db, t.movementNo);
        QCOMPARE(e.amount, m("70"));
        QCOMPARE(e.note, QStringLiteral("yeni"));

        // Other kinds are not edited.
        const qint64 sale = db->insert(QStringLiteral("cariHareketleri"),
                                       {{QStringLiteral("MusteriNo"), QString::number(c)},
                                        {QStringLiteral("HareketTipi"), QStringLiteral("POS Satış")},
                                        {QStringLiteral("Borc"), m("10").toDb()}});
        QCOMPARE(refusalOf([&] { AccountPostings::editForm(*db, sale); }), AccountTexts::EditOnlyCollectionPayment);
        QCOMPARE(refusalOf([&] { AccountPostings::cancel(*db, sale); }), AccountTexts::CancelOnlyCollectionPayment);
        // The refused cancel left the sale movement in place.
        QVERIFY(AccountMovement::byNo(*db, sale));
    }

    // A cancel keeps the finance record, marked, with deger 0.
    void cancelMarksFinance_data() { TestDatabase::addBackendRows(); }
    void cancelMarksFinance()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        const qint64 c = addCustomer(*db, QStringLiteral("ALİ VELİ"), "500");
        // From a start of 500, a collection of 100 with discount 20 leaves 380; the cancel
        // restores 500 and deletes the movement.
        const auto t = AccountPostings::postNew(*db, Kind::Collection, c, form(QStringLiteral("100"), QStringLiteral("20")));
        AccountPostings::cancel(*db, t.movementNo);
        QCOMPARE(balanceOf(*db, c), m("500"));
        QVERIFY(!AccountMovement::byNo(*db, t.movementNo));
        // The finance note is prefixed with the cancel time from the fixed clock, and its bakiye
        // becomes 380, the balance the cancel started from.
        QCOMPARE(financeField(*db, t.finansNo, "Aciklama").toString(),
                 QStringLiteral("12.12.2026 10:15:30 Tarihinde iptal edilmiştir. İndirim:20,00TL Kasa"));
        QCOMPARE(Money::fromDb(financeField(*db, t.finansNo, "bakiye")), m("380"));
        QCOMPARE(financeField(*db, t.finansNo, "deger").toInt(), 0);
    }

    // An edit whose finance record is missing, or found by values more
    // than once, changes nothing.
    void editWithoutFinance_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("how");
        for (const QString& b : TestDatabase::backends()) {
            QTest::newRow(qPrintable(b + "/record deleted")) << b << "deleted";
            QTest::newRow(qPrintable(b + "/no number, two by values")) << b << "twice";
            QTest::newRow(qPrintable(b + "/no number, one by values")) << b << "once";
        }
    }
    void editWithoutFinance()
    {
        QFETCH(QString, backend);
        QFETCH(QString, how);
        auto db = TestDatabase::open(backend, m_dir.path());
        const qint64 c = addCustomer(*db, QStringLiteral("ALİ VELİ"), "0");
        const auto o = AccountPostings::postNew(*db, Kind::Payment, c, form(QStringLiteral("50")));
        // deleted removes every finance record; the other cases clear every movement's SatisNo, so
        // the finance record must be found by its values.
        if (how == QLatin1String("deleted")) {
            db->remove(QStringLiteral("Finans"));
        } else {
            db->update(QStringLiteral("cariHareketleri"), {{QStringLiteral("SatisNo"), QString()}}, QStringLiteral("1=1"));
            // A second identical payment of 50 makes two finance records match the same values.
            if (how == QLatin1String("twice"))
                AccountPostings::postNew(*db, Kind::Payment, c, form(QStringLiteral("50")));
        }
        const Money before = balanceOf(*db, c);
        const QString got = refusalOf([&] { AccountPostings::postEdit(*db, o.movementNo, form(QStringLiteral("80"))); });
        // With exactly one match the edit goes through: 50 becomes 80, so the balance rises by 30.
        if (how == QLatin1String("once")) {
            QCOMPARE(got, QString());
            QCOMPARE(balanceOf(*db, c), before + m("30"));
            QCOMPARE(Money::fromDb(financeField(*db, o.finansNo, "OdemeMiktari")), m("80"));
        } else {
            // Otherwise the edit is refused and neither the balance nor the movement's debit
            // changes.
            QCOMPARE(got, AccountTexts::FinanceMissing);
            QCOMPARE(balanceOf(*db, c), before);
            QCOMPARE(Money::fromDb(movementField(*db, o.movementNo, "Borc")), m("50"));
        }
    }
};

// Runs the test object without creating a GUI application.
QTEST_GUILESS_MAIN(TestAccountPostings)
#include "tst_accountpostings.moc"
