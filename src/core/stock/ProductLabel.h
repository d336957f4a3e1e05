#pragma once

#include "report/ReportDesign.h"

#include <QString>
#include <QTextDocument>
#include <memory>

class Database;
class PrintSink;
class SettingsStore;

// Barcode labels of a product. A label design reads the product from the
// one-row data source URUNLER, which carries every field of Urunler
// ({{#URUNLER}}{{UrunAdi}} {{#barkod128}}{{SeriNumarasi}}{{/barkod128}}{{/URUNLER}}).
namespace ProductLabel {

inline const QString Source = QStringLiteral("URUNLER");

// The label used when no design is chosen: 78 × 38 mm, the product's name,
// a Code 128 of its barcode and its sale price.
ReportDesign builtInDesign();

// The label of the product in the chosen design (empty: the built-in one).
// Throws ReportError (a design that cannot be loaded, a barcode the
// symbology cannot hold).
std::unique_ptr<QTextDocument> render(Database& db, qint64 productNo, const QString& designFile);

// Renders, then prints `copies` labels on the label printer (BarkodYazicisi)
// without a dialog, or shows the preview with the copies preset when no
// label printer is set. Nothing is printed when rendering fails (ReportError).
void print(Database& db, const SettingsStore& settings, PrintSink& sink, qint64 productNo,
           const QString& designFile, int copies);

} // namespace ProductLabel
