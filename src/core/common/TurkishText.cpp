#include "TurkishText.h"

QString TurkishText::upper(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x0131: out += QChar(0x0049); break; // ı → I
        case 0x0069: out += QChar(0x0130); break; // i → İ
        case 0x015F: out += QChar(0x015E); break; // ş → Ş
        case 0x00E7: out += QChar(0x00C7); break; // ç → Ç
        case 0x00F6: out += QChar(0x00D6); break; // ö → Ö
        case 0x00FC: out += QChar(0x00DC); break; // ü → Ü
        case 0x011F: out += QChar(0x011E); break; // ğ → Ğ
        default: out += c.toUpper(); break;
        }
    }
    return out;
}
