/*
 * Qt Test cases for the customer picker window. A data-driven case runs a search, then the clear
 * button, and checks that the row the operator double-taps, or taps and confirms with the select
 * button, is the customer sent through customerPicked. Another case checks the list order when no
 * search is made.
 */
#include "../UiShop.h"
#include "accounts/TFormCARI_LISTESI.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

// The customer picker picks the customer on the row the operator taps.
class TestCustomerPicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tapAfterTemizle_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("doubleTap"); // else a tap and "SEÇ"
        QTest::newRow("first, double tap") << 0 << true;
        QTest::newRow("middle, double tap") << 2 << true;
        QTest::newRow("last, double tap") << 4 << true;
        QTest::newRow("middle, SEÇ") << 2 << false;
        // Row -1 means no row is tapped. The case ends after checking that the select button alone
        // emits nothing.
        QTest::newRow("SEÇ without a tap picks nothing") << -1 << false;
    }
    void tapAfterTemizle()
    {
        QFETCH(int, row);
        QFETCH(bool, doubleTap);
        UiShop shop;
        const QStringList names{QStringLiteral("ŞEVKET"), QStringLiteral("ÇAĞLA"), QStringLiteral("İLKER"),
                                QStringLiteral("AHMET"), QStringLiteral("SELİM")};
        for (const QString& n : names)
            shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), n},
                                                          {QStringLiteral("TelefonNumarasi"), QStringLiteral("05321112233")}});
        TFormCARI_LISTESI picker(shop.ctx);
        // Otherwise the window could delete itself on close while it still lives on the stack.
        picker.setAttribute(Qt::WA_DeleteOnClose, false);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* grid = picker.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        // A search puts the cursor on a row, then "TEMİZLE" re-sorts the list.
        auto* name = picker.findChild<QLineEdit*>(QStringLiteral("EditAdi"));
        name->setFocus();
        // The three letters leave one of the five names, so the cursor sits on a row before the
        // clear button re-sorts the list.
        QTest::keyClicks(name, QStringLiteral("SEL"));
        QCOMPARE(picker.rowCount(), 1);
        QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("btnTemizle")), Qt::LeftButton);
        QCOMPARE(picker.rowCount(), 5);

        // The spy is made after the search and the clear, so only the pick itself is counted.
        QSignalSpy picked(&picker, &TFormCARI_LISTESI::customerPicked);
        if (row < 0) {
            QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("btnSec")), Qt::LeftButton);
            QCOMPARE(picked.size(), 0);
            return;
        }
        // The expected name is read from column 1 of the grid before clicking, so the check
        // follows the grid's order after the clear, not the order of insertion.
        const QString tapped = grid->model()->index(row, 1).data().toString();
        const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
        // A single click comes first on both paths, so the row is current before the double click
        // or the select button.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (doubleTap)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("btnSec")), Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        // The first argument of the only emission carries the Customer.
        QCOMPARE(picked.at(0).at(0).value<Customer>().name, tapped);
    }

    // Without a search the list is in Turkish alphabetical order.
    void turkishOrder()
    {
        UiShop shop;
        // Seven names whose Turkish order differs from code-point order: by code point Ç, Ö and İ
        // would all come after Z.
        for (const char* n : {"ZEKİ", "İSMAİL", "IŞIK", "ÖMER", "OSMAN", "ÇAĞLA", "CEMİL"})
            shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QString::fromUtf8(n)},
                                                          {QStringLiteral("TelefonNumarasi"), QStringLiteral("05321112233")}});
        TFormCARI_LISTESI picker(shop.ctx);
        picker.setAttribute(Qt::WA_DeleteOnClose, false);
        // The window is not shown; the test expects its rows to be loaded when construction ends.
        auto* grid = picker.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        QStringList shown;
        for (int r = 0; r < picker.rowCount(); ++r)
            shown << grid->model()->index(r, 1).data().toString();
        QCOMPARE(shown, (QStringList{QStringLiteral("CEMİL"), QStringLiteral("ÇAĞLA"), QStringLiteral("IŞIK"),
                                     QStringLiteral("İSMAİL"), QStringLiteral("OSMAN"), QStringLiteral("ÖMER"),
                                     QStringLiteral("ZEKİ")}));
    }
};

QTEST_MAIN(TestCustomerPicker)
#include "tst_customerpicker.moc"
