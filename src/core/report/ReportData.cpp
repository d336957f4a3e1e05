/*
 * Fills ReportData's lists from the database or from fixed sample rows. setListFromQuery runs a
 * bound query, types each column by the schema's field kind for `table`, then hands the rows to
 * setList, which also records the list's Money fields so totals exist even for a list with no
 * rows. addReceiptSources reads three scratch tables limited to this workstation, plus the
 * business profile. sample() builds those same sources, the YEDEK_1 rows and a GUNSONU row with
 * shop-like values for the designer's preview.
 */
#include "ReportData.h"

#include "common/Clock.h"
#include "common/Money.h"
#include "data/BusinessProfileField.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/TableNames.h"

#include <QSqlRecord>

void ReportData::setListFromQuery(Database& db, const QString& name, const QString& table,
                                  const QString& sql, const QVariantList& binds)
{
    // A table unknown to the schema gives null: every column then passes through untyped and no
    // money field is listed.
    const Schema::Table* t = Schema::table(table);
    QSqlQuery q = db.exec(sql, binds);
    // Money fields are taken from the query's column names rather than from its rows, so a query
    // that returns no row still names its amount columns.
    QStringList moneyFields;
    const QSqlRecord columns = q.record();
    for (int i = 0; t && i < columns.count(); ++i)
        if (const Schema::Field* f = t->field(columns.fieldName(i)); f && f->kind == Schema::Kind::Money)
            moneyFields << f->name;
    QList<Record> rows;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        Record row;
        for (int i = 0; i < rec.count(); ++i) {
            const QString field = rec.fieldName(i);
            const QVariant v = q.value(i);
            const Schema::Field* f = t ? t->field(field) : nullptr;
            // Money and date-time columns are converted by the schema's kind; a null date-time
            // stays an invalid QVariant, and a null of any other untyped column becomes an empty
            // string.
            if (f && f->kind == Schema::Kind::Money)
                row.insert(field, QVariant::fromValue(Money::fromDb(v)));
            else if (f && f->kind == Schema::Kind::DateTime)
                row.insert(field, v.isNull() ? QVariant() : QVariant(Database::dateTimeFrom(v)));
            else
                row.insert(field, v.isNull() ? QVariant(QString()) : v);
        }
        rows << row;
    }
    setList(name, rows, moneyFields);
}

void ReportData::setList(const QString& name, const QList<Record>& rows, const QStringList& moneyFields)
{
    // A list of the same name is replaced, rows and money fields alike.
    m_lists[name] = rows;
    // The caller's fields come first, then each field holding a Money in any row is added once:
    // given {tutar} and rows with tutar and miktar as Money, the result is {tutar, miktar}.
    QStringList fields = moneyFields;
    for (const auto& row : rows)
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.value().userType() == qMetaTypeId<Money>() && !fields.contains(it.key()))
                fields << it.key();
    m_moneyFields[name] = fields;
}

void ReportData::addReceiptSources(Database& db)
{
    // The scratch sources hold only what this counter wrote.
    auto mine = [](const QString& table, const QString& key) {
        // Selects all of the table's rows whose workstation column equals the bound value, ordered
        // by the key column; table and column names go through Database::q and the workstation is
        // bound, not spliced in.
        return QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
            .arg(Database::q(table), Database::q(TableNames::WorkstationColumn), Database::q(key));
    };
    // The one bound value shared by all three scratch queries.
    const QVariantList counter{db.workstation()};
    setListFromQuery(db, Tablo3, TableNames::ReceiptHeader,
                     mine(TableNames::ReceiptHeader, QStringLiteral("Kimlik")), counter);
    setListFromQuery(db, GeciciUretimHizmet, TableNames::WorkingList,
                     mine(TableNames::WorkingList, QStringLiteral("ID")), counter);
    setListFromQuery(db, GeciciSatilanUrunler, TableNames::Cart, mine(TableNames::Cart, QStringLiteral("UrunSatisNo")),
                     counter);
    // The business profile is not limited to this workstation.
    addBusinessProfile(db);
}

void ReportData::addBusinessProfile(Database& db)
{
    // Reads the profile row whose key field equals 1.
    setListFromQuery(db, Ureticiler, TableNames::BusinessProfile,
                     QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                         .arg(Database::q(TableNames::BusinessProfile), Database::q(BusinessProfile::Key)),
                     {1});
}

ReportData ReportData::sample()
{
    // Parses amounts written with a decimal comma ("1,25"); the parse result is dereferenced, so
    // each literal here must be a valid amount.
    auto m = [](const char* text) { return QVariant::fromValue(*Money::parse(QString::fromUtf8(text))); };
    ReportData d;
    // Dates are relative to Clock::now, so the preview always shows current ones.
    const QDateTime now = Clock::now();
    // Every Tablo3 value is text, so this list has no money fields; in Alan4's format "14:30"
    // holds no time letters, so it reads two days ahead at a fixed 14:30.
    d.setList(Tablo3, {{{QStringLiteral("Alan1"), QStringLiteral("AHMET YILMAZ")},
                        {QStringLiteral("Alan2"), QStringLiteral("05321234567")},
                        {QStringLiteral("Alan3"), QStringLiteral("1250")},
                        {QStringLiteral("Alan4"), now.addDays(2).toString(QStringLiteral("dd.MM.yyyy 14:30"))},
                        {QStringLiteral("Alan5"), QStringLiteral("7000123")},
                        {QStringLiteral("Alan6"), QStringLiteral("ALINDI")},
                        {QStringLiteral("Alan7"), QStringLiteral("Kırma ayrı torbalara konsun.")},
                        {QStringLiteral("Alan8"), QStringLiteral("10")},
                        {QStringLiteral("Alan9"), QStringLiteral("1.490,00")},
                        {QStringLiteral("Alan10"), now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))}}});
    // The Money values make miktar, fiyat and tutar this list's money fields, so their totals can
    // be printed.
    d.setList(GeciciUretimHizmet,
              {{{QStringLiteral("IslemAdi"), QStringLiteral("KIRMA")},
                {QStringLiteral("miktar"), m("1250")}, {QStringLiteral("fiyat"), m("1")},
                {QStringLiteral("tutar"), m("1250")}},
               {{QStringLiteral("IslemAdi"), QStringLiteral("KURUTMA")},
                {QStringLiteral("miktar"), m("200")}, {QStringLiteral("fiyat"), m("1,25")},
                {QStringLiteral("tutar"), m("250")}}});
    // BirimAdedi is a plain int, so it is not summed; only the two price fields are.
    d.setList(GeciciSatilanUrunler,
              {{{QStringLiteral("UrunAdi"), QStringLiteral("İÇ FINDIK 1 KG")}, {QStringLiteral("BirimAdedi"), 2},
                {QStringLiteral("BirimSatisFiyati"), m("350")}, {QStringLiteral("UrunSatisTutari"), m("700")},
                {QStringLiteral("barkod"), QStringLiteral("8690000000012")}},
               {{QStringLiteral("UrunAdi"), QStringLiteral("FINDIK EZMESİ")}, {QStringLiteral("BirimAdedi"), 1},
                {QStringLiteral("BirimSatisFiyati"), m("185,5")}, {QStringLiteral("UrunSatisTutari"), m("185,5")},
                {QStringLiteral("barkod"), QStringLiteral("8690000000029")}}});
    d.setList(Ureticiler, {{{QStringLiteral("UreticiAdi"), QStringLiteral("ÖRNEK FINDIK İŞLEME")},
                            {QStringLiteral("Adres"), QStringLiteral("Sahil Cad. No:12 Giresun")},
                            {QStringLiteral("TelefonNumarasi"), QStringLiteral("0454 123 45 67")},
                            {QStringLiteral("EpostaAdresi"), QStringLiteral("bilgi@ornekfindik.com")},
                            {QStringLiteral("InternetAdresi"), QStringLiteral("www.ornekfindik.com")}}});
    // Three rows of a name and two amounts each, the data the charts are previewed on.
    d.setList(Yedek1,
              {{{QStringLiteral("Alan1"), QStringLiteral("KIRMA")}, {QStringLiteral("Alan13"), m("5400")},
                {QStringLiteral("Alan14"), m("5400")}},
               {{QStringLiteral("Alan1"), QStringLiteral("KURUTMA")}, {QStringLiteral("Alan13"), m("2100")},
                {QStringLiteral("Alan14"), m("2625")}},
               {{QStringLiteral("Alan1"), QStringLiteral("ELEME")}, {QStringLiteral("Alan13"), m("900")},
                {QStringLiteral("Alan14"), m("450")}}});
    // A day report: one closed drawer span.
    Record day{{QStringLiteral("NO"), 12},
               {QStringLiteral("BASLANGIC"), now.addDays(-1).toString(QStringLiteral("dd.MM.yyyy 18:05"))},
               {QStringLiteral("BITIS"), now.toString(QStringLiteral("dd.MM.yyyy HH:mm"))},
               {QStringLiteral("KULLANICI"), QStringLiteral("YÖNETİCİ")},
               {QStringLiteral("SATISSAYISI"), 41},
               {QStringLiteral("FARKYONU"), QStringLiteral("Eksik")},
               {QStringLiteral("SAYIM"), QStringLiteral("200 TL x 10, 100 TL x 4, 20 TL x 3, Madeni: 7,50")},
               {QStringLiteral("ACIKLAMA"), QStringLiteral("Akşam sayımı")}};
    // Each figure is inserted as Money, making all 25 of them GUNSONU money fields. They agree
    // with each other: BEKLENEN 3075 = 500 + 2150 − 80 + 300 − 150 − 45 + 400, and FARK 607,5 =
    // 3075 − 2467,5, a shortfall that matches FARKYONU.
    const struct {
        const char* field;
        const char* amount;
    } dayFigures[] = {{"ACILIS", "500"},       {"NAKITSATIS", "2150"},   {"NAKITIADE", "80"},
                      {"TAHSILATNAKIT", "300"}, {"ODEMENAKIT", "150"},    {"NAKITMASRAF", "45"},
                      {"HIZMETNAKIT", "400"},   {"SONRADAN", "0"},        {"BEKLENEN", "3075"},
                      {"SAYILAN", "2467,5"},    {"FARK", "607,5"},        {"CIRO", "4870"},
                      {"KAR", "1320"},          {"INDIRIM", "35"},        {"KARTLISATIS", "2120"},
                      {"BORCLUSATIS", "260"},   {"INTERNETSATIS", "0"},   {"TAHSILATKART", "300"},
                      {"TAHSILATCEK", "0"},     {"ODEMEKART", "0"},       {"ODEMECEK", "0"},
                      {"HIZMETKART", "250"},    {"HIZMETBORC", "0"},      {"MASRAFLAR", "45"},
                      {"IADE", "80"}};
    for (const auto& f : dayFigures)
        day.insert(QString::fromUtf8(f.field), m(f.amount));
    // GUNSONU is named here directly; it is not one of the class's source-name constants.
    d.setList(QStringLiteral("GUNSONU"), {day});
    return d;
}
