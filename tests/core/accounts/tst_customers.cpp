/*
 * Checks customer operations on each backend that TestDatabase lists: the phone checks of a quick
 * add, removal that depends on the stored balance, a rename carried into the order tables, and the
 * name search. Each slot opens a database through TestDatabase::open and drives Customers
 * directly. It then reads tables back with raw SQL to see what changed and what stayed. refusalOf
 * turns a refused call into its message text, and into an empty string when the call goes through,
 * so a refusal and a success compare in one QCOMPARE.
 */
#include "TestDatabase.h"
#include "accounts/AccountTexts.h"
#include "accounts/Customers.h"
#include "data/Database.h"

#include "TestKit.h"

#include <QTest>
#include <tuple>

namespace {

using TestKit::refusalOf;

} // namespace

// m_dir is shared by remove and rename; each of their rows opens its database under this one
// folder.
class TestCustomers : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The quick add's four phone checks, in their order.
    void phoneChecks_data()
    {
        // Each row pairs a phone text with the refusal expected; an empty message means the number
        // is accepted.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        // "05" on its own is refused as empty rather than as too short, so the empty check looks
        // past that leading part.
        QTest::newRow("05 alone") << "05" << AccountTexts::PhoneEmpty;
        QTest::newRow("empty") << "" << AccountTexts::PhoneEmpty;
        QTest::newRow("10 digits") << "0532111223" << AccountTexts::PhoneLength;
        QTest::newRow("starts 15") << "15321112233" << AccountTexts::PhonePrefix;
        // Twelve digits starting with 15 fail both length and prefix; getting PhoneLength pins the
        // length check ahead of the prefix check.
        QTest::newRow("12 digits starting 15: length first") << "153211122334" << AccountTexts::PhoneLength;
        // Eleven digits starting with 05 pass every check.
        QTest::newRow("valid") << "05321112233" << QString();
    }
    void phoneChecks()
    {
        QFETCH(QString, phone);
        QFETCH(QString, message);
        // phoneRefusal returns an optional; value_or maps "no refusal" to the empty string the
        // valid row expects.
        QCOMPARE(Customers::phoneRefusal(phone).value_or(QString()), message);
    }

    // A customer at 0,00 goes even with movements (which stay); at −5,00 it stays.
    void remove_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<bool>("removed");
        // Every backend gets both balance cases, and the backend is part of the row name so
        // failures can be told apart.
        for (const QString& b : TestDatabase::backends()) {
            QTest::newRow(qPrintable(b + "/zero")) << b << qint64(0) << true;
            QTest::newRow(qPrintable(b + "/minus five")) << b << qint64(-50000) << false;
        }
    }
    void remove()
    {
        QFETCH(QString, backend);
        QFETCH(qint64, balance);
        QFETCH(bool, removed);
        auto db = TestDatabase::open(backend, m_dir.path());
        // The quick add fills only name and phone; the two braced fields are left empty.
        const qint64 no = Customers::add(*db, {QStringLiteral("ALİ"), QStringLiteral("05321112233"), {}, {}});
        QVERIFY(!Customers::hasBalance(*db, no)); // the quick add writes 0
        // The balance is written straight into the table, around Customers, so the test sets
        // exactly what hasBalance reads.
        db->exec(QStringLiteral("UPDATE \"Musteriler\" SET \"ToplamBorc\"=? WHERE \"MusteriNo\"=?"), {balance, no});
        // One movement for the customer, so removal at zero is shown to go through even with
        // movements present.
        db->insert(QStringLiteral("cariHareketleri"), {{QStringLiteral("MusteriNo"), QString::number(no)},
                                                      {QStringLiteral("HareketTipi"), QStringLiteral("Tahsilat")}});
        QCOMPARE(Customers::hasBalance(*db, no), !removed);
        // At zero the removal goes through and refusalOf yields an empty string; at the negative
        // balance it is refused with DeleteRefused.
        QCOMPARE(refusalOf([&] { Customers::remove(*db, no); }), removed ? QString() : AccountTexts::DeleteRefused);
        QCOMPARE(Customers::byNumber(*db, no).has_value(), !removed);
        // The count is 1 in both cases: removing a customer leaves its movement rows in place.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"cariHareketleri\"")).toInt(), 1);
    }

    // A rename reaches the orders and the cancelled orders, in one go; the
    // movements keep the name they were written with.
    void rename_data() { TestDatabase::addBackendRows(); }
    void rename()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        const qint64 no = Customers::add(*db, {QStringLiteral("ALİ"), QStringLiteral("05321112233"), {}, {}});
        // A second customer with the same name but another number, to show the rename follows the
        // number, not the name.
        const qint64 other = Customers::add(*db, {QStringLiteral("ALİ"), QStringLiteral("05329998877"), {}, {}});
        // Both customers get one row in each of the two order tables, all with the same name and
        // phone, so only MusteriNo tells them apart.
        for (const char* t : {"uretim_hizmet", "uretim_hizmet_iptal"})
            for (qint64 c : {no, other})
                db->insert(QString::fromLatin1(t), {{QStringLiteral("MusteriNo"), c},
                                                   {QStringLiteral("MusteriAdi"), QStringLiteral("ALİ")},
                                                   {QStringLiteral("MusteriTelefon"), QStringLiteral("05321112233")}});
        db->insert(QStringLiteral("cariHareketleri"), {{QStringLiteral("MusteriNo"), QString::number(no)},
                                                      {QStringLiteral("MusteriAdi"), QStringLiteral("ALİ")}});
        // An update whose phone is just "05" is refused with the same message the quick add gives.
        QCOMPARE(refusalOf([&] { Customers::update(*db, no, {QStringLiteral("ALİ VELİ"), QStringLiteral("05"), {}, {}}); }),
                 AccountTexts::PhoneEmpty);
        // The accepted update changes name, phone, address and the fourth field together.
        Customers::update(*db, no, {QStringLiteral("ALİ VELİ"), QStringLiteral("05330001122"), QStringLiteral("Giresun"),
                                    QStringLiteral("not")});
        const auto c = Customers::byNumber(*db, no);
        QCOMPARE(c->name, QStringLiteral("ALİ VELİ"));
        QCOMPARE(c->address, QStringLiteral("Giresun"));
        for (const char* t : {"uretim_hizmet", "uretim_hizmet_iptal"}) {
            // Joining name and phone with || lets one scalar check both columns; Database::q
            // quotes the table name for the SQL.
            const QString sql = QStringLiteral("SELECT \"MusteriAdi\" || \"MusteriTelefon\" FROM %1 WHERE \"MusteriNo\"=?")
                                    .arg(Database::q(QString::fromLatin1(t)));
            QCOMPARE(db->scalar(sql, {no}).toString(), QStringLiteral("ALİ VELİ05330001122"));
            // The other customer's rows had the same name but keep the old name and phone.
            QCOMPARE(db->scalar(sql, {other}).toString(), QStringLiteral("ALİ05321112233"));
        }
        // The movement written before the rename still reads "ALİ".
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"MusteriAdi\" FROM \"cariHareketleri\"")).toString(), QStringLiteral("ALİ"));
    }

    // The name search finds what "the name contains the text" finds, in
    // name order, whether a text few names contain comes through the name
    // index or a common one is found by walking the names; a renamed or
    // removed customer is found by the new name only.
    void nameSearch_data() { TestDatabase::addBackendRows(); }
    void nameSearch()
    {
        QFETCH(QString, backend);
        // This slot writes twelve thousand rows into a database under its own temporary folder
        // instead of m_dir.
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        // add writes through Database::insert, around Customers, and returns the new row's number.
        auto add = [&](const QString& name) {
            return db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name}});
        };
        db->transaction([&] {
            // More than the index hands over: this text is found by walking.
            for (int i = 0; i < 12000; ++i)
                add(QStringLiteral("ORTAK AD %1").arg(i, 5, 10, QLatin1Char('0')));
            // Mixed case, Turkish letters, a percent sign, an underscore, a bracket and double
            // quotes test case folding and characters that SQL LIKE or GLOB patterns treat
            // specially.
            for (const char* n : {"ZEYNEP KAYA", "AHMET YILMAZ", "Ahmet Kaya", "MEHMET AHMETOĞLU", "İSMAİL ŞEN",
                                  "ŞENOL ÇETİN", "100% FINDIK_[A]", "TIRNAK \"ADI\"", "ÇAĞLA ORTAKÇI"})
                add(QString::fromUtf8(n));
        });
        // These two are added after the transaction and then renamed and removed, so the search
        // must follow later updates and deletes.
        const qint64 renamed = add(QStringLiteral("KAYA ESKİ"));
        const qint64 removed = add(QStringLiteral("KAYA SİLİNEN"));
        db->update(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("DEMİR YENİ")}},
                   QStringLiteral("\"MusteriNo\"=?"), {renamed});
        db->remove(QStringLiteral("Musteriler"), QStringLiteral("\"MusteriNo\"=?"), {removed});

        // found joins the result names with '|' in the order returned, so the order is part of
        // each comparison.
        auto found = [&](const QString& text, int limit, int offset) {
            QStringList names;
            for (const Customer& c : Customers::searchByName(*db, text, limit, offset))
                names << c.name;
            return names.join(QLatin1Char('|'));
        };
        // A limit of -1 returns every match; "KAYA ESKİ" was renamed and "KAYA SİLİNEN" removed,
        // leaving two names in case-insensitive name order.
        QCOMPARE(found(QStringLiteral("KAYA"), -1, 0), QStringLiteral("Ahmet Kaya|ZEYNEP KAYA"));
        // Lower-case text finds upper- and mixed-case names, and a match inside a word, as in
        // "MEHMET AHMETOĞLU", counts.
        QCOMPARE(found(QStringLiteral("ahmet"), -1, 0), QStringLiteral("Ahmet Kaya|AHMET YILMAZ|MEHMET AHMETOĞLU"));
        QCOMPARE(found(QStringLiteral("YENİ"), -1, 0), QStringLiteral("DEMİR YENİ"));
        // Ç comes before O: the last page of a walked search.
        QCOMPARE(found(QStringLiteral("ORTAK"), 3, 11999), QStringLiteral("ORTAK AD 11998|ORTAK AD 11999"));
        // The underscore and the bracket match only themselves, not as wildcards.
        QCOMPARE(found(QStringLiteral("K_[A"), -1, 0), QStringLiteral("100% FINDIK_[A]"));

        // The same rows, pages and order as the search without the index.
        const QList<std::tuple<QString, int, int>> cases{
            {QStringLiteral("KAYA"), -1, 0},     {QStringLiteral("ahmet"), 2, 1}, {QStringLiteral("Ahmet Kaya"), -1, 0},
            {QStringLiteral("ŞEN"), -1, 0},      {QStringLiteral("şen"), -1, 0},  {QStringLiteral("Ş"), -1, 0},
            {QStringLiteral("ORTAK"), 201, 0},   {QStringLiteral("ORTAK"), 5, 1098},
            {QStringLiteral("\"ADI\""), -1, 0}, {QStringLiteral("ESKİ"), -1, 0}, {QStringLiteral("SİLİNEN"), -1, 0},
            {QStringLiteral("YOK BÖYLE"), -1, 0}, {QStringLiteral("_[A"), -1, 0},
        };
        QStringList indexed;
        for (const auto& [text, limit, offset] : cases)
            indexed << found(text, limit, offset);
        // On SQLite the musteri_arama table must exist and is dropped, so the second pass searches
        // without it; on other backends nothing is dropped and both passes run alike.
        if (db->dialect() == Database::Dialect::SQLite) {
            QVERIFY(db->hasTable(QStringLiteral("musteri_arama")));
            db->exec(QStringLiteral("DROP TABLE \"musteri_arama\""));
        }
        QStringList scanned;
        for (const auto& [text, limit, offset] : cases)
            scanned << found(text, limit, offset);
        // Each case, its page included, must give the same names in both passes.
        QCOMPARE(indexed, scanned);
    }
};

QTEST_GUILESS_MAIN(TestCustomers)
#include "tst_customers.moc"
