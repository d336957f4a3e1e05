#include "TestDatabase.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "intake/IntakeSave.h"
#include "intake/WorkingList.h"
#include "report/PrintSink.h"
#include "settings/SettingsStore.h"

#include <QSqlQuery>
#include <QTest>
#include <QTextDocument>
#include <QThread>

namespace {

struct RecordingSink : PrintSink {
    QList<int> printed; // copies per print
    int previews = 0;
    void print(const QTextDocument&, const QString&, int copies) override { printed << copies; }
    void preview(const QTextDocument&, const QString&) override { ++previews; }
};

const QDateTime Now(QDate(2026, 12, 15), QTime(10, 15));

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<SettingsStore> settings;
    explicit Fixture(const QString& backend)
    {
        db = TestDatabase::open(backend, dir.path());
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("ayarlar")));
        settings->write(Setting::NakitSatisFisi, QStringLiteral("4"));
        settings->write(Setting::KrediKartSatisFisi, QStringLiteral("4"));
        settings->write(Setting::VeresiyeSatisFisi, QStringLiteral("4"));
        settings->write(Setting::CokluOdemeSatisFisi, QStringLiteral("4"));
        settings->write(Setting::TamamlaSatisFisi, QStringLiteral("4"));
        Clock::setFixed(Now);
    }
    qint64 customer(const QString& name, const QString& phone, const char* balance = "0")
    {
        return db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                        {QStringLiteral("TelefonNumarasi"), phone},
                                                        {QStringLiteral("ToplamBorc"), Money::parse(QString::fromLatin1(balance))->toDb()}});
    }
    // A form with two lines on the working list: 100 kg at 1,00 and 50 kg at 1,00.
    IntakeForm form(const QString& name = QStringLiteral("AHMET YILMAZ"), const QString& phone = QStringLiteral("05321112233"))
    {
        WorkingList list(*db);
        list.clear();
        list.add({0, QStringLiteral("KIRMA"), 1, Money::fromInt(1), true}, Money::fromInt(100));
        list.add({0, QStringLiteral("ELEME"), 2, Money::fromInt(1), false}, Money::fromInt(50));
        IntakeForm f;
        f.name = name;
        f.phone = phone;
        f.hazelnut = QStringLiteral("100");
        f.workingTotal = list.sumTotal();
        f.totalLabel = f.workingTotal.toText();
        f.delivery = QDateTime(QDate(2026, 12, 16), QTime(14, 30));
        f.moneyReceived = true;
        f.received = QStringLiteral("150");
        return f;
    }
    QVariant value(const QString& sql, const QVariantList& binds = {}) { return db->scalar(sql, binds); }
    Money money(const QString& sql, const QVariantList& binds = {}) { return Money::fromDb(value(sql, binds)); }
    int count(const QString& table) { return value(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt(); }
};

} // namespace

class TestIntakeSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::setFixed(QDateTime()); }

    void checksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty list first") << "" << "" << true << "" << "Üretim Yapılacak Hizmet Listeniz Boş.";
        QTest::newRow("name") << "" << "05" << false << "150" << "Müşteri Adı Boş Olamaz.";
        QTest::newRow("phone 05") << "A" << "05" << false << "150" << "Müşteri Telefon Boş Olamaz.";
        QTest::newRow("phone empty") << "A" << "" << false << "150" << "Müşteri Telefon Boş Olamaz.";
        QTest::newRow("phone 10 digits") << "A" << "0532111223" << false << "150" << "Müşteri Telefon Numarası 11 haneli olmalı.";
        QTest::newRow("phone 15") << "A" << "15321112233" << false << "150" << "Müşteri Telefon Numarası 05 ile başlamalı.";
        QTest::newRow("received empty") << "A" << "05321112233" << false << "" << "Para Alındı olarak işaretlemişsiniz ama Tutar Yazmamışsınız. Tutar Sıfırdan büyük olmalıdır.";
        QTest::newRow("received 0") << "A" << "05321112233" << false << "0" << "Para Alındı olarak işaretlemişsiniz ama Tutar Yazmamışsınız. Tutar Sıfırdan büyük olmalıdır.";
        QTest::newRow("all good") << "A" << "05321112233" << false << "1,5" << "";
    }
    void checksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(bool, emptyList);
        QFETCH(QString, received);
        QFETCH(QString, message);
        IntakeForm f;
        f.name = name;
        f.phone = phone;
        f.workingTotal = emptyList ? Money() : Money::fromInt(10);
        f.moneyReceived = true;
        f.received = received;
        const auto r = IntakeSave::check(f);
        QCOMPARE(r ? r->message : QString(), message);
    }

    void receiptNumbers_data() { TestDatabase::addBackendRows(); }
    void receiptNumbers()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        // An empty order table starts at 7000001 whatever the setting says.
        fx.settings->write(Setting::HizmetNo, QStringLiteral("7000500"));
        QCOMPARE(IntakeSave::post(*fx.db, *fx.settings, fx.form(), PaymentPath::Nakit).receiptNo, 7000001);
        QCOMPARE(fx.settings->read(Setting::HizmetNo), QStringLiteral("7000001"));
        QCOMPARE(IntakeSave::post(*fx.db, *fx.settings, fx.form(), PaymentPath::Kart).receiptNo, 7000002);
        // Settings reset: the cash path would start again at 7000001, but a
        // number on an order is never issued twice.
        fx.settings->remove(Setting::HizmetNo);
        QCOMPARE(IntakeSave::post(*fx.db, *fx.settings, fx.form(), PaymentPath::Nakit).receiptNo, 7000003);
        fx.settings->remove(Setting::HizmetNo);
        QCOMPARE(IntakeSave::post(*fx.db, *fx.settings, fx.form(), PaymentPath::TeslimAl).receiptNo, 7000004);
        // Another counter's numbers are skipped too.
        fx.settings->write(Setting::HizmetNo, QStringLiteral("7000002"));
        QCOMPARE(IntakeSave::post(*fx.db, *fx.settings, fx.form(), PaymentPath::Veresiye).receiptNo, 7000005);
        QCOMPARE(fx.value(QStringLiteral("SELECT count(DISTINCT \"HizmetNo\") FROM \"uretim_hizmet\"")).toInt(), 5);
    }

    void customerStepAndBalances_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("path");
        QTest::addColumn<bool>("chosen");     // the picker filled MusteriNoGizli
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<bool>("sameCustomer"); // the order went to the existing record
        QTest::addColumn<QString>("balance");   // the order customer's balance after
        QTest::addColumn<QString>("movementDebt");
        for (const QString& b : TestDatabase::backends()) {
            auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(b + QLatin1Char(' ') + QLatin1String(tag))); };
            const int N = int(PaymentPath::Nakit), K = int(PaymentPath::Kart), V = int(PaymentPath::Veresiye), T = int(PaymentPath::TeslimAl);
            *row("cash, chosen") << b << N << true << "AHMET YILMAZ" << true << "20,00" << "150,00";
            *row("cash, new") << b << N << false << "AHMET YILMAZ" << false << "0,00" << "150,00";
            *row("card, chosen") << b << K << true << "AHMET YILMAZ" << true << "20,00" << "150,00";
            *row("credit, chosen") << b << V << true << "AHMET YILMAZ" << true << "170,00" << "150,00";
            *row("credit, new") << b << V << false << "AHMET YILMAZ" << false << "150,00" << "150,00";
            *row("take in, typed match") << b << T << false << "AHMET YILMAZ" << true << "170,00" << "0,00";
            *row("take in, other spelling") << b << T << false << "AHMET YILMAS" << false << "0,00" << "0,00";
        }
    }
    void customerStepAndBalances()
    {
        QFETCH(QString, backend);
        QFETCH(int, path);
        QFETCH(bool, chosen);
        QFETCH(QString, typedName);
        QFETCH(bool, sameCustomer);
        QFETCH(QString, balance);
        QFETCH(QString, movementDebt);
        Fixture fx(backend);
        const qint64 existing = fx.customer(QStringLiteral("AHMET YILMAZ"), QStringLiteral("05321112233"), "20");
        IntakeForm f = fx.form(typedName);
        if (chosen)
            f.customerNo = QString::number(existing);
        const SavedOrder s = IntakeSave::post(*fx.db, *fx.settings, f, PaymentPath(path));
        QCOMPARE(s.customerNo == existing, sameCustomer);
        QCOMPARE(fx.count(QStringLiteral("Musteriler")), sameCustomer ? 1 : 2);
        QCOMPARE(fx.money(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?"), {s.customerNo}).toText(), balance);
        QSqlQuery m = fx.db->exec(QStringLiteral("SELECT \"Borc\", \"Bakiye\", \"MusteriNo\", \"SatisNo\", \"Aciklama\", \"HareketTipi\", \"islemTipi\", \"FindikMiktari\" FROM \"cariHareketleri\""));
        QVERIFY(m.next());
        QCOMPARE(Money::fromDb(m.value(0)).toText(), movementDebt);
        QCOMPARE(Money::fromDb(m.value(1)).toText(), balance);
        QCOMPARE(m.value(2).toString(), QString::number(s.customerNo));
        QCOMPARE(m.value(3).toString(), QString::number(s.receiptNo));
        QCOMPARE(m.value(4).toString(), QStringLiteral("%1 nolu Hizmet.").arg(s.receiptNo));
        QCOMPARE(m.value(5).toString(), QStringLiteral("Üretim Hizmet"));
        QCOMPARE(m.value(6).toString(), IntakeSave::paymentKind(PaymentPath(path)));
        QCOMPARE(Money::fromDb(m.value(7)), Money::fromInt(100));
    }

    void orderRecordAndLines_data() { TestDatabase::addBackendRows(); }
    void orderRecordAndLines()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        IntakeForm f = fx.form();
        f.discount = QStringLiteral("10");
        f.totalLabel = QStringLiteral("140,00");
        f.note = QStringLiteral("KAVRULMUŞ İSTENİYOR");
        const SavedOrder s = IntakeSave::post(*fx.db, *fx.settings, f, PaymentPath::Veresiye);
        QSqlQuery o = fx.db->exec(QStringLiteral(
            "SELECT \"Tutar\", \"indirim\", \"nakit\", \"kart\", \"borc\", \"ParaAlindi\", \"Hazir\", \"Teslimat\", "
            "\"islemTipi\", \"VerilisTarihi\", \"TeslimatTarihi\", \"TamamlamaTarihi\", \"SMS\", \"SiparisNotu\", "
            "\"FindikMiktari\", \"MusteriTelefon\" FROM \"uretim_hizmet\""));
        QVERIFY(o.next());
        QCOMPARE(Money::fromDb(o.value(0)).toText(), QStringLiteral("140,00"));
        QCOMPARE(Money::fromDb(o.value(1)).toText(), QStringLiteral("10,00"));
        QVERIFY(o.value(2).isNull());
        QVERIFY(o.value(3).isNull());
        QCOMPARE(Money::fromDb(o.value(4)).toText(), QStringLiteral("140,00"));
        QCOMPARE(o.value(5).toInt(), 1); // money received switch on
        QCOMPARE(o.value(6).toInt(), 0);
        QCOMPARE(o.value(7).toInt(), 0);
        QCOMPARE(o.value(8).toString(), QStringLiteral("Veresiye"));
        QCOMPARE(Database::dateTimeFrom(o.value(9)), Now);
        QCOMPARE(Database::dateTimeFrom(o.value(10)), f.delivery);
        QCOMPARE(Database::dateTimeFrom(o.value(11)), QDateTime(Now.date().addDays(365), QTime(0, 0)));
        QCOMPARE(o.value(12).toInt(), 1);
        QCOMPARE(o.value(13).toString(), f.note);
        QCOMPARE(Money::fromDb(o.value(14)), Money::fromInt(100));
        QCOMPARE(o.value(15).toString(), f.phone);
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM \"uretim_hizmette_islemler\" WHERE \"HizmetNo\"=?"), {s.receiptNo}).toInt(), 2);
        QCOMPARE(fx.value(QStringLiteral("SELECT \"IslemAdi\" FROM \"uretim_hizmette_islemler\" ORDER BY \"ID\"")).toString(), QStringLiteral("KIRMA"));
        // Business profile: capacity taken and the last appointment.
        QCOMPARE(fx.money(QStringLiteral("SELECT \"ToplamKapasite\" FROM \"Ureticiler\"")), Money::fromInt(100));
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"DetaliSonRandevuTarihi\" FROM \"Ureticiler\""))), f.delivery);
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"SonRandevuTarihi\" FROM \"Ureticiler\""))).date(), f.delivery.date());
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"SonRandevuSaati\" FROM \"Ureticiler\""))).time(), f.delivery.time());

        // Torpilli keeps the shown last appointment but still queues the next one.
        IntakeForm g = fx.form();
        g.torpilli = true;
        g.delivery = f.delivery.addDays(3);
        IntakeSave::post(*fx.db, *fx.settings, g, PaymentPath::Nakit);
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"SonRandevuTarihi\" FROM \"Ureticiler\""))).date(), f.delivery.date());
        QCOMPARE(Database::dateTimeFrom(fx.value(QStringLiteral("SELECT \"DetaliSonRandevuTarihi\" FROM \"Ureticiler\""))), g.delivery);
        QCOMPARE(fx.money(QStringLiteral("SELECT \"ToplamKapasite\" FROM \"Ureticiler\"")), Money::fromInt(200));
    }

    void splitPayment_data() { TestDatabase::addBackendRows(); }
    void splitPayment()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        IntakeForm f = fx.form();
        f.totalLabel = QStringLiteral("1.080,00");
        f.cashPart = QStringLiteral("1050");
        f.creditPart = QStringLiteral("30");
        const SavedOrder s = IntakeSave::post(*fx.db, *fx.settings, f, PaymentPath::Coklu);
        QSqlQuery o = fx.db->exec(QStringLiteral("SELECT \"nakit\", \"kart\", \"borc\", \"ParaAlindi\", \"islemTipi\" FROM \"uretim_hizmet\""));
        QVERIFY(o.next());
        QCOMPARE(Money::fromDb(o.value(0)), Money::fromInt(1050));
        QVERIFY(o.value(1).isNull());
        QCOMPARE(Money::fromDb(o.value(2)), Money::fromInt(30));
        QCOMPARE(o.value(3).toInt(), 1);
        QCOMPARE(o.value(4).toString(), QStringLiteral("Çoklu Ödeme"));
        QCOMPARE(fx.money(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\"")), Money::fromInt(30));
        QCOMPARE(fx.value(QStringLiteral("SELECT \"Aciklama\" FROM \"cariHareketleri\"")).toString(),
                 QStringLiteral("%1 nolu Hizmet, Bölünmüş Ödeme, NAKİT:1.050,00, BORÇ:30,00").arg(s.receiptNo));
        QCOMPARE(fx.money(QStringLiteral("SELECT \"Borc\" FROM \"cariHareketleri\"")), Money::fromInt(1080));
    }

    void notANumberWritesNothing_data() { TestDatabase::addBackendRows(); }
    void notANumberWritesNothing()
    {
        QFETCH(QString, backend);
        Fixture fx(backend);
        for (const QString& bad : {QStringLiteral("12,5,1"), QString()}) {
            IntakeForm f = fx.form();
            f.hazelnut = bad;
            QVERIFY_THROWS_EXCEPTION(PostingRefused, IntakeSave::post(*fx.db, *fx.settings, f, PaymentPath::Veresiye));
        }
        IntakeForm f = fx.form();
        f.creditPart = QStringLiteral("a");
        QVERIFY_THROWS_EXCEPTION(PostingRefused, IntakeSave::post(*fx.db, *fx.settings, f, PaymentPath::Coklu));
        for (const char* t : {"Musteriler", "uretim_hizmet", "uretim_hizmette_islemler", "cariHareketleri"})
            QCOMPARE(fx.count(QString::fromLatin1(t)), 0);
        QCOMPARE(fx.money(QStringLiteral("SELECT \"ToplamKapasite\" FROM \"Ureticiler\"")), Money());
        QCOMPARE(fx.settings->read(Setting::HizmetNo), QString());
    }

    void printModes()
    {
        Fixture fx(QStringLiteral("sqlite"));
        RecordingSink sink;
        IntakeForm f = fx.form();
        // "4": no receipt, Tablo3 untouched.
        fx.db->insert(QStringLiteral("Tablo3"), {{QStringLiteral("Alan1"), QStringLiteral("önceki")}});
        IntakeSave::printReceipt(*fx.db, *fx.settings, sink, f, 7000001, PaymentPath::Nakit);
        QCOMPARE(sink.printed.size() + sink.previews, 0);
        QCOMPARE(fx.value(QStringLiteral("SELECT \"Alan1\" FROM \"Tablo3\"")).toString(), QStringLiteral("önceki"));
        // "1": printed with YazdirmaAdedi copies (1 when empty).
        fx.settings->write(Setting::KrediKartSatisFisi, QStringLiteral("1"));
        IntakeSave::printReceipt(*fx.db, *fx.settings, sink, f, 7000001, PaymentPath::Kart);
        fx.settings->write(Setting::YazdirmaAdedi, QStringLiteral("2"));
        IntakeSave::printReceipt(*fx.db, *fx.settings, sink, f, 7000001, PaymentPath::Kart);
        QCOMPARE(sink.printed, (QList<int>{1, 2}));
        // Empty or unknown: preview.
        fx.settings->remove(Setting::VeresiyeSatisFisi);
        IntakeSave::printReceipt(*fx.db, *fx.settings, sink, f, 7000001, PaymentPath::Veresiye);
        fx.settings->write(Setting::VeresiyeSatisFisi, QStringLiteral("9"));
        IntakeSave::printReceipt(*fx.db, *fx.settings, sink, f, 7000001, PaymentPath::Veresiye);
        QCOMPARE(sink.previews, 2);
        QCOMPARE(fx.count(QStringLiteral("Tablo3")), 0);
    }

    void reprintLast()
    {
        Fixture fx(QStringLiteral("sqlite"));
        RecordingSink sink;
        ScriptedMessages messages;
        fx.settings->write(Setting::NakitSatisFisi, QStringLiteral("1"));
        fx.settings->write(Setting::YazdirmaAdedi, QStringLiteral("3"));
        IntakeForm f = fx.form();
        const SavedOrder s = IntakeSave::post(*fx.db, *fx.settings, f, PaymentPath::Nakit);
        IntakeSave::printReceipt(*fx.db, *fx.settings, sink, f, s.receiptNo, PaymentPath::Nakit);
        // Lines still on the working list: refused, nothing printed.
        IntakeSave::reprintLast(*fx.db, *fx.settings, sink, messages);
        QCOMPARE(messages.last(), IntakeSave::ReprintBusyMessage);
        QCOMPARE(sink.printed, (QList<int>{3}));
        WorkingList(*fx.db).clear();
        IntakeSave::reprintLast(*fx.db, *fx.settings, sink, messages);
        QCOMPARE(sink.printed, (QList<int>{3, 3}));
        QCOMPARE(fx.count(QStringLiteral("gecici_uretim_hizmet")), 0);
        QCOMPARE(fx.count(QStringLiteral("Tablo3")), 0);
    }

    void twoCountersSaveAtOnce_data() { TestDatabase::addBackendRows(); }
    void twoCountersSaveAtOnce()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        QString target;
        if (backend == QLatin1String("postgres")) {
            target = TestDatabase::newPostgresDatabase();
            Database::openPostgres(target)->migrate();
        } else {
            target = dir.filePath(QStringLiteral("shared.db"));
            Database::openSqlite(target)->migrate();
        }
        Clock::setFixed(Now);
        // Each counter has its own settings (its own receipt counter) and its
        // own connection; both post 15 orders at the same time.
        QList<int> numbers[2];
        QString errors[2];
        QList<QThread*> threads;
        for (int c = 0; c < 2; ++c) {
            threads << QThread::create([&, c] {
                try {
                    auto db = backend == QLatin1String("postgres") ? Database::openPostgres(target) : Database::openSqlite(target);
                    SettingsStore settings(dir.filePath(QStringLiteral("counter%1").arg(c)));
                    for (int i = 0; i < 15; ++i) {
                        IntakeForm f;
                        f.name = QStringLiteral("KASA %1").arg(c);
                        f.phone = QStringLiteral("05321112233");
                        f.hazelnut = QStringLiteral("10");
                        f.totalLabel = QStringLiteral("10,00");
                        f.delivery = Now.addDays(1);
                        numbers[c] << IntakeSave::post(*db, settings, f, PaymentPath::Nakit).receiptNo;
                    }
                } catch (const std::exception& e) {
                    errors[c] = QString::fromUtf8(e.what());
                }
            });
        }
        for (QThread* t : threads)
            t->start();
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        QSet<int> all;
        for (const auto& list : numbers)
            for (int n : list)
                all.insert(n);
        QCOMPARE(all.size(), 30);
    }
};

QTEST_MAIN(TestIntakeSave)
#include "tst_intakesave.moc"
