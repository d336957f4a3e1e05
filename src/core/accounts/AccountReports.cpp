/*
 * Builds the data for the customer-account printouts and renders each one with a built-in design:
 * the posting receipt, the statement (held in memory, streamed, or written to a sheet), the sales
 * report and the finance report. Each *Data function fills a ReportData with a named list and
 * values such as MUSTERIADI and FARK, then adds the business profile. The matching render function
 * passes that data to ReportEngine together with the design of its name. The streamed statement
 * keeps only movement numbers, totals and widest rows, and a stored callback reads rows by number
 * later, so that callback holds db by reference.
 */
#include "AccountReports.h"

#include "common/Clock.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "report/PrintSink.h"
#include "report/ReportDesign.h"
#include "report/ReportEngine.h"
#include "settings/SettingsStore.h"
#include "sheet/SheetWriter.h"

#include <QSqlQuery>

namespace {

// Wraps Money in a QVariant, so the report gets the value type rather than text.
QVariant money(Money m) { return QVariant::fromValue(m); }

} // namespace

ReportData AccountReports::receiptData(Database& db, const AccountPostings::Posted& p)
{
    ReportData d;
    // The receipt design reads these fields by position name. Alan4 is the moment of printing, not
    // the posting's time. Alan9 stays empty for a payment or a zero discount.
    ReportData::Record row{{QStringLiteral("Alan1"), QString::number(p.finansNo)},
                           {QStringLiteral("Alan2"), p.customerName},
                           {QStringLiteral("Alan3"), QString::number(p.customerNo)},
                           {QStringLiteral("Alan4"), Clock::now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))},
                           {QStringLiteral("Alan5"), p.amount.toText()},
                           {QStringLiteral("Alan6"), p.type},
                           {QStringLiteral("Alan7"), p.note},
                           {QStringLiteral("Alan8"), p.balanceAfter.toText()},
                           {QStringLiteral("Alan9"), p.kind == AccountPostings::Kind::Collection && !p.discount.isZero()
                                                         ? QStringLiteral("İNDİRİM : ") + p.discount.toText()
                                                         : QString()}};
    // The receipt is a one-record list under Yedek1.
    d.setList(ReportData::Yedek1, {row});
    d.setValue(QStringLiteral("BASLIK"), p.kind == AccountPostings::Kind::Collection ? QStringLiteral("TAHSİLAT DEKONTU")
                                                                                      : QStringLiteral("ÖDEME DEKONTU"));
    d.addBusinessProfile(db);
    return d;
}

std::unique_ptr<QTextDocument> AccountReports::receipt(Database& db, const AccountPostings::Posted& posted)
{
    return ReportEngine::render(ReportDesign::builtIn(QStringLiteral("tahsilat_dekontu")), receiptData(db, posted));
}

void AccountReports::printReceipt(Database& db, const SettingsStore& settings, PrintSink& sink,
                                  const AccountPostings::Posted& posted)
{
    // The printer is checked before receipt() renders the document, so a bad printer setting is
    // found before any rendering is done.
    const QString printer = settings.read(Setting::FisYazicisi).trimmed();
    sink.checkPrinter(printer);
    sink.print(*receipt(db, posted), printer, 1);
}

namespace {

// The list's name in the statement design.
const QString Movements = QStringLiteral("HAREKETLER");
// The money columns of the statement list; the streamed version sums the same three.
const QStringList MovementMoney{QStringLiteral("Alacak"), QStringLiteral("Borc"), QStringLiteral("Bakiye")};

ReportData::Record statementRow(const AccountMovement& m)
{
    return {{QStringLiteral("DetayliTarih"), m.detayliTarih.toDateTime()},
            {QStringLiteral("islemTipi"), m.islemTipi},
            {QStringLiteral("HareketTipi"), m.kind},
            {QStringLiteral("Aciklama"), m.aciklama},
            {QStringLiteral("Alacak"), money(m.alacak)},
            {QStringLiteral("Borc"), money(m.borc)},
            {QStringLiteral("Bakiye"), money(m.bakiye)}};
}

ReportDesign statementDesign() { return ReportDesign::builtIn(QStringLiteral("cari_hesap_ekstresi")); }

} // namespace

ReportData AccountReports::statementData(Database& db, const QString& customerName,
                                         const QList<AccountMovement>& movements)
{
    ReportData d;
    QList<ReportData::Record> rows;
    rows.reserve(movements.size());
    // Running totals for FARK. Example: Σborc 300 and Σalacak 120 give FARK 180.
    Money borc, alacak;
    for (const AccountMovement& m : movements) {
        rows << statementRow(m);
        borc += m.borc;
        alacak += m.alacak;
    }
    d.setList(Movements, rows, MovementMoney);
    d.setValue(QStringLiteral("MUSTERIADI"), customerName);
    d.setValue(QStringLiteral("FARK"), money(borc - alacak));
    d.addBusinessProfile(db);
    return d;
}

ReportData AccountReports::streamedStatementData(Database& db, const QString& customerName,
                                                 const AccountMovement::Query& query)
{
    // One pass: the numbers in the list's order, the totals, the widest rows.
    auto nos = std::make_shared<QList<qint64>>();
    // Keyed by the row's position, which is the count of numbers collected before the append
    // below.
    ReportEngine::RowWidths widths;
    Money borc, alacak, bakiye;
    // A single read of the query; no full row list is kept.
    AccountMovement::each(db, query, [&](const AccountMovement& m) {
        // Measured by their texts; a row is built only when it is picked.
        widths.add(int(nos->size()),
                   {{QStringLiteral("DetayliTarih"), m.detayliTarih.shown()},
                    {QStringLiteral("islemTipi"), m.islemTipi},
                    {QStringLiteral("HareketTipi"), m.kind},
                    {QStringLiteral("Aciklama"), m.aciklama},
                    {QStringLiteral("Alacak"), m.alacak.toText()},
                    {QStringLiteral("Borc"), m.borc.toText()},
                    {QStringLiteral("Bakiye"), m.bakiye.toText()}},
                   [m] { return statementRow(m); });
        nos->append(m.no);
        borc += m.borc;
        alacak += m.alacak;
        // Bakiye is summed here only to fill list.sums.
        bakiye += m.bakiye;
    });
    ReportData::StreamedList list;
    // The count, sums and widest rows are known before any page is laid out.
    list.count = int(nos->size());
    list.sums = {{QStringLiteral("Alacak"), alacak}, {QStringLiteral("Borc"), borc}, {QStringLiteral("Bakiye"), bakiye}};
    list.widest = widths.rows();
    // Each call fetches only the requested slice of numbers; db is captured by reference, and nos
    // is shared, so the slice list lives as long as the callback.
    list.rows = [&db, nos](int first, int n) {
        QList<ReportData::Record> rows;
        for (const AccountMovement& m : AccountMovement::byNumbers(db, nos->mid(first, n)))
            rows << statementRow(m);
        return rows;
    };
    ReportData d;
    d.setStreamedList(Movements, std::move(list));
    d.setValue(QStringLiteral("MUSTERIADI"), customerName);
    d.setValue(QStringLiteral("FARK"), money(borc - alacak));
    d.addBusinessProfile(db);
    return d;
}

std::unique_ptr<ReportPages> AccountReports::statement(Database& db, const QString& customerName,
                                                      const AccountMovement::Query& query)
{
    return ReportEngine::renderPages(statementDesign(), streamedStatementData(db, customerName, query));
}

int AccountReports::fillStatementSheet(SheetWriter& sheet, Database& db, const AccountMovement::Query& query)
{
    // No movement for the query: return 0 before writing any cell.
    const auto last = AccountMovement::last(db, query);
    if (!last)
        return 0;
    // The name comes from the query's last movement.
    sheet.setText(1, 3, QStringLiteral("Müşteri Adı :"));
    sheet.setText(1, 4, last->customerName);
    const QStringList titles{QStringLiteral("Detaylı Tarih"), QStringLiteral("Hareket Tipi"),
                             QStringLiteral("İşlem Tipi"),    QStringLiteral("Açıklama"),
                             QStringLiteral("Alınan(Borç)"),  QStringLiteral("Verilen(Alacak)"),
                             QStringLiteral("Güncel Bakiye")};
    // Titles go in row 2, columns 1 to 7, the same order the data columns are written in.
    for (int c = 0; c < titles.size(); ++c)
        sheet.setText(2, c + 1, titles[c]);
    // Data starts on row 3.
    int row = 3;
    Money borc, alacak;
    AccountMovement::each(db, query, [&](const AccountMovement& m) {
        sheet.setDateTime(row, 1, m.detayliTarih);
        sheet.setText(row, 2, m.kind);
        sheet.setText(row, 3, m.islemTipi);
        sheet.setText(row, 4, m.aciklama);
        sheet.setNumber(row, 5, m.alacak);
        sheet.setNumber(row, 6, m.borc);
        sheet.setNumber(row, 7, m.bakiye);
        borc += m.borc;
        alacak += m.alacak;
        ++row;
    });
    // After the pass, row is the first free row, so the totals go right under the data.
    sheet.setText(row, 4, QStringLiteral("TOPLAM :"));
    sheet.setNumber(row, 5, alacak);
    sheet.setNumber(row, 6, borc);
    sheet.setNumber(row, 7, borc - alacak);
    // Example: 4 movements fill rows 3 to 6, row ends at 7, and 4 is returned.
    return row - 3;
}

std::optional<ReportData> AccountReports::salesData(Database& db, qint64 customerNo, const QString& customerName)
{
    // Ordering by SatisNo keeps a receipt's lines next to each other, which the grouping below
    // relies on.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"SatisNo\", \"SatisTarihi\", \"UrunAdi\", \"BirimAdedi\", "
                                         "\"BirimSatisFiyati\", \"UrunSatisTutari\" FROM %1 "
                                         "WHERE \"MusteriNo\"=? ORDER BY \"SatisNo\", \"UrunSatisNo\"")
                              .arg(Database::q(TableNames::SoldLines)),
                          {customerNo});
    QList<ReportData::Record> receipts;
    QVariantList lines;
    ReportData::Record current;
    Money sum;
    // Closes the current receipt; with no lines collected it adds nothing, so the call at the
    // first row is harmless.
    auto close = [&] {
        if (lines.isEmpty())
            return;
        current.insert(QStringLiteral("Satirlar"), lines);
        current.insert(QStringLiteral("FisTutar"), money(sum));
        receipts << current;
        lines.clear();
        sum = Money();
    };
    // −1 makes the first row open a receipt, as long as no SatisNo is −1.
    qint64 lastNo = -1;
    while (q.next()) {
        const qint64 no = q.value(0).toLongLong();
        if (no != lastNo) {
            close();
            lastNo = no;
            // The receipt's date is taken from its first line.
            current = {{QStringLiteral("FisNo"), QString::number(no)},
                       {QStringLiteral("Tarih"), Database::dateTimeFrom(q.value(1)).date()}};
        }
        const Money amount = Money::fromDb(q.value(5));
        lines << QVariant(QVariantMap{{QStringLiteral("UrunAdi"), q.value(2).toString()},
                                      {QStringLiteral("BirimAdedi"), money(Money::fromDb(q.value(3)))},
                                      {QStringLiteral("BirimSatisFiyati"), money(Money::fromDb(q.value(4)))},
                                      {QStringLiteral("UrunSatisTutari"), money(amount)}});
        sum += amount;
    }
    // Closes the last receipt, which no following row would close.
    close();
    if (receipts.isEmpty())
        return std::nullopt;
    ReportData d;
    // FisTutar is the list's money column.
    d.setList(QStringLiteral("FISLER"), receipts, {QStringLiteral("FisTutar")});
    d.setValue(QStringLiteral("MUSTERIADI"), customerName);
    d.addBusinessProfile(db);
    return d;
}

std::unique_ptr<QTextDocument> AccountReports::sales(const ReportData& data)
{
    return ReportEngine::render(ReportDesign::builtIn(QStringLiteral("cari_satis_raporu")), data);
}

std::optional<ReportData> AccountReports::financeData(Database& db, const QString& customerName)
{
    // Records are matched by customer name, not by customer number.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"Tarih\", \"islemTipi\", \"Aciklama\", \"TahsilatMiktari\", "
                                         "\"OdemeMiktari\", \"bakiye\" FROM %1 WHERE \"MusteriAdi\"=? "
                                         "ORDER BY \"Tarih\", \"FinansNo\"").arg(Database::q(TableNames::Finance)),
                          {customerName});
    QList<ReportData::Record> rows;
    Money in, out;
    while (q.next()) {
        const Money t = Money::fromDb(q.value(3)), o = Money::fromDb(q.value(4));
        rows << ReportData::Record{{QStringLiteral("Tarih"), Database::dateTimeFrom(q.value(0)).date()},
                                   {QStringLiteral("islemTipi"), q.value(1).toString()},
                                   {QStringLiteral("Aciklama"), q.value(2).toString()},
                                   {QStringLiteral("TahsilatMiktari"), money(t)},
                                   {QStringLiteral("OdemeMiktari"), money(o)},
                                   {QStringLiteral("bakiye"), money(Money::fromDb(q.value(5)))}};
        in += t;
        out += o;
    }
    if (rows.isEmpty())
        return std::nullopt;
    ReportData d;
    d.setList(QStringLiteral("FINANS"), rows);
    d.setValue(QStringLiteral("MUSTERIADI"), customerName);
    // FARK here is payments minus collections. Example: collected 200 and paid 50 give FARK −150.
    d.setValue(QStringLiteral("FARK"), money(out - in));
    d.addBusinessProfile(db);
    return d;
}

std::unique_ptr<QTextDocument> AccountReports::finance(const ReportData& data)
{
    return ReportEngine::render(ReportDesign::builtIn(QStringLiteral("cari_tahsilat_odeme_raporu")), data);
}
