#pragma once

#include "common/Outcome.h"

#include <QString>

class Database;

// The login password and its change. Passwords are kept as a salted slow
// hash (PasswordHash) in Kullanicilar.Sifre; an older row's MD5 digest is
// still accepted and replaced at its first login or change. The change
// window works with the user row no = 1.
namespace PasswordTexts {
inline const QString EnterFirst = QStringLiteral("Lütfen Önce Şifreyi Giriniz.");
inline const QString Wrong = QStringLiteral("Şifreniz doğru değildir.");
inline const QString Mismatch = QStringLiteral("Girdiğiniz Şifreler Farklı. Lütfen Kontrol Edin !");
inline const QString OldEmpty = QStringLiteral("Lütfen Eski Şifreyi Giriniz.");
inline const QString NewEmpty = QStringLiteral("Lütfen Yeni Şifreyi Giriniz.");
inline const QString ConfirmEmpty = QStringLiteral("Lütfen Doğrulama Şifreyi Giriniz.");
inline const QString OldWrong = QStringLiteral("Eski Sifrenizi Yanlış Girdiniz. Lütfen Kontrol Edin !");
inline const QString Changed = QStringLiteral("Güvenlik Bilgileri Güncellenmiştir.");
// The note both windows show.
QString defaultPasswordNote();
} // namespace PasswordTexts

// The fields of the login and password windows an outcome sends the caret
// to. PasswordCleared: the entry is emptied first (a wrong password).
enum class PasswordField { None, Password, PasswordCleared, Old, Confirm };
using PasswordOutcome = Outcome<PasswordField>;

class Passwords {
public:
    explicit Passwords(Database& db) : m_db(db) {}

    // MD5 of the text taken one byte per character (Turkish code page, so a
    // digest made by the older program matches), 32 lowercase hex digits.
    static QString digest(const QString& text);

    // "SİSTEME GİR" without a name chosen: the user row with that password
    // is logged in (Operators::login, with its lock and record): done. An
    // empty or a wrong entry is refused with its text; no users at all is
    // refused without one.
    PasswordOutcome login(const QString& entered);

    // Sifre of user row 1, its stored form (empty when there is no such row).
    QString storedDigest();

    // "Tamam" of the change window; `digestAtOpen` is row 1's Sifre as read
    // when the window opened. The checks run in their fixed order; the first
    // that fails is the refusal. On success (a notice) row 1 gets the new
    // password's slow hash and OlusturmaTarih = now.
    PasswordOutcome change(const QString& digestAtOpen, const QString& oldText, const QString& newText,
                           const QString& confirmText);

private:
    Database& m_db;
};
