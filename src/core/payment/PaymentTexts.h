#pragma once

#include <QString>

// What the split payment ("ÇOKLU ÖDEME") says when its parts cannot be taken.
namespace PaymentTexts {

inline const QString SplitEmpty = QStringLiteral("Değerleriniz boş olamaz.");
inline const QString SplitRemaining = QStringLiteral("Kalan değeriniz \"0,00\"(sıfır) olmalıdır.");
inline const QString SplitNoCustomer = QStringLiteral("Lütfen Cari Müşteri Seçiniz.");

} // namespace PaymentTexts
