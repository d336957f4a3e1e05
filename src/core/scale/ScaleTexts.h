/*
 * Holds the Turkish sentences and labels the scale feature shows: the TARTI button and its waiting
 * state, the refusals of a weighing, the state of the serial port, point-of-sale notices, and the
 * settings tab's captions and refusals. Fixed texts are inline constants. Texts that carry a value
 * are inline functions that fill %1 and %2 with text the caller has already formatted, such as a
 * weight from Money::toText().
 */
#pragma once

#include <QString>

// What the weighing scale tells the operator.
namespace ScaleTexts {

inline const QString Button = QStringLiteral("TARTI");
// The button while it waits for a stable reading: "TARTILIYOR" over the live weight (kg).
inline const QString Waiting = QStringLiteral("TARTILIYOR");
// With no live weight the button shows only Waiting. Otherwise Waiting and the weight go on two
// lines.
inline QString waiting(const QString& live)
{
    return live.isEmpty() ? Waiting : QStringLiteral("%1\n%2").arg(Waiting, live);
}

inline const QString NotResponding = QStringLiteral("Terazi yanıt vermiyor.");
inline QString notStable(const QString& last)
{
    // ScaleWeighing gives this the last weight read, already formatted, when no stable weight came
    // in time.
    return QStringLiteral("Tartı sabitlenmedi (son okunan %1 kg); terazi durunca TARTI'ya yeniden basınız.").arg(last);
}
inline QString negative(const QString& weight)
{
    return QStringLiteral("Terazi eksi ağırlık gösteriyor (%1 kg); darayı kontrol ediniz.").arg(weight);
}
inline const QString Zero = QStringLiteral("Terazide ağırlık yok.");
inline const QString Overload = QStringLiteral("Terazi aşırı yük gösteriyor.");
// The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside the weight text is
// not taken as a placeholder.
inline QString overCapacity(const QString& weight, const QString& capacity)
{
    return QStringLiteral("Tartılan %1 kg, terazinin kapasitesini (%2 kg) aşıyor.").arg(weight, capacity);
}
inline QString unitRefused(const QString& unit)
{
    return QStringLiteral("Terazinin birimi (%1) kullanılamıyor; teraziyi kg, g veya t gönderecek şekilde ayarlayınız.")
        .arg(unit);
}
// garbled is the number of unrecognised lines since the press started, not since the line was
// opened.
inline QString unreadable(int garbled)
{
    return QStringLiteral("Teraziden okunabilir bir tartı gelmedi (%1 tanınmayan satır); Terazi ayarındaki biçimi "
                          "kontrol ediniz.")
        .arg(garbled);
}

// SerialLine::open() picks one of these three by the error it meets: held for EBUSY or a lock,
// missing for an absent device, and failed otherwise, with strerror's reason.
inline QString portHeld(const QString& port)
{
    return QStringLiteral("Terazi portu (%1) başka bir program tarafından kullanılıyor; o programı kapatınız.").arg(port);
}
inline QString portMissing(const QString& port)
{
    return QStringLiteral("Terazi portu (%1) bulunamadı; terazinin bağlı olduğunu kontrol ediniz.").arg(port);
}
inline QString portFailed(const QString& port, const QString& reason)
{
    return QStringLiteral("Terazi portu (%1) açılamadı: %2").arg(port, reason);
}
inline const QString Lost = QStringLiteral("Terazi bağlantısı koptu; yeniden bağlanılıyor.");
inline const QString Connected = QStringLiteral("Terazi bağlı.");
inline const QString NotConfigured = QStringLiteral("Terazi ayarlanmamış.");

// The point of sale: only a product sold by weight takes the scale's weight.
inline const QString NotWeighedProduct =
    QStringLiteral("Seçili ürün tartılı değil; TARTI yalnız tartılı ürünlerin miktarını alır.");
inline QString weighedNotice(const QString& weight) { return QStringLiteral("Teraziden %1 kg alındı.").arg(weight); }

// The settings tab.
inline const QString Tab = QStringLiteral("Terazi");
// The scale settings on the record of actions.
inline const QString SettingsName = QStringLiteral("Terazi Ayarları");
inline const QString Saved = QStringLiteral("Terazi ayarınız kaydedildi.");
inline const QString SavedOff = QStringLiteral("Terazi ayarınız kaydedildi; terazi kullanılmıyor.");
// These are the refusals ScaleSettings::refusal() returns. CapacityRefused also comes from
// parseCapacity().
inline const QString SpeedRefused = QStringLiteral("Lütfen terazi için geçerli bir hız seçiniz.");
inline const QString CommandRefused =
    QStringLiteral("İstek komutu tek bir karakter olmalıdır (örneğin P).");
inline const QString CapacityRefused =
    QStringLiteral("Terazi kapasitesi 0'dan büyük ve en fazla 9.999.999 kg olmalıdır (boş: denetlenmez).");
inline const QString Stable = QStringLiteral("SABİT");
inline const QString Unstable = QStringLiteral("OYNUYOR");

} // namespace ScaleTexts
