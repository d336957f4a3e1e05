/*
 * Builds the sale receipt. It decides from the settings whether a mode's receipt is printed,
 * previewed, skipped or asked about, writes the payment and footer texts, and fills the report
 * data that ReportEngine renders with the receipt design. data is built from the counter's
 * SaleRequest and a given sale number. recordedData rebuilds comparable data from the stored sold
 * lines and the first payment row, and gives nothing when the sale has no lines for that customer.
 * target loads the design and the receipt printer, and checks the printer only when printing.
 */
#include "SaleReceipt.h"

#include "data/Database.h"
#include "data/TableNames.h"
#include "report/PrintSink.h"
#include "report/ReportEngine.h"
#include "settings/SettingsStore.h"

// The setting is trimmed first. Any value other than "1", "2" or "4", including an empty one,
// asks.
SaleReceipt::Mode SaleReceipt::mode(const SettingsStore& settings, SaleMode sale)
{
    const QString v = settings.read(SaleCompletion::printModeSetting(sale)).trimmed();
    if (v == QLatin1String("1"))
        return Mode::Print;
    if (v == QLatin1String("2"))
        return Mode::Preview;
    if (v == QLatin1String("4"))
        return Mode::None;
    return Mode::Ask;
}

QString SaleReceipt::splitText(const SplitResult& split)
{
    QStringList parts;
    // Only the present parts are listed, in the order cash, card, credit, joined by " +" and
    // ending in a blank.
    if (split.nakit)
        parts << QStringLiteral("NAKİT(%1)").arg(split.nakit->toText());
    if (split.kart)
        parts << QStringLiteral("KART(%1)").arg(split.kart->toText());
    if (split.borc)
        parts << QStringLiteral("VERESİYE(%1)").arg(split.borc->toText());
    return QStringLiteral("Ödeme Türü : ") + parts.join(QStringLiteral(" +")) + QLatin1Char(' ');
}

namespace {

bool creditWithOther(const SplitResult& s)
{
    // A split names its customer only when credit is combined with cash or card.
    return s.borc && (s.nakit || s.kart);
}

} // namespace

QString SaleReceipt::dialogPaymentLine(const SaleRequest& sale)
{
    // Veresiye always names the customer; Internet does so only when a name is set.
    const QString customer = QStringLiteral("Müşteri Adı : ") + sale.customerName + QLatin1Char('\n');
    switch (sale.mode) {
    case SaleMode::Nakit: return QStringLiteral("Ödeme Türü : NAKİT ");
    case SaleMode::Kart: return QStringLiteral("Ödeme Türü : KART ");
    case SaleMode::Veresiye: return customer + QStringLiteral("Ödeme Türü : VERESİYE ");
    case SaleMode::Internet:
        return (sale.customerName.isEmpty() ? QString() : customer) + QStringLiteral("Ödeme Türü : INTERNET ");
    case SaleMode::Coklu:
        if (creditWithOther(sale.split))
            return QStringLiteral("Müşteri :") + sale.customerName + QLatin1Char(' ') + splitText(sale.split);
        return splitText(sale.split);
    }
    return QString();
}

QString SaleReceipt::discountText(const std::optional<Money>& discount)
{
    // Without a discount the literal "0 TL" is shown.
    return discount ? discount->toText() : QStringLiteral("0 TL");
}

QStringList SaleReceipt::footer(const SaleRequest& sale)
{
    QStringList payment;
    const QString customer = QStringLiteral("Müşteri :") + sale.customerName;
    switch (sale.mode) {
    case SaleMode::Nakit: payment << QStringLiteral("Ödeme Türü : NAKIT"); break;
    case SaleMode::Kart: payment << QStringLiteral("Ödeme Türü : KART"); break;
    case SaleMode::Veresiye: payment << QStringLiteral("Ödeme Türü : VERESIYE") << customer; break;
    case SaleMode::Internet:
        payment << QStringLiteral("Ödeme Türü : INTERNET");
        if (!sale.customerName.isEmpty())
            payment << customer;
        break;
    case SaleMode::Coklu:
        payment << splitText(sale.split);
        if (creditWithOther(sale.split))
            payment << customer;
        break;
    }
    // Five slots: the user line first when someone is logged in, then at most two payment lines.
    // Slot 3 is then set to the discount or left empty, and slot 4 always holds the total.
    QStringList alan(5);
    int at = 0;
    if (!sale.userName.isEmpty())
        alan[at++] = sale.userType + QStringLiteral(" : ") + sale.userName;
    for (const QString& line : payment)
        alan[at++] = line;
    if (sale.discount)
        alan[3] = QStringLiteral("İndirim : ") + sale.discount->toText();
    alan[4] = sale.total.toText();
    return alan;
}

SaleReceipt::Target SaleReceipt::target(const SettingsStore& settings, const PrintSink& sink, bool preview)
{
    Target t{ReportDesign::load(QString::fromLatin1(BuiltInDesign), settings.read(Setting::FisTasarim).trimmed()),
             settings.read(Setting::FisYazicisi).trimmed()};
    // A preview skips the printer check, so it works without the receipt printer.
    if (!preview)
        sink.checkPrinter(t.printer);
    return t;
}

ReportData SaleReceipt::data(Database& db, const SaleRequest& sale, qint64 saleNo)
{
    ReportData d;
    QList<ReportData::Record> lines;
    lines.reserve(sale.lines.size());
    for (const CartLine& l : sale.lines) {
        ReportData::Record r{{QStringLiteral("SatisNo"), saleNo},
                             {QStringLiteral("UrunNo"), l.productNo},
                             {QStringLiteral("UrunAdi"), l.name},
                             {QStringLiteral("BirimAdedi"), QVariant::fromValue(l.quantity)},
                             {QStringLiteral("UrunSatisTutari"), QVariant::fromValue(l.amount)},
                             {QStringLiteral("barkod"), l.barcode}};
        // An absent price or cost is passed as an empty string.
        r.insert(QStringLiteral("BirimSatisFiyati"), l.price ? QVariant::fromValue(*l.price) : QVariant(QString()));
        r.insert(QStringLiteral("AlisFiyati"), l.cost ? QVariant::fromValue(*l.cost) : QVariant(QString()));
        lines << r;
    }
    d.setList(ReportData::GeciciSatilanUrunler, lines,
              {QStringLiteral("BirimAdedi"), QStringLiteral("UrunSatisTutari")});
    const QStringList alan = footer(sale);
    ReportData::Record footerRow;
    // The footer is padded to ten Alan fields; Alan6 to Alan10 are always empty.
    for (int i = 0; i < 10; ++i)
        footerRow.insert(QStringLiteral("Alan%1").arg(i + 1), i < alan.size() ? alan[i] : QString());
    d.setList(ReportData::Tablo3, {footerRow});
    d.addBusinessProfile(db);
    d.setValue(QStringLiteral("FISNO"), QString::number(saleNo));
    return d;
}

std::unique_ptr<QTextDocument> SaleReceipt::document(Database& db, const ReportDesign& design, const SaleRequest& sale,
                                                     qint64 saleNo)
{
    return ReportEngine::render(design, data(db, sale, saleNo));
}

std::optional<ReportData> SaleReceipt::recordedData(Database& db, qint64 saleNo, qint64 customerNo,
                                                    const QString& customerName)
{
    // Lines are matched on both the sale and the customer number, so a different customer finds
    // none and the result is nothing.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"UrunNo\", \"UrunAdi\", \"BirimAdedi\", \"BirimSatisFiyati\", "
                                         "\"UrunSatisTutari\", \"barkod\", \"SatisTarihi\" FROM %1 "
                                         "WHERE \"SatisNo\"=? AND \"MusteriNo\"=? ORDER BY \"UrunSatisNo\"")
                              .arg(Database::q(TableNames::SoldLines)),
                          {saleNo, customerNo});
    QList<ReportData::Record> lines;
    Money total;
    QDateTime day;
    while (q.next()) {
        const Money amount = Money::fromDb(q.value(4));
        lines << ReportData::Record{{QStringLiteral("SatisNo"), saleNo},
                                    {QStringLiteral("UrunNo"), q.value(0)},
                                    {QStringLiteral("UrunAdi"), q.value(1).toString()},
                                    {QStringLiteral("BirimAdedi"), QVariant::fromValue(Money::fromDb(q.value(2)))},
                                    {QStringLiteral("BirimSatisFiyati"), QVariant::fromValue(Money::fromDb(q.value(3)))},
                                    {QStringLiteral("UrunSatisTutari"), QVariant::fromValue(amount)},
                                    {QStringLiteral("barkod"), q.value(5).toString()}};
        total += amount;
        // The sale's day comes from the first line read.
        if (!day.isValid())
            day = Database::dateTimeFrom(q.value(6));
    }
    if (lines.isEmpty())
        return std::nullopt;
    // satisNo is stored as text, so the number is bound as a string. The payment row with the
    // lowest no is used.
    QSqlQuery h = db.exec(QStringLiteral("SELECT \"indirim\", \"KullaniciTuru\", \"DetayliTarih\", \"KullaniciAdi\" FROM %1 "
                                         "WHERE \"satisNo\"=? ORDER BY \"no\" LIMIT 1")
                              .arg(Database::q(TableNames::SalePayments)),
                          {QString::number(saleNo)});
    Money discount;
    QString seller;
    if (h.next()) {
        discount = Money::fromDb(h.value(0));
        // The seller's name; a sale recorded before operators had names
        // keeps what it stored.
        seller = h.value(3).toString().isEmpty() ? h.value(1).toString() : h.value(3).toString();
        // The payment row keeps the time of day alone (on the day the
        // database counts from): the day is the sale's own.
        if (const QDateTime t = Database::dateTimeFrom(h.value(2)); t.isValid() && day.isValid())
            day = QDateTime(day.date(), t.time());
    }
    ReportData d;
    d.setList(ReportData::GeciciSatilanUrunler, lines, {QStringLiteral("BirimAdedi"), QStringLiteral("UrunSatisTutari")});
    // Unlike the counter's footer, these five fields are the date, discount, cashier, customer and
    // total followed by " TL".
    d.setList(ReportData::Tablo3, {{{QStringLiteral("Alan1"), QStringLiteral("Tarih : ") + day.toString(QStringLiteral("dd.MM.yyyy HH:mm"))},
                                    {QStringLiteral("Alan2"), QStringLiteral("İndirim : ") + discount.toText()},
                                    {QStringLiteral("Alan3"), QStringLiteral("Kasiyer : ") + seller},
                                    {QStringLiteral("Alan4"), QStringLiteral("Cari : ") + customerName},
                                    {QStringLiteral("Alan5"), total.toText() + QStringLiteral(" TL")}}});
    d.addBusinessProfile(db);
    d.setValue(QStringLiteral("FISNO"), QString::number(saleNo));
    return d;
}
