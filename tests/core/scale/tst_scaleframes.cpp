// Reading indicator frames: each format's lines, units, garbage, frames
// split across reads, and the stability of bare frames.
#include "scale/ScaleFrames.h"
#include "scale/ScaleSettings.h"
#include "scale/ScaleWeighing.h"

#include <QTest>


namespace {

// "12,345 S" per reading (S: stable, U: unstable, O: overload, ?unit: refused), "X" per garbled line.
QString summary(const QList<ScaleFrameReader::Frame>& frames)
{
    // Tokens follow frame order across all feeds, so a row's expected text lists readings in the
    // order feed returned them.
    QStringList out;
    for (const auto& f : frames) {
        // A frame with no reading is a line the reader could not parse; it shows as X.
        if (!f.reading) {
            out << QStringLiteral("X");
            continue;
        }
        const ScaleReading& r = *f.reading;
        // Overload is checked first, then a refused unit, so each frame shows as only one of
        // these; only a plain reading shows weight, stability and the net flag, e.g.
        // ST,NT,-0001.50kg gives "-1,5 S N".
        if (r.overload)
            out << QStringLiteral("O");
        else if (!r.refusedUnit.isEmpty())
            out << QStringLiteral("?") + r.refusedUnit;
        else
            out << r.kilograms.toPlainText() + (r.stable ? QStringLiteral(" S") : QStringLiteral(" U"))
                       + (r.net ? QStringLiteral(" N") : QString());
    }
    return out.join(QStringLiteral(" | "));
}

} // namespace

class TestScaleFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The labelled column picks the tagged layout or the bare one; the reads are byte chunks
    // passed to feed one after another, as a serial port delivers them.
    void frames_data()
    {
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QString>("expected");
        using L = QList<QByteArray>;
        QTest::newRow("etiketli sabit") << true << L{"ST,GS,+0012.345kg\r\n"} << QStringLiteral("12,345 S");
        QTest::newRow("etiketli oynuyor sonra sabit")
            << true << L{"US,GS,+0012.100kg\r\nUS,GS,+0012.300kg\r\nST,GS,+0012.340kg\r\n"}
            << QStringLiteral("12,1 U | 12,3 U | 12,34 S");
        // NT marks a net weight, and the sign is kept: -0001.50 becomes -1,5.
        QTest::newRow("etiketli net eksi") << true << L{"ST,NT,-0001.50kg\r\n"} << QStringLiteral("-1,5 S N");
        QTest::newRow("etiketli birim ayrı alanda") << true << L{"ST,GS,+  250.0, kg\r\n"}
                                                     << QStringLiteral("250 S");
        // Grams are divided by 1000: 012500 g is 12,5 kg.
        QTest::newRow("etiketli gram") << true << L{"ST,GS,+012500g\r\n"} << QStringLiteral("12,5 S");
        // Tons are multiplied by 1000: 1.25 t is 1250 kg.
        QTest::newRow("etiketli ton") << true << L{"ST,GS,+1.25t\r\n"} << QStringLiteral("1250 S");
        // A pound reading is not converted; it is returned with the unit refused.
        QTest::newRow("etiketli libre reddedilir") << true << L{"ST,GS,+0027.20lb\r\n"} << QStringLiteral("?lb");
        QTest::newRow("etiketli aşırı yük") << true << L{"OL,GS,+OL\r\n"} << QStringLiteral("O");
        QTest::newRow("satırlar arasında çöp")
            << true << L{"ST,GS,+0010.000kg\r\n\x02\xff\x13zz\r\nST,GS,+0011.000kg\r\n"}
            << QStringLiteral("10 S | X | 11 S");
        // The frame is cut inside fields and between CR and LF; the partial line is kept until the
        // line ends, so one frame comes out.
        QTest::newRow("parçalı okuma") << true << L{"ST,G", "S,+00", "12.5", "00kg\r", "\n"}
                                       << QStringLiteral("12,5 S");
        // A line without status tags is garbled in the labelled layout.
        QTest::newRow("etiketsiz satır etiketli biçimde bozuk") << true << L{"+0012.345 kg\r\n"}
                                                               << QStringLiteral("X");
        // Bare frames carry no stable flag; with the reader built for 3, a weight counts as stable
        // only on its third equal reading in a row.
        QTest::newRow("yalın üç eşit sabit")
            << false << L{"+0012.345 kg\r", "+0012.345 kg\r", "+0012.345 kg\r"}
            << QStringLiteral("12,345 U | 12,345 U | 12,345 S");
        // 12,4 repeats only twice before 12,5 arrives, so no reading reaches three.
        QTest::newRow("yalın oynuyor") << false << L{"+12.3\r\n+12.4\r\n+12.4\r\n+12.5\r\n"}
                                      << QStringLiteral("12,3 U | 12,4 U | 12,4 U | 12,5 U");
        // CR LF ends a bare line as CR alone does, and a number without a unit is read as
        // kilograms.
        QTest::newRow("yalın birimsiz CR LF") << false << L{"-0.5\r\n-0.5\r\n-0.5\r\n"}
                                             << QStringLiteral("-0,5 U | -0,5 U | -0,5 S");
        QTest::newRow("yalın gram") << false << L{"12345 g\r12345 g\r12345 g\r"}
                                   << QStringLiteral("12,345 U | 12,345 U | 12,345 S");
        QTest::newRow("yalın çöp") << false << L{"abc\r+1..2\r12kg3\r"} << QStringLiteral("X | X | X");
        // 200 digits with no line end are given up as one garbled frame.
        QTest::newRow("sonsuz satır atılır") << false << L{QByteArray(200, '7')} << QStringLiteral("X");
    }
    void frames()
    {
        QFETCH(bool, labelled);
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QString, expected);
        // The 3 is the count of equal bare readings needed for a stable one, as the bare rows
        // show.
        ScaleFrameReader reader(labelled, 3);
        QList<ScaleFrameReader::Frame> all;
        for (const QByteArray& r : reads)
            all += reader.feed(r);
        QCOMPARE(summary(all), expected);
        // garbled() must equal the number of X tokens, so each unparsed line is counted once.
        QCOMPARE(reader.garbled(), int(expected.count(QLatin1Char('X'))));
    }

    // What "TARTI" makes of a stable reading.
    void judge_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected"); // the weight taken, or the refusal
        QTest::newRow("alınır") << "12,5" << "300" << "" << "12,5";
        // A weight equal to the capacity is still taken; only above it is refused.
        QTest::newRow("kapasite sınırında") << "300" << "300" << "" << "300";
        QTest::newRow("kapasite üstü") << "300,5" << "300" << ""
                                        << "Tartılan 300,50 kg, terazinin kapasitesini (300,00 kg) aşıyor.";
        // With no capacity the limit is 9.999.999,00 kg, so ten million is refused.
        QTest::newRow("kapasite yok, en büyük miktar üstü") << "10000000" << "" << ""
            << "Tartılan 10.000.000,00 kg, terazinin kapasitesini (9.999.999,00 kg) aşıyor.";
        QTest::newRow("sıfır") << "0" << "300" << "" << "Terazide ağırlık yok.";
        QTest::newRow("eksi") << "-1,5" << "300" << ""
                              << "Terazi eksi ağırlık gösteriyor (-1,50 kg); darayı kontrol ediniz.";
        QTest::newRow("birim") << "27" << "300" << "lb"
            << "Terazinin birimi (lb) kullanılamıyor; teraziyi kg, g veya t gönderecek şekilde ayarlayınız.";
    }
    void judge()
    {
        QFETCH(QString, weight);
        QFETCH(QString, capacity);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        ScaleReading r;
        r.kilograms = *Money::parse(weight);
        // Marked stable so only the weight, capacity and unit decide the outcome.
        r.stable = true;
        r.refusedUnit = unit;
        // An empty capacity text stands for no capacity at all.
        const std::optional<Money> cap = capacity.isEmpty() ? std::nullopt : Money::parse(capacity);
        const WeighingOutcome o = ScaleWeighing::judge(r, cap);
        QCOMPARE(o.taken() ? o.kilograms.toPlainText() : o.outcome.text, expected);
    }

    // The settings' capacity and command checks.
    void settingsChecks()
    {
        ScaleSettings s;
        QVERIFY(!s.configured());
        // A default ScaleSettings is not configured and has nothing to refuse.
        QVERIFY(s.refusal().isEmpty());
        std::optional<Money> cap;
        auto typed = [](const char* text) { return AmountInput::fromField(QString::fromUtf8(text), 0); };
        // parseCapacity returns a refusal only on bad input: an empty field gives none and clears
        // the capacity, 300 sets it, 0 and abc are refused.
        QVERIFY(!ScaleSettings::parseCapacity(typed(""), cap) && !cap);
        QVERIFY(!ScaleSettings::parseCapacity(typed("300"), cap) && cap == Money::fromInt(300));
        QVERIFY(ScaleSettings::parseCapacity(typed("0"), cap).has_value());
        QVERIFY(ScaleSettings::parseCapacity(typed("abc"), cap).has_value());
        // The command must be one character: two characters, or none, give a refusal.
        s.command = QStringLiteral("PP");
        QVERIFY(!s.refusal().isEmpty());
        s.command = QString();
        QVERIFY(!s.refusal().isEmpty());
        // Each format's stored value must map back to the same format.
        for (const ScaleFormatInfo& f : ScaleFormats::all())
            QCOMPARE(ScaleFormats::fromStored(f.stored), f.format);
    }
};

QTEST_GUILESS_MAIN(TestScaleFrames)
#include "tst_scaleframes.moc"
