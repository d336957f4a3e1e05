#pragma once

#include <QAbstractButton>
#include <QString>

// What a button does, for the theme's colours: every theme paints payment
// and accept buttons in one colour, destructive actions ("İPTAL", "SİL") in
// another and navigation in a third (resources/ui/themes/tema.qss matches
// the property `Property` against the names below).
namespace ButtonRole {

enum Role { None, Payment, Confirm, Destructive, Navigation };

// The button property the themes look at, and its value for a role
// (empty for None).
inline constexpr const char* Property = "rol";
inline QString name(Role role)
{
    switch (role) {
    case Payment: return QStringLiteral("odeme");
    case Confirm: return QStringLiteral("onay");
    case Destructive: return QStringLiteral("iptal");
    case Navigation: return QStringLiteral("gezinme");
    case None: break;
    }
    return QString();
}

inline void set(QAbstractButton* button, Role role)
{
    if (role != None)
        button->setProperty(Property, name(role));
}

} // namespace ButtonRole
