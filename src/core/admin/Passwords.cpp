/*
 * Handles the single-password login, where the entered text alone picks the user, and the change
 * of row 1's password. Both check against either stored form through PasswordHash; the login then
 * hands the matching row to Operators::login, so wrong-PIN counting, locks and the record follow
 * the same path as a named login.
 */
#include "Passwords.h"

#include "common/Clock.h"
#include "common/Messages.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "data/Seed.h"

#include "IslemGunlugu.h"
#include "Operators.h"
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <algorithm>

namespace {

const QString& Users = TableNames::Users;

// Windows-1254 byte of a character: Latin-1 where it agrees, the six Turkish
// letters it does not have at their 1254 places, '?' for anything else (as
// the older program's conversion did).
char turkishByte(QChar c)
{
    switch (c.unicode()) {
    case 0x011E: return char(0xD0); // Ğ
    case 0x011F: return char(0xF0); // ğ
    case 0x0130: return char(0xDD); // İ
    case 0x0131: return char(0xFD); // ı
    case 0x015E: return char(0xDE); // Ş
    case 0x015F: return char(0xFE); // ş
    case 0x00D0: case 0x00F0: case 0x00DD: case 0x00FD: case 0x00DE: case 0x00FE:
        return '?'; // their places are taken by the Turkish letters
    default: break;
    }
    // Other characters below U+0100 keep their Latin-1 byte; anything above becomes '?', e.g. '€'.
    return c.unicode() < 0x100 ? char(c.unicode()) : '?';
}

} // namespace

// The note quotes Seed's first-setup password, so it follows that value.
QString PasswordTexts::defaultPasswordNote()
{
    return QStringLiteral("Not: İlk kurulumdaki şifre %1'tür. Şifrenizi Ayarlar > Güvenlik & Şifre "
                          "menüsünden değiştirebilirsiniz.")
        .arg(QString::fromLatin1(Seed::DefaultPassword));
}

QString Passwords::digest(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // One byte per character through turkishByte; the result is 32 lowercase hex digits, the form
    // isOldDigest recognises.
    for (QChar c : text)
        bytes.append(turkishByte(c));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

PasswordOutcome Passwords::login(const QString& entered)
{
    if (entered.isEmpty())
        return PasswordOutcome::refused(PasswordTexts::EnterFirst, PasswordField::Password);
    // An empty users table refuses with no text.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::q(Users))).toInt() == 0)
        return PasswordOutcome::refused(QString(), PasswordField::Password);
    // The older forms first: they cost nothing to check.
    QList<QPair<qint64, QString>> rows;
    QSqlQuery r = m_db.exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                .arg(Database::q(QStringLiteral("no")), Database::q(QStringLiteral("Sifre")),
                                     Database::q(Users)));
    while (r.next())
        rows.append({r.value(0).toLongLong(), r.value(1).toString()});
    // Moves MD5 rows ahead of Argon2 ones while keeping number order within each group, so the
    // cheap checks run before any slow one.
    std::stable_partition(rows.begin(), rows.end(),
                          [](const QPair<qint64, QString>& row) { return PasswordHash::isOldDigest(row.second); });
    Operators operators(m_db);
    for (const auto& [no, stored] : rows) {
        // The first row whose form matches wins, even if a later row shares the password.
        if (!PasswordHash::verify(stored, entered))
            continue;
        // Operators::login checks the PIN again and may still refuse, e.g. for an inactive or
        // locked user; its text is then shown.
        const Operators::Login done = operators.login(no, entered);
        if (done.kind == Operators::Login::Kind::Accepted)
            return PasswordOutcome::done();
        return PasswordOutcome::refused(done.text, PasswordField::PasswordCleared);
    }
    // No match: refused without counting a wrong try against any user.
    return PasswordOutcome::refused(PasswordTexts::Wrong, PasswordField::PasswordCleared);
}

QString Passwords::storedDigest()
{
    // Row 1's stored form, of either kind; empty when row 1 is missing or holds none.
    return m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1")
                           .arg(Database::q(QStringLiteral("Sifre")), Database::q(Users),
                                Database::q(QStringLiteral("no"))))
        .toString();
}

PasswordOutcome Passwords::change(const QString& digestAtOpen, const QString& oldText, const QString& newText,
                                  const QString& confirmText)
{
    // The mismatch is tested before the empty fields, so a new text with an empty confirmation
    // reports Mismatch.
    if (newText != confirmText)
        return PasswordOutcome::refused(PasswordTexts::Mismatch, PasswordField::Confirm);
    if (oldText.isEmpty())
        return PasswordOutcome::refused(PasswordTexts::OldEmpty);
    if (newText.isEmpty())
        return PasswordOutcome::refused(PasswordTexts::NewEmpty);
    if (confirmText.isEmpty())
        return PasswordOutcome::refused(PasswordTexts::ConfirmEmpty);
    // An empty digestAtOpen refuses before any hash check.
    if (digestAtOpen.isEmpty() || !PasswordHash::verify(digestAtOpen, oldText))
        return PasswordOutcome::refused(PasswordTexts::OldWrong, PasswordField::Old);
    // Written only over the stored form the check was made against: a
    // password changed meanwhile elsewhere is not overwritten by a stale
    // check. Kept as the slow salted hash, never as the bare digest.
    const QString hash = PasswordHash::make(newText);
    const int written = m_db.transaction([&] {
        // Only row 1 is updated, and only while Sifre still equals digestAtOpen; OlusturmaTarih is
        // stamped with the change.
        const int n = m_db.update(Users,
                                    {{QStringLiteral("Sifre"), hash},
                                     {QStringLiteral("OlusturmaTarih"), Database::toDb(Clock::now())}},
                                    QStringLiteral("%1 = 1 AND %2 = ?")
                                        .arg(Database::q(QStringLiteral("no")),
                                             Database::q(QStringLiteral("Sifre"))),
                                    {digestAtOpen});
        if (n > 0)
            IslemGunlugu::write(m_db, {QStringLiteral("Şifre Değişikliği"), QStringLiteral("Kullanıcı 1"), {}, {}, {}, {}});
        return n;
    });
    // Zero rows means the stored form changed, or row 1 is gone, since digestAtOpen was read; it
    // is reported as a wrong old password.
    if (written == 0)
        return PasswordOutcome::refused(PasswordTexts::OldWrong, PasswordField::Old);
    return PasswordOutcome::notice(PasswordTexts::Changed);
}
