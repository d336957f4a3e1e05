/*
 * Tests the returns side of the retail code: searching recorded sales by filter, live keyboard
 * lookups of product and customer names, the paged sales list model and the printed slips. Shop
 * posts each sale through SaleCompletion with the clock fixed to that sale's day, and reads sale
 * numbers back from RecordedSales::list. The print test renders each slip to PDF, extracts its
 * text and checks that the expected fragments appear in order; the exchange slip's barcode is read
 * from a rendered page image. The search and lookup tests run once per database backend.
 */
#include "ExternalTools.h"
#include "TestShop.h"
#include "common/Clock.h"
#include "report/RecordingPrintSink.h"
#include "report/ReportPainter.h"
#include "retail/KeyboardLookups.h"
#include "retail/RecordedSales.h"
#include "retail/ReturnPrints.h"
#include "retail/SaleCompletion.h"
#include "retail/SaleReturn.h"
#include "settings/SettingsStore.h"

#include <QTest>

using namespace ExternalTools;

namespace {

Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

struct Shop : TestShop {
    // Manufacturer row 1 is given a name, address and phone so the slips have header and footer
    // text to check.
    explicit Shop(const QString& backend) : TestShop(backend)
    {
        db->update(QStringLiteral("Ureticiler"),
                   {{QStringLiteral("UreticiAdi"), QStringLiteral("ÇAKIR FINDIK")},
                    {QStringLiteral("Adres"), QStringLiteral("Liman Cad. 5 Ordu")},
                    {QStringLiteral("TelefonNumarasi"), QStringLiteral("0452 222 33 44")}},
                   QStringLiteral("\"UreticiNo\"=1"));
    }
    // A sale on the given day: lines of "amount" each named after it.
    qint64 sale(const QStringList& amounts, const QDate& day = QDate(2026, 12, 15), const char* discount = nullptr,
                qint64 customer = 0)
    {
        // Each sale gets its own day at the same time of day, so date-range searches can tell the
        // sales apart.
        fixClock(QDateTime(day, QTime(10, 15)));
        SaleRequest r;
        // A customer number makes the sale Veresiye, no customer makes it Nakit.
        r.mode = customer ? SaleMode::Veresiye : SaleMode::Nakit;
        r.customerNo = customer;
        r.userName = QStringLiteral("AYŞE");
        r.userType = QStringLiteral("Kasiyer");
        Money sum;
        // Each amount becomes one line of quantity 1 named after it, with price and amount both
        // set to the parsed value; the amount is dereferenced, so every entry must parse.
        for (const QString& a : amounts) {
            CartLine l;
            l.name = QStringLiteral("FINDIK %1").arg(a);
            l.quantity = Money::fromInt(1);
            l.price = Money::parse(a);
            l.amount = *Money::parse(a);
            r.lines << l;
            sum += l.amount;
        }
        if (discount)
            r.discount = m(discount);
        // The total is the line sum less any discount; for 60 and 50 with discount 10 that is 100.
        r.total = sum - r.discount.value_or(Money());
        return SaleCompletion::post(*db, settings, r).saleNo;
    }
    QList<qint64> numbers(const SalesFilter& filter)
    {
        QList<qint64> out;
        for (const RecordedSale& s : RecordedSales::list(*db, filter, 100, 0))
            out << s.saleNo;
        return out;
    }
};

// Writes the document to a PDF at path and returns its extracted text in squeezed form, ready for
// firstMissingInOrder.
QString pdfOf(const QTextDocument& doc, const QString& path)
{
    ReportPainter::writePdf(doc, path);
    return squeezed(pdfText(path));
}

} // namespace

class TestReturnLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The returns window's searches: the typed text is matched as itself.
    void searches_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("found");
        // One row set per backend, each row name prefixed with the backend so the rows stay
        // distinct.
        for (const QString& b : TestDatabase::backends()) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(b + QLatin1Char(' ') + QString::fromUtf8(name))) << b;
            };
            // Sales 7000001: 45,00  7000002: 145,50  7000003: 1.245,00 (customer)  7000004: 12,00
            row("amount 45") << QStringLiteral("tutar") << QStringLiteral("45")
                             << QList<qint64>{7000001, 7000002, 7000003};
            // The amount text is matched as a substring of the shown amount: "45" hits 45,00,
            // 145,50 and 1.245,00 but not 12,00, while "45,5" is only in 145,50.
            row("amount with comma") << QStringLiteral("tutar") << QStringLiteral("45,5") << QList<qint64>{7000002};
            // A typed grouping dot matches the displayed 1.245,00.
            row("amount with grouping typed") << QStringLiteral("tutar") << QStringLiteral("1.245")
                                              << QList<qint64>{7000003};
            // "%" and "_" are literal characters here, so neither matches any amount.
            row("amount percent") << QStringLiteral("tutar") << QStringLiteral("%") << QList<qint64>{};
            row("amount underscore") << QStringLiteral("tutar") << QStringLiteral("1_") << QList<qint64>{};
            // "0003" matches as part of 7000003.
            row("number") << QStringLiteral("fis") << QStringLiteral("0003") << QList<qint64>{7000003};
            // A number search lists ascending, while the other searches list newest first.
            row("number, ascending") << QStringLiteral("fis") << QStringLiteral("700000")
                                     << QList<qint64>{7000001, 7000002, 7000003, 7000004};
            row("number percent") << QStringLiteral("fis") << QStringLiteral("7%1") << QList<qint64>{};
            // Customer 0 selects the sales without a customer, newest first.
            row("no customer") << QStringLiteral("cari") << QStringLiteral("0")
                               << QList<qint64>{7000004, 7000002, 7000001};
            row("customer") << QStringLiteral("cari") << QStringLiteral("musteri") << QList<qint64>{7000003};
            // From the third sale's day to the end of that month finds the last two sales, newest
            // first.
            row("days") << QStringLiteral("tarih") << QStringLiteral("2026-12-10") << QList<qint64>{7000004, 7000003};
            // An empty filter lists every sale, newest first.
            row("everything") << QString() << QString() << QList<qint64>{7000004, 7000003, 7000002, 7000001};
        }
    }
    void searches()
    {
        QFETCH(QString, backend);
        QFETCH(QString, field);
        QFETCH(QString, text);
        Shop s(backend);
        // Only the third sale is made on credit to this customer.
        const qint64 customer = s.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ")}});
        s.sale({QStringLiteral("45")}, QDate(2026, 12, 1));
        s.sale({QStringLiteral("100"), QStringLiteral("45,50")}, QDate(2026, 12, 5));
        s.sale({QStringLiteral("1245")}, QDate(2026, 12, 10), nullptr, customer);
        s.sale({QStringLiteral("12")}, QDate(2026, 12, 15));
        SalesFilter f;
        // The field column picks which single filter member this row sets.
        if (field == QLatin1String("tutar"))
            f.amountText = text;
        else if (field == QLatin1String("fis"))
            f.saleNoText = text;
        else if (field == QLatin1String("cari"))
            f.customerNo = text == QLatin1String("0") ? 0 : customer;
        else if (field == QLatin1String("tarih"))
            f.from = QDate::fromString(text, Qt::ISODate), f.to = QDate(2026, 12, 31);
        QTEST(s.numbers(f), "found");
    }

    // The keyboard's live lookups: the first name in order containing the
    // typed text, which matches only itself.
    void keyboardLookups_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("product");
        for (const QString& b : TestDatabase::backends()) {
            QTest::newRow(qPrintable(b + QStringLiteral(" KAL"))) << b << QStringLiteral("KAL") << QStringLiteral("FINDIK KALBURLU");
            QTest::newRow(qPrintable(b + QStringLiteral(" percent"))) << b << QStringLiteral("%") << QStringLiteral("%50 İNDİRİMLİ");
            QTest::newRow(qPrintable(b + QStringLiteral(" underscore"))) << b << QStringLiteral("K_L") << QString();
            QTest::newRow(qPrintable(b + QStringLiteral(" empty"))) << b << QString() << QString();
        }
    }
    void keyboardLookups()
    {
        QFETCH(QString, backend);
        QFETCH(QString, typed);
        Shop s(backend);
        // Products are inserted with a name only, which is all the lookup reads.
        for (const char* name : {"KALEM", "FINDIK KALBURLU", "%50 İNDİRİMLİ"})
            s.db->insert(QStringLiteral("Urunler"), {{QStringLiteral("UrunAdi"), QString::fromUtf8(name)}});
        s.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("AYŞE KAL")}});
        // "KAL" gives "FINDIK KALBURLU" even though "KALEM" was inserted first and also contains
        // it; "K_L" finds nothing because "_" is literal.
        QTEST(KeyboardLookups::firstProductName(*s.db, typed).value_or(QString()), "product");
        // The customer lookup matches only for "KAL", and an empty text finds neither a product
        // nor a customer.
        QCOMPARE(KeyboardLookups::firstCustomerName(*s.db, typed).value_or(QString()),
                 typed == QLatin1String("KAL") ? QStringLiteral("AYŞE KAL") : QString());
    }

    // The list reads in pages: a large table opens with one page.
    void lazyList()
    {
        Shop s(QStringLiteral("sqlite"));
        // Five more sales than one page holds.
        for (int i = 0; i < SalesListModel::PageSize + 5; ++i)
            s.sale({QStringLiteral("1")});
        SalesListModel model(*s.db, SalesListModel::Columns::Receipts);
        model.setFilter({});
        // Opening the model loads only the first page, and canFetchMore reports the rest.
        QCOMPARE(model.rowCount(), SalesListModel::PageSize);
        QVERIFY(model.canFetchMore({}));
        // One fetch brings in the remaining 5 rows.
        model.fetchMore({});
        QCOMPARE(model.rowCount(), SalesListModel::PageSize + 5);
        // Row 0 is the newest sale: numbers start at 7000001, so it is 7000000 + PageSize + 5.
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(),
                 QString::number(7000000 + SalesListModel::PageSize + 5));
        // Column 7's header reads "NOT".
        QCOMPARE(model.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("NOT"));
    }

    // The slips read back from PDF, the exchange slip's barcode with zbarimg.
    void printouts()
    {
        Shop s(QStringLiteral("sqlite"));
        // Lines of 60 and 50 with a discount of 10, so the posted total is 100.
        const qint64 no = s.sale({QStringLiteral("60"), QStringLiteral("50")}, QDate(2026, 12, 15), "10");
        const QString folder = s.folder.path();

        RecordingPrintSink sink;
        // The receipt printer setting selects the printer the reprint is sent to, as one copy.
        s.settings.write(Setting::FisYazicisi, QStringLiteral("TERMAL"));
        const RecordedSale sale = *RecordedSales::byNo(*s.db, no);
        const auto reprint = ReturnPrints::reprint(*s.db, sale, RecordedSales::lines(*s.db, no));
        ReturnPrints::print(s.settings, sink, *reprint);
        QCOMPARE(sink.jobs().first().printer, QStringLiteral("TERMAL"));
        QCOMPARE(sink.jobs().first().copies, 1);
        // An empty result means every fragment was found in order; the reprint shows the
        // discounted total of 100,00.
        QCOMPARE(firstMissingInOrder(pdfOf(*reprint, folder + QStringLiteral("/tekrar.pdf")),
                                     {QStringLiteral("Fiş No : 7000001"), QStringLiteral("ÇAKIR FINDIK"),
                                      QStringLiteral("Ürün Adı Adet Fiyat"), QStringLiteral("FINDIK 60 1 60,00"),
                                      QStringLiteral("FINDIK 50 1 50,00"), QStringLiteral("Toplam : 100,00"),
                                      QStringLiteral("İndirim :10,00"), QStringLiteral("0452 222 33 44"),
                                      QStringLiteral("Liman Cad. 5 Ordu"), QStringLiteral("***MALİ DEĞERİ YOKTUR***")}),
                 QString());

        // The past receipt adds date, time, payment mode and cashier, and its total is the line
        // sum 110,00 before the 10,00 discount.
        const auto past = ReturnPrints::pastReceipt(*s.db, sale);
        QCOMPARE(firstMissingInOrder(pdfOf(*past, folder + QStringLiteral("/gecmis.pdf")),
                                     {QStringLiteral("Tarih : 15.12.2026"), QStringLiteral("Saat : 10:15"),
                                      QStringLiteral("Fiş No : 7000001"), QStringLiteral("ÇAKIR FINDIK"),
                                      QStringLiteral("Ürün Adı Miktar Fiyat Tutar"),
                                      QStringLiteral("FINDIK 60 1 60,00 60,00"), QStringLiteral("Toplam : 110,00"),
                                      QStringLiteral("İndirim : 10,00"), QStringLiteral("Ödeme : NAKIT Müşteri"),
                                      QStringLiteral("Kasiyer : AYŞE"),
                                      QStringLiteral("BİZİ TERCİH ETTİĞİNZ İÇİN TEŞEKKÜRLER"),
                                      QStringLiteral("*** MALİ DEĞERİ YOKTUR ***"), QStringLiteral("Liman Cad. 5 Ordu")}),
                 QString());

        // The exchange slip is built from the sale number alone.
        const auto exchange = ReturnPrints::exchangeSlip(*s.db, no);
        const QString exchangePdf = folder + QStringLiteral("/degisim.pdf");
        const QString exchangeText = pdfOf(*exchange, exchangePdf);
        QCOMPARE(firstMissingInOrder(exchangeText,
                                     {QStringLiteral("HEDİYE/DEĞİŞİM FİŞİ"), QStringLiteral("ÇAKIR FINDIK"),
                                      QStringLiteral("ÜRÜN DEĞİŞİM İŞLEMİ İÇİN LÜTFEN BU BELGEYİ SAKLAYINIZ."),
                                      QStringLiteral("ÜRÜN DEĞİŞİM İŞLEMLERİNİZİ BU BELGE VE KULLANILMAMIŞ ORJİNAL"),
                                      QStringLiteral("HEDİYE DEĞİŞİM FİŞİ İLE İŞLEMİNİZ HIZLICA YAPILACAKTIR."),
                                      QStringLiteral("****TEŞEKKÜRLER****"), QStringLiteral("Fiş No : 7000001"),
                                      QStringLiteral("Liman Cad. 5 Ordu"), QStringLiteral("***MALİ DEĞERİ YOKTUR***"),
                                      QStringLiteral("0452 222 33 44")}),
                 QString());
        // The symbol carries the number padded to 12 digits and its check digit; no digits under it.
        const QString png = pdfPageImage(exchangePdf, folder + QStringLiteral("/degisim"));
        QCOMPARE(barcodesIn(png), QStringList{QStringLiteral("EAN-13:0000070000016")});
        // The number occurs only once in the slip's text, in its receipt number line.
        QCOMPARE(exchangeText.count(QStringLiteral("7000001")), 1);

        // The return slip after a whole return of the discounted sale.
        SaleReturn returns(*s.db);
        // Returning the sale's full total makes this a whole return of the discounted sale.
        const ReturnOutcome o = returns.returnSale(sale.key, sale.total);
        // The return slip repeats the sale's lines, the total of 100,00 and the discount of 10,00.
        const auto slip = ReturnPrints::returnSlip(*s.db, o);
        QCOMPARE(firstMissingInOrder(pdfOf(*slip, folder + QStringLiteral("/iade.pdf")),
                                     {QStringLiteral("İADE FİŞİ"), QStringLiteral("Ürün Adı Adet Fiyat"),
                                      QStringLiteral("FINDIK 60 1 60,00"), QStringLiteral("FINDIK 50 1 50,00"),
                                      QStringLiteral("Toplam : 100,00"), QStringLiteral("İndirim :10,00"),
                                      QStringLiteral("Liman Cad. 5 Ordu"), QStringLiteral("***MALİ DEĞERİ YOKTUR***"),
                                      QStringLiteral("0452 222 33 44"), QStringLiteral("ÇAKIR FINDIK")}),
                 QString());
    }
};

QTEST_MAIN(TestReturnLists)
#include "tst_returnlists.moc"
