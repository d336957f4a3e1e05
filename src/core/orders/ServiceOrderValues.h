#pragma once

#include <QString>

// Values the service-order postings store and later look up again: each is
// written by one rule and found by another (the intake writes the movement
// kind, the cancellation finds the movement by it), so both use these.
namespace ServiceOrderValues {

// islemTipi of an order and of its movement, per payment path.
inline const QString KindNakit = QStringLiteral("Nakit");
inline const QString KindKart = QStringLiteral("Kart");
inline const QString KindVeresiye = QStringLiteral("Veresiye");
inline const QString KindCoklu = QStringLiteral("Çoklu Ödeme");
inline const QString KindTeslimAl = QStringLiteral("Teslim Al");

// Receipt header Alan6: whether the money was taken.
inline const QString Alindi = QStringLiteral("ALINDI");
inline const QString Yok = QStringLiteral("YOK");

} // namespace ServiceOrderValues
