/*
 * Builds the text a release signature covers and checks an Ed25519 detached signature over it with
 * libsodium, against the built-in public key or one put in place by setPublicKey.
 */
#include "UpdateSignature.h"

#include <sodium.h>

namespace {

// The vendor's release key (public half, base64 of the 32 raw bytes).
const QByteArray BuiltInKey = QByteArrayLiteral("KlX6SkdtpMEFFvFbf5xZWnhmCfQDRiSmfO1gXfDu+3k=");

QByteArray& replacedKey()
{
    // Empty until setPublicKey stores a key; while empty, publicKey falls back to the built-in
    // key.
    static QByteArray key;
    return key;
}

} // namespace

QByteArray UpdateSignature::signedText(const QString& productCode, const QString& version, qint64 size,
                                       const QByteArray& sha256Hex)
{
    // For product P, version 5.7.1.0.10, size 1234 and digest "AB12…" the text is five
    // newline-ended lines: the tag, P, 5.7.1.0.10, 1234, "ab12…"; lower-casing makes either hex
    // case sign the same text.
    return QByteArrayLiteral("KALVERO-GUNCELLEME\n") + productCode.toUtf8() + '\n' + version.toUtf8() + '\n'
           + QByteArray::number(size) + '\n' + sha256Hex.toLower() + '\n';
}

bool UpdateSignature::verify(const QByteArray& text, const QByteArray& signature, const QByteArray& publicKey)
{
    // Lengths are checked before libsodium reads the buffers: 64 bytes for the signature and 32
    // for the key.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    // sodium_init returns 0 on first use and 1 when already done, so calling it on each check is
    // fine; only a negative result fails.
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(text.constData()),
                                       static_cast<unsigned long long>(text.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData()))
           == 0;
}

QByteArray UpdateSignature::publicKey()
{
    return replacedKey().isEmpty() ? QByteArray::fromBase64(BuiltInKey) : replacedKey();
}

void UpdateSignature::setPublicKey(const QByteArray& key)
{
    replacedKey() = key;
}
