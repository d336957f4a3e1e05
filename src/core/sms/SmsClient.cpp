#include "SmsClient.h"

#include "SmsAccount.h"
#include "SmsDocument.h"
#include "SmsTexts.h"
#include "common/Messages.h"
#include "settings/SettingsStore.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Tells the window layer that a request runs, for as long as it runs.
class BusyScope {
public:
    BusyScope(SmsBusy* busy, SmsBusy::Kind kind) : m_busy(busy)
    {
        if (m_busy)
            m_busy->begin(kind);
    }
    ~BusyScope() { finish(); }
    void finish()
    {
        if (m_busy)
            m_busy->end();
        m_busy = nullptr;
    }

private:
    SmsBusy* m_busy;
};

QString failureText(QNetworkReply::NetworkError error, bool timedOut, std::chrono::milliseconds timeout)
{
    if (timedOut) {
        const qint64 seconds = std::max<qint64>(1, (timeout.count() + 999) / 1000);
        return SmsText::TimedOut.arg(seconds);
    }
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return SmsText::Refused;
    case QNetworkReply::HostNotFoundError:
        return SmsText::HostNotFound;
    default:
        return SmsText::Unreachable;
    }
}

} // namespace

SmsClient::SmsClient(Database& db, SettingsStore& settings, Messages& messages, Connectivity& connectivity,
                     SmsBusy* busy)
    : m_db(db), m_settings(settings), m_messages(messages), m_connectivity(connectivity), m_busy(busy)
{
}

SmsAccount SmsClient::account() const
{
    return SmsAccount::read(m_db);
}

bool SmsClient::connectionAvailable()
{
    if (m_connectivity.state() != Connectivity::State::Disconnected)
        return true;
    m_messages.info(SmsText::NoConnection);
    return false;
}

QUrl SmsClient::providerAddress() const
{
    QString text = m_settings.read(Setting::SmsSaglayiciAdresi).trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    base.setPort(url.port());
    return base;
}

std::optional<QUrl> SmsClient::endpoint(Check check, const QString& path, SmsResult* result)
{
    if (check == Check::Connectivity && !connectionAvailable()) {
        result->status = SmsResult::Status::NoConnection;
        return std::nullopt;
    }
    QUrl url = providerAddress();
    if (url.isEmpty()) {
        const QString setting = m_settings.read(Setting::SmsSaglayiciAdresi).trimmed();
        m_messages.info(setting.isEmpty() ? SmsText::NoProviderAddress : SmsText::BadProviderAddress.arg(setting),
                        SmsText::Title, Messages::Icon::Warning);
        result->status = SmsResult::Status::NoProviderAddress;
        return std::nullopt;
    }
    url.setPath(path);
    return url;
}

SmsResult SmsClient::sendPerNumber(const QString& phone, const QString& message, SmsNotice notice, Check check)
{
    SmsResult result;
    const std::optional<QUrl> url = endpoint(check, SmsDocument::PerNumberPath, &result);
    if (!url)
        return result;
    const SmsAccount account = this->account();
    result = post(*url, SmsDocument::perNumber(account, phone, message), SmsBusy::Kind::PerNumber);
    const bool showNotice = (notice == SmsNotice::OkUyari && account.okUyari)
                            || (notice == SmsNotice::Ok2Uyari && account.ok2Uyari);
    if (result.answered() && showNotice)
        m_messages.info(SmsText::NoticePrefix + result.reasonPhrase + QLatin1Char(' ')
                        + QString::number(result.httpStatus));
    return result;
}

SmsResult SmsClient::sendPerNumberIfOn(const QString& phone, const QString& message, SmsNotice notice)
{
    if (!account().sendingOn()) {
        SmsResult off;
        off.status = SmsResult::Status::SendingOff;
        return off;
    }
    return sendPerNumber(phone, message, notice);
}

SmsResult SmsClient::sendOneToMany(const QStringList& numbers, const QString& message)
{
    SmsResult result;
    const std::optional<QUrl> url = endpoint(Check::Connectivity, SmsDocument::OneToManyPath, &result);
    if (!url)
        return result;
    const SmsAccount account = this->account();
    return post(*url, SmsDocument::oneToMany(account, numbers, message), SmsBusy::Kind::OneToMany);
}

SmsResult SmsClient::post(const QUrl& url, const QByteArray& body, SmsBusy::Kind kind)
{
    BusyScope busy(m_busy, kind);

    // One HTTP client per request; it takes its reply with it.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    QNetworkReply* reply = manager.post(request, body);
    bool timedOut = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    timer.start(m_timeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    SmsResult result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!timedOut && status.isValid()) {
        result.httpStatus = status.toInt();
        result.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    } else {
        result.status = SmsResult::Status::Failed;
        const QString detail = reply->errorString();
        const QString text = SmsText::SendFailed + failureText(reply->error(), timedOut, m_timeout);
        busy.finish();
        m_messages.info(detail.isEmpty() ? text : text + QLatin1Char('\n') + SmsText::Detail + detail,
                        SmsText::Title, Messages::Icon::Error);
    }
    return result;
}
