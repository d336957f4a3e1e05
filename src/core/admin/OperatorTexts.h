/*
 * Collects the operator screens' messages and the two stored role values in one place, so the
 * login, the operators' form and the approval prompt show the same wording.
 */
#pragma once

#include <QString>

// The operators' texts and stored values, named once.
namespace OperatorTexts {
// Kullanicilar.KullaniciTipi of an operator.
inline const QString ManagerRole = QStringLiteral("Yönetici");
// Operators::roleOf matches a stored type against this text after trimming and Turkish
// uppercasing; any other stored text, and row 1 always, counts as a manager.
inline const QString CashierRole = QStringLiteral("Kasiyer");

inline const QString Wrong = QStringLiteral("Şifreniz doğru değildir.");
inline const QString Inactive = QStringLiteral("Bu kullanıcı pasif; giriş yapamaz.");
// Operators::login passes the seconds still left, e.g. 30 at the first lock and 60 at the second.
inline QString locked(int seconds)
{
    return QStringLiteral("Art arda hatalı PIN girildi. %1 saniye sonra tekrar deneyin.").arg(seconds);
}
inline const QString NameEmpty = QStringLiteral("Lütfen kullanıcı adını giriniz.");
inline const QString NameTaken = QStringLiteral("Bu isimde bir kullanıcı zaten var.");
// The numbers in this text repeat Operators::PinMin and PinMax rather than reading them.
inline const QString PinForm = QStringLiteral("PIN 4 ile 8 rakam arasında olmalıdır.");
inline const QString PinEmpty = QStringLiteral("Yeni kullanıcı için PIN giriniz.");
inline const QString FirstStays =
    QStringLiteral("İlk yönetici her zaman etkin bir Yönetici olarak kalır.");
inline const QString NotFound = QStringLiteral("Kullanıcı bulunamadı.");
inline QString added(const QString& name) { return QStringLiteral("%1 eklendi.").arg(name); }
inline QString saved(const QString& name) { return QStringLiteral("%1 kaydedildi.").arg(name); }

// The manager's approval on the spot.
inline const QString ManagerPinPrompt = QStringLiteral("YÖNETİCİ PIN");
inline const QString ManagerPinWrong = QStringLiteral("Yönetici PIN'i doğru değildir; işlem yapılmadı.");
inline const QString Refused = QStringLiteral("Bu işlem için yönetici onayı gerekir; işlem yapılmadı.");

inline const QString ChangeOperator = QStringLiteral("Kullanıcı Değiştir");
inline const QString OperatorsMenu = QStringLiteral("Kullanıcılar");
inline const QString RecordMenu = QStringLiteral("İşlem Günlüğü");
} // namespace OperatorTexts
