/*
 * Gives the tests one libsodium signing key pair per process and builds version answers as compact
 * JSON that carry the published file's size, SHA-256 hex digest and a base64 detached signature.
 * The signature covers the text UpdateSignature::signedText builds from a fixed label, the
 * version, a size and a digest. By default those are the file's own values, but callers can pass
 * other ones to get an answer whose signature does not match what it reports.
 */
#pragma once

// The tests' own release key (the program's key is put aside for it with
// UpdateSignature::setPublicKey) and version answers signed with it.

#include "update/UpdateSignature.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <sodium.h>

struct ReleaseKey {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    ReleaseKey()
    {
        // sodium_init must succeed before any other libsodium call. A failure there or in key
        // generation ends the test program, since no answer could be signed without a key.
        if (sodium_init() < 0 || crypto_sign_keypair(pk, sk) != 0)
            qFatal("no key pair");
    }
    QByteArray sign(const QByteArray& text) const
    {
        unsigned char sig[crypto_sign_BYTES];
        // The signature is detached, so only the signature is written. The length output is passed
        // as null because a detached signature is always crypto_sign_BYTES long.
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.constData()),
                             static_cast<unsigned long long>(text.size()), sk);
        return QByteArray(reinterpret_cast<const char*>(sig), crypto_sign_BYTES);
    }
    QByteArray publicKey() const { return QByteArray(reinterpret_cast<const char*>(pk), crypto_sign_PUBLICKEYBYTES); }
};

inline const ReleaseKey& releaseKey()
{
    // A function-local static is built on first use and shared by every later call, so every
    // answer in one test program is signed with the same key pair.
    static const ReleaseKey key;
    return key;
}

// A version answer naming `file` as published, signed with `key` over
// `signedSize` and `signedDigest` (the file's own by default).
inline QByteArray signedAnswer(const char* version, const QByteArray& file, const ReleaseKey& key = releaseKey(),
                        qint64 signedSize = -1, QByteArray signedDigest = {})
{
    const QByteArray digest = QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex();
    const qint64 size = file.size();
    // The signed size and digest may differ from the ones the answer reports. For example,
    // signedSize 10 for a 12-byte file gives an answer whose signature does not cover the file it
    // describes.
    if (signedDigest.isEmpty())
        signedDigest = digest;
    const QByteArray signature = key.sign(UpdateSignature::signedText(
        QStringLiteral("KALVERO-QT6"), QString::fromLatin1(version), signedSize < 0 ? size : signedSize, signedDigest));
    return QJsonDocument(QJsonObject{{QStringLiteral("success"), true},
                                     {QStringLiteral("version"), QString::fromLatin1(version)},
                                     {QStringLiteral("download_url"), QStringLiteral("/indir/KALVERO")},
                                     {QStringLiteral("size"), double(size)},
                                     {QStringLiteral("sha256"), QString::fromLatin1(digest)},
                                     {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())}})
        .toJson(QJsonDocument::Compact);
}

