#include "TestDatabase.h"
#include "accounts/AccountTexts.h"
#include "accounts/Customers.h"
#include "data/Database.h"

#include <QTest>

namespace {

QString refusalOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const PostingRefused& e) {
        return e.text();
    }
    return QString();
}

} // namespace

class TestCustomers : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The quick add's four phone checks, in their order.
    void phoneChecks_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::newRow("05 alone") << "05" << AccountTexts::PhoneEmpty;
        QTest::newRow("empty") << "" << AccountTexts::PhoneEmpty;
        QTest::newRow("10 digits") << "0532111223" << AccountTexts::PhoneLength;
        QTest::newRow("starts 15") << "15321112233" << AccountTexts::PhonePrefix;
        QTest::newRow("12 digits starting 15: length first") << "153211122334" << AccountTexts::PhoneLength;
        QTest::newRow("valid") << "05321112233" << QString();
    }
    void phoneChecks()
    {
        QFETCH(QString, phone);
        QFETCH(QString, message);
        QCOMPARE(Customers::phoneRefusal(phone).value_or(QString()), message);
    }

    // A customer at 0,00 goes even with movements (which stay); at −5,00 it stays.
    void remove_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<bool>("removed");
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
        const qint64 no = Customers::add(*db, {QStringLiteral("ALİ"), QStringLiteral("05321112233"), {}, {}});
        QVERIFY(!Customers::hasBalance(*db, no)); // the quick add writes 0
        db->exec(QStringLiteral("UPDATE \"Musteriler\" SET \"ToplamBorc\"=? WHERE \"MusteriNo\"=?"), {balance, no});
        db->insert(QStringLiteral("cariHareketleri"), {{QStringLiteral("MusteriNo"), QString::number(no)},
                                                      {QStringLiteral("HareketTipi"), QStringLiteral("Tahsilat")}});
        QCOMPARE(Customers::hasBalance(*db, no), !removed);
        QCOMPARE(refusalOf([&] { Customers::remove(*db, no); }), removed ? QString() : AccountTexts::DeleteRefused);
        QCOMPARE(Customers::byNumber(*db, no).has_value(), !removed);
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
        const qint64 other = Customers::add(*db, {QStringLiteral("ALİ"), QStringLiteral("05329998877"), {}, {}});
        for (const char* t : {"uretim_hizmet", "uretim_hizmet_iptal"})
            for (qint64 c : {no, other})
                db->insert(QString::fromLatin1(t), {{QStringLiteral("MusteriNo"), c},
                                                   {QStringLiteral("MusteriAdi"), QStringLiteral("ALİ")},
                                                   {QStringLiteral("MusteriTelefon"), QStringLiteral("05321112233")}});
        db->insert(QStringLiteral("cariHareketleri"), {{QStringLiteral("MusteriNo"), QString::number(no)},
                                                      {QStringLiteral("MusteriAdi"), QStringLiteral("ALİ")}});
        QCOMPARE(refusalOf([&] { Customers::update(*db, no, {QStringLiteral("ALİ VELİ"), QStringLiteral("05"), {}, {}}); }),
                 AccountTexts::PhoneEmpty);
        Customers::update(*db, no, {QStringLiteral("ALİ VELİ"), QStringLiteral("05330001122"), QStringLiteral("Giresun"),
                                    QStringLiteral("not")});
        const auto c = Customers::byNumber(*db, no);
        QCOMPARE(c->name, QStringLiteral("ALİ VELİ"));
        QCOMPARE(c->address, QStringLiteral("Giresun"));
        for (const char* t : {"uretim_hizmet", "uretim_hizmet_iptal"}) {
            const QString sql = QStringLiteral("SELECT \"MusteriAdi\" || \"MusteriTelefon\" FROM %1 WHERE \"MusteriNo\"=?")
                                    .arg(Database::q(QString::fromLatin1(t)));
            QCOMPARE(db->scalar(sql, {no}).toString(), QStringLiteral("ALİ VELİ05330001122"));
            QCOMPARE(db->scalar(sql, {other}).toString(), QStringLiteral("ALİ05321112233"));
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"MusteriAdi\" FROM \"cariHareketleri\"")).toString(), QStringLiteral("ALİ"));
    }
};

QTEST_GUILESS_MAIN(TestCustomers)
#include "tst_customers.moc"
