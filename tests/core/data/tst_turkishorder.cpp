/*
 * Checks, on each backend, that the customer listing sorts names in Turkish alphabetical order and
 * keeps equal names in the order they were recorded. Seventeen names are inserted in a scrambled
 * order, with one of them added twice. They are then read back through the full listing and
 * through an exact phone search; every row shares one phone number, so that search returns them
 * all.
 */
#include "TestDatabase.h"
#include "data/Database.h"
#include "accounts/Customers.h"

#include <QTemporaryDir>
#include <QTest>

// Customer names come out in Turkish alphabetical order on both databases,
// equal names in the order they were recorded.
class TestTurkishOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void customersByName_data() { TestDatabase::addBackendRows(); }
    void customersByName()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        const QStringList turkishOrder{
            QStringLiteral("AHMET"),  QStringLiteral("CEMİL"),  QStringLiteral("ÇAĞLA"),  QStringLiteral("DURSUN"),
            QStringLiteral("EGE"),    QStringLiteral("EĞRİ"),   QStringLiteral("ILGAZ"),  QStringLiteral("IŞIK"),
            QStringLiteral("İLKER"),  QStringLiteral("İSMAİL"), QStringLiteral("OSMAN"),  QStringLiteral("ÖMER"),
            QStringLiteral("SELİM"),  QStringLiteral("ŞEVKET"), QStringLiteral("UĞUR"),   QStringLiteral("ÜMİT"),
            QStringLiteral("ZEKİ"),
        };
        // Recorded in a scrambled order, one name twice.
        QStringList recorded = turkishOrder;
        std::reverse(recorded.begin(), recorded.end());
        recorded.move(3, 10);
        recorded.insert(5, QStringLiteral("İLKER"));
        // Collects the row numbers that insert returns for the two İLKER rows; sorted ascending,
        // they are the order the listing must show them in.
        QList<int> ilkers;
        for (const QString& name : recorded) {
            const int no = int(db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                                         {QStringLiteral("TelefonNumarasi"), QStringLiteral("05320000000")}}));
            if (name == QStringLiteral("İLKER"))
                ilkers << no;
        }
        QStringList expected = turkishOrder;
        // The duplicate is placed just before the first İLKER, so the two sit side by side.
        expected.insert(expected.indexOf(QStringLiteral("İLKER")), QStringLiteral("İLKER"));

        QStringList names;
        QList<int> ilkerOrder;
        for (const Customer& c : Customers::all(*db, false, 100, 0)) {
            names << c.name;
            if (c.name == QStringLiteral("İLKER"))
                ilkerOrder << c.no;
        }
        QCOMPARE(names, expected);
        std::sort(ilkers.begin(), ilkers.end());
        QCOMPARE(ilkerOrder, ilkers);

        // The phone search keeps the order.
        names.clear();
        for (const Customer& c : Customers::searchByPhoneExact(*db, QStringLiteral("05320000000")))
            names << c.name;
        QCOMPARE(names, expected);
    }
};

QTEST_MAIN(TestTurkishOrder)
#include "tst_turkishorder.moc"
