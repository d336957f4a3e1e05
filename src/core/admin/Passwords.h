#pragma once

#include <QString>

class Database;
class Messages;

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

class Passwords {
public:
    Passwords(Database& db, Messages& messages) : m_db(db), m_messages(messages) {}

    // MD5 of the text taken one byte per character (Turkish code page, so a
    // digest made by the older program matches), 32 lowercase hex digits.
    static QString digest(const QString& text);

    enum class Login { Empty, NoUsers, Wrong, Accepted };
    // "SİSTEME GİR" without a name chosen: the user row with that password
    // is logged in (Operators::login, with its lock and record). Tells the
    // operator about an empty or a wrong entry.
    Login login(const QString& entered);

    // Sifre of user row 1, its stored form (empty when there is no such row).
    QString storedDigest();

    enum class Change { Mismatch, OldEmpty, NewEmpty, ConfirmEmpty, OldWrong, Changed };
    // "Tamam" of the change window; `digestAtOpen` is row 1's Sifre as read
    // when the window opened. The checks run in their fixed order; the first
    // that fails is told and returned. On success row 1 gets the new password's
    // slow hash and OlusturmaTarih = now.
    Change change(const QString& digestAtOpen, const QString& oldText, const QString& newText,
                  const QString& confirmText);

private:
    Database& m_db;
    Messages& m_messages;
};
