#pragma once

#include <QByteArray>
#include <QString>

// A release is the file its vendor published, and nothing else: the
// version answer names the file's size and SHA-256 digest, and carries an
// Ed25519 signature (libsodium's crypto_sign, detached) over them made with
// the vendor's private key. The program holds only the public key; the
// private key never leaves the vendor (README, "Signing a release").
namespace UpdateSignature {

// What the signature covers, one line each: a fixed tag, the product code,
// the version, the size in bytes and the digest as lower-case hex.
QByteArray signedText(const QString& productCode, const QString& version, qint64 size, const QByteArray& sha256Hex);

// Whether `signature` (64 bytes) is the key's signature of `text`.
bool verify(const QByteArray& text, const QByteArray& signature, const QByteArray& publicKey);

// The program's public key (32 bytes). Tests put a key of their own in
// place (and an empty one back gives the built-in key again).
QByteArray publicKey();
void setPublicKey(const QByteArray& key);

} // namespace UpdateSignature
