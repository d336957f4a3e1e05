// The scale on a pseudo-terminal: what one press of "TARTI" takes or
// refuses for each format's frame streams, the request/response exchange,
// and a line that is unplugged, held by another program or missing.
#include "ScalePty.h"
#include "scale/Scale.h"
#include "scale/ScaleTexts.h"
#include "scale/ScaleWeighing.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/file.h>

namespace {

ScaleSettings settingsFor(const QString& port, ScaleFormat format, const QString& capacity = QStringLiteral("300"))
{
    ScaleSettings s;
    s.port = port;
    s.format = format;
    if (!capacity.isEmpty())
        s.capacity = Money::parse(capacity);
    return s;
}

// The weight taken ("12,5") or the refusal.
QString shown(const WeighingOutcome& o)
{
    return o.taken() ? o.kilograms.toPlainText() : o.outcome.text;
}

QString weigh(ScaleWeighing& w, const std::function<void()>& meanwhile = {})
{
    QSignalSpy done(&w, &ScaleWeighing::finished);
    w.start();
    if (meanwhile)
        meanwhile();
    if (done.isEmpty() && !done.wait(10000))
        return QStringLiteral("(bitmedi)");
    return shown(done.takeFirst().at(0).value<WeighingOutcome>());
}

} // namespace

Q_DECLARE_METATYPE(WeighingOutcome)

class TestScale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<WeighingOutcome>(); }

    // A stream of frames after the press, written in pieces as they come.
    void stream_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<bool>("repeat"); // the chunks again and again until the outcome
        QTest::addColumn<QString>("expected");
        using L = QList<QByteArray>;
        const int E = int(ScaleFormat::Etiketli), Y = int(ScaleFormat::Yalin);
        QTest::newRow("sabit") << E << L{"ST,GS,+0012.500kg\r\n"} << false << QStringLiteral("12,5");
        QTest::newRow("oynuyor sonra sabit")
            << E << L{"US,GS,+0011.000kg\r\n", "US,GS,+0012.400kg\r\n", "ST,GS,+0012.450kg\r\n"} << false
            << QStringLiteral("12,45");
        QTest::newRow("eksi") << E << L{"ST,GS,-0002.000kg\r\n"} << false
                              << ScaleTexts::negative(QStringLiteral("-2,00"));
        QTest::newRow("sıfır") << E << L{"ST,GS,+0000.000kg\r\n"} << false << ScaleTexts::Zero;
        QTest::newRow("kapasite üstü") << E << L{"ST,GS,+0300.500kg\r\n"} << false
                                        << ScaleTexts::overCapacity(QStringLiteral("300,50"), QStringLiteral("300,00"));
        QTest::newRow("satırlar arasında çöp")
            << E << L{"\x13\x11garbage\r\n", "US,GS,+0012.000kg\r\n", "#!?\r\n", "ST,GS,+0012.000kg\r\n"} << false
            << QStringLiteral("12");
        QTest::newRow("gram") << E << L{"ST,GS,+012340g\r\n"} << false << QStringLiteral("12,34");
        QTest::newRow("bölünmüş satır") << E << L{"ST,GS,+00", "25.7", "50k", "g\r", "\n"} << false
                                         << QStringLiteral("25,75");
        QTest::newRow("hiç sabitlenmiyor") << E << L{"US,GS,+0012.000kg\r\n", "US,GS,+0012.100kg\r\n"} << true
                                            << ScaleTexts::notStable(QStringLiteral("12,10"));
        QTest::newRow("sessiz") << E << L{} << false << ScaleTexts::NotResponding;
        QTest::newRow("yalın sabit") << Y << L{"+0012.500 kg\r", "+0012.500 kg\r", "+0012.500 kg\r"} << false
                                     << QStringLiteral("12,5");
        QTest::newRow("yalın oynuyor sonra sabit")
            << Y << L{"+8.0\r\n", "+9.5\r\n", "+9.5\r\n", "+9.5\r\n"} << false << QStringLiteral("9,5");
        QTest::newRow("yalın eksi") << Y << L{"-1.0\r-1.0\r-1.0\r"} << false
                                    << ScaleTexts::negative(QStringLiteral("-1,00"));
        QTest::newRow("yalın libre") << Y << L{"+20.0 lb\r"} << false << ScaleTexts::unitRefused(QStringLiteral("lb"));
    }
    void stream()
    {
        QFETCH(int, format);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(bool, repeat);
        QFETCH(QString, expected);
        ScalePty pty;
        Scale scale;
        scale.configure(settingsFor(pty.path(), ScaleFormat(format)));
        QVERIFY2(scale.connected(), qPrintable(scale.problem()));
        ScaleWeighing weighing(scale);
        QTimer again;
        QObject::connect(&again, &QTimer::timeout, [&] {
            for (const QByteArray& c : chunks)
                pty.send(c);
        });
        const QString got = weigh(weighing, [&] {
            // Piece by piece, the event loop between them: the program reads them apart.
            for (const QByteArray& c : chunks) {
                pty.send(c);
                QTest::qWait(20);
            }
            if (repeat)
                again.start(100);
        });
        QCOMPARE(got, expected);
    }

    // The program asks with its command character and reads the answer.
    void requestResponse()
    {
        ScalePty pty;
        Scale scale;
        scale.configure(settingsFor(pty.path(), ScaleFormat::IstekEtiketli));
        QVERIFY(scale.connected());
        ScaleWeighing weighing(scale);

        // A late answer is taken.
        QCOMPARE(weigh(weighing, [&] {
                     QTRY_COMPARE(pty.received(), QByteArray("P"));
                     pty.forget();
                     QTest::qWait(600);
                     pty.send("ST,GS,+0040.000kg\r\n");
                 }),
                 QStringLiteral("40"));

        // An unstable answer makes the program ask again.
        QCOMPARE(weigh(weighing, [&] {
                     QTRY_COMPARE(pty.received(), QByteArray("P"));
                     pty.forget();
                     pty.send("US,GS,+0041.000kg\r\n");
                     QTRY_COMPARE(pty.received(), QByteArray("P"));
                     pty.forget();
                     pty.send("ST,GS,+0041.500kg\r\n");
                 }),
                 QStringLiteral("41,5"));

        // No answer: the scale does not respond, and nothing is taken.
        QCOMPARE(weigh(weighing), ScaleTexts::NotResponding);
        QCOMPARE(pty.received(), QByteArray("P"));
        pty.forget();

        // The bare answer needs two equal answers in a row.
        ScaleSettings bare = settingsFor(pty.path(), ScaleFormat::IstekYalin);
        bare.command = QStringLiteral("W");
        scale.configure(bare);
        QCOMPARE(weigh(weighing, [&] {
                     QTRY_COMPARE(pty.received(), QByteArray("W"));
                     pty.forget();
                     pty.send("+0015.000 kg\r\n");
                     QTRY_COMPARE(pty.received(), QByteArray("W"));
                     pty.forget();
                     pty.send("+0015.000 kg\r\n");
                 }),
                 QStringLiteral("15"));
    }

    // The adapter unplugged and plugged back: the line is opened again by
    // itself and the next press works.
    void unplugAndReplug()
    {
        ScalePty pty;
        Scale scale;
        scale.setRetryInterval(50);
        scale.configure(settingsFor(pty.path(), ScaleFormat::Etiketli));
        ScaleWeighing weighing(scale);
        QCOMPARE(weigh(weighing, [&] { pty.send("ST,GS,+0010.000kg\r\n"); }), QStringLiteral("10"));

        pty.unplug();
        QTRY_VERIFY(!scale.connected());
        // Meanwhile a press is refused at once with the reason.
        const QString refused = weigh(weighing);
        QVERIFY2(refused == ScaleTexts::Lost || refused == ScaleTexts::portMissing(pty.path()), qPrintable(refused));

        pty.plug();
        QTRY_VERIFY(scale.connected());
        QCOMPARE(weigh(weighing, [&] { pty.send("ST,GS,+0011.000kg\r\n"); }), QStringLiteral("11"));
    }

    // Unplugged while waiting: the press ends with the reason at once.
    void unplugWhileWaiting()
    {
        ScalePty pty;
        Scale scale;
        scale.configure(settingsFor(pty.path(), ScaleFormat::Etiketli));
        ScaleWeighing weighing(scale);
        QCOMPARE(weigh(weighing, [&] {
                     pty.send("US,GS,+0010.000kg\r\n");
                     QTest::qWait(20);
                     pty.unplug();
                 }),
                 ScaleTexts::Lost);
    }

    // A port another program holds is said plainly, and taken once freed.
    void heldByAnotherProgram()
    {
        ScalePty pty;
        const int other = ::open(pty.device().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        Scale scale;
        scale.setRetryInterval(50);
        scale.configure(settingsFor(pty.path(), ScaleFormat::Etiketli));
        QVERIFY(!scale.connected());
        QCOMPARE(scale.problem(), ScaleTexts::portHeld(pty.path()));
        ScaleWeighing weighing(scale);
        QCOMPARE(weigh(weighing), ScaleTexts::portHeld(pty.path()));
        ::close(other);
        QTRY_VERIFY(scale.connected());
    }

    // A port that is not there, and no port at all.
    void missingAndOff()
    {
        Scale scale;
        scale.configure(settingsFor(QStringLiteral("/dev/kalvero-terazi-yok"), ScaleFormat::Etiketli));
        QCOMPARE(scale.problem(), ScaleTexts::portMissing(QStringLiteral("/dev/kalvero-terazi-yok")));
        scale.configure(ScaleSettings{});
        QVERIFY(!scale.configured());
        QVERIFY(!scale.connected());
    }
};

QTEST_GUILESS_MAIN(TestScale)
#include "tst_scale.moc"
