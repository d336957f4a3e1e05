#pragma once

#include <QString>

namespace TurkishText {

// Upper-cases typed text the Turkish way: ı→I, i→İ, ş→Ş, ç→Ç, ö→Ö, ü→Ü, ğ→Ğ
// first, then every other letter.
QString upper(const QString& text);

} // namespace TurkishText
