#pragma once

#include <QAbstractButton>
#include <QVariant>

// What a button does, for the theme's colours: every theme paints payment
// (and accept) buttons in one colour, destructive actions ("İPTAL", "SİL")
// in another and navigation in a third.
namespace ButtonRole {

inline constexpr const char* Payment = "odeme";
inline constexpr const char* Confirm = "onay";
inline constexpr const char* Destructive = "iptal";
inline constexpr const char* Navigation = "gezinme";

inline void set(QAbstractButton* button, const char* role)
{
    button->setProperty("rol", QString::fromLatin1(role));
}

} // namespace ButtonRole
