/*
 * Asks an update server whether a newer build exists and decides whether to offer it.
 * UpdateRequest builds the query address from the configured base address, the product code, the
 * host name and the login user. ask runs a blocking GET with a time limit and a size cap, then
 * hands the body and the address that answered to interpret. interpret reports Newer only for a
 * greater readable version whose size, SHA-256 digest and signature all check out. A refusal with
 * a message becomes Refused, an equal or older version UpToDate, and anything else Silent.
 */
#include "UpdateCheck.h"

#include "UpdateSignature.h"
#include "app/StartupSteps.h"
#include "common/ErrorLog.h"
#include "settings/SettingsStore.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimer>

#include <cmath>
#include <pwd.h>
#include <unistd.h>

namespace {

// Each dot-separated part must be 1 to 15 ASCII digits, which keeps toLongLong inside qint64; an
// empty part, as in "5..1", a trailing dot or an empty text, rejects the whole version.
std::optional<QList<qint64>> parts(const QString& version)
{
    const QStringList texts = version.trimmed().split(QLatin1Char('.'));
    QList<qint64> out;
    for (const QString& t : texts) {
        if (t.isEmpty() || t.size() > 15)
            return std::nullopt;
        for (QChar c : t)
            if (!c.isDigit() || c.unicode() > 127)
                return std::nullopt;
        out << t.toLongLong();
    }
    return out;
}

QString loginName()
{
    // The effective user's account name, else the USER variable.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

// Parts compare as numbers, not text: 5.10 against 5.9 gives 10 > 9, so 1. Either version
// unreadable gives nullopt.
std::optional<int> UpdateVersion::compare(const QString& a, const QString& b)
{
    const auto pa = parts(a);
    const auto pb = parts(b);
    if (!pa || !pb)
        return std::nullopt;
    // Missing parts count as 0: 5.7.1 equals 5.7.1.0.
    for (qsizetype i = 0; i < std::max(pa->size(), pb->size()); ++i) {
        const qint64 x = pa->value(i, 0);
        const qint64 y = pb->value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool UpdateVersion::isNewer(const QString& offered, const QString& current)
{
    const auto c = compare(offered, current);
    // An unreadable version is never newer.
    return c && *c > 0;
}

UpdateRequest UpdateRequest::forThisMachine(const SettingsStore& settings)
{
    return {settings.read(Setting::GuncellemeAdresi).trimmed(), StartupSteps::ProductCode,
            QSysInfo::machineHostName(), loginName(), QString()};
}

QUrl UpdateRequest::url() const
{
    // An empty address gives an empty URL, which ask returns on before marking the answer Silent.
    if (baseAddress.isEmpty())
        return {};
    QString base = baseAddress;
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("http://"));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // Every value percent-encoded by hand: '&', '=', '+' and blanks in a
    // computer or user name stay inside their value.
    const auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QString text = base + QStringLiteral("check_version.php?uygulama_adi=%1&pc=%2&user=%3")
                              .arg(enc(productCode), enc(computer), enc(user));
    if (!installKind.isEmpty())
        text += QStringLiteral("&paket=") + enc(installKind);
    // Strict parsing of the encoded text; an invalid result makes ask answer Silent.
    return QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
}

UpdateAnswer UpdateCheck::interpret(const QByteArray& body, const QString& currentVersion, const QUrl& asked)
{
    UpdateAnswer a;
    // Every early return below leaves Silent.
    a.kind = UpdateAnswer::Kind::Silent;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return a;
    const QJsonObject o = doc.object();
    const QJsonValue success = o.value(QStringLiteral("success"));
    if (!success.isBool())
        return a;
    // success false becomes Refused only with a non-empty message string; otherwise the answer
    // stays Silent.
    if (!success.toBool()) {
        const QJsonValue message = o.value(QStringLiteral("message"));
        if (message.isString() && !message.toString().isEmpty()) {
            a.kind = UpdateAnswer::Kind::Refused;
            a.message = message.toString();
        }
        return a;
    }
    const QJsonValue version = o.value(QStringLiteral("version"));
    const QJsonValue url = o.value(QStringLiteral("download_url"));
    if (!version.isString() || !url.isString())
        return a;
    a.version = version.toString();
    if (!UpdateVersion::compare(a.version, currentVersion))
        return a; // an unreadable version offers nothing
    if (!UpdateVersion::isNewer(a.version, currentVersion)) {
        a.kind = UpdateAnswer::Kind::UpToDate;
        return a;
    }
    // A relative download_url is resolved against the address that answered, after redirects; it
    // must be absolute afterwards.
    const QUrl download = asked.resolved(QUrl(url.toString()));
    if (!download.isValid() || download.isRelative())
        return a;
    // The file the vendor published, vouched for by its signature.
    const QJsonValue size = o.value(QStringLiteral("size"));
    const QString digest = o.value(QStringLiteral("sha256")).toString().toLower();
    const QByteArray signature = QByteArray::fromBase64(o.value(QStringLiteral("signature")).toString().toLatin1());
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const double bytes = size.toDouble(-1);
    if (!size.isDouble() || bytes < 1 || bytes > 4e9 || bytes != std::floor(bytes) || !hex.match(digest).hasMatch()
        || !UpdateSignature::verify(UpdateSignature::signedText(StartupSteps::ProductCode, a.version, qint64(bytes),
                                                                digest.toLatin1()),
                                    signature, UpdateSignature::publicKey())) {
        ErrorLog::write(QStringLiteral("Güncelleme yanıtı imzasız ya da imzası geçersiz; güncelleme önerilmedi"),
                        asked.toString());
        return a;
    }
    a.kind = UpdateAnswer::Kind::Newer;
    a.downloadUrl = download;
    a.size = qint64(bytes);
    // Kept as the raw 32 bytes, not hex.
    a.sha256 = QByteArray::fromHex(digest.toLatin1());
    return a;
}

UpdateAnswer UpdateCheck::ask(const UpdateRequest& request, const QString& currentVersion, int timeoutMs)
{
    UpdateAnswer a;
    const QUrl url = request.url();
    if (url.isEmpty())
        return a;
    a.kind = UpdateAnswer::Kind::Silent;
    if (!url.isValid())
        return a;
    QNetworkAccessManager manager;
    QNetworkRequest r(url);
    // Redirects are followed, except from HTTPS to HTTP.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The transfer timeout aborts a stalled transfer; the timer below caps the whole wait.
    r.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(r);
    // Never more than a version answer can be held: a longer one is cut off.
    reply->setReadBufferSize(UpdateCheck::MaxAnswerBytes + 1);
    bool tooLong = false;
    // Runs on headers and on each read: an announced Content-Length or buffered bytes over the
    // limit abort the reply, and tooLong then discards the body.
    auto measure = [&] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (reply->bytesAvailable() > UpdateCheck::MaxAnswerBytes
            || (announced.isValid() && announced.toLongLong() > UpdateCheck::MaxAnswerBytes)) {
            tooLong = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, measure);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, measure);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer.start(timeoutMs);
    // A reply already finished needs no loop; user input is held back while waiting.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body =
        !tooLong && reply->error() == QNetworkReply::NoError && status == 200 ? reply->readAll() : QByteArray();
    // The address after redirects, copied before the reply is deleted.
    const QUrl answered = reply->url();
    delete reply;
    if (body.isEmpty())
        return a;
    return interpret(body, currentVersion, answered);
}
