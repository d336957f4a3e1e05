/*
 * Turns a button's stored colour text, the screen width and the product into the colour, caption
 * font size and two-line caption a quick-sale button shows.
 */
#include "QuickButtons.h"

#include <cmath>

QColor QuickButtons::defaultColour()
{
    return *colour(QString::number(DefaultColourValue));
}

std::optional<QColor> QuickButtons::colour(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (ok) {
        if (v < 0 || v > 0xFFFFFF)
            return std::nullopt;
        // The low byte is red, the middle byte green and the high byte blue: 255 gives pure red
        // and 16711680 pure blue.
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    }
    QString name = t;
    // The original's names: "clRed", "clSkyBlue".
    if (name.startsWith(QLatin1String("cl")) && name.size() > 2 && name.at(2).isUpper())
        name = name.mid(2).toLower();
    const QColor c = QColor::fromString(name);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

int QuickButtons::captionFontSize(int screenWidth)
{
    // nearbyint rounds halves to even under the default rounding mode: width 1500 gives 10.5 and a
    // size of 10, and 1920 gives 13.44 and a size of 13.
    return static_cast<int>(std::nearbyint(screenWidth * 7.0 / 1000.0));
}

QString QuickButtons::caption(const Product& product, bool secondPrice)
{
    // A missing price shows as a default-constructed Money.
    return product.name + QStringLiteral("\r\n") + product.priceFor(secondPrice).value_or(Money()).toText();
}
