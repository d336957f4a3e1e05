/*
 * Tests SmsClient and the intake, order and bulk helpers built on it. At each send the client
 * reads the SMS_AYARI account row and the provider address setting, checks connectivity, builds
 * the provider's XML document and posts it to a FakeSmsGateway. Around each request it tells an
 * SmsBusy when the request begins and ends. Sends return SmsResult values, and the fixture routes
 * their `said` text through scripted messages, so each test sees exactly what a window would show.
 * The tests check which requests reach the gateway, which notice the SMS_OK_UYARI and
 * SMS_OK2_UYARI flags allow, whether the caller's next steps may run, and that a request which may
 * have gone out is never sent again.
 */
#include "AnsweredOutcome.h"
#include "FakeSmsGateway.h"
#include "TestShop.h"
#include "common/ScriptedMessages.h"
#include "settings/SettingsStore.h"
#include "sms/BulkSms.h"
#include "sms/Connectivity.h"
#include "sms/IntakeSms.h"
#include "sms/OrderSms.h"
#include "sms/SmsAccount.h"
#include "sms/SmsClient.h"
#include "sms/SmsDocument.h"
#include "sms/SmsSendList.h"
#include "sms/SmsTemplates.h"

#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace std::chrono_literals;

namespace {

// The exact text shown for a send refused because there is no connection. The bulk send's single
// refusal carries the same text.
const QString NoConnectionText =
    QStringLiteral("İnternet Bağlantınız olmadığı için SMS gönderme işleminizi gerçekleştiremiyoruz.");

// Records what the client tells the window layer.
class RecordingBusy : public SmsBusy {
public:
    QStringList log;
    // Logs begin:many for one-to-many sends and begin:one for every other kind, so tests can
    // compare the whole sequence of begin and end calls.
    void begin(Kind kind) override
    {
        log << (kind == Kind::OneToMany ? QStringLiteral("begin:many") : QStringLiteral("begin:one"));
    }
    void end() override { log << QStringLiteral("end"); }
};

// A database, settings pointing at a fake provider, and a client over them.
struct Fixture : TestShop {
    ScriptedMessages messages;
    FixedConnectivity connectivity;
    RecordingBusy busy;
    FakeSmsGateway gateway;
    // Declared last, so it is built after the connectivity and busy members it takes. The database
    // and settings come from TestShop.
    SmsClient client;

    // The backend name selects the TestShop database. It is "sqlite" unless a data-driven test
    // passes its own row.
    explicit Fixture(const QString& backend = QStringLiteral("sqlite"))
        : TestShop(backend), client(*db, settings, connectivity, &busy)
    {
    }

    // The result as a window shows it: its `said` through the scripted messages.
    SmsResult shown(const SmsResult& r)
    {
        // Shows r.said through the scripted messages as a window would, then returns r unchanged
        // so tests can keep checking it.
        TestKit::said(messages, r.said);
        return r;
    }

    void account(const Row& values)
    {
        // Updates only the given columns of the SMS_AYARI row whose NO is 1, so one call can
        // change a single flag and leave the rest of the standard account as it was.
        db->update(QStringLiteral("SMS_AYARI"), values, Database::q(QStringLiteral("NO")) + QStringLiteral(" = ?"),
                   {1});
    }
};

} // namespace

class TestSmsClient : public QObject {
    Q_OBJECT

    // The account every network test starts from: sending on, all notices off.
    static Row standardAccount()
    {
        // API_KUL_NO, API_KUL_ADI, API_SIFRE and ORGINATOR fill the kno, kulad, sifre and gonderen
        // elements of the documents checked below. AKTIFLIK 1 is what the intake and order helpers
        // need before they send.
        return {{QStringLiteral("API_KUL_NO"), QStringLiteral("12345")},
                {QStringLiteral("API_KUL_ADI"), QStringLiteral("kalvero")},
                {QStringLiteral("API_SIFRE"), QStringLiteral("gizli")},
                {QStringLiteral("ORGINATOR"), QStringLiteral("KALVERO")},
                {QStringLiteral("SMS_MESAJ_KABUL"), QStringLiteral("Fındığınız teslim alınmıştır.")},
                {QStringLiteral("AKTIFLIK"), 1},
                {QStringLiteral("SMS_OK_UYARI"), 0},
                {QStringLiteral("SMS_OK2_UYARI"), 0}};
    }

    // Builds a fixture with the standard account and points the provider address setting at its
    // own fake gateway, so every send lands there unless a test changes the address.
    static std::unique_ptr<Fixture> ready(const QString& backend = QStringLiteral("sqlite"))
    {
        auto f = std::make_unique<Fixture>(backend);
        f->account(standardAccount());
        f->settings.write(Setting::SmsSaglayiciAdresi, f->gateway.address());
        return f;
    }

private Q_SLOTS:
    // Both documents byte for byte, their paths, the method and the headers.
    void requestIsTheProvidersDocument_data()
    {
        QTest::addColumn<bool>("oneToMany");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        // The per-number document nests each number and its message in a telmesaj element and puts
        // tur last. Because the bytes must match exactly, element order and the absence of spaces
        // both matter.
        QTest::newRow("per number")
            << false << QByteArray("/panel/smsgonderNNpost.php")
            << QByteArray("<sms><kno>12345</kno><kulad>kalvero</kulad><sifre>gizli</sifre>"
                          "<gonderen>KALVERO</gonderen><telmesajlar><telmesaj><tel>05321111111</tel>"
                          "<mesaj>Fındığınız hazır.</mesaj></telmesaj></telmesajlar><tur>Turkce</tur></sms>");
        // The one-to-many document orders its elements differently, joins all numbers with commas
        // into one numaralar element, and keeps the spaces between elements that the exact
        // comparison checks.
        QTest::newRow("one to many, three numbers")
            << true << QByteArray("/panel/smsgonder1Npost.php")
            << QByteArray("<sms><kno>12345</kno> <kulad>kalvero</kulad> <sifre>gizli</sifre> "
                          "<tur>Turkce</tur> <gonderen>KALVERO</gonderen> <mesaj>Fındığınız hazır.</mesaj>  "
                          "<numaralar>05321111111,05322222222,05323333333</numaralar>  </sms> ");
    }
    void requestIsTheProvidersDocument()
    {
        QFETCH(bool, oneToMany);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        auto f = ready();
        const QString text = QStringLiteral("Fındığınız hazır.");
        const SmsResult r =
            oneToMany ? f->shown(f->client.sendOneToMany({QStringLiteral("05321111111"), QStringLiteral("05322222222"),
                                                 QStringLiteral("05323333333")},
                                                text))
                      : f->shown(f->client.sendPerNumber(QStringLiteral("05321111111"), text, SmsNotice::OkUyari));
        QVERIFY(r.answered());
        QCOMPARE(r.httpStatus, 200);
        QCOMPARE(f->gateway.requests.size(), 1);
        const auto& req = f->gateway.requests.first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.path, path);
        QCOMPARE(req.body, body); // UTF-8, no byte-order mark
        QCOMPARE(req.headers.value("content-type"), QByteArray("application/xml"));
        // Besides the content type only the HTTP client's own headers go out.
        const QList<QByteArray> clientOwn = {"accept-encoding", "accept-language", "connection",
                                             "content-length", "host", "user-agent"};
        // Any header other than the content type and the listed HTTP-client headers fails the
        // test, which names the header.
        for (const QByteArray& name : req.headers.keys())
            QVERIFY2(name == "content-type" || clientOwn.contains(name), name.constData());
        // Each send gives exactly one begin and one end, and begin:many appears only for the
        // one-to-many send.
        QCOMPARE(f->busy.log, QStringList({oneToMany ? QStringLiteral("begin:many") : QStringLiteral("begin:one"),
                                           QStringLiteral("end")}));
        QVERIFY(f->messages.shown().isEmpty()); // notice flag off; the bulk send has none
    }

    void noticeFollowsItsFlag_data()
    {
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<int>("okUyari");
        QTest::addColumn<int>("ok2Uyari");
        QTest::addColumn<int>("notice"); // SmsNotice
        QTest::addColumn<QString>("shown");
        // The notice kind travels through the data table as an int and is cast back to SmsNotice
        // in the test.
        const int ok = int(SmsNotice::OkUyari), ok2 = int(SmsNotice::Ok2Uyari), none = int(SmsNotice::None);
        // The shown text is "SMS : " followed by the reason phrase and the status code from the
        // gateway's status line. OkUyari shows it only when SMS_OK_UYARI is 1, Ok2Uyari only when
        // SMS_OK2_UYARI is 1, and None shows nothing whatever the flags say.
        QTest::newRow("200, notice on") << QByteArray("HTTP/1.1 200 OK") << 1 << 0 << ok << "SMS : OK 200";
        QTest::newRow("500, notice on") << QByteArray("HTTP/1.1 500 Internal Server Error") << 1 << 0 << ok
                                        << "SMS : Internal Server Error 500";
        QTest::newRow("500, notice off") << QByteArray("HTTP/1.1 500 Internal Server Error") << 0 << 1 << ok
                                         << "";
        QTest::newRow("second flag") << QByteArray("HTTP/1.1 401 Unauthorized") << 0 << 1 << ok2
                                     << "SMS : Unauthorized 401";
        QTest::newRow("sender without notice") << QByteArray("HTTP/1.1 200 OK") << 1 << 1 << none << "";
    }
    void noticeFollowsItsFlag()
    {
        QFETCH(QByteArray, statusLine);
        QFETCH(int, okUyari);
        QFETCH(int, ok2Uyari);
        QFETCH(int, notice);
        QFETCH(QString, shown);
        auto f = ready();
        // Overwrites only the two notice flags, so sending stays on as in the standard account.
        f->account({{QStringLiteral("SMS_OK_UYARI"), okUyari}, {QStringLiteral("SMS_OK2_UYARI"), ok2Uyari}});
        // The fake gateway answers every request with this status line.
        f->gateway.statusLine = statusLine;
        const SmsResult r =
            f->shown(f->client.sendPerNumber(QStringLiteral("05321234567"), QStringLiteral("x"), SmsNotice(notice)));
        // An error status is an answer, not a failure: the caller goes on.
        QVERIFY(r.answered());
        QVERIFY(!r.failed());
        QCOMPARE(f->gateway.requests.size(), 1);
        QCOMPARE(f->messages.texts(), shown.isEmpty() ? QStringList() : QStringList{shown});
        // The notice comes after the busy state has ended.
        QCOMPARE(f->busy.log.last(), QStringLiteral("end"));
    }

    void offlineSendsNothing_data()
    {
        QTest::addColumn<bool>("oneToMany");
        QTest::newRow("per number") << false;
        QTest::newRow("one to many") << true;
    }
    void offlineSendsNothing()
    {
        QFETCH(bool, oneToMany);
        auto f = ready();
        // When disconnected, the client refuses before busy begins and before anything goes onto
        // the network.
        f->connectivity.set(Connectivity::State::Disconnected);
        const SmsResult r = oneToMany
                                ? f->shown(f->client.sendOneToMany({QStringLiteral("05321111111")}, QStringLiteral("x")))
                                : f->shown(f->client.sendPerNumber(QStringLiteral("05321111111"), QStringLiteral("x"),
                                                          SmsNotice::OkUyari));
        QCOMPARE(r.status, SmsResult::Status::NoConnection);
        QVERIFY(!r.failed()); // the caller goes on with its own steps
        QCOMPARE(f->messages.texts(), QStringList{NoConnectionText});
        QVERIFY(f->busy.log.isEmpty());
        // Waits briefly so that any request sent asynchronously would have reached the gateway
        // before it is checked as empty.
        QTest::qWait(50);
        QVERIFY(f->gateway.requests.isEmpty());

        // When the system cannot tell, the send is tried.
        f->messages.clear();
        f->connectivity.set(Connectivity::State::Unknown);
        // Unknown lets the send go ahead, and SmsNotice::None keeps the answer from being shown.
        QVERIFY(f->shown(f->client.sendPerNumber(QStringLiteral("05321111111"), QStringLiteral("x"), SmsNotice::None))
                    .answered());
        QCOMPARE(f->gateway.requests.size(), 1);
        QVERIFY(f->messages.shown().isEmpty());

        // The per-receipt bulk send asks once and skips the check per row.
        f->connectivity.set(Connectivity::State::Disconnected);
        // connection() reports the refusal as an Outcome. Check::Skip then sends even though the
        // state is Disconnected, which leaves the connectivity check to the caller.
        const Outcome<> offline = f->client.connection();
        QVERIFY(offline.isRefused());
        QCOMPARE(offline.text, NoConnectionText);
        QVERIFY(f->client
                    .sendPerNumber(QStringLiteral("05321111111"), QStringLiteral("x"), SmsNotice::None,
                                   SmsClient::Check::Skip)
                    .answered());
    }

    // The system's answer is whatever this machine reports; asking must
    // neither block nor fail without a network manager.
    void systemConnectivityAnswers()
    {
        // Only checks that the answer is one of the three states and logs it, because this
        // machine's network is not under the test's control.
        const Connectivity::State s = Connectivity::system().state();
        QVERIFY(s == Connectivity::State::Connected || s == Connectivity::State::Disconnected
                || s == Connectivity::State::Unknown);
        qInfo("system connectivity: %d", int(s));
    }

    void providerAddress_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("url"); // empty: not usable
        QTest::newRow("missing") << "" << "";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("host only") << "sms.example.com" << "http://sms.example.com";
        QTest::newRow("host and port") << "sms.example.com:8080" << "http://sms.example.com:8080";
        QTest::newRow("full url, path dropped") << "http://sms.example.com/api/" << "http://sms.example.com";
        QTest::newRow("https") << "https://sms.example.com:8443" << "https://sms.example.com:8443";
        QTest::newRow("other scheme") << "ftp://sms.example.com" << "";
        QTest::newRow("garbage") << "http://" << "";
    }
    void providerAddress()
    {
        QFETCH(QString, setting);
        QFETCH(QString, url);
        auto f = ready();
        f->settings.write(Setting::SmsSaglayiciAdresi, setting);
        QCOMPARE(f->client.providerAddress().toString(), url);
        // A usable address ends the test here. The rest checks what a send does with an unusable
        // one.
        if (!url.isEmpty())
            return;
        // Without a usable address a send says so and sends nothing.
        const SmsResult r =
            f->shown(f->client.sendPerNumber(QStringLiteral("05321111111"), QStringLiteral("x"), SmsNotice::OkUyari));
        // NoProviderAddress is not a failure, so callers go on. One message explains it, and busy
        // never begins.
        QCOMPARE(r.status, SmsResult::Status::NoProviderAddress);
        QVERIFY(!r.failed());
        QCOMPARE(f->messages.shown().size(), 1);
        QVERIFY(f->messages.last().contains(QStringLiteral("SMS sağlayıcısının adresi")));
        QVERIFY(f->busy.log.isEmpty());
    }

    // Refused before anything went out: not sent. Timed out after the
    // request went out: it may have been sent.
    void transportFailureStopsTheCaller_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused") << true << "SMS gönderilemedi. SMS sağlayıcısı bağlantıyı reddetti.";
        QTest::newRow("time-out") << false
                                  << "SMS gönderilmiş olabilir; sağlayıcının raporunu kontrol edin. "
                                     "SMS sağlayıcısı 1 saniye içinde yanıt vermedi.";
    }
    void transportFailureStopsTheCaller()
    {
        QFETCH(bool, refused);
        QFETCH(QString, reason);
        auto f = ready();
        f->account({{QStringLiteral("SMS_OK_UYARI"), 1}});
        // A gateway closed after its address was taken leaves a port that refuses connections, so
        // nothing goes out. In the other case the gateway accepts but never answers, and the
        // timeout is cut to 300 ms, which the message still reports as 1 second.
        if (refused) {
            FakeSmsGateway closed;
            f->settings.write(Setting::SmsSaglayiciAdresi, closed.address());
            closed.close();
        } else {
            f->gateway.answers = false;
            f->client.setTimeout(300ms);
        }
        // The intake's remaining steps (the panel reset) run only when the
        // send let them.
        bool nextStepsRan = false;
        // A refused or timed-out intake send counts as failed, so the caller must skip its
        // remaining steps.
        if (!f->shown(IntakeSms::send(f->client, QStringLiteral("05321234567"), QStringLiteral("memo"), 7000001)).failed())
            nextStepsRan = true;
        QVERIFY(!nextStepsRan);
        QCOMPARE(f->messages.shown().size(), 1); // the error, no notice
        QVERIFY2(f->messages.last().startsWith(reason), qPrintable(f->messages.last()));
        QCOMPARE(f->busy.log, QStringList({QStringLiteral("begin:one"), QStringLiteral("end")}));
        // The refused case never reached the gateway. The timed-out request did reach it, which is
        // why its text says the message may have been sent.
        QCOMPARE(f->gateway.requests.size(), refused ? 0 : 1);
    }

    // Adds one data row per database backend that TestDatabase lists.
    void intakeMessage_data() { TestDatabase::addBackendRows(); }
    void intakeMessage()
    {
        QFETCH(QString, backend);
        auto f = ready(backend);
        // With the name, amount and date flags off, the memo is only the acceptance text. The OK
        // notice flag is on for the check below.
        f->account({{QStringLiteral("SMS_KABUL_ISIM"), 0},
                    {QStringLiteral("SMS_KABUL_KG"), 0},
                    {QStringLiteral("SMS_KABUL_TARIH"), 0},
                    {QStringLiteral("SMS_OK_UYARI"), 1}});
        const SmsAccount account = SmsAccount::read(*f->db);
        QVERIFY(account.exists);
        QVERIFY(account.sendingOn());

        // All flags 0: the memo is exactly SMS_MESAJ_KABUL.
        const QString memo = SmsTemplates::receivedA(account, QStringLiteral("AHMET YILMAZ"), QStringLiteral("250"),
                                                     QDate(2026, 3, 14), QTime(15, 30));
        QCOMPARE(memo, QStringLiteral("Fındığınız teslim alınmıştır."));
        // IntakeSms::send appends " Fiş No: " and the receipt number to the memo it is given, as
        // the body check shows for receipt 7000001.
        QVERIFY(!f->shown(IntakeSms::send(f->client, QStringLiteral("05321234567"), memo, 7000001)).failed());
        QCOMPARE(f->gateway.requests.size(), 1);
        QVERIFY(f->gateway.requests[0].body.contains(
            "<tel>05321234567</tel><mesaj>Fındığınız teslim alınmıştır. Fiş No: 7000001</mesaj>"));
        // Because SMS_OK_UYARI is 1, the OK answer is shown once.
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("SMS : OK 200")});

        // The row is read at every send: a changed sender name goes out at once.
        f->account({{QStringLiteral("ORGINATOR"), QStringLiteral("YENİ AD")}});
        QVERIFY(!f->shown(IntakeSms::send(f->client, QStringLiteral("05321234567"), memo, 7000002)).failed());
        QCOMPARE(f->gateway.requests.size(), 2);
        QVERIFY(f->gateway.requests[1].body.contains("<gonderen>YENİ AD</gonderen>"));

        // AKTIFLIK other than 1: the intake sends nothing and the caller goes on.
        for (int aktiflik : {0, 2}) {
            // AKTIFLIK values of 0 and 2 both count as off. The send returns without beginning
            // busy and without showing anything.
            f->account({{QStringLiteral("AKTIFLIK"), aktiflik}});
            f->messages.clear();
            QVERIFY(!f->shown(IntakeSms::send(f->client, QStringLiteral("05321234567"), memo, 7000003)).failed());
            QVERIFY(f->messages.shown().isEmpty());
            // The four entries are the begin and end of each of the two earlier sends.
            QCOMPARE(f->busy.log.size(), 4); // only the two sends above
        }
        QTest::qWait(50);
        QCOMPARE(f->gateway.requests.size(), 2);
    }

    // Extracts the <mesaj> text of a per-number request.
    static QString messageOf(const FakeSmsGateway::Request& r)
    {
        const QString body = QString::fromUtf8(r.body);
        // The start is just past "<mesaj>", whose seven characters give the +7. The end is the
        // first "</mesaj>", so only the first message in a body is returned.
        const qsizetype from = body.indexOf(QLatin1String("<mesaj>")) + 7;
        return body.mid(from, body.indexOf(QLatin1String("</mesaj>")) - from);
    }

    void orderMessages_data() { TestDatabase::addBackendRows(); }
    void orderMessages()
    {
        QFETCH(QString, backend);
        auto f = ready(backend);
        // Sets the ready text, the name on ready messages, the amount on received messages, and
        // the second notice flag.
        f->account({{QStringLiteral("SMS_MESAJ_BITTI"), QStringLiteral("Fındığınız hazır.")},
                    {QStringLiteral("SMS_BITT_ISIM"), 1},
                    {QStringLiteral("SMS_KABUL_KG"), 1},
                    {QStringLiteral("SMS_OK2_UYARI"), 1}});
        const QString phone = QStringLiteral("05321234567");
        const QDateTime delivery(QDate(2026, 3, 14), QTime(16, 45));
        // sendReady sends the memo as edited, resendReceived builds the received text, and
        // resendReady has Delivery and Search forms.
        QVERIFY(!f->shown(OrderSms::sendReady(f->client, phone, QStringLiteral("memo as edited"))).failed());
        QVERIFY(!f->shown(OrderSms::resendReceived(f->client, phone, QStringLiteral("ALİ"), *Money::parse("1250,5"), delivery)).failed());
        QVERIFY(!f->shown(OrderSms::resendReady(f->client, phone, QStringLiteral("ALİ"), QStringLiteral("7000012"),
                                      SmsTemplates::ReadyFrom::Delivery)).failed());
        QVERIFY(!f->shown(OrderSms::resendReady(f->client, phone, QStringLiteral("ALİ"), QStringLiteral("7000012"),
                                      SmsTemplates::ReadyFrom::Search)).failed());
        QCOMPARE(f->gateway.requests.size(), 4);
        QCOMPARE(messageOf(f->gateway.requests[0]), QStringLiteral("memo as edited"));
        // The received text prints the amount with two decimals, so 1250,5 becomes "1250,50 Kg",
        // followed by two spaces and the SMS_MESAJ_KABUL text.
        QCOMPARE(messageOf(f->gateway.requests[1]), QStringLiteral("1250,50 Kg  Fındığınız teslim alınmıştır."));
        // The Delivery form puts one space after the name and the Search form puts two. Both put
        // two spaces before "Fiş No :" and no space after the colon.
        QCOMPARE(messageOf(f->gateway.requests[2]), QStringLiteral("Sayın ALİ Fındığınız hazır.  Fiş No :7000012"));
        QCOMPARE(messageOf(f->gateway.requests[3]), QStringLiteral("Sayın ALİ  Fındığınız hazır.  Fiş No :7000012"));
        // Only the preparation window's ready message follows SMS_OK2_UYARI.
        QCOMPARE(f->messages.texts(), QStringList{QStringLiteral("SMS : OK 200")});

        // With AKTIFLIK 0 none of them sends, and the callers go on.
        f->account({{QStringLiteral("AKTIFLIK"), 0}});
        QVERIFY(!f->shown(OrderSms::sendReady(f->client, phone, QStringLiteral("x"))).failed());
        QVERIFY(!f->shown(OrderSms::resendReceived(f->client, phone, QStringLiteral("ALİ"), Money(), delivery)).failed());
        QVERIFY(!f->shown(OrderSms::resendReady(f->client, phone, QStringLiteral("ALİ"), QStringLiteral("1"),
                                      SmsTemplates::ReadyFrom::Search)).failed());
        QTest::qWait(50);
        // After the wait the count is still the four requests from above.
        QCOMPARE(f->gateway.requests.size(), 4);
    }

    void bulkPerReceipt()
    {
        // The bulk send goes out even though AKTIFLIK is 0.
        auto f = ready();
        // The bulk window does not consult AKTIFLIK.
        f->account({{QStringLiteral("AKTIFLIK"), 0},
                    {QStringLiteral("SMS_OK_UYARI"), 1},
                    {QStringLiteral("SMS_MESAJ_BITTI"), QStringLiteral("HAZIR")}});
        const QList<OrderSms::ReceiptRow> rows = {
            {QStringLiteral("CAN"), QStringLiteral("05321111111"), QStringLiteral("7000003")},
            {QStringLiteral("ALİ"), QStringLiteral("05322222222"), QStringLiteral("7000001")},
            {QStringLiteral("EDA"), QStringLiteral("05323333333"), QStringLiteral("7000002")},
        };
        // Each row sends its own request, in row order. allSent holds only when every row went.
        QVERIFY(OrderSms::sendReadyToReceipts(f->client, rows).allSent());
        QCOMPARE(f->gateway.requests.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(f->gateway.requests[i].body.contains("<tel>" + rows[i].phone.toUtf8() + "</tel>"));
            // With no name in the text, the ready message starts with a space, then HAZIR, two
            // spaces, "Fiş No :" and the receipt number.
            QCOMPARE(messageOf(f->gateway.requests[i]), QStringLiteral(" HAZIR  Fiş No :") + rows[i].receiptNo);
        }
        QVERIFY(f->messages.shown().isEmpty()); // no notice

        // Offline: one message before the loop, nothing sent.
        f->connectivity.set(Connectivity::State::Disconnected);
        // Being offline is detected once before the loop. The result carries the message in `said`
        // instead of showing it.
        const OrderSms::ReceiptSendResult offline = OrderSms::sendReadyToReceipts(f->client, rows);
        QVERIFY(offline.offline);
        QCOMPARE(offline.said.text, NoConnectionText);

        // A failed request does not stop the others, nor is it said on its
        // own: the result sorts the rows and sums them up.
        f->connectivity.set(Connectivity::State::Connected);
        f->messages.clear();
        FakeSmsGateway closed;
        f->settings.write(Setting::SmsSaglayiciAdresi, closed.address());
        closed.close();
        // Every row is tried against the refused address and listed as failed. Busy begins once
        // per row, adding three begin:one entries to the earlier three for six in all.
        const OrderSms::ReceiptSendResult r = OrderSms::sendReadyToReceipts(f->client, rows);
        QCOMPARE(r.failed.size(), 3);
        QVERIFY(r.sent.isEmpty() && r.maybeSent.isEmpty());
        QVERIFY(f->messages.shown().isEmpty());
        QCOMPARE(f->busy.log.count(QStringLiteral("begin:one")), 6);
        // The summary counts sent and failed receipts, then lists the failed numbers in row order,
        // not sorted.
        QVERIFY(OrderSms::summaryText(r).startsWith(
            QStringLiteral("SMS gönderimi bitti: 0 fiş gönderildi, 3 fiş gönderilemedi.\n"
                           "Gönderilemeyen fişler: 7000003, 7000001, 7000002\n")));

        // No provider address: said once before the loop, and no row is
        // counted as sent.
        f->settings.write(Setting::SmsSaglayiciAdresi, QString());
        // An empty address is reported like being offline, before any row is tried, so no request
        // begins and the begin count stays at six.
        const OrderSms::ReceiptSendResult noAddress = OrderSms::sendReadyToReceipts(f->client, rows);
        QVERIFY(noAddress.offline);
        QVERIFY(noAddress.sent.isEmpty() && noAddress.failed.isEmpty());
        QVERIFY2(noAddress.said.text.contains(QStringLiteral("SMS sağlayıcısının adresi")), qPrintable(noAddress.said.text));
        QCOMPARE(f->busy.log.count(QStringLiteral("begin:one")), 6);
    }

    // A provider that closes the connection, answers garbage or never
    // answers: each message reached it once, and the operator reads that it
    // may have been sent. The program never sends it again by itself.
    void sentOnce_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("oneToMany");
        QTest::addColumn<QString>("reason");
        const QString closed = QStringLiteral("SMS sağlayıcısı yanıt vermeden bağlantıyı kapattı.");
        const QString garbage = QStringLiteral("SMS sağlayıcısının yanıtı anlaşılamadı.");
        const QString silent = QStringLiteral("SMS sağlayıcısı 1 saniye içinde yanıt vermedi.");
        QTest::newRow("closes, per number") << "close" << false << closed;
        QTest::newRow("garbage, per number") << "garbage" << false << garbage;
        QTest::newRow("silent, per number") << "silent" << false << silent;
        QTest::newRow("closes, 1000 numbers") << "close" << true << closed;
        QTest::newRow("garbage, 1000 numbers") << "garbage" << true << garbage;
    }
    void sentOnce()
    {
        QFETCH(QString, provider);
        QFETCH(bool, oneToMany);
        QFETCH(QString, reason);
        auto f = ready();
        // The three providers: one closes the connection without answering, one answers with a
        // fixed byte string in place of an HTTP response, and one stays silent until the 300 ms
        // timeout.
        f->gateway.closesWithoutAnswer = provider == QLatin1String("close");
        f->gateway.answers = provider != QLatin1String("silent");
        if (provider == QLatin1String("garbage"))
            f->gateway.garbage = QByteArray("\x16\x03\x01 bu bir yanit degil\r\n\r\n");
        f->client.setTimeout(300ms);
        SmsResult r;
        if (oneToMany) {
            QStringList numbers;
            // Builds 1000 numbers, each the prefix plus a seven-digit zero-padded counter, so the
            // one-to-many body is large.
            for (int i = 0; i < 1000; ++i)
                numbers << QStringLiteral("0532%1").arg(i, 7, 10, QLatin1Char('0'));
            r = f->shown(f->client.sendOneToMany(numbers, QStringLiteral("Kampanya")));
        } else {
            r = f->shown(f->client.sendPerNumber(QStringLiteral("05321234567"), QStringLiteral("Hazır"), SmsNotice::OkUyari));
        }
        QTest::qWait(300); // a resend would arrive by now
        // In every case exactly one request reached the provider, so nothing was retried.
        QCOMPARE(f->gateway.requests.size(), 1);
        QVERIFY(r.maybeSent());
        // A result that may have been sent also counts as failed, so callers stop.
        QVERIFY(r.failed());
        QCOMPARE(f->messages.shown().size(), 1);
        QVERIFY2(f->messages.last().startsWith(QStringLiteral("SMS gönderilmiş olabilir; sağlayıcının raporunu kontrol edin. ")
                                               + reason),
                 qPrintable(f->messages.last()));
    }

    // The receipt list goes on past a receipt that could not be sent, sums
    // up, and "TEKRAR GÖNDER" sends only the receipts not sent.
    void bulkGoesOnAndResendsOnlyTheFailed()
    {
        auto f = ready();
        SmsSendList list(SmsSendList::Kind::Receipts);
        list.add({QStringLiteral("ALİ"), QStringLiteral("05321111111"), QStringLiteral("7000001")});
        list.add({QStringLiteral("CAN"), QStringLiteral("05322222222"), QStringLiteral("7000002")});
        list.add({QStringLiteral("EDA"), QStringLiteral("05323333333"), QStringLiteral("7000003")});
        // The provider goes away after the first request.
        f->gateway.onRequest = [&](const FakeSmsGateway::Request&) { f->gateway.close(); };
        QSet<QString> notSent;
        // The first call returns a failing outcome and leaves the two receipts that were not sent
        // in notSent. The summary is the only message shown.
        QVERIFY(!TestKit::said(f->messages, BulkSms::sendToReceipts(f->client, list, notSent)));
        QCOMPARE(f->gateway.requests.size(), 1);
        QCOMPARE(notSent, (QSet<QString>{QStringLiteral("7000002"), QStringLiteral("7000003")}));
        QCOMPARE(f->messages.shown().size(), 1);
        QVERIFY2(f->messages.last().startsWith(QStringLiteral("SMS gönderimi bitti: 1 fiş gönderildi, 2 fiş gönderilemedi.\n"
                                                              "Gönderilemeyen fişler: 7000002, 7000003\n")),
                 qPrintable(f->messages.last()));

        FakeSmsGateway back;
        f->settings.write(Setting::SmsSaglayiciAdresi, back.address());
        // With true, only the receipts in notSent are sent, and notSent ends empty. With nothing
        // failed, the summary has no list line and the outcome counts as success.
        QVERIFY(TestKit::said(f->messages, BulkSms::sendToReceipts(f->client, list, notSent, true)));
        QCOMPARE(back.requests.size(), 2);
        QVERIFY(back.requests[0].body.contains("<tel>05322222222</tel>"));
        QVERIFY(back.requests[1].body.contains("<tel>05323333333</tel>"));
        QVERIFY(notSent.isEmpty());
        QCOMPARE(f->messages.last(), QStringLiteral("SMS gönderimi bitti: 2 fiş gönderildi, 0 fiş gönderilemedi."));
    }

    void missingAccountRowMeansSendingOff()
    {
        Fixture f;
        // With the account row deleted, read() reports that no row exists, and both sending and
        // memos count as off.
        f.db->remove(QStringLiteral("SMS_AYARI"));
        const SmsAccount a = SmsAccount::read(*f.db);
        QVERIFY(!a.exists);
        QVERIFY(!a.sendingOn());
        QVERIFY(!a.memoEnabled());
    }

    // The original pasted values into the document as they were; a name
    // with '&' or '<' made a request the provider could not read.
    void valuesAreEscaped()
    {
        auto f = ready();
        f->account({{QStringLiteral("SMS_KABUL_ISIM"), 1},
                     {QStringLiteral("API_SIFRE"), QStringLiteral("a<b&c")},
                     {QStringLiteral("ORGINATOR"), QStringLiteral("A&B")}});
        // account() returns the row as the client reads it. SmsDocument::oneToMany builds a body
        // without sending it, so both document forms are checked.
        const SmsAccount account = f->client.account();
        // The name holds XML special characters, quotes and a control character. The expected
        // message shows the control character dropped and the rest kept as text.
        const QString name = QStringLiteral("ÖZ & OĞUL <GIDA> \"TİC\"\x01");
        const QString memo = SmsTemplates::receivedA(account, name, QString(), QDate(), QTime());
        QVERIFY(!f->shown(IntakeSms::send(f->client, QStringLiteral("05321234567"), memo, 7000009)).failed());
        const QByteArray many =
            SmsDocument::oneToMany(account, {QStringLiteral("05321111111")}, QStringLiteral("1 < 2 & 3 > 2"));
        QCOMPARE(f->gateway.requests.size(), 1);

        const QString expectedMessage = QStringLiteral("Sayın ÖZ & OĞUL <GIDA> \"TİC\" "
                                                       "Fındığınız teslim alınmıştır. Fiş No: 7000009");
        // Each body must parse as XML, and the password, sender and message must come back as the
        // exact characters written. The container elements are skipped because readElementText is
        // meant for elements with text only.
        for (const QByteArray& body : {f->gateway.requests[0].body, many}) {
            QXmlStreamReader xml(body);
            QMap<QString, QString> texts;
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement) {
                    const QString element = xml.name().toString();
                    if (element != QLatin1String("sms") && element != QLatin1String("telmesajlar")
                        && element != QLatin1String("telmesaj"))
                        texts[element] = xml.readElementText();
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
            QCOMPARE(texts.value(QStringLiteral("sifre")), QStringLiteral("a<b&c"));
            QCOMPARE(texts.value(QStringLiteral("gonderen")), QStringLiteral("A&B"));
            QCOMPARE(texts.value(QStringLiteral("mesaj")),
                     body == many ? QStringLiteral("1 < 2 & 3 > 2") : expectedMessage);
        }
    }

    void templates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("isim"); // SMS_KABUL_ISIM or SMS_BITT_ISIM
        QTest::addColumn<int>("kg");
        QTest::addColumn<int>("tarih");
        QTest::addColumn<QString>("amount");
        // With all flags on, received A gives "Sayın", the name, the amount as typed with " Kg",
        // the acceptance text, then the date as dd.MM.yyyy and the time as hh:mm. The seconds of
        // the time are dropped.
        QTest::addColumn<QString>("expected");
        // Received A: name, amount as typed, appointment date and time.
        QTest::newRow("received A, all") << "receivedA" << 1 << 1 << 1 << "1250,5"
                                         << "Sayın ALİ VELİ 1250,5 Kg KABUL 14.03.2026 09:05";
        QTest::newRow("received A, name") << "receivedA" << 1 << 0 << 0 << "1250" << "Sayın ALİ VELİ KABUL";
        QTest::newRow("received A, kg") << "receivedA" << 0 << 1 << 0 << "1250" << "1250 Kg KABUL";
        // An empty amount drops the "Kg" part even when its flag is on.
        QTest::newRow("received A, empty amount") << "receivedA" << 0 << 1 << 0 << "" << "KABUL";
        QTest::newRow("received A, date") << "receivedA" << 0 << 0 << 1 << "" << "KABUL 14.03.2026 09:05";
        QTest::newRow("received A, none") << "receivedA" << 0 << 0 << 0 << "1250" << "KABUL";
        // Received B: the stored amount with two decimals, the stored appointment.
        QTest::newRow("received B, all") << "receivedB" << 1 << 1 << 1 << "1250,5"
                                         << "Sayın ALİ VELİ 1250,50 Kg  KABUL 14.03.2026 09:05";
        // Received B always puts a space before the acceptance text, even when no other part comes
        // before it.
        QTest::newRow("received B, none") << "receivedB" << 0 << 0 << 0 << "1250" << " KABUL";
        // Ready A and B.
        QTest::newRow("ready A, name") << "readyA" << 1 << 0 << 0 << "" << "Sayın ALİ VELİ HAZIR Fiş No :7000012";
        QTest::newRow("ready A") << "readyA" << 0 << 0 << 0 << "" << "HAZIR Fiş No :7000012";
        QTest::newRow("ready B delivery, name") << "readyB delivery" << 1 << 0 << 0 << ""
                                                << "Sayın ALİ VELİ HAZIR  Fiş No :7000012";
        QTest::newRow("ready B search, name") << "readyB search" << 1 << 0 << 0 << ""
                                              << "Sayın ALİ VELİ  HAZIR  Fiş No :7000012";
        QTest::newRow("ready B delivery") << "readyB delivery" << 0 << 0 << 0 << "" << " HAZIR  Fiş No :7000012";
        QTest::newRow("ready B search") << "readyB search" << 0 << 0 << 0 << "" << " HAZIR  Fiş No :7000012";
    }
    void templates()
    {
        QFETCH(QString, kind);
        QFETCH(int, isim);
        QFETCH(int, kg);
        QFETCH(int, tarih);
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        // A default SmsAccount with only the fields the templates read. The isim column drives
        // both the received and the ready name flags.
        SmsAccount a;
        a.mesajKabul = QStringLiteral("KABUL");
        a.mesajBitti = QStringLiteral("HAZIR");
        a.kabulIsim = a.bittIsim = isim == 1;
        a.kabulKg = kg == 1;
        a.kabulTarih = tarih == 1;
        const QString name = QStringLiteral("ALİ VELİ");
        const QDateTime when(QDate(2026, 3, 14), QTime(9, 5, 40));
        const QString no = QStringLiteral("7000012");
        QString got;
        // The receivedB branch dereferences Money::parse of the amount, so every receivedB row
        // carries an amount that parses.
        if (kind == QLatin1String("receivedA"))
            got = SmsTemplates::receivedA(a, name, amount, when.date(), when.time());
        else if (kind == QLatin1String("receivedB"))
            got = SmsTemplates::receivedB(a, name, *Money::parse(amount), when);
        else if (kind == QLatin1String("readyA"))
            got = SmsTemplates::readyA(a, name, no);
        else
            got = SmsTemplates::readyB(a, name, no,
                                       kind.endsWith(QLatin1String("search")) ? SmsTemplates::ReadyFrom::Search
                                                                              : SmsTemplates::ReadyFrom::Delivery);
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestSmsClient)
#include "tst_smsclient.moc"
