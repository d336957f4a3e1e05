/*
 * Tests the report engine end to end: service receipts built from database rows, design files that
 * replace the built-in receipt, template values, layouts built a chunk of rows at a time, page
 * sizes, charts and barcodes. Most checks write a PDF and read it back through the ExternalTools
 * helpers, which give the page count, page size, squeezed text and decoded barcodes. initTestCase
 * fixes the clock, so every printed date and time is 12.03.2026 09:15. init deletes the logo file
 * before each test, so a logo shows only where a test saves one.
 */
#include "ExternalTools.h"
#include "TestDatabase.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/Money.h"
#include "report/Barcode.h"
#include "report/Chart.h"
#include "report/RecordingPrintSink.h"
#include "report/ReportEngine.h"
#include "report/ReportPages.h"
#include "report/ReportPainter.h"
#include "report/ReportTexts.h"
#include "report/ServiceReceipt.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>

using namespace ExternalTools;

namespace {

// Dereferences the parse result without checking it, so only pass text that Money::parse accepts.
// A comma is the decimal sign and a dot groups thousands: "1.234,5" is shown back as "1.234,50".
Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// One saved service order as the intake leaves it for the receipt.
void fillReceiptTables(Database& db, int lines = 2)
{
    // This is an update of the row whose UreticiNo is 1, not an insert, so it relies on the test
    // database already holding that row. These business details come out near the foot of the
    // receipt.
    db.update(QStringLiteral("Ureticiler"),
              {{QStringLiteral("UreticiAdi"), QStringLiteral("ÇAKIR FINDIK")},
               {QStringLiteral("Adres"), QStringLiteral("Liman Cad. 5 Ordu")},
               {QStringLiteral("TelefonNumarasi"), QStringLiteral("0452 222 33 44")},
               {QStringLiteral("EpostaAdresi"), QStringLiteral("info@cakir.com")},
               {QStringLiteral("InternetAdresi"), QStringLiteral("www.cakir.com")}},
              QStringLiteral("%1 = ?").arg(Database::q(QStringLiteral("UreticiNo"))), {1});
    // Tablo3 holds a single order. The receipt checks show Alan3 as "FINDIK MİKTARI 1.250,00",
    // Alan8 as "İNDİRİM : -10" and Alan9 as "GENEL TOPLAM : 1.490,00". Alan5 is the order number
    // that the Code 128 barcode carries.
    db.insert(QStringLiteral("Tablo3"),
              {{QStringLiteral("Alan1"), QStringLiteral("ŞÜKRÜ ÖZGÜR")},
               {QStringLiteral("Alan2"), QStringLiteral("05321112233")},
               {QStringLiteral("Alan3"), QStringLiteral("1250")},
               {QStringLiteral("Alan4"), QStringLiteral("14.03.2026 16:30")},
               {QStringLiteral("Alan5"), QStringLiteral("7000042")},
               {QStringLiteral("Alan6"), QStringLiteral("ALINDI")},
               {QStringLiteral("Alan7"), QStringLiteral("Çuvallar ayrı olsun")},
               {QStringLiteral("Alan8"), QStringLiteral("10")},
               {QStringLiteral("Alan9"), QStringLiteral("1.490,00")},
               {QStringLiteral("Alan10"), QStringLiteral("12.03.2026 09:15:00")}});
    const char* names[] = {"KIRMA", "KURUTMA", "ELEME"};
    for (int i = 0; i < lines; ++i) {
        const bool first = i == 0;
        db.insert(QStringLiteral("gecici_uretim_hizmet"),
                  {{QStringLiteral("IslemAdi"), QString::fromUtf8(names[i % 3])},
                   {QStringLiteral("miktar"), (first ? m("1250") : m("200")).toDb()},
                   {QStringLiteral("fiyat"), (first ? m("1") : m("1,25")).toDb()},
                   {QStringLiteral("tutar"), (first ? m("1250") : m("250")).toDb()}});
    }
}

// Wraps the body in a page with the given paper name and a margin of 10. qFatal stops the run on
// any parse error, so no test goes on with a design that failed to parse.
ReportDesign designOf(const QString& body, const QString& paper = QStringLiteral("a4"))
{
    ReportDesign d;
    QString reason;
    const bool ok = ReportDesign::parse(
        QStringLiteral("<html><head><meta name=\"kagit\" content=\"%1\"><meta name=\"kenar\" content=\"10\">"
                       "</head><body>%2</body></html>")
            .arg(paper, body),
        d, &reason);
    if (!ok)
        qFatal("test design: %s", qPrintable(reason));
    return d;
}

// Compares only the RGB bits, because the 0xffffff mask drops the alpha byte, and counts the
// matching pixels over the whole image.
int countColour(const QImage& img, const QColor& c)
{
    int n = 0;
    const QRgb want = c.rgb();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (want & 0xffffff);
    return n;
}

// A customer statement's data: n movements, every seventh with a note that
// wraps, one with a word that widens its column, amounts of every width.
ReportData statementData(int n)
{
    ReportData data;
    QList<ReportData::Record> rows;
    const QDateTime start(QDate(2020, 1, 1), QTime(9, 0));
    Money balance;
    for (int i = 0; i < n; ++i) {
        // The debit is (i × 7919) mod 100000, which gives amounts of many widths: i = 3 gives
        // 23757. A credit comes only on every third row, for example i = 3 gives 93. The balance
        // is kept as a running sum.
        const Money borc = Money::fromInt((i * 7919) % 100000) , alacak = Money::fromInt(i % 3 == 0 ? (i * 31) % 900 : 0);
        balance += borc - alacak;
        // When i mod 7 is 3 the note is long enough to wrap. Otherwise it is empty when i mod 5 is
        // 0, and a short note in all other cases. i = 0 gets an empty note.
        QString note = i % 7 == 3 ? QStringLiteral("%1 nolu fişe ait ürünler: kırma, kurutma ve eleme; çuvallar ayrı "
                                                   "teslim edilecek, kalan hesaba yazıldı.")
                                        .arg(7000000 + i)
                                  : i % 5 == 0 ? QString() : QStringLiteral("%1 nolu fiş").arg(7000000 + i);
        // A single unbroken word on one row, for example row 6 when n is 9, widens the note
        // column.
        if (i == n * 2 / 3)
            note = QStringLiteral("TESLİMATAYRICAYAPILACAKTIR");
        // Each movement is 3671 seconds after the one before it, so the dates and times change
        // from row to row.
        rows.append({{QStringLiteral("DetayliTarih"), start.addSecs(qint64(i) * 3671)},
                     {QStringLiteral("islemTipi"), i % 4 == 0 ? QStringLiteral("Kredi Kartı") : QStringLiteral("Nakit")},
                     {QStringLiteral("HareketTipi"), i % 3 == 0 ? QStringLiteral("Tahsilat") : QStringLiteral("POS Satış")},
                     {QStringLiteral("Aciklama"), note},
                     {QStringLiteral("Alacak"), QVariant::fromValue(alacak)},
                     {QStringLiteral("Borc"), QVariant::fromValue(borc)},
                     {QStringLiteral("Bakiye"), QVariant::fromValue(balance)}});
    }
    // The third argument names the money fields. streamed() reads them back through moneyFields()
    // to build its sums.
    data.setList(QStringLiteral("HAREKETLER"), rows,
                 {QStringLiteral("Alacak"), QStringLiteral("Borc"), QStringLiteral("Bakiye")});
    data.setList(ReportData::Ureticiler, {{{QStringLiteral("UreticiAdi"), QStringLiteral("ÇAKIR FINDIK")}}});
    data.setValue(QStringLiteral("MUSTERIADI"), QStringLiteral("ŞÜKRÜ ÖZ"));
    // FARK holds the final running balance.
    data.setValue(QStringLiteral("FARK"), QVariant::fromValue(balance));
    return data;
}

// The same data with its movements read as they are laid out: counted,
// summed and measured in one pass, then handed out a range at a time.
// `lose` rows go missing after the count (deleted meanwhile).
ReportData streamed(const ReportData& held, int lose = 0)
{
    const QString name = QStringLiteral("HAREKETLER");
    const QList<ReportData::Record> rows = held.lists().value(name);
    ReportData data;
    // Every other list and every plain value is copied unchanged. Only HAREKETLER becomes a
    // streamed list.
    for (auto it = held.lists().cbegin(); it != held.lists().cend(); ++it)
        if (it.key() != name)
            data.setList(it.key(), it.value());
    for (auto it = held.values().cbegin(); it != held.values().cend(); ++it)
        data.setValue(it.key(), it.value());
    ReportData::StreamedList list;
    // The count comes from all the rows, before any are dropped, just as if the rows had been
    // counted before they were deleted.
    list.count = int(rows.size());
    ReportEngine::RowWidths widths;
    // A single pass gives both the widest cell per column and the money sums. This lets the
    // streamed layout use the same column widths and totals as the held layout.
    for (int i = 0; i < rows.size(); ++i) {
        widths.add(i, rows[i]);
        for (const QString& f : held.moneyFields(name))
            list.sums[f] += rows[i].value(f).value<Money>();
    }
    list.widest = widths.rows();
    // Drops the last `lose` rows. With 400 rows and lose = 5 only 395 can be read, so a later
    // range gets fewer rows than it asked for.
    const QList<ReportData::Record> left = rows.mid(0, rows.size() - lose);
    // The lambda captures the shortened rows by value, so they stay alive as long as the streamed
    // list does. mid() returns fewer rows near the end.
    list.rows = [left](int first, int n) { return left.mid(first, n); };
    data.setStreamedList(name, list);
    return data;
}

} // namespace

// Each test builds its own database, settings store and print sink. The tests share only the data
// folder and the fixed clock.
class TestReportEngine : public QObject {
    Q_OBJECT
private:
    // Every test opens its database under this folder's path and writes its PDFs and PNGs there.
    TempDataFolder m_folder;

private Q_SLOTS:
    // Fixes the clock so that every printed "now" is 12.03.2026 09:15.
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 15, 30))); }
    // Removes the logo before each test, so a receipt holds only its barcode image unless a test
    // saves a logo.
    void init() { QFile::remove(DataFolder::logoFile()); }

    // Adds one data row per database backend, so the receipt is checked against each of them.
    void serviceReceiptPrintsItsFieldsInOrder_data() { TestDatabase::addBackendRows(); }
    void serviceReceiptPrintsItsFieldsInOrder()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_folder.path());
        fillReceiptTables(*db);
        SettingsStore settings(DataFolder::settingsDir());
        // The receipt printer is taken from this setting, as the job.printer check confirms.
        settings.write(Setting::FisYazicisi2, QStringLiteral("TERMAL"));
        RecordingPrintSink sink;
        // The last argument asks for two copies, and job.copies must then be 2.
        ServiceReceipt::run(*db, settings, sink, ServiceReceipt::Mode::Print, 2);
        QCOMPARE(sink.jobs().size(), 1);
        const auto& job = sink.jobs().first();
        QCOMPARE(job.printer, QStringLiteral("TERMAL"));
        QCOMPARE(job.copies, 2);
        QVERIFY(!job.preview);
        // The labels keep their own blanks.
        QVERIFY(job.text.contains(QStringLiteral(" ADI SOYADI")));
        QVERIFY(job.text.contains(QStringLiteral("TOPLAM TUTAR  :")));
        QVERIFY(job.text.contains(QStringLiteral("İNDİRİM  :")));
        QVERIFY(job.text.contains(QStringLiteral("GENEL TOPLAM  :")));

        const QString pdf = m_folder.path() + QStringLiteral("/fis-%1.pdf").arg(backend);
        // Writes the job's document as a PDF so that the page count, page width and text can be
        // checked from the file.
        ReportPainter::writePdf(*job.document, pdf);
        QCOMPARE(pdfPages(pdf), 1);
        // 80 mm × 72 / 25.4 = 226.8 points, which rounds to 227.
        QCOMPARE(qRound(pdfPageSize(pdf).width()), 227); // 80 mm
        const QString text = squeezed(pdfText(pdf));
        const QStringList expected{
            QStringLiteral("SİPARİŞ FORMU"), QStringLiteral("12.03.2026 09:15"), QStringLiteral("ÇAKIR FINDIK"),
            QStringLiteral("ADI SOYADI"), QStringLiteral("ŞÜKRÜ ÖZGÜR"), QStringLiteral("TELEFON"),
            QStringLiteral("05321112233"), QStringLiteral("ÖDEME"), QStringLiteral("ALINDI"),
            QStringLiteral("TAHMİNİ TESLİMAT"), QStringLiteral("14.03.2026 16:30"),
            QStringLiteral("FINDIK MİKTARI"), QStringLiteral("1.250,00"), QStringLiteral("SİPARİŞ NO"),
            QStringLiteral("7000042"), QStringLiteral("HİZMET ADI MİKTAR FİYAT TUTAR"),
            QStringLiteral("KIRMA 1.250,00 1,00 1.250,00"), QStringLiteral("KURUTMA 200,00 1,25 250,00"),
            QStringLiteral("TOPLAM TUTAR : 1.500,00"), QStringLiteral("İNDİRİM : -10"),
            QStringLiteral("GENEL TOPLAM : 1.490,00"), QStringLiteral("Çuvallar ayrı olsun"),
            QStringLiteral("Liman Cad. 5 Ordu"), QStringLiteral("0452 222 33 44"), QStringLiteral("info@cakir.com"),
            QStringLiteral("www.cakir.com"), QStringLiteral("Siparişiniz hazırlandığında size SMS göndereceğiz."),
            QStringLiteral("Fiyatlarımız kabuklu fındık üzerinden hesaplanmaktadır.")};
        // firstMissingInOrder returns an empty string when every expected piece appears in this
        // order. Otherwise it returns the first piece it could not find.
        QCOMPARE(firstMissingInOrder(text, expected), QString());

        // The receipt number's Code 128 decodes back from the printed page,
        // and its digits are not printed under it.
        const QString png = pdfPageImage(pdf, m_folder.path() + QStringLiteral("/fis-%1").arg(backend));
        QCOMPARE(barcodesIn(png), QStringList{QStringLiteral("CODE-128:7000042")});
        // The one occurrence is the number printed under the "SİPARİŞ NO" label.
        QCOMPARE(text.count(QStringLiteral("7000042")), 1);
    }

    // Builds a roll receipt with 2 service lines and one with 40, and checks that only the page
    // height grows with the content.
    void rollHeightFollowsContent()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_folder.path());
        SettingsStore settings(DataFolder::settingsDir());
        fillReceiptTables(*db, 2);
        const auto shortDoc = ServiceReceipt::document(*db, settings);
        // Empties both tables so that the second fill leaves a single order with 40 lines. Running
        // the Ureticiler update a second time writes the same values again.
        db->remove(QStringLiteral("Tablo3"));
        db->remove(QStringLiteral("gecici_uretim_hizmet"));
        fillReceiptTables(*db, 40);
        const auto longDoc = ServiceReceipt::document(*db, settings);
        QCOMPARE(shortDoc->pageCount(), 1);
        QCOMPARE(longDoc->pageCount(), 1);
        // The long receipt has 38 more lines than the short one. Each extra line must add at least
        // 10 units to the page height.
        QVERIFY(longDoc->pageSize().height() > shortDoc->pageSize().height() + 38 * 10);
        // The width stays 80 mm whatever the height.
        QCOMPARE(qRound(longDoc->pageSize().width() / ReportEngine::UnitsPerMm), 80);
    }

    void logoAppearsWhenPresent()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_folder.path());
        SettingsStore settings(DataFolder::settingsDir());
        fillReceiptTables(*db);
        // Counts the text fragments that carry an image format across all blocks, which gives the
        // number of images in the document.
        auto images = [](const QTextDocument& doc) {
            int n = 0;
            for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    n += it.fragment().charFormat().isImageFormat();
            return n;
        };
        // With no logo file, the barcode is the only image.
        QCOMPARE(images(*ServiceReceipt::document(*db, settings)), 1); // the barcode
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        // Saving a logo file is enough for the next receipt to include it as a second image.
        QVERIFY(logo.save(DataFolder::logoFile()));
        QCOMPARE(images(*ServiceReceipt::document(*db, settings)), 2);
    }

    void designFileReplacesBuiltIn()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_folder.path());
        fillReceiptTables(*db);
        SettingsStore settings(DataFolder::settingsDir());
        // The section walks the Tablo3 rows, so the output is the text followed by each order's
        // Alan5. "rulo72" sets the paper width to 72 mm.
        ReportDesign d = designOf(QStringLiteral("<p>BİZİM FİŞ {{#TABLO3}}{{Alan5}}{{/TABLO3}}</p>"),
                                  QStringLiteral("rulo72"));
        // Saving under "bizim" must list "bizim.html" among the saved design files, the name the
        // setting then refers to.
        d.save(QStringLiteral("bizim"));
        QVERIFY(ReportDesign::savedFiles().contains(QStringLiteral("bizim.html")));
        // This setting names the design file to use instead of the built-in receipt.
        settings.write(Setting::FisTasarim2, QStringLiteral("bizim.html"));
        RecordingPrintSink sink;
        ServiceReceipt::run(*db, settings, sink, ServiceReceipt::Mode::Preview, 1);
        QCOMPARE(sink.jobs().size(), 1);
        QVERIFY(sink.jobs().first().preview);
        QCOMPARE(sink.jobs().first().text.trimmed(), QStringLiteral("BİZİM FİŞ 7000042"));
        QCOMPARE(qRound(sink.jobs().first().document->pageSize().width() / ReportEngine::UnitsPerMm), 72);
        // The setting is removed so it does not outlast this test.
        settings.remove(Setting::FisTasarim2);
    }

    // Each row gives a file's content and a piece of the reason the error must contain: a file
    // that does not exist, a section left open, an unknown paper, bytes that are not valid UTF-8,
    // and a report file in a different format.
    void brokenDesignFileStopsWithItsName_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("Dosya bulunamadı.");
        QTest::newRow("unclosed section")
            << QByteArray("<html><body>{{#TABLO3}}{{Alan1}}</body></html>") << QStringLiteral("Şablonda hatalı");
        QTest::newRow("unknown paper")
            << QByteArray("<html><head><meta name=\"kagit\" content=\"a5\"></head></html>")
            << QStringLiteral("Bilinmeyen kağıt: \"a5\"");
        QTest::newRow("not text") << QByteArray("<html>\xff\xfe\x00") << QStringLiteral("UTF-8");
        QTest::newRow("another engine's file")
            << QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"6\"/>") << QStringLiteral("rapor tasarımı değil");
    }
    void brokenDesignFileStopsWithItsName()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_folder.path());
        fillReceiptTables(*db);
        SettingsStore settings(DataFolder::settingsDir());
        const QString path = DataFolder::designsDir() + QStringLiteral("/bozuk.html");
        QFile::remove(path);
        // Empty content writes no file at all. Together with the remove above, this gives the
        // "file not found" case.
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        settings.write(Setting::FisTasarim2, QStringLiteral("bozuk.html"));
        RecordingPrintSink sink;
        try {
            ServiceReceipt::run(*db, settings, sink, ServiceReceipt::Mode::Print, 1);
            QFAIL("a broken design must stop the print");
        } catch (const ReportError& e) {
            // The message starts with a fixed prefix followed by the file's full path, so the
            // operator can see which file failed.
            QVERIFY2(e.text().startsWith(QStringLiteral("Tasarım dosyası yüklenemedi: ") + path), qPrintable(e.text()));
            QVERIFY2(e.text().contains(reason), qPrintable(e.text()));
        }
        // The failure has to come before anything is sent to the sink.
        QVERIFY(sink.jobs().isEmpty());
        settings.remove(Setting::FisTasarim2);
    }

    // Each row pairs a template body with the plain text it must render to, using the two lists
    // and two values set up in templateValues.
    void templateValues_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // The para section formats amount text as money, so 1250,5 becomes 1.250,50. Text that is
        // not an amount, like "abc", passes through unchanged.
        QTest::newRow("amount text") << "{{#para}}1250,5{{/para}} {{#para}}1.490,00{{/para}} {{#para}}abc{{/para}}"
                                     << "1.250,50 1.490,00 abc";
        // SIRA counts rows from 1. "<b>" comes out as literal text. TOPLAM gives 1.234,50 + 0,25 =
        // 1.234,75, and ADET gives 2 rows.
        QTest::newRow("money field, sum, count")
            << "{{#L}}{{SIRA}}.{{ad}}={{t}};{{/L}} {{TOPLAM.L.t}} {{ADET.L}}"
            << "1.a=1.234,50;2.<b>=0,25; 1.234,75 2";
        // BOS has no rows but declares t as a money field, so its sum prints as 0,00 and its count
        // as 0.
        QTest::newRow("empty list sums to zero") << "[{{TOPLAM.BOS.t}}|{{ADET.BOS}}]" << "[0,00|0]";
        // ANI is a stored date-time, and SAYI is a plain integer. TARIH and SAAT come from the
        // fixed clock.
        QTest::newRow("date-time and plain values") << "{{ANI}} {{SAYI}} {{TARIH}} {{SAAT}}"
                                                    << "05.01.2026 07:08 42 12.03.2026 09:15";
    }
    void templateValues()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        ReportData data;
        data.setList(QStringLiteral("L"), {{{QStringLiteral("ad"), QStringLiteral("a")},
                                            {QStringLiteral("t"), QVariant::fromValue(m("1.234,5"))}},
                                           {{QStringLiteral("ad"), QStringLiteral("<b>")},
                                            {QStringLiteral("t"), QVariant::fromValue(m("0,25"))}}});
        data.setList(QStringLiteral("BOS"), {}, {QStringLiteral("t")});
        data.setValue(QStringLiteral("ANI"), QDateTime(QDate(2026, 1, 5), QTime(7, 8)));
        data.setValue(QStringLiteral("SAYI"), 42);
        const auto doc = ReportEngine::render(designOf(body), data);
        QCOMPARE(doc->toPlainText().trimmed(), expected);
    }

    // A long list laid out a chunk of rows at a time gives the pages of
    // the whole layout; the PDF of a long one has every page.
    void pagedLayoutGivesTheWholeLayoutsPages_data()
    {
        // rows is the number of movements, and 0 means exactly as many as one page holds.
        // chunkRows is how many rows are laid out at a time. read selects the streamed list over
        // the held one.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("chunkRows");
        QTest::addColumn<bool>("read");
        QTest::newRow("one row") << 1 << 15 << false;
        QTest::newRow("one page exactly") << 0 << 15 << false;
        QTest::newRow("10000 rows") << 10000 << 150 << false;
        // The rows read a chunk at a time, the totals counted beforehand.
        QTest::newRow("one row, read as laid out") << 1 << 15 << true;
        QTest::newRow("one page exactly, read as laid out") << 0 << 15 << true;
        QTest::newRow("1000 rows, read as laid out") << 1000 << 150 << true;
    }
    void pagedLayoutGivesTheWholeLayoutsPages()
    {
        QFETCH(int, rows);
        QFETCH(int, chunkRows);
        QFETCH(bool, read);
        const ReportDesign design = ReportDesign::builtIn(QStringLiteral("cari_hesap_ekstresi"));
        // Adds rows one at a time until one more row would spill onto a second page. Each step
        // renders the whole statement again.
        if (rows == 0) {
            // The most rows the one page holds, the totals row included.
            rows = 1;
            while (ReportEngine::render(design, statementData(rows + 1))->pageCount() == 1)
                ++rows;
            // The full page must take more than one chunk, so the chunked path is really used.
            QVERIFY(rows > chunkRows);
        }
        const ReportData data = statementData(rows);
        const auto whole = ReportEngine::render(design, data);
        const QStringList wholeTexts = DocumentPages::documentPageTexts(*whole);
        const auto paged = ReportEngine::renderPages(design, read ? streamed(data) : data, chunkRows);
        // The paged result keeps a single whole document only when every row fits in one chunk.
        QCOMPARE(paged->document() == nullptr, rows > chunkRows);
        QCOMPARE(paged->pageCount(), whole->pageCount());
        // Each page must match the page of the whole layout in both count and text. On a mismatch,
        // both are printed, cut to 300 characters.
        for (int p = 0; p < paged->pageCount(); ++p)
            QVERIFY2(paged->pageText(p) == wholeTexts[p],
                     qPrintable(QStringLiteral("page %1:\n%2\n---- whole:\n%3")
                                    .arg(p + 1)
                                    .arg(paged->pageText(p).left(300), wholeTexts[p].left(300))));
        // Only the 10000-row case goes on to write and read back a PDF.
        if (rows < 10000)
            return;
        const QString pdf = m_folder.path() + QStringLiteral("/uzun.pdf");
        ReportPainter::writePdf(*paged, pdf);
        const int pages = paged->pageCount();
        QCOMPARE(pdfPages(pdf), pages);
        // The page numbers show the total, so they need the final page count before the first page
        // is printed.
        QVERIFY(squeezed(pdfText(pdf, 1, 1)).endsWith(QStringLiteral("Sayfa 1 / %1").arg(pages)));
        const QString last = squeezed(pdfText(pdf, pages, pages));
        QVERIFY2(last.contains(QStringLiteral("TOPLAM :")), qPrintable(last.right(200)));
        QVERIFY2(last.endsWith(QStringLiteral("Sayfa %1 / %1").arg(pages)), qPrintable(last.right(60)));
    }

    // Rows that are gone when a chunk is read (deleted after they were
    // counted) stop the report with a message instead of wrong pages.
    void rowsGoneWhileLaidOutStopTheReport()
    {
        const ReportDesign design = ReportDesign::builtIn(QStringLiteral("cari_hesap_ekstresi"));
        const auto pages = ReportEngine::renderPages(design, streamed(statementData(400), 5), 50);
        try {
            pages->pageCount();
            QFAIL("the pages were counted over the missing rows");
        } catch (const ReportError& e) {
            // The message shown to the operator names the report by its design's title.
            QCOMPARE(e.operatorText(), ReportTexts::rowsChanged(design.title()));
        }
    }

    void a4RepeatsColumnHeaderAndNumbersPages_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QSizeF>("points");
        // These are A4 sizes in points, with the width and height swapped for landscape.
        QTest::newRow("portrait") << "a4" << QSizeF(595, 842);
        QTest::newRow("landscape") << "a4yatay" << QSizeF(842, 595);
    }
    void a4RepeatsColumnHeaderAndNumbersPages()
    {
        QFETCH(QString, paper);
        QFETCH(QSizeF, points);
        ReportData data;
        QList<ReportData::Record> rows;
        // 150 rows run from KOD001 to KOD150, each amount equal to its number. That is enough for
        // at least three pages.
        for (int i = 1; i <= 150; ++i)
            rows.append({{QStringLiteral("kod"), QStringLiteral("KOD%1").arg(i, 3, 10, QLatin1Char('0'))},
                         {QStringLiteral("tutar"), QVariant::fromValue(Money::fromInt(i))}});
        data.setList(QStringLiteral("URUNLER"), rows);
        const auto doc = ReportEngine::render(
            designOf(QStringLiteral("<h3>ENVANTER</h3><table width=\"100%\"><thead><tr><th>Barkod</th><th>Tutar</th>"
                                    "</tr></thead>{{#URUNLER}}<tr><td>{{kod}}</td><td align=\"right\">{{tutar}}</td>"
                                    "</tr>{{/URUNLER}}</table><p>Toplam: {{TOPLAM.URUNLER.tutar}}</p>"),
                     paper),
            data);
        const QString pdf = m_folder.path() + QStringLiteral("/liste-%1.pdf").arg(paper);
        ReportPainter::writePdf(*doc, pdf);
        const int pages = pdfPages(pdf);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QSizeF size = pdfPageSize(pdf);
        QCOMPARE(qRound(size.width()), qRound(points.width()));
        QCOMPARE(qRound(size.height()), qRound(points.height()));
        QString all;
        for (int p = 1; p <= pages; ++p) {
            const QString text = squeezed(pdfText(pdf, p, p));
            // Only page 1 starts with the heading. Every later page starts directly with the
            // repeated column header.
            QVERIFY2(text.startsWith(p == 1 ? QStringLiteral("ENVANTER Barkod Tutar") : QStringLiteral("Barkod Tutar")),
                     qPrintable(text.left(60)));
            // Each page ends with its own number and the total page count.
            QVERIFY2(text.endsWith(QStringLiteral("Sayfa %1 / %2").arg(p).arg(pages)), qPrintable(text.right(40)));
            all += text + QLatin1Char(' ');
        }
        // Every row once, in order, and the sum at the end.
        QStringList expected;
        for (int i = 1; i <= 150; ++i)
            expected << QStringLiteral("KOD%1 %2,00").arg(i, 3, 10, QLatin1Char('0')).arg(i);
        // 1 + 2 + … + 150 = 150 × 151 / 2 = 11325.
        expected << QStringLiteral("Toplam: 11.325,00");
        QCOMPARE(firstMissingInOrder(all, expected), QString());
        // A row must not be printed twice across a page break.
        QCOMPARE(all.count(QStringLiteral("KOD077 ")), 1);
    }

    void ordersReportDrawsItsCharts()
    {
        // The built-in sample data fills the orders report. The PDF must stay on one page with its
        // title, date and both chart headings in order.
        ReportData data = ReportData::sample();
        const auto doc = ReportEngine::render(ReportDesign::builtIn(QStringLiteral("siparisler_raporu")), data);
        const QString pdf = m_folder.path() + QStringLiteral("/siparisler.pdf");
        ReportPainter::writePdf(*doc, pdf);
        QCOMPARE(pdfPages(pdf), 1);
        QCOMPARE(firstMissingInOrder(squeezed(pdfText(pdf)),
                                     {QStringLiteral("ÖRNEK FINDIK İŞLEME"), QStringLiteral("12.03.2026 09:15"),
                                      QStringLiteral("ÜRETİMDE İŞLEM GÖREN FINDIK MİKTARI"),
                                      QStringLiteral("ÜRETİMDE İŞLEM TUTARI")}),
                 QString());
    }

    void labelPaperHasItsOwnSize()
    {
        ReportData data;
        data.setList(QStringLiteral("URUN"), {{{QStringLiteral("barkod"), QStringLiteral("869123456789")},
                                               {QStringLiteral("ad"), QStringLiteral("İÇ FINDIK")}}});
        // The ean13 section draws a barcode from the given barkod. The value has 12 digits, and a
        // check digit is added.
        ReportDesign label = designOf(
            QStringLiteral("{{#URUN}}<p align=\"center\">{{ad}}<br>{{#ean13}}34x20:{{barkod}}{{/ean13}}</p>{{/URUN}}"),
            QStringLiteral("50x30"));
        QCOMPARE(label.paper(), ReportDesign::Paper::Label);
        QCOMPARE(label.paperName(), QStringLiteral("50x30"));
        // Overrides the margin of 10 that designOf set.
        label.setMarginMm(2);
        const auto doc = ReportEngine::render(label, data);
        const QString pdf = m_folder.path() + QStringLiteral("/etiket.pdf");
        ReportPainter::writePdf(*doc, pdf);
        QCOMPARE(pdfPages(pdf), 1);
        // 50 × 30 mm is 141.7 × 85.0 points, which rounds to 142 × 85.
        QCOMPARE(pdfPageSize(pdf).toSize(), QSize(142, 85));
        QCOMPARE(squeezed(pdfText(pdf)), QStringLiteral("İÇ FINDIK")); // no page number on a label
        // Rendered at 600 dpi, so the small label barcode decodes.
        QCOMPARE(barcodesIn(pdfPageImage(pdf, m_folder.path() + QStringLiteral("/etiket"), 1, 600)),
                 QStringList{QStringLiteral("EAN-13:8691234567890")});
    }

    // Draws a pie chart from the values 100, 300 and 0, and checks each slice's area by counting
    // the pixels of its colour.
    void pieSlicesFollowTheirShares()
    {
        // Given smallest first: the largest value takes the first colour.
        const QImage img = Chart::pie({{QStringLiteral("A"), m("100")}, {QStringLiteral("B"), m("300")},
                                       {QStringLiteral("C"), m("0")}},
                                      QSize(800, 400));
        const int large = countColour(img, Chart::colour(0));
        const int small = countColour(img, Chart::colour(1));
        QVERIFY(small > 1000);
        // 300 / 100 means the largest slice must cover about three times the pixels of the smaller
        // one, within 0.15. The small > 1000 check keeps this ratio from resting on a handful of
        // pixels.
        QVERIFY2(qAbs(double(large) / small - 3.0) < 0.15, qPrintable(QString::number(double(large) / small)));
        QCOMPARE(countColour(img, Chart::colour(2)), 0); // a zero slice is left out
    }

    void barsKeepRowOrderAndHeights()
    {
        const QImage img = Chart::bars({{QStringLiteral("A"), m("50")}, {QStringLiteral("B"), m("200")},
                                        {QStringLiteral("C"), m("100")}},
                                       QSize(600, 400));
        auto barHeight = [&](int n) {
            // Samples the middle column of bar n, taking the plot as three equal slots 584 pixels
            // wide that start at x = 8. For example, n = 0 gives 8 + 0 + 97 = 105 and n = 1 gives
            // 8 + 194 + 97 = 299.
            const int x = 8 + (584 / 3) * n + 584 / 6;
            int h = 0;
            // The pixels of bar n's colour in that column give its height.
            for (int y = 0; y < img.height(); ++y)
                h += (img.pixel(x, y) & 0xffffff) == (Chart::colour(n).rgb() & 0xffffff);
            return h;
        };
        const int a = barHeight(0), b = barHeight(1), c = barHeight(2);
        QVERIFY(a > 10);
        // 200 / 50 = 4 and 100 / 50 = 2, allowing 3 pixels for rounding. This also shows that the
        // bars stay in the order they were given.
        QVERIFY2(qAbs(b - 4 * a) <= 3 && qAbs(c - 2 * a) <= 3, qPrintable(QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(c)));
    }

    void barcodesDecodeBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("withText");
        QTest::addColumn<QString>("decoded");
        // Each row gives the kind, the data, whether text is drawn under the bars, and the string
        // the decoder must read back.
        QTest::newRow("code128 receipt number") << int(Barcode::Kind::Code128) << "7000042" << false
                                                << "CODE-128:7000042";
        QTest::newRow("code128 text") << int(Barcode::Kind::Code128) << "KLV-12 abc" << true << "CODE-128:KLV-12 abc";
        QTest::newRow("ean13 check digit added") << int(Barcode::Kind::Ean13) << "869123456789" << true
                                                 << "EAN-13:8691234567890";
        // A complete 13-digit code whose check digit is right passes through unchanged.
        QTest::newRow("ean13 complete") << int(Barcode::Kind::Ean13) << "4006381333931" << false
                                        << "EAN-13:4006381333931";
    }
    void barcodesDecodeBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, data);
        QFETCH(bool, withText);
        QFETCH(QString, decoded);
        const QImage img = Barcode::image(Barcode::Kind(kind), data, withText, 3);
        const QString png = m_folder.path() + QStringLiteral("/barkod.png");
        QVERIFY(img.save(png));
        QCOMPARE(barcodesIn(png), QStringList{decoded});
    }

    void badBarcodeDataIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("reason");
        // The wrong check digit is the last digit of the valid code above, changed by one.
        QTest::newRow("wrong check digit") << int(Barcode::Kind::Ean13) << "4006381333932" << "kontrol rakamı";
        QTest::newRow("letters") << int(Barcode::Kind::Ean13) << "40063813339A" << "yalnız rakam";
        QTest::newRow("short") << int(Barcode::Kind::Ean13) << "12345" << "12 ya da 13 rakam";
        // Data made only of blanks counts as empty.
        QTest::newRow("empty") << int(Barcode::Kind::Code128) << "  " << "boş";
    }
    void badBarcodeDataIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, data);
        QFETCH(QString, reason);
        try {
            // Must throw a ReportError before any image is produced. Its text carries the reason.
            Barcode::image(Barcode::Kind(kind), data, true);
            QFAIL("accepted");
        } catch (const ReportError& e) {
            QVERIFY2(e.text().contains(reason), qPrintable(e.text()));
        }
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
