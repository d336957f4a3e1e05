#pragma once

#include <QImage>
#include <QString>

// Barcodes drawn from zint's vector output.
namespace Barcode {

enum class Kind { Code128, Ean13 };

// The symbol as a black-on-white image, each module `modulePixels` wide, with
// the quiet zones around it; `withText` adds the human-readable digits.
// An EAN-13 takes 12 digits (the check digit is added) or 13 with a correct
// check digit. Throws ReportError with a Turkish message on data the
// symbology cannot hold.
QImage image(Kind kind, const QString& data, bool withText, int modulePixels = 6);

} // namespace Barcode
