/*
 * Builds the printed documents of the returns screen: a return slip, a reprint of a sale, an
 * exchange slip with a barcode and a past receipt. Each one starts from the business profile. It
 * fills lists and values under the names the built-in report designs look up and renders the named
 * design into a QTextDocument. print and preview then send a finished document to the printer
 * named in the receipt-printer setting.
 */
#include "ReturnPrints.h"

#include "ReturnTexts.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "report/PrintSink.h"
#include "report/ReportData.h"
#include "report/ReportDesign.h"
#include "report/ReportEngine.h"
#include "settings/SettingsStore.h"

namespace {

// These are the list names the designs read their rows from.
const QString Tablo1 = QStringLiteral("TABLO1");
const QString SoldLines = QStringLiteral("SATILANURUNLER");

ReportData withBusiness(Database& db)
{
    ReportData d;
    d.addBusinessProfile(db);
    return d;
}

QString discountLine(const Money& discount)
{
    // A discount of zero or less gives an empty string, so the discount line drops out of the
    // print.
    return discount > Money() ? ReturnTexts::DiscountPrefix + discount.toText() : QString();
}

std::unique_ptr<QTextDocument> render(const char* design, const ReportData& data)
{
    // Design names are passed as Latin-1 C strings and looked up among the built-in designs.
    return ReportEngine::render(ReportDesign::builtIn(QString::fromLatin1(design)), data);
}

QList<ReportData::Record> lineRecords(const QList<RecordedLine>& lines)
{
    QList<ReportData::Record> rows;
    for (const RecordedLine& l : lines)
        rows << ReportData::Record{{QStringLiteral("UrunAdi"), l.name},
                                   {QStringLiteral("BirimAdedi"), l.quantity.toPlainText()},
                                   {QStringLiteral("BirimSatisFiyati"), l.price ? l.price->toText() : QString()},
                                   {QStringLiteral("UrunSatisTutari"), QVariant::fromValue(l.amount)}};
    return rows;
}

} // namespace

QString ReturnPrints::exchangeBarcode(qint64 saleNo)
{
    // The number is zero-padded to twelve digits: sale 4521 gives "000000004521".
    return QStringLiteral("%1").arg(saleNo, 12, 10, QLatin1Char('0'));
}

std::unique_ptr<QTextDocument> ReturnPrints::returnSlip(Database& db, const ReturnOutcome& returned)
{
    ReportData d = withBusiness(db);
    QList<ReportData::Record> rows;
    // Every row repeats the sale's total and discount next to the returned line.
    for (const ReturnedLine& l : returned.lines)
        rows << ReportData::Record{{QStringLiteral("Alan1"), l.name},
                                   {QStringLiteral("Alan2"), l.quantity.toPlainText()},
                                   {QStringLiteral("Alan3"), l.amount.toText()},
                                   {QStringLiteral("Alan4"), returned.saleTotal.toText()},
                                   {QStringLiteral("Alan5"), discountLine(returned.saleDiscount)}};
    d.setList(Tablo1, rows);
    d.setValue(QStringLiteral("TOPLAMTUTAR"), returned.saleTotal.toText());
    d.setValue(QStringLiteral("INDIRIM"), discountLine(returned.saleDiscount));
    return render(ReturnSlipDesign, d);
}

std::unique_ptr<QTextDocument> ReturnPrints::reprint(Database& db, const RecordedSale& sale,
                                                     const QList<RecordedLine>& lines)
{
    ReportData d = withBusiness(db);
    // The reprint uses the lines its caller passes in, while pastReceipt reads the lines itself.
    d.setList(SoldLines, lineRecords(lines), {QStringLiteral("UrunSatisTutari")});
    d.setValue(QStringLiteral("FISNO"), QString::number(sale.saleNo));
    d.setValue(QStringLiteral("TOPLAMTUTAR"), sale.total.toText());
    d.setValue(QStringLiteral("INDIRIM"), discountLine(sale.discount));
    return render(ReprintDesign, d);
}

std::unique_ptr<QTextDocument> ReturnPrints::exchangeSlip(Database& db, qint64 saleNo)
{
    ReportData d = withBusiness(db);
    d.setList(Tablo1, {ReportData::Record{{QStringLiteral("Alan1"), QString::number(saleNo)},
                                          {QStringLiteral("BARKOD"), exchangeBarcode(saleNo)}}});
    return render(ExchangeSlipDesign, d);
}

std::unique_ptr<QTextDocument> ReturnPrints::pastReceipt(Database& db, const RecordedSale& sale)
{
    ReportData d = withBusiness(db);
    const QList<RecordedLine> lines = RecordedSales::lines(db, sale.saleNo);
    d.setList(SoldLines, lineRecords(lines), {QStringLiteral("UrunSatisTutari")});
    // The discount comes from the payments table, from the first payment by number for the sale,
    // rather than from the header; the sale number is bound as text.
    const Money discount = Money::fromDb(db.scalar(QStringLiteral("SELECT \"indirim\" FROM %1 "
                                                                  "WHERE \"satisNo\"=? ORDER BY \"no\" LIMIT 1")
                                                       .arg(Database::q(TableNames::SalePayments)),
                                                   {QString::number(sale.saleNo)}));
    d.setValue(QStringLiteral("FISNO"), QString::number(sale.saleNo));
    d.setValue(QStringLiteral("SATISTARIHI"), sale.date.toString(QStringLiteral("dd.MM.yyyy")));
    d.setValue(QStringLiteral("SATISSAATI"), sale.time.left(5));
    d.setValue(QStringLiteral("INDIRIM"), discount.toText());
    // The payment value is the sale mode, two spaces, then the customer name from the first line,
    // with nothing after the spaces when the sale has no lines.
    d.setValue(QStringLiteral("ODEME"),
               sale.mode + QStringLiteral("  ") + (lines.isEmpty() ? QString() : lines.first().customerName));
    d.setValue(QStringLiteral("KASIYER"), sale.userName);
    return render(PastReceiptDesign, d);
}

void ReturnPrints::print(const SettingsStore& settings, PrintSink& sink, const QTextDocument& document)
{
    // The printer name is trimmed and one copy is printed.
    sink.print(document, settings.read(Setting::FisYazicisi).trimmed(), 1);
}

void ReturnPrints::preview(const SettingsStore& settings, PrintSink& sink, const QTextDocument& document)
{
    sink.preview(document, settings.read(Setting::FisYazicisi).trimmed());
}
