// The touch kit every window is built from: button roles the themes colour,
// press-and-hold, the scanner redirect, and windows that write no colour of
// their own.
#include "../UiShop.h"
#include "accounts/TformAylikOdemeler3.h"
#include "common/Tone.h"
#include "expenses/TFormMasraflarGiderler.h"
#include "main/TMdiForm.h"
#include "report/ReportDesigner.h"
#include "retail/TFormUrunSatis.h"
#include "sms/SmsWaitWindow.h"
#include "stock/TFormUrunKayit2.h"
#include "widgets/ButtonRole.h"
#include "widgets/PressAndHold.h"
#include "widgets/ScannerRedirect.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMenu.h"

#include "TestKit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using TestKit::child;

class TestTouchKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsCarryTheRoleTheThemesColour_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("property");
        QTest::newRow("payment") << int(ButtonRole::Payment) << QStringLiteral("odeme");
        QTest::newRow("confirm") << int(ButtonRole::Confirm) << QStringLiteral("onay");
        QTest::newRow("destructive") << int(ButtonRole::Destructive) << QStringLiteral("iptal");
        QTest::newRow("navigation") << int(ButtonRole::Navigation) << QStringLiteral("gezinme");
        QTest::newRow("none") << int(ButtonRole::None) << QString();
    }
    void buttonsCarryTheRoleTheThemesColour()
    {
        QFETCH(int, role);
        QFETCH(QString, property);
        TouchButton b(QStringLiteral("KAPAT"), nullptr, ButtonRole::Role(role));
        QCOMPARE(b.property(ButtonRole::Property).toString(), property);
        QVERIFY(b.minimumSizeHint().height() >= TouchMetrics::ButtonHeight);
        QVERIFY(TouchMetrics::ButtonHeight >= TouchMetrics::MinimumTarget);
    }

    // Held: the menu opens and lifting the finger does not click; tapped: it clicks.
    void holdingAButtonOpensItsMenuInsteadOfClicking()
    {
        QPushButton b(QStringLiteral("12"));
        b.resize(120, 80);
        b.show();
        int holds = 0;
        PressAndHold::install(&b, [&](const QPoint&) { ++holds; });
        QSignalSpy clicks(&b, &QPushButton::clicked);

        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_COMPARE_WITH_TIMEOUT(holds, 1, 10 * PressAndHold::HoldMs);
        QVERIFY(!b.isDown());
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicks.count(), 0);

        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicks.count(), 1);
        // A tap never becomes a hold afterwards.
        QTest::qWait(2 * PressAndHold::HoldMs);
        QCOMPARE(holds, 1);
    }

    // A finger that slides away has not held.
    void slidingAwayCancelsTheHold()
    {
        QWidget area;
        area.resize(300, 300);
        int holds = 0;
        PressAndHold::install(&area, [&](const QPoint&) { ++holds; });
        area.show();
        QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(20, 20));
        QMouseEvent slide(QEvent::MouseMove, QPointF(120, 120), area.mapToGlobal(QPointF(120, 120)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &slide);
        QTest::qWait(2 * PressAndHold::HoldMs);
        QCOMPARE(holds, 0);
        QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(120, 120));
    }

    // A scan typed on a button of the window lands in the field, Enter ends
    // it there; what is typed into another field stays in it.
    void aScanAnywhereInTheWindowLandsInItsField()
    {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* field = new QLineEdit;
        auto* other = new QLineEdit;
        auto* button = new QPushButton(QStringLiteral("SİL"));
        row->addWidget(field);
        row->addWidget(other);
        row->addWidget(button);
        ScannerRedirect::install(&window, field);
        QSignalSpy entered(field, &QLineEdit::returnPressed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::keyClicks(button, QStringLiteral("8690001"));
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("8690001"));
        QCOMPARE(entered.count(), 1);
        QVERIFY(field->hasFocus());

        QTest::keyClicks(other, QStringLiteral("42"));
        QCOMPARE(other->text(), QStringLiteral("42"));
        QCOMPARE(field->text(), QStringLiteral("8690001"));
        // Enter in the field itself runs once.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(entered.count(), 2);
        // Letters are the operator's, not a scan's.
        QTest::keyClicks(button, QStringLiteral("a"));
        QCOMPARE(field->text(), QStringLiteral("8690001"));
    }

    // From one widget (a grid after a tap on a row) a scan is a new number.
    void aScanFromOneWidgetStartsTheFieldOver()
    {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* field = new QLineEdit(QStringLiteral("7000001"));
        auto* grid = new QPushButton(QStringLiteral("grid"));
        row->addWidget(field);
        row->addWidget(grid);
        ScannerRedirect::install(grid, field, {.startOver = true, .enter = false});
        QSignalSpy entered(field, &QLineEdit::returnPressed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::keyClick(grid, Qt::Key_7);
        QCOMPARE(field->text(), QStringLiteral("7"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(entered.count(), 0);
    }

    // The windows name what their widgets are and the theme colours them;
    // the operator's quick-button colours are the one exception.
    void windowsWriteNoColourOfTheirOwn()
    {
        UiShop shop;
        RecordingTone tone;
        TMdiForm main(shop.ctx);
        TFormUrunSatis pos(shop.ctx, tone);
        TFormUrunKayit2 stock(shop.ctx, tone);
        TformAylikOdemeler3 accounts(shop.ctx);
        TFormMasraflarGiderler expenses(shop.ctx);
        ReportDesigner designer(shop.messages, QStringLiteral("siparis_formu"));
        SmsWaitWindow wait;
        TouchMenu menu;
        const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{3,6}|rgb|white|black|color|background"));
        for (QWidget* window : std::initializer_list<QWidget*>{&main, &pos, &stock, &accounts, &expenses, &designer,
                                                               &wait, &menu}) {
            QList<QWidget*> all = window->findChildren<QWidget*>();
            all << window;
            for (QWidget* w : all)
                if (!w->objectName().startsWith(QStringLiteral("hizliButon")))
                    QVERIFY2(!w->styleSheet().contains(colour),
                             qPrintable(window->objectName() + QLatin1Char('/') + w->objectName() + QLatin1Char(' ')
                                        + w->styleSheet()));
        }
        // The scan field and the labels say what they are.
        QCOMPARE(child<QLineEdit>(&stock, "EditBarkod")->property("tarama").toBool(), true);
    }
};

QTEST_MAIN(TestTouchKit)
#include "tst_touchkit.moc"
