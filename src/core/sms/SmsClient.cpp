/*
 * Sends one SMS request to the provider and turns its outcome into an SmsResult for the window. A
 * send runs endpoint() (the connectivity check if asked, then the provider address setting), reads
 * the account row afresh, has SmsDocument build the XML body and hands it to post(). post() writes
 * a hand-built HTTP/1.1 POST on a socket of its own. It then waits in a local event loop for the
 * status line, an error, a close or the timeout, and reads nothing past that line.
 */
#include "SmsClient.h"

#include "SmsAccount.h"
#include "SmsDocument.h"
#include "SmsTexts.h"
#include "settings/SettingsStore.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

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
        // Cleared after end(), so an explicit finish() followed by the destructor ends the busy
        // state only once.
        m_busy = nullptr;
    }

private:
    SmsBusy* m_busy;
};

// The longest status line taken from the provider.
constexpr qsizetype MaxAnswerLine = 8 * 1024;

QString failureText(QAbstractSocket::SocketError error, bool timedOut, std::chrono::milliseconds timeout)
{
    if (timedOut) {
        // Rounded up to whole seconds, at least 1: 15000 ms gives 15, 1500 ms gives 2, 0 ms gives
        // 1.
        const qint64 seconds = std::max<qint64>(1, (timeout.count() + 999) / 1000);
        return SmsText::TimedOut.arg(seconds);
    }
    // Only refusal and an unknown host have their own text; other socket errors read as
    // unreachable.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return SmsText::Refused;
    case QAbstractSocket::HostNotFoundError:
        return SmsText::HostNotFound;
    default:
        return SmsText::Unreachable;
    }
}

} // namespace

SmsClient::SmsClient(Database& db, SettingsStore& settings, Connectivity& connectivity, SmsBusy* busy)
    : m_db(db), m_settings(settings), m_connectivity(connectivity), m_busy(busy)
{
}

SmsAccount SmsClient::account() const
{
    return SmsAccount::read(m_db);
}

Outcome<> SmsClient::connection()
{
    // Only a reported Disconnected state stops the send; any other state counts as online.
    if (m_connectivity.state() != Connectivity::State::Disconnected)
        return Outcome<>::done();
    return Outcome<>::refused(SmsText::NoConnection);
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
    // Only scheme, host and port are kept; a path or query in the setting is dropped. port() is -1
    // when none was given, which leaves the port unset.
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    base.setPort(url.port());
    return base;
}

Outcome<> SmsClient::addressCheck() const
{
    if (!providerAddress().isEmpty())
        return Outcome<>::done();
    const QString setting = m_settings.read(Setting::SmsSaglayiciAdresi).trimmed();
    return Outcome<>::refused(setting.isEmpty() ? SmsText::NoProviderAddress : SmsText::BadProviderAddress.arg(setting))
        .boxed(SmsText::Title, Messages::Icon::Warning);
}

std::optional<QUrl> SmsClient::endpoint(Check check, const QString& path, SmsResult* result)
{
    // The connection is asked before the address, so NoConnection wins when both are missing.
    if (check == Check::Connectivity) {
        const Outcome<> online = connection();
        if (online.isRefused()) {
            result->status = SmsResult::Status::NoConnection;
            result->said = online;
            return std::nullopt;
        }
    }
    const Outcome<> address = addressCheck();
    if (address.isRefused()) {
        result->said = address;
        result->status = SmsResult::Status::NoProviderAddress;
        return std::nullopt;
    }
    QUrl url = providerAddress();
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
    // The notice replaces said only on an answer, whatever its HTTP status: HTTP/1.1 500 Internal
    // Server Error gives the prefix, then Internal Server Error 500.
    const bool showNotice = (notice == SmsNotice::OkUyari && account.okUyari)
                            || (notice == SmsNotice::Ok2Uyari && account.ok2Uyari);
    if (result.answered() && showNotice)
        result.said = Outcome<>::notice(SmsText::NoticePrefix + result.reasonPhrase + QLatin1Char(' ')
                                        + QString::number(result.httpStatus));
    return result;
}

SmsResult SmsClient::sendPerNumberIfOn(const QString& phone, const QString& message, SmsNotice notice)
{
    // The account is read here for AKTIFLIK and again inside sendPerNumber; SendingOff leaves said
    // untouched.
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
    // Ended at the latest by its destructor; the failure path ends it before building said.
    BusyScope busy(m_busy, kind);

    // One connection per request, closed after its answer; nothing here
    // (nor below, as an HTTP library would) ever sends it a second time.
    const bool tls = url.scheme() == QLatin1String("https");
    const int port = url.port(tls ? 443 : 80);
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (url.port() > 0)
        host += ':' + QByteArray::number(port);
    const QByteArray request = "POST " + url.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nHost: " + host
                               + "\r\nContent-Type: application/xml\r\nContent-Length: "
                               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;

    // Plain TCP unless the address says https.
    std::unique_ptr<QTcpSocket> owned = tls ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
    QTcpSocket& socket = *owned;
    socket.setProxy(QNetworkProxy::NoProxy);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool writing = false;
    qint64 written = 0;
    QByteArray answer;
    std::optional<QAbstractSocket::SocketError> error;
    SmsResult result;
    bool answered = false, garbage = false;

    auto send = [&] {
        writing = true;
        socket.write(request);
    };
    // With TLS the request waits for the handshake (encrypted), with plain TCP for connected;
    // writing records that sending began.
    if (auto* secure = qobject_cast<QSslSocket*>(&socket))
        QObject::connect(secure, &QSslSocket::encrypted, &loop, send);
    else
        QObject::connect(&socket, &QAbstractSocket::connected, &loop, send);
    // Summed so that requestWentOut can tell whether the whole request was handed over, which
    // decides MaybeSent against Failed.
    QObject::connect(&socket, &QAbstractSocket::bytesWritten, &loop, [&](qint64 n) { written += n; });
    // Reads what came in; true once the status line (or garbage) is there.
    auto readAnswer = [&] {
        if (answered || garbage)
            return true;
        // The buffer never grows past MaxAnswerLine plus one byte, 8193 in all; with no line feed
        // by then, the answer is garbage.
        answer += socket.read(MaxAnswerLine - answer.size() + 1);
        const qsizetype end = answer.indexOf('\n');
        if (end < 0) {
            garbage = answer.size() > MaxAnswerLine;
            return garbage;
        }
        // Trimming first drops the carriage return: HTTP/1.1 200 OK\r gives 200 and OK, while
        // HTTP/2 200 is garbage.
        static const QRegularExpression statusLine(QStringLiteral("^HTTP/1\\.[01] ([0-9]{3})(?: (.*))?$"));
        const auto m = statusLine.match(QString::fromLatin1(answer.left(end)).trimmed());
        if (m.hasMatch()) {
            answered = true;
            result.httpStatus = m.captured(1).toInt();
            result.reasonPhrase = m.captured(2).trimmed();
        } else {
            garbage = true;
        }
        return true;
    };
    QObject::connect(&socket, &QIODevice::readyRead, &loop, [&] {
        if (readAnswer())
            loop.quit();
    });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        if (!error)
            error = e;
        loop.quit();
    });
    QObject::connect(&socket, &QAbstractSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // Started before connecting, so one timeout covers lookup, connect, handshake, writing and the
    // wait for the status line.
    timer.start(m_timeout);
    if (auto* secure = qobject_cast<QSslSocket*>(&socket))
        secure->connectToHostEncrypted(url.host(), quint16(port));
    else
        socket.connectToHost(url.host(), quint16(port));
    // Repaints and other events run meanwhile; keyboard and mouse input is held back until the
    // loop quits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // Data that came with the close may not have passed through readyRead yet.
    if (socket.bytesAvailable() > 0)
        readAnswer();
    // Whatever came in after the status line is not needed.
    const bool requestWentOut = writing && written >= request.size();
    // Drops the connection at once, so the rest of the answer is never read.
    socket.abort();

    // Any parsed status line is an answer, whatever the code, and said stays untouched.
    if (answered)
        return result;
    QString text;
    // A timeout before the whole request was written is Failed, not MaybeSent.
    if (requestWentOut) {
        // The provider has the request: it may well have sent the SMS.
        result.status = SmsResult::Status::MaybeSent;
        text = SmsText::MaybeSent
               + (timedOut ? failureText(QAbstractSocket::UnknownSocketError, true, m_timeout)
                  : garbage ? SmsText::NotAnAnswer
                            : SmsText::ClosedWithoutAnswer);
    } else {
        result.status = SmsResult::Status::Failed;
        text = SmsText::SendFailed
               + failureText(error.value_or(QAbstractSocket::UnknownSocketError), timedOut, m_timeout);
    }
    const QString detail = socket.errorString();
    // The socket's error text is added only when a socket error was recorded.
    result.failure = error && !detail.isEmpty() ? text + QLatin1Char('\n') + SmsText::Detail + detail : text;
    busy.finish();
    result.said = Outcome<>::refused(result.failure).boxed(SmsText::Title, Messages::Icon::Error);
    return result;
}
