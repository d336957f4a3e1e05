#pragma once

#include "Products.h"

#include <QColor>
#include <QString>

// How a quick-sale button looks.
namespace QuickButtons {

// The default background: RGB 33, 111, 197, stored as 12939041.
inline constexpr int DefaultColourValue = 12939041;
QColor defaultColour();
// BUTON_RENK: a colour name ("red", "#2060c0", "clRed") or the stored number
// blue × 65536 + green × 256 + red. Anything else: no colour (keep the default).
std::optional<QColor> colour(const QString& text);

// Caption font size: screen width × 7 / 1000, halves to the even neighbour.
int captionFontSize(int screenWidth);

// Name, a line break, and the price of the mode in the amount format.
QString caption(const Product& product, bool secondPrice);

} // namespace QuickButtons
