/*
 * Tests the shop reports: the per-operation order summary, the stock inventory and the customer
 * balance list. Each test inserts rows into a fresh database, previews the report into a recording
 * print sink, and reads the job's document back as PDF text. The order summary is also checked
 * directly through orderRows, before and after a preview, so a preview must leave no data behind.
 */
#include "ExternalTools.h"
#include "TestDatabase.h"
#include "common/Money.h"
#include "report/RecordingPrintSink.h"
#include "report/ReportPainter.h"
#include "report/ShopReports.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ExternalTools;

namespace {

// Returns Money's database value rather than a Money, so it can go straight into an insert. The
// parse result is dereferenced unchecked, so the text must parse.
QVariant m(const char* text) { return Money::parse(QString::fromUtf8(text))->toDb(); }

// Adds one operation with its name, its position (Sira) and a price of 1.
void operation(Database& db, const QString& name, int sira)
{
    db.insert(QStringLiteral("YapilacakIslemler"),
              {{QStringLiteral("YapilacakIslemAdi"), name}, {QStringLiteral("Sira"), sira}, {QStringLiteral("Fiyat"), m("1")}});
}

// The total is passed in separately rather than computed from amount × price. For example, 100 at
// a price of 1 is stored with a total of 150.
void line(Database& db, const QString& table, int receipt, const QString& name, const char* amount, const char* total)
{
    db.insert(table, {{QStringLiteral("HizmetNo"), receipt},
                      {QStringLiteral("IslemAdi"), name},
                      {QStringLiteral("miktar"), m(amount)},
                      {QStringLiteral("fiyat"), m("1")},
                      {QStringLiteral("tutar"), m(total)}});
}

// Joins each row's Alan1 name with its Alan13 and Alan14 money values as text, separating rows by
// " | ".
QString rowsText(const QList<ReportData::Record>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << QStringLiteral("%1 %2 %3")
                   .arg(r.value(QStringLiteral("Alan1")).toString(),
                        r.value(QStringLiteral("Alan13")).value<Money>().toText(),
                        r.value(QStringLiteral("Alan14")).value<Money>().toText());
    return out.join(QStringLiteral(" | "));
}

// Renames the business in row UreticiNo 1, which the report headings show.
void businessName(Database& db)
{
    db.update(QStringLiteral("Ureticiler"), {{QStringLiteral("UreticiAdi"), QStringLiteral("DENEME FINDIK")}},
              Database::q(QStringLiteral("UreticiNo")) + QStringLiteral(" = ?"), {1});
}

} // namespace

class TestShopReports : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The preview's document as a PDF, read back by pdftotext.
    QString pdfOf(const RecordingPrintSink& sink, const QString& name)
    {
        // Only the sink's last job is written, so call this right after the preview being checked.
        const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
        ReportPainter::writePdf(*sink.jobs().last().document, pdf);
        return squeezed(pdfText(pdf));
    }

private slots:
    void ordersReportRows_data() { TestDatabase::addBackendRows(); }
    void ordersReportRows()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        // Starts from no operations, so only the ones added here decide the rows.
        db->remove(QStringLiteral("YapilacakIslemler"));
        operation(*db, QStringLiteral("KURUTMA"), 2);
        operation(*db, QStringLiteral("KIRMA"), 1);
        operation(*db, QStringLiteral("ELEME"), 3);         // no lines: no row
        operation(*db, QStringLiteral("KIRMA"), 4);         // listed twice: counts once
        operation(*db, QStringLiteral("YENİ KAVURMA"), 5);  // renamed: the old lines do not count
        const QString lines = QStringLiteral("uretim_hizmette_islemler");
        // Lines on receipts 7000001 to 7000003 count. The cancelled line below sits in a separate
        // table and adds nothing.
        line(*db, lines, 7000001, QStringLiteral("KIRMA"), "100", "150");
        line(*db, lines, 7000002, QStringLiteral("KIRMA"), "50,5", "75,75");
        line(*db, lines, 7000002, QStringLiteral("KURUTMA"), "200", "250");
        line(*db, lines, 7000003, QStringLiteral("KAVURMA"), "30", "60");
        line(*db, QStringLiteral("uretim_hizmette_islemler_iptal"), 7000004, QStringLiteral("KIRMA"), "999", "999");

        // KIRMA: 100 + 50,5 = 150,50 and 150 + 75,75 = 225,75. KURUTMA: 200,00 and 250,00. The
        // rows follow Sira, so KIRMA (1) comes before KURUTMA (2). The KAVURMA lines count under
        // no operation.
        const QString expected = QStringLiteral("KIRMA 150,50 225,75 | KURUTMA 200,00 250,00");
        QCOMPARE(rowsText(ShopReports::orderRows(*db)), expected);
        // The same figures again; nothing was left behind in a scratch table.
        RecordingPrintSink sink;
        ShopReports::previewOrders(*db, sink);
        QCOMPARE(rowsText(ShopReports::orderRows(*db)), expected);
        // After the preview, YEDEK_1 must hold no rows.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::q(QStringLiteral("YEDEK_1")))).toInt(), 0);
        QCOMPARE(sink.jobs().size(), 1);
        QVERIFY(sink.jobs().first().preview);
    }

    void stockInventoryReport()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        businessName(*db);
        auto product = [&](const char* barcode, const char* name, const char* qty, const char* cost, const char* price) {
            db->insert(QStringLiteral("Urunler"), {{QStringLiteral("SeriNumarasi"), QString::fromUtf8(barcode)},
                                                   {QStringLiteral("UrunAdi"), QString::fromUtf8(name)},
                                                   {QStringLiteral("StoktakiBirimMiktari"), m(qty)},
                                                   {QStringLiteral("BirimAlisFiyati"), m(cost)},
                                                   {QStringLiteral("BirimSatisFiyati"), m(price)}});
        };
        // Key order, not name order.
        product("8690001", "ZEYTİN", "2,5", "10", "14,5");
        product("8690002", "AMBALAJ", "1000", "1,25", "2");
        product("8690003", "İÇ FINDIK", "0,125", "8", "9,99");
        RecordingPrintSink sink;
        ShopReports::previewStockInventory(*db, sink);
        QCOMPARE(sink.jobs().size(), 1);
        // The job's plain text keeps the label's own run of blanks before the colon.
        QVERIFY(sink.jobs().first().text.contains(QStringLiteral("Stokların Toplam Maliyeti   :")));
        const QString text = pdfOf(sink, QStringLiteral("stok"));
        // Row values are quantity × cost and quantity × price. ZEYTİN: 2,5 × 10 = 25 and 2,5 ×
        // 14,5 = 36,25. AMBALAJ: 1250 and 2000. İÇ FINDIK: 0,125 × 8 = 1 and 1,24875, which shows
        // as 1,25. The total cost is 25 + 1250 + 1 = 1.276,00.
        QCOMPARE(firstMissingInOrder(
                     text, {QStringLiteral("DENEME FINDIK"), QStringLiteral("STOK/ÜRÜN ENVANTER"), QStringLiteral("Barkod"),
                            QStringLiteral("Stok Adı"),
                            QStringLiteral("Miktar | Maliyet | Topl. Maliyet | Satış Fiyatı | Satış Tutarı"),
                            QStringLiteral("8690001 ZEYTİN 2,5 10,00 25,00 14,50 36,25"),
                            QStringLiteral("8690002 AMBALAJ 1000 1,25 1.250,00 2,00 2.000,00"),
                            QStringLiteral("8690003 İÇ FINDIK 0,125 8,00 1,00 9,99 1,25"),
                            // 36,25 + 2.000 + 1,24875 (kept exact, rounded only when shown)
                            QStringLiteral("Stokların Toplam Maliyeti : 1.276,00"),
                            QStringLiteral("Toplam Satış Tutarı : 2.037,50"), QStringLiteral("Toplam Ürün Sayısı : 3"),
                            QStringLiteral("Sayfa 1 / 1")}),
                 QString());
    }

    void customersReport()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        businessName(*db);
        auto customer = [&](const char* name, const char* phone, const char* address, const char* balance) {
            db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QString::fromUtf8(name)},
                                                      {QStringLiteral("TelefonNumarasi"), QString::fromUtf8(phone)},
                                                      {QStringLiteral("FaturaAdresi"), QString::fromUtf8(address)},
                                                      {QStringLiteral("ToplamBorc"), m(balance)}});
        };
        // The balances have a decimal part, and the second one is negative. The total line must
        // net them: 1.100,50 − 20,25 = 1.080,25.
        customer("ŞENOL YILDIZ", "05321112233", "Giresun", "1.100,5");
        customer("ALİ ÇAKIR", "05441112233", "Ordu", "-20,25");
        RecordingPrintSink sink;
        ShopReports::previewCustomers(*db, sink);
        const QString text = pdfOf(sink, QStringLiteral("musteriler"));
        // Customers are numbered from 1 in the order they were inserted.
        QCOMPARE(firstMissingInOrder(
                     text, {QStringLiteral("DENEME FINDIK"), QStringLiteral("GENEL CARİ/MÜŞTERİ BAKİYE"),
                            QStringLiteral("S.N Cari / Müşteri Adı Telefon Numarası Adres Güncel Bakiye"),
                            QStringLiteral("1 ŞENOL YILDIZ 05321112233 Giresun 1.100,50"),
                            QStringLiteral("2 ALİ ÇAKIR 05441112233 Ordu -20,25"),
                            QStringLiteral("TOPLAM CARİ/MÜŞTERİ GÜNCEL BAKİYE : 1.080,25"), QStringLiteral("Sayfa 1 / 1")}),
                 QString());
    }
};

QTEST_MAIN(TestShopReports)
#include "tst_shopreports.moc"
