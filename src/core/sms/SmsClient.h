#pragma once

#include "Connectivity.h"
#include "SmsBusy.h"
#include "common/Outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <optional>

class Database;
class SettingsStore;
struct SmsAccount;

// Which result notice follows a per-number send ("SMS : " + status text +
// " " + status code): the one the account row's flag switches on, or none.
enum class SmsNotice {
    None,
    OkUyari,  // SMS_OK_UYARI: intake, received resend, delivery window, order search
    Ok2Uyari, // SMS_OK2_UYARI: the preparation window's ready message
};

struct SmsResult {
    enum class Status {
        Answered,          // the provider answered (any HTTP status)
        SendingOff,        // AKTIFLIK is not 1; nothing sent
        NoConnection,      // the system reports no network; nothing sent
        NoProviderAddress, // the provider's address is not set or not valid; nothing sent
        Failed,            // not sent: refused or unreachable before the request went out
        MaybeSent,         // the request went out but no answer came (closed, garbage, timed out)
    };
    Status status = Status::Answered;
    int httpStatus = 0;
    QString reasonPhrase;
    QString failure; // Failed, MaybeSent: what the operator is told
    // What the window tells about this send: the result notice, no
    // connection, no provider address, or the failure; done: nothing.
    Outcome<> said;

    bool answered() const { return status == Status::Answered; }
    // The request itself failed, or its answer was lost: the caller skips
    // its remaining steps. Every other outcome (including no connection)
    // lets the caller go on.
    bool failed() const { return status == Status::Failed || status == Status::MaybeSent; }
    // The provider may have the message: it must not be sent again.
    bool maybeSent() const { return status == Status::MaybeSent; }
};

// The SMS provider's HTTP interface. Each send checks the connection, reads
// the account row, builds the document and POSTs it with the content type
// "application/xml" to the provider address of the setting SmsSaglayiciAdresi.
// The call returns when the answer is in; meanwhile a local event loop keeps
// the windows painted (user input is held back) and SmsBusy shows that the
// program is busy. The answer's body is not read. What the operator is told
// comes back in SmsResult::said, for the window to show.
//
// A request is sent once, on a connection of its own, and never again by
// the program: once its body went out, a connection closed without an
// answer, an answer that is no HTTP or no answer in time means the SMS may
// have been sent ("SMS gönderilmiş olabilir; …"), not that it was not.
class SmsClient {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{15000};

    SmsClient(Database& db, SettingsStore& settings, Connectivity& connectivity = Connectivity::system(),
              SmsBusy* busy = nullptr);

    void setBusy(SmsBusy* busy) { m_busy = busy; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    enum class Check { Connectivity, Skip };

    // One phone, one message. With Check::Skip the connection is not asked
    // again (the per-receipt bulk send asks once before its loop).
    SmsResult sendPerNumber(const QString& phone, const QString& message, SmsNotice notice,
                            Check check = Check::Connectivity);
    // The automatic senders: sendPerNumber only when the account's AKTIFLIK is 1.
    SmsResult sendPerNumberIfOn(const QString& phone, const QString& message, SmsNotice notice);

    // One message to several numbers; shows the wait window while it runs.
    // No notice follows.
    SmsResult sendOneToMany(const QStringList& numbers, const QString& message);

    // The account row as it is now (read from the database on every call).
    SmsAccount account() const;

    // Asks the connectivity check: done, or on "no connection" refused with
    // its message.
    Outcome<> connection();

    // Provider address of the setting ("host", "host:port" or a URL with
    // http/https); an empty URL when missing or not valid.
    QUrl providerAddress() const;
    // Done, or refused with the warning that the provider address is
    // missing or not valid.
    Outcome<> addressCheck() const;

private:
    // Connection and address checks; the endpoint for path, or no value
    // with the reason in *result.
    std::optional<QUrl> endpoint(Check check, const QString& path, SmsResult* result);
    SmsResult post(const QUrl& url, const QByteArray& body, SmsBusy::Kind kind);

    Database& m_db;
    SettingsStore& m_settings;
    Connectivity& m_connectivity;
    SmsBusy* m_busy;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
};
