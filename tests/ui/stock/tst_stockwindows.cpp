/*
 * Drives the product record window and the windows it opens by their object names, using UiShop's
 * test shop to capture shown messages, print jobs and database rows. A clock fixed once for the
 * whole case keeps generated dates and the chart's month labels stable. The tests cover barcode
 * generation, lookup and saving, label printing to a recording printer and, when one can be set
 * up, to a CUPS queue whose PDF output is measured and barcode-decoded with external tools. They
 * also cover the movement report and its charts, searching and deleting through the product list,
 * remembering a label design, and the customer spreadsheet import and export windows.
 */
#include "ExternalTools.h"
#include "../UiShop.h"
#include "TypeText.h"
#include "accounts/CustomerImport.h"
#include "accounts/TFormExcelSec.h"
#include "accounts/TFormExceldenAktar.h"
#include "common/AmountLimits.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/Tone.h"
#include "report/QtPrintSink.h"
#include "report/ReportDesign.h"
#include "sheet/FileOpener.h"
#include "stock/StockTexts.h"
#include "stock/TFormURUN_LISTESI.h"
#include "stock/TFormUrunKayit2.h"
#include "stock/TformUrunlereGoreS2.h"
#include "widgets/ChartView.h"
#include "widgets/NumberEdit.h"

#include "TestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

using namespace ExternalTools;

namespace {

using TestKit::child;

// Finds the named push button through TestKit::child and sends a real left click, so the button's
// connected slots run as they would for a user.
void click(QWidget* w, const char* name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// Sets the text directly without sending key events, unlike typeText, which quantityFields uses to
// check per-keystroke limits.
void type(QWidget* w, const char* name, const QString& text)
{
    child<QLineEdit>(w, name)->setText(text);
}

// A FileOpener that does nothing and reports success, handed to the import chooser so that opening
// a file has no outside effect.
struct NoOpener : FileOpener {
    bool open(const QString&) override { return true; }
};

// A label design whose meta tag sets the paper to 50x30, the size the CUPS test measures on each
// page; the URUNLER section repeats one paragraph per product, and the ean13 section wraps the
// product's SeriNumarasi.
const char* const Ean13Design = R"(<!DOCTYPE html><html><head>
<meta name="kagit" content="50x30"><meta name="kenar" content="1"><title>ETIKET</title></head>
<body>{{#URUNLER}}<p align="center">{{#ean13}}44x20:{{SeriNumarasi}}{{/ean13}}</p>{{/URUNLER}}</body></html>
)";

} // namespace

class TestStockWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The month label "12.2026" expected in recordFlow follows from this fixed date; cleanup
    // passes a null date-time.
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 0))); }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    // Generate, fill, save, print labels, "HAREKET".
    void recordFlow()
    {
        UiShop shop;
        RecordingTone tone;
        TFormUrunKayit2 w(shop.ctx, tone);
        w.show();

        // A barcode of two characters is refused, the focus goes to it.
        type(&w, "EditBarkod", QStringLiteral("12"));
        click(&w, "btnKaydet");
        QCOMPARE(shop.messages.last(), StockTexts::BarcodeTooShort);

        // With no products and no remembered last barcode, the generator gives 70000001;
        // lookupOncePerEdit shows a number that is in use being skipped.
        click(&w, "btnBarkodUret");
        QCOMPARE(child<QLineEdit>(&w, "EditBarkod")->text(), QStringLiteral("70000001"));
        type(&w, "EditStokAdi", QStringLiteral("KAVRULMUŞ FINDIK"));
        // The amounts use comma decimals. After the save, the stock field shows the 10 that was
        // entered and the stock-in field is cleared.
        type(&w, "EditGiris", QStringLiteral("10"));
        type(&w, "EditMaliyet", QStringLiteral("1,10"));
        type(&w, "EditSatisFiyati", QStringLiteral("1,21"));
        click(&w, "btnKaydet");
        QCOMPARE(shop.messages.last(), StockTexts::Created);
        QCOMPARE(child<QPushButton>(&w, "btnKaydet")->text(), QStringLiteral("GÜNCELLE"));
        QCOMPARE(child<QLineEdit>(&w, "EditStok")->text(), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(&w, "EditSatisFiyati2")->text(), QStringLiteral("1,21"));
        QVERIFY(child<QLineEdit>(&w, "EditGiris")->text().isEmpty());

        // Labels: the built-in one in preview with the copies preset ("0": one).
        type(&w, "EditAdet", QStringLiteral("0"));
        click(&w, "btnBarkodBas");
        QCOMPARE(shop.printer.jobs().size(), 1);
        QVERIFY(shop.printer.jobs()[0].preview);
        QCOMPARE(shop.printer.jobs()[0].copies, 1);
        QVERIFY(shop.printer.jobs()[0].text.contains(QStringLiteral("KAVRULMUŞ FINDIK")));
        // With a label printer: printed there, no dialog, "+" counted.
        shop.settings.write(Setting::BarkodYazicisi, QStringLiteral("ETIKET"));
        click(&w, "btnArti");
        click(&w, "btnArti");
        click(&w, "btnArti");
        click(&w, "btnEksi");
        click(&w, "btnBarkodBas");
        QCOMPARE(shop.printer.jobs().last().printer, QStringLiteral("ETIKET"));
        QCOMPARE(shop.printer.jobs().last().copies, 2);
        QVERIFY(!shop.printer.jobs().last().preview);

        // "HAREKET": the report of the loaded product.
        click(&w, "btnHareket");
        auto* report = w.findChild<TformUrunlereGoreS2*>();
        QVERIFY(report);
        QCOMPARE(child<QLabel>(report, "lblUrunAdi")->text(), QStringLiteral("KAVRULMUŞ FINDIK"));
        // The expected 10% agrees with a profit taken over cost: (1,21 - 1,10) / 1,10 = 0,10;
        // taken over price it would be about 9%.
        click(report, "btnGoster");
        QCOMPARE(child<QLabel>(report, "lblKarOrani")->text(), QStringLiteral("10%"));
        QCOMPARE(child<QLabel>(report, "lblGiris")->text(), QStringLiteral("10,00"));
        QCOMPARE(child<QLabel>(report, "lblSatisAdedi")->text(), QStringLiteral("0,00"));
        QCOMPARE(child<QTableView>(report, "DBGrid1")->model()->rowCount(), 1);
        // The pictures, read when their tab is shown: this month's stock-in.
        report->resize(900, 600);
        report->show();
        auto* stockLine = child<ChartView>(report, "grafikStokSeyri");
        QVERIFY(stockLine->layout().points.isEmpty());
        child<QTabWidget>(report, "tabHareketGrafik")->setCurrentIndex(1);
        QTRY_COMPARE(stockLine->layout().points.size(), 1);
        // The single point comes from the stock-in saved under the fixed December 2026 clock; with
        // no sales, the sales chart shows the shared empty sentence.
        QCOMPARE(stockLine->layout().xLabels.first().text, QStringLiteral("12.2026"));
        QCOMPARE(child<ChartView>(report, "grafikSatisAdedi")->layout().emptyText, Chart::emptySentence());
        child<QTabWidget>(report, "tabHareketGrafik")->setCurrentIndex(0);
        // A range that starts after its end is refused before anything is read.
        child<QRadioButton>(report, "rbZamanAraligi")->setChecked(true);
        QVERIFY(child<QLabel>(report, "lblKarOrani")->text().isEmpty());
        // A start of 10 December after an end of 1 December gives StartAfterEnd, and the labels
        // stay empty.
        child<QDateEdit>(report, "dtBaslangic")->setDate(QDate(2026, 12, 10));
        child<QDateEdit>(report, "dtBitis")->setDate(QDate(2026, 12, 1));
        click(report, "btnGoster");
        QCOMPARE(shop.messages.last(), DateRange::StartAfterEnd);
        QVERIFY(child<QLabel>(report, "lblKarOrani")->text().isEmpty());
        report->close();

        // A barcode nobody holds: the low beep and the message.
        click(&w, "btnYeni");
        QCOMPARE(child<QPushButton>(&w, "btnKaydet")->text(), QStringLiteral("KAYDET"));
        click(&w, "btnHareket");
        QCOMPARE(shop.messages.last(), StockTexts::NotRegistered);
        QCOMPARE(tone.played.last(), qMakePair(472, 571));
        w.findChild<TformUrunlereGoreS2*>()->close();

        // "BAS" without a loaded product.
        click(&w, "btnBarkodBas");
        QCOMPARE(shop.messages.last(), StockTexts::LoadFirst);
    }

    // The lookup runs once per edit; a generated number in use is skipped.
    void lookupOncePerEdit()
    {
        UiShop shop;
        RecordingTone tone;
        // The products hold 70000001 and 70000002, and the last generated barcode is set to
        // 70000001, so the next number, 70000002, is taken and the generator gives 70000003
        // without loading any product.
        shop.db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("A")},
                                                    {QStringLiteral("SeriNumarasi"), QStringLiteral("70000001")}});
        shop.db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("B")},
                                                    {QStringLiteral("SeriNumarasi"), QStringLiteral("70000002")}});
        shop.settings.write(Setting::SonOlusanBarkod, QStringLiteral("70000001"), SettingsStore::Key::Veltora);
        TFormUrunKayit2 w(shop.ctx, tone);
        w.show();
        click(&w, "btnBarkodUret");
        QCOMPARE(child<QLineEdit>(&w, "EditBarkod")->text(), QStringLiteral("70000003"));
        QCOMPARE(w.loadedProduct(), qint64(0));

        auto* barcode = child<QLineEdit>(&w, "EditBarkod");
        barcode->setFocus();
        // Return loads product A. After the name is edited, a second Return on the unchanged
        // barcode keeps the edited name, so the lookup runs only once for each edit of the
        // barcode.
        barcode->setText(QStringLiteral("70000001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(&w, "EditStokAdi")->text(), QStringLiteral("A"));
        type(&w, "EditStokAdi", QStringLiteral("değişti"));
        barcode->setFocus();
        QTest::keyClick(barcode, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(&w, "EditStokAdi")->text(), QStringLiteral("değişti"));
        // Changing the loaded product's barcode to another's is refused.
        barcode->setText(QStringLiteral("70000002"));
        type(&w, "EditMaliyet", QStringLiteral("1"));
        type(&w, "EditSatisFiyati", QStringLiteral("2"));
        w.save();
        QCOMPARE(shop.messages.last().left(20), StockTexts::DuplicateBarcode.left(20));
    }

    // Esc closes the record.
    // Stock in and out are quantities: seven digits before the comma, as
    // typed (the keypad the same); one past it is refused when saved.
    void quantityFields()
    {
        UiShop shop;
        RecordingTone tone;
        TFormUrunKayit2 w(shop.ctx, tone);
        w.show();
        // typeText sends keystrokes. For "123456789,5" only seven whole digits are kept, which
        // gives "1234567,5", and each field's limit equals AmountLimits::QuantityDigits; the cast
        // treats the field as a NumberEdit.
        for (const char* name : {"EditGiris", "EditCikis"}) {
            typeText(child<QLineEdit>(&w, name), QStringLiteral("123456789,5"));
            QCOMPARE(child<QLineEdit>(&w, name)->text(), QStringLiteral("1234567,5"));
            QCOMPARE(static_cast<NumberEdit*>(child<QLineEdit>(&w, name))->maxWholeDigits(), AmountLimits::QuantityDigits);
        }
    }

    void escapeCloses()
    {
        UiShop shop;
        RecordingTone tone;
        // Created on the heap and watched through QPointer, which becomes null once the window is
        // destroyed; QTRY_VERIFY waits, because deletion may happen later in the event loop.
        QPointer<TFormUrunKayit2> w = new TFormUrunKayit2(shop.ctx, tone);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::keyClick(child<QLineEdit>(w, "EditStokAdi"), Qt::Key_Escape);
        QTRY_VERIFY(!w);
    }

    // Searches, and the list: "SİL" only from "LİSTEDEN", nothing without a row.
    void searchAndList()
    {
        UiShop shop;
        RecordingTone tone;
        int i = 0;
        // Each barcode is the first three characters of the name plus a running number, giving
        // FIN1, FIN2 and KAY3.
        for (const char* n : {"FINDIK İÇİ", "FINDIK EZMESİ", "KAYISI"})
            shop.db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QString::fromUtf8(n)},
                                                        {QStringLiteral("SeriNumarasi"), QString::fromUtf8(n).left(3) + QString::number(++i)}});
        TFormUrunKayit2 w(shop.ctx, tone);
        w.show();
        // A search with an empty field shows SearchEmpty.
        click(&w, "btnStokAdiAra");
        QCOMPARE(shop.messages.last(), StockTexts::SearchEmpty);
        // "FIN" matches the barcodes FIN1 and FIN2, so the barcode search shows SearchManyBarcodes
        // and clears the search field.
        type(&w, "EditAra", QStringLiteral("FIN"));
        click(&w, "btnBarkodAra");
        QCOMPARE(shop.messages.last(), StockTexts::SearchManyBarcodes);
        QVERIFY(child<QLineEdit>(&w, "EditAra")->text().isEmpty());
        // "KAY" matches a single name, which is loaded straight into the form.
        type(&w, "EditAra", QStringLiteral("KAY"));
        click(&w, "btnStokAdiAra");
        QCOMPARE(child<QLineEdit>(&w, "EditStokAdi")->text(), QStringLiteral("KAYISI"));
        // "FINDIK" matches two names, so a list opens with two rows and its delete button hidden.
        type(&w, "EditAra", QStringLiteral("FINDIK"));
        click(&w, "btnStokAdiAra");
        auto* found = w.findChild<TFormURUN_LISTESI*>();
        QVERIFY(found);
        QCOMPARE(found->rowCount(), 2);
        QVERIFY(found->deleteButton()->isHidden());
        found->close();

        // The search list that was closed may still be a child of the window, so the list opened
        // from "LİSTEDEN" is taken as the visible one.
        click(&w, "btnListeden");
        TFormURUN_LISTESI* list = nullptr;
        for (auto* l : w.findChildren<TFormURUN_LISTESI*>())
            if (l->isVisible())
                list = l;
        QVERIFY(list && !list->deleteButton()->isHidden());
        QCOMPARE(list->rowCount(), 3);
        // Delete with no row selected leaves all three rows. With row 0 selected and the
        // confirmation answered yes, it shows DeleteTitle and removes one row.
        list->grid()->clearSelection();
        QTest::mouseClick(list->deleteButton(), Qt::LeftButton);
        QCOMPARE(shop.rows("Urunler"), 3);
        list->grid()->selectRow(0);
        shop.messages.answer(true);
        QTest::mouseClick(list->deleteButton(), Qt::LeftButton);
        QCOMPARE(shop.messages.shown().last().title, StockTexts::DeleteTitle);
        QCOMPARE(shop.rows("Urunler"), 2);
        // Picking a row loads that product into the record in update mode, and the record window
        // is enabled afterwards.
        list->pickRow(0);
        QCOMPARE(child<QPushButton>(&w, "btnKaydet")->text(), QStringLiteral("GÜNCELLE"));
        QVERIFY(w.isEnabled());
    }

    // "HATIRLA" / "UNUT" with the remembered design.
    void rememberDesign()
    {
        UiShop shop;
        RecordingTone tone;
        ReportDesign d;
        QString reason;
        // The design is parsed and saved as etiket50x30, which the design list later shows as
        // etiket50x30.html at index 0.
        QVERIFY(ReportDesign::parse(QString::fromUtf8(Ean13Design), d, &reason));
        d.save(QStringLiteral("etiket50x30"));
        {
            TFormUrunKayit2 w(shop.ctx, tone);
            auto* box = child<QCheckBox>(&w, "CheckHatirla");
            // Ticking the box before a design is chosen is refused, and the box stays unticked.
            QTest::mouseClick(box, Qt::LeftButton);
            QCOMPARE(shop.messages.last(), StockTexts::ChooseDesignFirst);
            QVERIFY(!box->isChecked());
            child<QComboBox>(&w, "ListTasarim")->setCurrentIndex(0);
            QTest::mouseClick(box, Qt::LeftButton);
            QCOMPARE(shop.messages.last(), StockTexts::DesignRemembered);
            QCOMPARE(box->text(), QStringLiteral("UNUT"));
        }
        // A new window comes up with the box ticked and the remembered design selected; unticking
        // shows DesignForgotten and removes the UrunEkleBarkod setting.
        TFormUrunKayit2 w(shop.ctx, tone);
        auto* box = child<QCheckBox>(&w, "CheckHatirla");
        QVERIFY(box->isChecked());
        QCOMPARE(child<QComboBox>(&w, "ListTasarim")->currentText(), QStringLiteral("etiket50x30.html"));
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), StockTexts::DesignForgotten);
        QCOMPARE(box->text(), QStringLiteral("HATIRLA"));
        QVERIFY(!shop.settings.contains(Setting::UrunEkleBarkod, SettingsStore::Key::Veltora));
    }

    // A 50x30 EAN-13 design: three copies through the CUPS test queue, one
    // label a page, each decoded; a barcode EAN-13 cannot hold prints nothing.
    void eanLabelsThroughCups()
    {
        UiShop shop;
        RecordingTone tone;
        ReportDesign d;
        QString reason;
        QVERIFY(ReportDesign::parse(QString::fromUtf8(Ean13Design), d, &reason));
        d.save(QStringLiteral("etiket50x30"));
        // 70000001 has eight digits, which EAN-13 cannot hold, so printing makes no job and shows
        // a message mentioning EAN.
        const qint64 bad = shop.db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("A")},
                                                                       {QStringLiteral("SeriNumarasi"), QStringLiteral("70000001")}});
        TFormUrunKayit2 w(shop.ctx, tone);
        child<QComboBox>(&w, "ListTasarim")->setCurrentIndex(0);
        type(&w, "EditBarkod", QStringLiteral("70000001"));
        w.barcodeEnter();
        QCOMPARE(w.loadedProduct(), bad);
        click(&w, "btnBarkodBas");
        QVERIFY(shop.printer.jobs().isEmpty());
        QVERIFY2(shop.messages.last().contains(QStringLiteral("EAN")), qPrintable(shop.messages.last()));

        // The queue and output folder come from the environment or else from the setup script's
        // output, read as KEY=value lines; section(..., 1) keeps the text after the first '='.
        QString queue = qEnvironmentVariable("KALVERO_TEST_PRINTER");
        QString outDir = qEnvironmentVariable("KALVERO_TEST_PRINTER_OUT");
        if (queue.isEmpty()) {
            bool ok = false;
            const QString out = run(qEnvironmentVariable("KALVERO_SOURCE_DIR") + QStringLiteral("/scripts/cups-test-queue"), {}, &ok);
            for (const QString& line : out.split(QLatin1Char('\n'))) {
                if (line.startsWith(QLatin1String("KALVERO_TEST_PRINTER=")))
                    queue = line.section(QLatin1Char('='), 1);
                if (line.startsWith(QLatin1String("KALVERO_TEST_PRINTER_OUT=")))
                    outDir = line.section(QLatin1Char('='), 1);
            }
        }
        // Without a queue, the test fails when CI is "true" and is skipped elsewhere.
        if (queue.isEmpty()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("CUPS test queue could not be set up");
            QSKIP("CUPS test queue could not be set up (scripts/cups-test-queue needs root)");
        }
        // Old PDFs are removed so that the single-file wait below sees only this print job.
        QDir out(outDir);
        for (const QString& f : out.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            out.remove(f);
        // EAN-13 adds a check digit to these 12 digits: the weights 1,3,1,3,… give 8+18+9+3 = 38,
        // so the check digit is 2, which is why 8690000000012 is decoded.
        shop.db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QStringLiteral("B")},
                                                    {QStringLiteral("SeriNumarasi"), QStringLiteral("869000000001")}});
        shop.settings.write(Setting::BarkodYazicisi, queue);
        // A real QtPrintSink is used in a separate context; the message count staying the same
        // shows that printing raised no message.
        QtPrintSink sink(shop.messages);
        AppContext ctx{*shop.db, shop.settings, shop.messages, sink};
        TFormUrunKayit2 real(ctx, tone);
        child<QComboBox>(&real, "ListTasarim")->setCurrentIndex(0);
        type(&real, "EditBarkod", QStringLiteral("869000000001"));
        real.barcodeEnter();
        type(&real, "EditAdet", QStringLiteral("3"));
        const int shown = int(shop.messages.shown().size());
        click(&real, "btnBarkodBas");
        QCOMPARE(int(shop.messages.shown().size()), shown);
        QString pdf;
        // Waits up to 90 seconds for exactly one PDF with at least one page, because the queue
        // writes its output after the print call returns.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto files = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
                if (files.size() != 1)
                    return false;
                pdf = out.filePath(files.first());
                return pdfPages(pdf) > 0;
            }(),
            90000);
        QCOMPARE(pdfPages(pdf), 3);
        const QSizeF page = pdfPageSize(pdf);
        // 50 × 30 mm, whichever way the queue turns the page.
        QCOMPARE(qRound(std::max(page.width(), page.height()) * 25.4 / 72), 50);
        QCOMPARE(qRound(std::min(page.width(), page.height()) * 25.4 / 72), 30);
        for (int p = 1; p <= 3; ++p) {
            // Each page is rendered at 600 dpi and must decode to the one EAN-13 value.
            const QString png = pdfPageImage(pdf, QDir::temp().filePath(QStringLiteral("kalvero-etiket%1").arg(p)), p, 600);
            QCOMPARE(barcodesIn(png), QStringList{QStringLiteral("EAN-13:8690000000012")});
        }
    }

    // The chooser and the import window: checks, the open file, the import.
    void importWindow()
    {
        UiShop shop;
        // This existing customer has the same phone number as the first spreadsheet row, which the
        // import is expected to update rather than add.
        const qint64 ali = shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ")},
                                                                          {QStringLiteral("TelefonNumarasi"), QStringLiteral("05320000001")},
                                                                          {QStringLiteral("ToplamBorc"), Money::fromInt(5).toDb()}});
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("m.xlsx"));
        const QString bad = dir.filePath(QStringLiteral("k.xls"));
        bool ok = false;
        // Builds m.xlsx with a header and two customers, and k.xls with a phone number "0532" that
        // is too short; the openpyxl and xlwt Python modules are needed.
        run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import openpyxl,sys\nb=openpyxl.Workbook();s=b.active;s.title='Sayfa1'\n"
                            "for r in [('AD','TEL'),('Ali Yılmaz','05320000001'),('Ayşe','05441112233')]: s.append(r)\n"
                            "b.save(sys.argv[1])\n"
                            "import xlwt\nw=xlwt.Workbook();t=w.add_sheet('Sayfa1')\n"
                            "for i,r in enumerate([('AD','TEL'),('A','0532')]):\n  t.write(i,0,r[0]);t.write(i,1,r[1])\n"
                            "w.save(sys.argv[2])\n"),
             good, bad},
            &ok);
        QVERIFY(ok);

        int reloaded = 0;
        NoOpener opener;
        QWidget finance;
        TFormExcelSec chooser(shop.ctx, [&] { ++reloaded; }, &opener, &finance);
        chooser.show();
        // The import window must be modal, either application-modal or modal to its window.
        TFormExceldenAktar* w = chooser.openImport();
        QVERIFY(w->isModal() || w->windowModality() == Qt::WindowModal);
        // Loading before any file is chosen gives NoRows; the instructions button shows the
        // sample-file message.
        click(w, "btnYukle");
        QCOMPARE(shop.messages.last(), CustomerImport::NoRows);
        click(w, "btnTalimat");
        QVERIFY(shop.messages.last().startsWith(QStringLiteral(".xls örnek dosyayı, C:/KALVERO/ Konumundan bulabilirsiniz.\n\n İLK")));

        // checkFile refuses the .xls file with a message containing "11 haneli", and no rows are
        // loaded.
        QVERIFY(!w->checkFile(bad));
        QVERIFY(shop.messages.last().contains(QStringLiteral("11 haneli")));
        QCOMPARE(w->rowCount(), 0);
        // The file picker is stubbed to the good workbook: two rows appear with their count, and
        // choosing the same file again gives ActiveFile.
        w->setFilePicker([&] { return good; });
        w->chooseFile();
        QCOMPARE(w->rowCount(), 2);
        QCOMPARE(w->countLabel()->text(), QStringLiteral("Toplam Müşteri Sayısı :2"));
        w->chooseFile();
        QCOMPARE(shop.messages.last(), CustomerImport::ActiveFile);

        // The window deletes itself after a successful import, so a destroyed spy and QTRY wait
        // for the deferred deletion.
        QSignalSpy closed(w, &QObject::destroyed);
        click(w, "btnYukle");
        QVERIFY2(shop.messages.last().startsWith(
                     QStringLiteral("İşleminiz Başarılı bir şekilde gerçekleştirilmiştir.\nKaydedilirken Sorun Yaşanan : 0\n"
                                    "Eklenen müşteri : ")),
                 qPrintable(shop.messages.last()));
        // The reload callback runs once. Only two customers exist afterwards, because the matching
        // phone updates ALİ to "ALİ YILMAZ" and only Ayşe is added.
        QCOMPARE(reloaded, 1);
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(shop.rows("Musteriler"), 2);
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT \"AdiSoyadi\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?"), {ali}).toString(),
                 QStringLiteral("ALİ YILMAZ"));

        // "DIŞARI AKTAR" saves the workbook in the exports folder.
        const QString path = chooser.exportCustomers();
        QVERIFY(QFileInfo::exists(path));
    }
};

QTEST_MAIN(TestStockWindows)
#include "tst_stockwindows.moc"
