/*
 * Renders a Code 128 or EAN-13 symbol with zint into a black-on-white QImage. The data is trimmed
 * and checked, encoded, laid out by zint as vector rectangles and strings, and then painted scaled
 * so one module is modulePixels wide. Every failure throws ReportError naming the kind, the data
 * and a Turkish reason, so a caller never gets a partial image.
 */
#include "Barcode.h"

#include "PrintSink.h"

#include <QFont>
#include <QPainter>

#include <memory>
#include <zint.h>

namespace {

// Lets unique_ptr free the zint symbol on every exit path, including the throws from fail.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

QString kindName(Barcode::Kind kind)
{
    return kind == Barcode::Kind::Ean13 ? QStringLiteral("EAN-13") : QStringLiteral("Code 128");
}

} // namespace

QImage Barcode::image(Kind kind, const QString& data, bool withText, int modulePixels)
{
    const QString text = data.trimmed();
    // Typed to return QImage so each check can be written as `return fail(...)`; it always throws,
    // so nothing is ever returned.
    auto fail = [&](const QString& why) -> QImage {
        throw ReportError(QStringLiteral("%1 barkodu oluşturulamadı: \"%2\"\n%3").arg(kindName(kind), text, why));
    };
    if (text.isEmpty())
        return fail(QStringLiteral("Barkod verisi boş."));
    if (kind == Kind::Ean13) {
        // QChar::isDigit also accepts digits of other scripts; the upper bound keeps only ASCII
        // 0–9.
        for (QChar c : text)
            if (!c.isDigit() || c.unicode() > '9')
                return fail(QStringLiteral("EAN-13 yalnız rakam alır."));
        if (text.size() != 12 && text.size() != 13)
            return fail(QStringLiteral("EAN-13 için 12 ya da 13 rakam gerekir."));
    }

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = kind == Kind::Ean13 ? BARCODE_EANX : BARCODE_CODE128;
    symbol->show_hrt = withText ? 1 : 0;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->input_mode = UNICODE_MODE;
    if (kind == Kind::Code128)
        symbol->height = 40; // modules: a short, wide-enough bar for a 70 mm roll
    const QByteArray bytes = text.toUtf8();
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   int(bytes.size()));
    if (rc >= ZINT_ERROR) {
        // Digits and length have already passed, so for 13 digits the refusal is reported as a
        // wrong check digit.
        if (kind == Kind::Ean13 && text.size() == 13)
            return fail(QStringLiteral("Son rakam (kontrol rakamı) hatalı."));
        return fail(QStringLiteral("Bu veri barkoda çevrilemiyor (%1).").arg(QString::fromLatin1(symbol->errtxt)));
    }
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return fail(QString::fromLatin1(symbol->errtxt));

    // zint's vector unit is half a module at scale 1.
    const zint_vector* v = symbol->vector;
    // Example: modulePixels 6 gives k = 3, so a vector 100 half-modules (50 modules) wide becomes
    // a 300-pixel image.
    const double k = modulePixels / 2.0;
    QImage img(qMax(1, qRound(v->width * k)), qMax(1, qRound(v->height * k)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        // Rectangles with colour 8 are painted white and all others black; antialiasing is off so
        // bar edges stay crisp.
        p.fillRect(QRectF(r->x * k, r->y * k, r->width * k, r->height * k),
                   r->colour == 8 ? Qt::white : Qt::black);
    }
    for (const zint_vector_string* s = v->strings; s; s = s->next) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(qMax(1, qRound(s->fsize * k)));
        p.setFont(f);
        p.setPen(Qt::black);
        const QString str = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        const double w = p.fontMetrics().horizontalAdvance(str);
        double x = s->x * k;
        // halign 0 shifts x left by half the text width and 2 by the full width, so x marks the
        // text's centre or right end; other values draw from x.
        if (s->halign == 0)
            x -= w / 2;
        else if (s->halign == 2)
            x -= w;
        p.drawText(QPointF(x, s->y * k), str);
    }
    return img;
}
