#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class SettingsStore;

// Versions are compared part by part as numbers: 5.7.1.0.10 is newer than
// 5.7.1.0.9. A text that is not dot-separated numbers compares as nothing.
namespace UpdateVersion {
// <0, 0, >0 as a is older, equal, newer than b; none when either is unreadable.
std::optional<int> compare(const QString& a, const QString& b);
// Whether the offered version is newer than the program's.
bool isNewer(const QString& offered, const QString& current);
} // namespace UpdateVersion

// The version-check request: GET <base>check_version.php with the product
// code, the computer's name and the logged-on user, each URL-encoded; a
// program installed from the package adds "paket=deb" (UpdateInstall), and
// the server then offers the package.
struct UpdateRequest {
    QString baseAddress; // setting GuncellemeAdresi; empty: no request
    QString productCode;
    QString computer;
    QString user;
    QString installKind; // UpdateInstall::requestKind; empty: not sent

    // The setting, the program's product code, this machine and user.
    static UpdateRequest forThisMachine(const SettingsStore& settings);
    // The address asked; empty when there is no base address.
    QUrl url() const;
};

// What the update server answered.
struct UpdateAnswer {
    enum class Kind {
        NoRequest, // no address set: nothing was asked
        Silent,    // no answer, a failed request or an unreadable answer
        Refused,   // "success" false: show message as it is
        UpToDate,  // the offered version is not newer
        Newer,     // offer version, download from downloadUrl
    };
    Kind kind = Kind::NoRequest;
    QString message;
    QString version;
    QUrl downloadUrl;
    // The published file, as the signature vouches for it (Newer only).
    qint64 size = -1;
    QByteArray sha256; // 32 bytes
};

namespace UpdateCheck {

inline constexpr int TimeoutMs = 5000;
// A longer answer is no version answer: refused (silent) before it is read.
inline constexpr qint64 MaxAnswerBytes = 64 * 1024;

// Asks the server (redirects followed, at most timeoutMs) and reads its
// answer against the program's version. Runs a local event loop that takes
// no user input. Never throws for a network or answer failure.
UpdateAnswer ask(const UpdateRequest& request, const QString& currentVersion, int timeoutMs = TimeoutMs);
// Reads an answer body: {"success": bool, "version", "download_url",
// "size", "sha256", "signature" | "message"}. A newer version is offered
// only when "signature" (base64) is the release key's signature of the
// product code, version, size and digest (UpdateSignature); otherwise the
// answer is silent.
UpdateAnswer interpret(const QByteArray& body, const QString& currentVersion, const QUrl& asked = QUrl());

} // namespace UpdateCheck
