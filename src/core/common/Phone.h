#pragma once

#include <QString>

// Customer mobile numbers: eleven characters starting with "05"; an empty
// phone field shows "05".
namespace Phone {

inline const QString EmptyField = QStringLiteral("05");

inline bool isValid(const QString& phone)
{
    return phone.size() == 11 && phone.startsWith(EmptyField);
}

inline bool isEmpty(const QString& phone)
{
    return phone.isEmpty() || phone == EmptyField;
}

} // namespace Phone
