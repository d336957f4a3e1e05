#pragma once

#include <QString>

// How passwords and PINs are kept: a salted Argon2id hash (libsodium's
// crypto_pwhash_str, the parameters inside the stored text). A row from an
// older database may still hold the bare MD5 digest of its password: it is
// accepted and replaced by the slow form at its first successful login.
namespace PasswordHash {

// Argon2id cost: about 0.1–0.3 s a check on the counter's machine.
inline constexpr unsigned long long OpsLimit = 2;
inline constexpr std::size_t MemLimit = std::size_t(48) << 20;

// A new stored form of `text` (a fresh salt each call).
QString make(const QString& text);
// Whether `text` is the password `stored` keeps (either form).
bool verify(const QString& stored, const QString& text);
// The older form (32 hexadecimal digits): rewrite it after a good login.
bool isOldDigest(const QString& stored);

} // namespace PasswordHash
