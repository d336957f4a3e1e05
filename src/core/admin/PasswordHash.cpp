/*
 * Makes and checks the stored password forms: new ones through libsodium's Argon2id string API,
 * older ones as MD5 hex digests computed by Passwords::digest.
 */
#include "PasswordHash.h"

#include "Passwords.h"

#include <QRegularExpression>
#include <sodium.h>
#include <stdexcept>

namespace {

void ready()
{
    // sodium_init runs once; if it failed, every later call throws again.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not start");
}

} // namespace

QString PasswordHash::make(const QString& text)
{
    ready();
    const QByteArray bytes = text.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()), OpsLimit,
                          MemLimit) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool PasswordHash::isOldDigest(const QString& stored)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return hex.match(stored).hasMatch();
}

bool PasswordHash::verify(const QString& stored, const QString& text)
{
    // The stored digest is lowercased because Passwords::digest yields lowercase hex.
    if (isOldDigest(stored))
        return Passwords::digest(text) == stored.toLower();
    // A stored text that is neither 32 hex digits nor an argon2 string never verifies, e.g. an
    // empty hash.
    if (!stored.startsWith(QStringLiteral("$argon2")))
        return false;
    ready();
    const QByteArray s = stored.toLatin1();
    const QByteArray bytes = text.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}
