/*
 * Drives the cash windows through their widgets with Qt Test: the cash summary, the day close it
 * opens, and the expense window with its amount field. Each slot builds its own UiShop and fills
 * it either through History or with direct inserts. It then finds child widgets by object name,
 * taps buttons, and compares label text, grid rows and cells with the figures that data should
 * give. Printouts are checked through the shop's recorded printer jobs and dialogs through its
 * scripted messages, so no real printer or message box is involved. Slots that pin the clock rely
 * on cleanup to clear it before the next slot runs.
 */
#include "../UiShop.h"
#include "CashTestSupport.h"
#include "TypeText.h"
#include "cash/CashTexts.h"
#include "cash/DayClose.h"
#include "cash/TFormGunSonu.h"
#include "cash/TformKASAOZET2.h"
#include "widgets/ChartView.h"
#include "expenses/TFormMasraflarGiderler.h"
#include "widgets/TFormTUTARGIR.h"

#include "TestKit.h"

#include <QApplication>
#include <QPointer>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace CashTest;

namespace {

// Lets the slots name the widget type only when it is not a plain QWidget; the lookup itself, and
// what happens when no child matches, stay in TestKit::child.
template <class T = QWidget>
T* child(QObject* in, const char* name)
{
    return TestKit::child<T>(in, name);
}

// Each helper looks the child up by object name on every call, so it always reads the widget's
// current state, never a value kept from an earlier step.
QString text(QWidget* w, const char* label) { return child<QLabel>(w, label)->text(); }
void tap(QWidget* w, const char* button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }
int rows(QWidget* w, const char* grid) { return child<QTableView>(w, grid)->model()->rowCount(); }
// Reads one cell's display data straight from the view's model, as the string the grid shows.
QString cell(QWidget* w, const char* grid, int row, int column)
{
    auto* m = child<QTableView>(w, grid)->model();
    return m->data(m->index(row, column)).toString();
}

} // namespace

class TestCashWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Clears any fixed time so that a slot which pins the clock does not shift the dates seen by
    // the next slot.
    void cleanup() { Clock::setFixed({}); }

    void cashSummary()
    {
        UiShop shop;
        // The figures checked below are what the data written by History is expected to yield for
        // today and for yesterday.
        History{*shop.db, shop.settings}.write();
        TformKASAOZET2 w(shop.ctx);
        QCOMPARE(w.windowTitle(), QStringLiteral("KASA"));
        // Both date pickers start on today, so the first set of figures covers today only.
        QCOMPARE(child<QDateEdit>(&w, "dtBaslangicSatis")->date(), Today);
        QCOMPARE(child<QDateEdit>(&w, "dtBitisUretim")->date(), Today);
        QCOMPARE(text(&w, "lblToplamCiro"), QStringLiteral("150,00"));
        QCOMPARE(text(&w, "lblSatisKari"), QStringLiteral("40,00"));
        QCOMPARE(text(&w, "lblOdemeNakit"), QStringLiteral("20,00"));
        QCOMPARE(text(&w, "lblTahsilatCek"), QStringLiteral("500,00"));
        QCOMPARE(text(&w, "lblNot"), CashTexts::TurnoverNote);
        QCOMPARE(rows(&w, "gridSatisFisleri"), 1);
        QCOMPARE(rows(&w, "gridSatisFisUrunleri"), 2);
        // The finance list is read when its tab is shown.
        QCOMPARE(rows(&w, "gridFinans"), 0);
        // Showing tab index 1 is what loads the finance grid; the second column of its first row
        // is compared as a clock time.
        child<QTabWidget>(&w, "satisListeleri")->setCurrentIndex(1);
        QCOMPARE(cell(&w, "gridFinans", 0, 1), QStringLiteral("11:10"));
        // Back on tab 0 so that the later row counts read the sale grids.
        child<QTabWidget>(&w, "satisListeleri")->setCurrentIndex(0);

        // The yesterday button puts yesterday into the start date and reloads every sales figure;
        // the counts below belong to yesterday's data.
        tap(&w, "btnDunSatis");
        QCOMPARE(child<QDateEdit>(&w, "dtBaslangicSatis")->date(), Today.addDays(-1));
        QCOMPARE(text(&w, "lblToplamCiro"), QStringLiteral("212,00"));
        QCOMPARE(text(&w, "lblSatisSayisi"), QStringLiteral("4"));
        QCOMPARE(text(&w, "lblOdemeKart"), QStringLiteral("70,00"));
        QCOMPARE(rows(&w, "gridSatisFisleri"), 4);
        QCOMPARE(cell(&w, "gridSatisFisUrunleri", 0, 1), QStringLiteral("İÇ FINDIK"));
        // Tab index 2 holds the returns grid, which is also loaded only when shown.
        child<QTabWidget>(&w, "satisListeleri")->setCurrentIndex(2);
        QCOMPARE(rows(&w, "gridIade"), 1);
        child<QTabWidget>(&w, "satisListeleri")->setCurrentIndex(0);

        // A period without sales: no sale lines; start after end: zeros.
        child<QDateEdit>(&w, "dtBaslangicSatis")->setDate(Today.addDays(-30));
        child<QDateEdit>(&w, "dtBitisSatis")->setDate(Today.addDays(-20));
        tap(&w, "btnIkiTarihArasiSatis");
        QCOMPARE(rows(&w, "gridSatisFisleri"), 0);
        QCOMPARE(rows(&w, "gridSatisFisUrunleri"), 0);
        // Start today and end yesterday is an inverted range; it is expected to give zero turnover
        // and an empty finance list, not an error.
        child<QDateEdit>(&w, "dtBaslangicSatis")->setDate(Today);
        child<QDateEdit>(&w, "dtBitisSatis")->setDate(Today.addDays(-1));
        tap(&w, "btnIkiTarihArasiSatis");
        QCOMPARE(text(&w, "lblToplamCiro"), QStringLiteral("0,00"));
        child<QTabWidget>(&w, "satisListeleri")->setCurrentIndex(1);
        QCOMPARE(rows(&w, "gridFinans"), 0);

        // "Üretim": every state on today's appointments.
        QCOMPARE(text(&w, "lblHazirlananFis"), QStringLiteral("2"));
        QCOMPARE(text(&w, "lblTeslimEdilecekFis"), QStringLiteral("2"));
        QCOMPARE(text(&w, "lblTamamlanmisFis"), QStringLiteral("1"));
        // Kilograms use the same grouping as money: a dot for thousands and a comma for decimals.
        QCOMPARE(text(&w, "lblVerilenKg"), QStringLiteral("1.500,00"));
        QCOMPARE(text(&w, "lblTeslimdeOdenecek"), QStringLiteral("140,00"));
        QCOMPARE(rows(&w, "gridHazirlanan"), 2);
        QCOMPARE(cell(&w, "gridHazirlanan", 0, 0), QStringLiteral("7000002"));
        QCOMPARE(rows(&w, "gridHazirlananDetay"), 1);
        QCOMPARE(rows(&w, "gridTamamlanmis"), 0); // read when its tab is shown
        // Showing index 2 of the production tabs loads both the completed grid and its detail
        // grid.
        child<QTabWidget>(&w, "uretimListeleri")->setCurrentIndex(2);
        QCOMPARE(rows(&w, "gridTamamlanmis"), 1);
        QCOMPARE(rows(&w, "gridTamamlanmisDetay"), 1);
        // Switching the production period to this week leaves the prepared receipt count at 2.
        tap(&w, "btnBuHaftaUretim");
        QCOMPARE(text(&w, "lblHazirlananFis"), QStringLiteral("2"));

        // "Raporla": a preview of the day summary; no table is written.
        tap(&w, "btnRaporlaUretim");
        // One job, marked as a preview, carrying the production summary text.
        QCOMPARE(shop.printer.jobs().size(), 1);
        QVERIFY(shop.printer.jobs().last().preview);
        QVERIFY(shop.printer.jobs().last().text.contains(QStringLiteral("Teslim Edilecek Fındık Miktarı")));
        // Back to today's sales before the sales report, so its total matches the first figure,
        // 150,00.
        tap(&w, "btnBugunSatis");
        tap(&w, "btnRaporlaSatis");
        QCOMPARE(shop.printer.jobs().size(), 2);
        QVERIFY(shop.printer.jobs().last().text.contains(QStringLiteral("TOPLAM İNİDİRİM :")));
        QVERIFY(shop.printer.jobs().last().text.contains(QStringLiteral("150,00")));
        // Neither report inserts rows into Tablo1 or Tablo2, and no message was raised along the
        // way.
        QCOMPARE(shop.rows("Tablo1") + shop.rows("Tablo2"), 0);
        QVERIFY(shop.messages.shown().isEmpty());
    }

    // "GÜN SONU" from "KASA": the expected cash, the count by notes, the
    // close printing its report at once, the closed day listed and printed
    // again; the first cash expense afterwards asks for the opening float.
    void dayClose()
    {
        UiShop shop;
        shop.db->setWorkstation(QStringLiteral("kasa-1"));
        // Morning: an opening float of 100 is recorded before any sale is made.
        Clock::setFixed(QDateTime(Today, QTime(9, 0)));
        QCOMPARE(DayClose(*shop.db).recordFloat(Money::fromInt(100), QString()), DayClose::FloatSaved::Saved);
        History h{*shop.db, shop.settings};
        // A cash sale of 230 today, the only cash sale the close counts.
        h.sale(Today, SaleMode::Nakit, "230", "100");
        // The clock moves to evening, so the close happens after the sale.
        Clock::setFixed(QDateTime(Today, QTime(19, 0)));

        TformKASAOZET2 w(shop.ctx);
        // The close window opens as a new top-level widget, so it is found as the one missing from
        // this snapshot.
        const QWidgetList before = QApplication::topLevelWidgets();
        tap(&w, "btnGunSonu");
        TFormGunSonu* close = nullptr;
        // close ends up as the cast of the last new top-level widget, so it stays null if that
        // widget is not a TFormGunSonu.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!before.contains(t))
                close = qobject_cast<TFormGunSonu*>(t);
        QVERIFY(close);
        QCOMPARE(close->windowTitle(), QStringLiteral("GÜN SONU"));
        // Expected cash is the opening float plus cash sales: 100 + 230 = 330,00.
        QCOMPARE(text(close, "lblAcilis"), QStringLiteral("100,00"));
        QCOMPARE(text(close, "lblNakitSatis"), QStringLiteral("230,00"));
        QCOMPARE(text(close, "lblBeklenen"), QStringLiteral("330,00"));
        // One 200 note, one 100 note, one 20 note and 5,5 in coins give 325,50, which is 4,50
        // short of the expected 330,00.
        child<QLineEdit>(close, "EditAdet200")->setText(QStringLiteral("1"));
        child<QLineEdit>(close, "EditAdet100")->setText(QStringLiteral("1"));
        child<QLineEdit>(close, "EditAdet20")->setText(QStringLiteral("1"));
        child<QLineEdit>(close, "EditMadeni")->setText(QStringLiteral("5,5"));
        QCOMPARE(text(close, "lblSayilan"), QStringLiteral("325,50"));
        QCOMPARE(text(close, "lblFark"), QStringLiteral("4,50 Eksik"));
        // The counted total is derived from the note fields, so its own field is read-only here.
        QVERIFY(!child<QLineEdit>(close, "EditSayilanToplam")->isEnabled());
        // The window deletes itself once the day is closed; the QPointer turns null at that point,
        // and QTRY_VERIFY waits for it.
        QPointer<TFormGunSonu> guard(close);
        tap(close, "btnGunuKapat");
        QTRY_VERIFY(guard.isNull());
        // Closing writes one day-close row and prints its report straight away, not as a preview.
        QCOMPARE(shop.rows("GunSonlari"), 1);
        QCOMPARE(shop.printer.jobs().size(), 1);
        QVERIFY(!shop.printer.jobs().last().preview);
        QVERIFY(shop.printer.jobs().last().text.contains(QStringLiteral("GÜN SONU RAPORU")));
        QVERIFY(shop.printer.jobs().last().text.contains(QStringLiteral("325,50")));
        QVERIFY(shop.messages.shown().isEmpty());

        // Page index 2 of the summary lists closed days; column 6 repeats the difference text of
        // the close.
        child<QTabWidget>(&w, "sayfalar")->setCurrentIndex(2);
        QCOMPARE(rows(&w, "gridGunSonlari"), 1);
        QCOMPARE(cell(&w, "gridGunSonlari", 0, 6), QStringLiteral("4,50 Eksik"));
        // Reprinting the listed close gives a job containing the expected 330,00; the A4 button
        // produces a preview instead.
        tap(&w, "btnGunSonuYazdir");
        QCOMPARE(shop.printer.jobs().size(), 2);
        QVERIFY(shop.printer.jobs().last().text.contains(QStringLiteral("330,00")));
        tap(&w, "btnGunSonuA4");
        QCOMPARE(shop.printer.jobs().size(), 3);
        QVERIFY(shop.printer.jobs().last().preview);

        // The next cash expense asks for the float first.
        TFormMasraflarGiderler e(shop.ctx);
        child<QLineEdit>(&e, "edtGiderAdi")->setText(QStringLiteral("ÇAY"));
        child<QLineEdit>(&e, "edtTutar")->setText(QStringLiteral("12"));
        // Saving a cash expense after the close opens the float keypad as a child named
        // TFormKasaAcilis, and no expense row is written yet.
        tap(&e, "btnKaydet");
        auto* pad = e.findChild<TFormTUTARGIR*>(QStringLiteral("TFormKasaAcilis"));
        QVERIFY(pad);
        QCOMPARE(shop.rows("MasrafGiderler"), 0);
        pad->entry()->setText(QStringLiteral("50"));
        // Confirming 50 saves both records: the expense row, and a second float row beside the
        // morning one. After that no float is needed.
        tap(pad, "btnTamam");
        QCOMPARE(shop.rows("MasrafGiderler"), 1);
        QCOMPARE(shop.rows("KasaAcilislari"), 2);
        QVERIFY(!DayClose(*shop.db).needsFloat());
    }

    // "Grafik" on each side: the period's columns, read when the tab is
    // shown; touching a column narrows the lists to its days, touching it
    // again gives the period back; the A4 day summary carries the pictures.
    void chartTabs()
    {
        UiShop shop;
        History{*shop.db, shop.settings}.write();
        TformKASAOZET2 w(shop.ctx);
        // The window must be shown and exposed, because the charts build their layout only while
        // visible and the clicks need real geometry.
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* lists = child<QTabWidget>(&w, "satisListeleri");
        auto* bars = child<ChartView>(&w, "grafikSutunSatis");
        tap(&w, "btnBuHaftaSatis");
        QVERIFY(bars->layout().columns.isEmpty()); // not read while hidden
        lists->setCurrentIndex(3);
        QCOMPARE(lists->tabText(3), CashTexts::ChartTab);
        // The chart is built after its tab shows, possibly on a later event, hence QTRY. This week
        // gives 8 day columns, with yesterday at index 6 and today at index 7.
        QTRY_COMPARE(bars->layout().columns.size(), 8);
        QCOMPARE(bars->layout().xLabels.first().text, QStringLiteral("08.06"));
        // Yesterday: the cash, card, credit and internet parts stacked.
        const auto& yesterday = bars->layout().segments[6];
        QCOMPARE(yesterday.size(), 4);
        for (const QRectF& part : yesterday)
            QVERIFY(!part.isEmpty());
        QVERIFY(bars->layout().segments[7][1].isEmpty()); // no card sale today
        // The pie chart beside the bars has rendered an image.
        QCOMPARE(child<ChartView>(&w, "grafikPastaSatis")->image().isNull(), false);

        // Layout rectangles are in the image's device pixels; dividing by its pixel ratio gives
        // the widget point to click.
        const qreal dpr = bars->image().devicePixelRatio();
        const QPoint at = (bars->layout().columns[6].center() / dpr).toPoint();
        QTest::mouseClick(bars, Qt::LeftButton, {}, at);
        // Touching yesterday's column switches to the receipts tab, lists yesterday's 4 receipts
        // and puts that day in the tab title, while the figure labels keep the whole week's 5
        // sales.
        QCOMPARE(lists->currentIndex(), 0);
        QCOMPARE(rows(&w, "gridSatisFisleri"), 4);
        QVERIFY(lists->tabText(0).contains(Today.addDays(-1).toString(QStringLiteral("dd.MM.yyyy"))));
        QCOMPARE(text(&w, "lblSatisSayisi"), QStringLiteral("5")); // the figures keep the period
        // Touching the same column again from the chart tab restores the whole week: 5 receipts
        // and the plain tab title.
        lists->setCurrentIndex(3);
        QTest::mouseClick(bars, Qt::LeftButton, {}, at);
        lists->setCurrentIndex(0);
        QCOMPARE(rows(&w, "gridSatisFisleri"), 5);
        QCOMPARE(lists->tabText(0), QStringLiteral("Satış Fişleri"));

        // With the chart option checked, the sales report's document embeds both chart images,
        // counted by their resource scheme in the HTML.
        child<QCheckBox>(&w, "chkGrafikRaporSatis")->setChecked(true);
        tap(&w, "btnRaporlaSatis");
        const auto& job = shop.printer.jobs().last();
        QVERIFY(job.text.contains(QStringLiteral("NAKİT SATIŞ :")));
        QCOMPARE(job.document->toHtml().count(QStringLiteral("kalvero-resim:")), 2);

        // "Üretim": kilograms per appointment day; today's column holds every state.
        auto* orders = child<QTabWidget>(&w, "uretimListeleri");
        orders->setCurrentIndex(3);
        auto* kg = child<ChartView>(&w, "grafikSutunUretim");
        // All the production data falls on one appointment day, stacked in 3 parts; clicking that
        // column returns to the prepared list with its 2 receipts.
        QTRY_COMPARE(kg->layout().columns.size(), 1);
        QCOMPARE(kg->layout().segments[0].size(), 3);
        QTest::mouseClick(kg, Qt::LeftButton, {}, (kg->layout().columns[0].center() / dpr).toPoint());
        QCOMPARE(orders->currentIndex(), 0);
        QCOMPARE(rows(&w, "gridHazirlanan"), 2);

        // A period tapped while the chart is in sight: the chart follows it
        // and the figures are those a list's side shows.
        const QList<QPair<QTabWidget*, QList<const char*>>> sides{
            {lists, {"btnBuAySatis", "lblSatisSayisi", "lblToplamCiro", "lblNakitSatis", "lblKartliSatis",
                     "lblBorcluSatis", "lblInternetSatis", "lblTahsilatNakit"}},
            {orders, {"btnBuAyUretim", "lblHazirlananFis", "lblTeslimEdilecekFis", "lblTamamlanmisFis",
                      "lblHazirlananKg", "lblTeslimEdilecekKg", "lblTeslimEdilenKg", "lblNakitOdenen",
                      "lblTeslimAlirkenOdenen", "lblTeslimdeOdenecek"}}};
        // Each side's figures are read once with its list tab shown, and once with the chart shown
        // after a detour through this week; both readings must match.
        for (const auto& [side, names] : sides) {
            side->setCurrentIndex(0);
            tap(&w, names[0]);
            QStringList withList;
            for (int i = 1; i < names.size(); ++i)
                withList << text(&w, names[i]);
            side->setCurrentIndex(3);
            tap(&w, side == lists ? "btnBuHaftaSatis" : "btnBuHaftaUretim");
            tap(&w, names[0]);
            QStringList withChart;
            for (int i = 1; i < names.size(); ++i)
                withChart << text(&w, names[i]);
            QCOMPARE(withChart, withList);
        }
        // The month buttons leave both charts with 31 day columns, rebuilt while in sight.
        QTRY_COMPARE(bars->layout().columns.size(), 31);
        QTRY_COMPARE(kg->layout().columns.size(), 31);
        QVERIFY(shop.messages.shown().isEmpty());
    }

    // The expense amount as typed, key by key: one comma, nine digits
    // before it, and what the field shows is what is stored.
    void expenseAmountKeys_data()
    {
        // Each row holds the keys typed, what the field must show afterwards, and the text the
        // saved amount gives back from both the grid and the database.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("12,50") << "12,50" << "12,50" << "12,50";
        QTest::newRow("largest") << "999999999,99" << "999999999,99" << "999.999.999,99";
        // The tenth digit is dropped, and the stored value gains thousands dots and two decimals:
        // 123456789 becomes 123.456.789,00.
        QTest::newRow("a tenth digit is not taken") << "1234567890" << "123456789" << "123.456.789,00";
        // A comma as the first key is not taken, so typing ,5 stores 5,00.
        QTest::newRow("comma first is not taken") << ",5" << "5" << "5,00";
        // After the first comma a second one is ignored, so typing 1,2,3 leaves 1,23.
        QTest::newRow("a second comma is not taken") << "1,2,3" << "1,23" << "1,23";
        // Leading zeros are dropped from the field: 0012 shows 12 and stores 12,00.
        QTest::newRow("leading zeros") << "0012" << "12" << "12,00";
    }
    void expenseAmountKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        UiShop shop;
        Clock::setFixed(QDateTime(Today, QTime(9, 0)));
        // Heap-allocated with WA_DeleteOnClose, so the close() at the end frees it.
        auto* w = new TFormMasraflarGiderler(shop.ctx);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        typeText(child<QLineEdit>(w, "edtGiderAdi"), QStringLiteral("KİRA"));
        // typeText sends real key events, so the field's key filtering applies; setText would
        // bypass that filtering.
        typeText(child<QLineEdit>(w, "edtTutar"), keys);
        QCOMPARE(child<QLineEdit>(w, "edtTutar")->text(), field);
        tap(w, "btnKaydet");
        QCOMPARE(shop.messages.last(), CashTexts::ExpenseSaved);
        // The newest row comes first; column 3 holds the amount, and the database value read back
        // through Money must give the same text.
        QCOMPARE(cell(w, "gridGiderler", 0, 3), stored);
        QCOMPARE(Money::fromDb(shop.db->scalar(QStringLiteral("SELECT \"Miktar\" FROM \"MasrafGiderler\""))).toText(), stored);
        w->close();
    }

    void expenses()
    {
        UiShop shop;
        Clock::setFixed(QDateTime(Today, QTime(9, 0)));
        // An older expense dated three days back: the test expects it in the monthly total (40,00)
        // but not in the daily total.
        shop.db->insert(QStringLiteral("MasrafGiderler"),
                        {{QStringLiteral("Tarih"), Database::toDb(Today.addDays(-3))},
                         {QStringLiteral("GiderAdi"), QStringLiteral("SU FATURASI")},
                         {QStringLiteral("Miktar"), m("40").toDb()}});
        auto* w = new TFormMasraflarGiderler(shop.ctx);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QCOMPARE(w->windowTitle(), CashTexts::ExpensesTitle);
        QCOMPARE(child<QPushButton>(w, "btnGunlukGider")->text(), QStringLiteral("0,00"));
        QCOMPARE(child<QPushButton>(w, "btnAylikGider")->text(), QStringLiteral("40,00"));

        // The checks run amount first, then name, so an empty form reports the missing amount.
        tap(w, "btnKaydet");
        QCOMPARE(shop.messages.last(), CashTexts::AmountEmpty);
        typeText(child<QLineEdit>(w, "edtTutar"), QStringLiteral("150"));
        tap(w, "btnKaydet");
        QCOMPARE(shop.messages.last(), CashTexts::NameEmpty);
        typeText(child<QLineEdit>(w, "edtGiderAdi"), QStringLiteral("ELEKTRİK"));
        tap(w, "btnKaydet");
        // After a save the name field clears; today's total becomes 150,00 and the monthly total
        // 40 + 150 = 190,00.
        QCOMPARE(shop.messages.last(), CashTexts::ExpenseSaved);
        QCOMPARE(child<QLineEdit>(w, "edtGiderAdi")->text(), QString());
        QCOMPARE(cell(w, "gridGiderler", 0, 3), QStringLiteral("150,00"));
        QCOMPARE(cell(w, "gridGiderler", 0, 0), QStringLiteral("15.06.2026"));
        QCOMPARE(child<QPushButton>(w, "btnGunlukGider")->text(), QStringLiteral("150,00"));
        QCOMPARE(child<QPushButton>(w, "btnAylikGider")->text(), QStringLiteral("190,00"));

        // "Günlük Gider" filters the list, and the printout follows the list.
        tap(w, "btnGunlukGider");
        QCOMPARE(rows(w, "gridGiderler"), 1);
        tap(w, "btnRaporla");
        QCOMPARE(shop.printer.jobs().size(), 1);
        QVERIFY(shop.printer.jobs().last().text.contains(QStringLiteral("ELEKTRİK")));
        QVERIFY(!shop.printer.jobs().last().text.contains(QStringLiteral("SU FATURASI")));
        QVERIFY(shop.printer.jobs().last().text.contains(QStringLiteral("TOPLAM TUTAR:")));

        // A range: its total is shown; "Yenile" shows every row again.
        child<QDateEdit>(w, "dtBaslangic")->setDate(Today.addDays(-5));
        // Five days ago to yesterday holds only the older expense. The total label appears for the
        // range and hides again after Yenile.
        child<QDateEdit>(w, "dtBitis")->setDate(Today.addDays(-1));
        tap(w, "btnFiltrele");
        QCOMPARE(rows(w, "gridGiderler"), 1);
        QVERIFY(child<QLabel>(w, "lblToplamGider")->isVisibleTo(w));
        QVERIFY(text(w, "lblToplamGider").endsWith(QStringLiteral("40,00")));
        tap(w, "btnYenile");
        QCOMPARE(rows(w, "gridGiderler"), 2);
        QVERIFY(!child<QLabel>(w, "lblToplamGider")->isVisibleTo(w));

        // "Sil" without a chosen row does nothing; with one, after "Yes".
        const int shown = int(shop.messages.shown().size());
        // With no selected row, deleteCurrent raises no message at all.
        w->deleteCurrent();
        QCOMPARE(shop.messages.shown().size(), shown);
        child<QTableView>(w, "gridGiderler")->selectRow(0);
        // answer(true) must be set before the call, because the question is asked inside
        // deleteCurrent.
        shop.messages.answer(true);
        w->deleteCurrent();
        QCOMPARE(shop.messages.last(), CashTexts::DeleteQuestion);
        QCOMPARE(shop.rows("MasrafGiderler"), 1);
        // Deleting today's expense leaves only the older row and brings the daily total back to
        // 0,00.
        QCOMPARE(child<QPushButton>(w, "btnGunlukGider")->text(), QStringLiteral("0,00"));

        // Esc in the name field closes the window.
        QPointer<QWidget> alive(w);
        QTest::keyClick(child<QLineEdit>(w, "edtGiderAdi"), Qt::Key_Escape);
        // The window deletes itself on close, so the guard turning null shows that Escape closed
        // it.
        QTRY_VERIFY(!alive);
    }
};

QTEST_MAIN(TestCashWindows)
#include "tst_cashwindows.moc"
