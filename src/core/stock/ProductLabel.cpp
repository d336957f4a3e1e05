/*
 * Builds and prints a product's barcode label. A report design, either the built-in HTML template
 * or a file, is filled with the product's Urunler row under the source name URUNLER and rendered
 * to a QTextDocument. Printing goes to the label printer named in the settings, or to a preview
 * when none is set.
 */
#include "ProductLabel.h"

#include "data/Database.h"
#include "data/TableNames.h"
#include "report/PrintSink.h"
#include "report/ReportData.h"
#include "report/ReportEngine.h"
#include "settings/SettingsStore.h"

namespace {

// The {{#URUNLER}} section repeats for each row of the source, here the rows render selects for
// the given UrunNo; the tags inside are Urunler column names.
const char* const BuiltInLabel = R"(<!DOCTYPE html>
<html>
<head>
<meta name="kagit" content="78x38">
<meta name="kenar" content="2">
<title>BARKOD ETİKETİ</title>
<style>
  body { font-family: 'DejaVu Sans'; font-size: 9pt; }
  .ad { font-size: 10pt; font-weight: bold; }
  .fiyat { font-size: 13pt; font-weight: bold; }
</style>
</head>
<body>
{{#URUNLER}}
<p align="center" class="ad">{{UrunAdi}}</p>
<p align="center">{{#barkod128_yazili}}62x16:{{SeriNumarasi}}{{/barkod128_yazili}}</p>
<p align="center" class="fiyat">{{BirimSatisFiyati}}</p>
{{/URUNLER}}
</body>
</html>
)";

} // namespace

ReportDesign ProductLabel::builtInDesign()
{
    ReportDesign d;
    QString reason;
    // A parse failure of the built-in text surfaces as ReportError, the same type callers get for
    // a design that cannot be loaded.
    if (!ReportDesign::parse(QString::fromUtf8(BuiltInLabel), d, &reason))
        throw ReportError(reason);
    return d;
}

std::unique_ptr<QTextDocument> ProductLabel::render(Database& db, qint64 productNo, const QString& designFile)
{
    // A name made only of blanks counts as no design; otherwise the trimmed path is loaded.
    const ReportDesign design =
        designFile.trimmed().isEmpty() ? builtInDesign() : ReportDesign::fromFile(designFile.trimmed());
    ReportData data;
    // SELECT * gives a design every column of the product row.
    data.setListFromQuery(db, Source, TableNames::Products,
                          QStringLiteral("SELECT * FROM %1 WHERE \"UrunNo\"=?")
                              .arg(Database::q(TableNames::Products)), {productNo});
    return ReportEngine::render(design, data);
}

void ProductLabel::print(Database& db, const SettingsStore& settings, PrintSink& sink, qint64 productNo,
                         const QString& designFile, int copies)
{
    // Rendering comes first, so a ReportError leaves nothing printed or previewed.
    const std::unique_ptr<QTextDocument> doc = render(db, productNo, designFile);
    const QString printer = settings.read(Setting::BarkodYazicisi).trimmed();
    if (!printer.isEmpty())
        sink.print(*doc, printer, copies);
    else
        sink.preview(*doc, QString(), copies);
}
