/*
 * Exercises the intake panel end to end through its own widgets: customer lookup, amounts,
 * operation lines, discount, payment and save, the SMS sent after a save, the customer picker,
 * capacity warnings and error display. Env builds a UiShop on SQLite at a fixed time and swaps in
 * a fixed connectivity. It then creates the panel, runs the panel's setup calls, shows it active,
 * and offers helpers that find children by name and abort the run on a missing one. Checks read
 * labels, grids, the scripted messages, the recorded printer and the tables a save writes. cleanup
 * clears the fixed clock and any override cursor a slot leaves behind.
 */
#include "report/RecordingPrintSink.h"
#include "../UiShop.h"
#include "TypeText.h"
#include "FakeSmsGateway.h"
#include "sms/Connectivity.h"
#include <QPlainTextEdit>
#include <QDialog>
#include "accounts/TFormCARI_LISTESI.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "intake/Appointment.h"
#include "intake/IntakePanel.h"
#include "AppContext.h"
#include "settings/SettingsStore.h"
#include "widgets/TFormTUTARGIR.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

namespace {
// Every Env pins the clock to this moment, so proposed appointment dates and default times are
// fixed.
const QDateTime Now(QDate(2026, 12, 15), QTime(10, 15)); // a Tuesday
}

class TestIntakePanel : public QObject {
    Q_OBJECT

    struct Env : UiShop {
        // Owned by Env and built in the constructor body, after ctx.connectivity already points at
        // online.
        std::unique_ptr<IntakePanel> panel;
        // Counts loadPanelRefreshNeeded signals; a save is expected to raise it at least once.
        int refreshes = 0;
        FixedConnectivity online;
        Env() : UiShop(QStringLiteral("sqlite"), Now)
        {
            // Set before the panel is created, so the panel is built with the fixed connectivity.
            ctx.connectivity = &online;
            panel = std::make_unique<IntakePanel>(ctx);
            // Setup the panel needs before use: operation buttons, delivery pickers, template
            // captions and the order note setting.
            panel->buildOperationButtons();
            panel->resetDeliveryPickers();
            panel->captionTemplateButtons();
            panel->applyOrderNoteSetting();
            QObject::connect(panel.get(), &IntakePanel::loadPanelRefreshNeeded, [this] { ++refreshes; });
            panel->resize(1024, 560);
            panel->show();
            panel->activateWindow();
            // An inactive window only logs a warning; checks that depend on focus may then fail,
            // but the rest still runs.
            if (!QTest::qWaitForWindowActive(panel.get()))
                qWarning("panel window not active");
        }
        template <class T>
        T* find(const QString& name)
        {
            // A missing widget aborts the run with qFatal, so callers never receive null.
            T* w = panel->findChild<T*>(name);
            if (!w)
                qFatal("no widget %s", qPrintable(name));
            return w;
        }
        QLineEdit* edit(const char* name) { return find<QLineEdit>(QString::fromLatin1(name)); }
        QPushButton* button(const QString& name) { return find<QPushButton>(name); }
        QString label(const char* name) { return find<QLabel>(QString::fromLatin1(name))->text(); }
        // Clears the field with select-all and Backspace, then types key by key, so the field's
        // key handlers and formatting see the change as if typed.
        void type(const char* field, const QString& text)
        {
            QLineEdit* e = edit(field);
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            typeText(e, text);
        }
        // Operation buttons are found by their islemAdi property inside ButtonGroup1, not by
        // object name.
        QPushButton* operation(const QString& name)
        {
            for (QPushButton* b : find<QWidget>(QStringLiteral("ButtonGroup1"))->findChildren<QPushButton*>())
                if (b->property("islemAdi").toString() == name)
                    return b;
            qFatal("no operation %s", qPrintable(name));
        }
        QVariant value(const QString& sql) { return db->scalar(sql); }
    };

private Q_SLOTS:
    // Override cursors can stack, so each is restored until none is left; saveChecksFocusTheField
    // checks that none remains after a refused save.
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void typeCustomerAmountTwoOperationsAndSaveCash()
    {
        Env e;
        // The phone field starts with 05 already filled in.
        QCOMPARE(e.edit("Edit5")->text(), QStringLiteral("05"));
        e.type("comboMusteriAdi", QStringLiteral("ışık istanbul"));
        QCOMPARE(e.edit("comboMusteriAdi")->text(), QStringLiteral("IŞIK İSTANBUL"));
        e.type("Edit5", QStringLiteral("05321112233"));
        e.type("Edit6", QStringLiteral("1000"));
        // Given / remaining, the operation amount and the appointment follow the amount.
        QCOMPARE(e.label("kalanMiktar"), QStringLiteral("1.000,00"));
        QCOMPARE(e.label("olanMiktar"), QStringLiteral("1.000,00"));
        QCOMPARE(e.edit("Edit26")->text(), QStringLiteral("1000"));
        // The appointment proposed for an amount of 1000 falls two days after Now, at 08:30.
        QCOMPARE(e.find<QDateEdit>(QStringLiteral("DateTimePicker1"))->date(), QDate(2026, 12, 17));
        QCOMPARE(e.find<QTimeEdit>(QStringLiteral("sTimePicker1"))->time(), QTime(8, 30));

        // KIRMA prices 1000 at 1,50 = 1500 and uses the whole lot, leaving 0. The ×20 button sets
        // the next amount to 20, and ELEME adds 20 × 0,50 = 10, for a total of 1.510,00.
        QTest::mouseClick(e.operation(QStringLiteral("KIRMA")), Qt::LeftButton); // 1000 × 1,50, uses the lot
        QCOMPARE(e.label("kalanMiktar"), QStringLiteral("0,00"));
        QTest::mouseClick(e.button(QStringLiteral("btnCarpan20")), Qt::LeftButton);
        QCOMPARE(e.edit("Edit26")->text(), QStringLiteral("20"));
        QTest::mouseClick(e.operation(QStringLiteral("ELEME")), Qt::LeftButton); // 20 × 0,50
        QCOMPARE(e.find<QTableView>(QStringLiteral("DBGrid1"))->model()->rowCount(), 2);
        QCOMPARE(e.label("labelToplamTutar"), QStringLiteral("1.510,00"));

        // Cash is offered once the money-received switch is on; it receives the total.
        QVERIFY(!e.button(QStringLiteral("btnNakit"))->isVisible());
        // Turning sSlider1 on shows btnNakit, hides btnUrunuTeslimAl and prefills Edit2 with the
        // 1510 total.
        QTest::mouseClick(e.button(QStringLiteral("sSlider1")), Qt::LeftButton);
        QVERIFY(e.button(QStringLiteral("btnNakit"))->isVisible());
        QVERIFY(!e.button(QStringLiteral("btnUrunuTeslimAl"))->isVisible());
        QCOMPARE(e.edit("Edit2")->text(), QStringLiteral("1510"));
        QTest::mouseClick(e.button(QStringLiteral("btnNakit")), Qt::LeftButton);

        // No message box appears: the save is confirmed through transientNotice, and the first
        // order gets receipt number 7000001.
        QCOMPARE(e.messages.texts(), QStringList());
        // The save is confirmed without a tap.
        auto* notice = e.panel->window()->findChild<QLabel*>(QStringLiteral("transientNotice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Sipariş kaydedildi. Fiş No: 7000001"));
        // The stored order holds the number, the upper-cased name, the 1510 total, Nakit as its
        // type, the paid flag and the proposed appointment time.
        QSqlQuery o = e.db->exec(QStringLiteral("SELECT \"HizmetNo\", \"MusteriAdi\", \"Tutar\", \"islemTipi\", \"ParaAlindi\", \"TeslimatTarihi\" FROM \"uretim_hizmet\""));
        QVERIFY(o.next());
        QCOMPARE(o.value(0).toInt(), 7000001);
        QCOMPARE(o.value(1).toString(), QStringLiteral("IŞIK İSTANBUL"));
        QCOMPARE(Money::fromDb(o.value(2)).toText(), QStringLiteral("1.510,00"));
        QCOMPARE(o.value(3).toString(), QStringLiteral("Nakit"));
        QCOMPARE(o.value(4).toInt(), 1);
        QCOMPARE(Database::dateTimeFrom(o.value(5)), QDateTime(QDate(2026, 12, 17), QTime(8, 30)));
        // One stored operation row for each of the two lines.
        QCOMPARE(e.value(QStringLiteral("SELECT count(*) FROM \"uretim_hizmette_islemler\"")).toInt(), 2);
        // The cash receipt is previewed while its print mode is not set.
        QCOMPARE(e.printer.jobs().size(), 1);
        QVERIFY(e.printer.jobs().first().preview);
        QVERIFY(e.printer.jobs().first().text.contains(QStringLiteral("IŞIK İSTANBUL")));
        // The panel is reset and the load panel refreshed.
        QCOMPARE(e.edit("comboMusteriAdi")->text(), QString());
        QCOMPARE(e.edit("Edit5")->text(), QStringLiteral("05"));
        QCOMPARE(e.label("labelToplamTutar"), QStringLiteral("0,00"));
        // The temporary lines table is emptied by the save.
        QCOMPARE(e.value(QStringLiteral("SELECT count(*) FROM \"gecici_uretim_hizmet\"")).toInt(), 0);
        QVERIFY(e.refreshes >= 1);
        QVERIFY(!e.button(QStringLiteral("btnNakit"))->isVisible());
    }

    void operationAmountTakesTheHazelnutAsTyped()
    {
        Env e;
        // A decimal lot of 12,50 is copied, comma and all, to the operation amount and to the
        // remaining amount.
        e.type("Edit6", QStringLiteral("12,50"));
        QCOMPARE(e.edit("Edit26")->text(), QStringLiteral("12,50"));
        QCOMPARE(e.label("kalanMiktar"), QStringLiteral("12,50"));
    }

    void discountAndLineRules()
    {
        Env e;
        // 100 kg of KURUTMA at 1,00 gives 100, and a discount of 10 leaves 90,00; ELEME on 40 then
        // adds 20, for 110,00.
        e.type("Edit6", QStringLiteral("100"));
        e.type("Edit26", QStringLiteral("100"));
        QTest::mouseClick(e.operation(QStringLiteral("KURUTMA")), Qt::LeftButton); // 100 × 1,00
        e.type("Edit1", QStringLiteral("10"));
        QCOMPARE(e.label("labelToplamTutar"), QStringLiteral("90,00"));
        e.type("Edit26", QStringLiteral("40"));
        QTest::mouseClick(e.operation(QStringLiteral("ELEME")), Qt::LeftButton); // 40 × 0,50 = 20
        // The total is always the lines less the discount: what the order stores.
        QCOMPARE(e.label("labelToplamTutar"), QStringLiteral("110,00"));

        // The keypad changes the current line's amount; the remaining amount
        // is recomputed from every line.
        e.find<QTableView>(QStringLiteral("DBGrid1"))->selectRow(0);
        // The keypad opens modal. Pressing OK while it is empty shows its EmptyMessage and leaves
        // the keypad open.
        QTest::mouseClick(e.button(QStringLiteral("btnSatirMiktar")), Qt::LeftButton);
        auto* pad = qobject_cast<TFormTUTARGIR*>(QApplication::activeModalWidget());
        QVERIFY(pad);
        QCOMPARE(pad->windowTitle(), QStringLiteral("TUTAR GİR - Satır Miktarı")); // says what it changes
        QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        QCOMPARE(e.messages.last(), TFormTUTARGIR::EmptyMessage);
        // A comma as the first key is not taken, so the keys , 5 0 , 5 give 50,5.
        for (const char* k : {"tus_,", "tus_5", "tus_0", "tus_,", "tus_5"})
            QTest::mouseClick(pad->findChild<QPushButton*>(QString::fromLatin1(k)), Qt::LeftButton);
        QCOMPARE(pad->entry()->text(), QStringLiteral("50,5"));
        QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("btnTamam")), Qt::LeftButton);
        QCOMPARE(e.label("labelToplamTutar"), QStringLiteral("60,50")); // 50,5 + 20 − 10
        QCOMPARE(e.label("kalanMiktar"), QStringLiteral("9,50"));        // 100 − 50,5 − 40

        // Deleting every line, then once more.
        auto* grid = e.find<QTableView>(QStringLiteral("DBGrid1"));
        grid->selectRow(1);
        QTest::mouseClick(e.button(QStringLiteral("btnSatirSil")), Qt::LeftButton);
        grid->selectRow(0);
        QTest::mouseClick(e.button(QStringLiteral("btnSatirSil")), Qt::LeftButton);
        // With both lines gone the discount of 10 still applies, so the total shows -10,00.
        QCOMPARE(e.label("labelToplamTutar"), QStringLiteral("-10,00"));
        // Clearing first ensures last() can only be the empty-list message raised by the extra
        // delete.
        e.messages.clear();
        QTest::mouseClick(e.button(QStringLiteral("btnSatirSil")), Qt::LeftButton);
        QCOMPARE(e.messages.last(), QStringLiteral("Üretim Yapılacak Hizmet Listeniz Boş."));

        // No hazelnut amount: the operation is refused.
        e.type("Edit6", QString());
        QTest::mouseClick(e.operation(QStringLiteral("ELEME")), Qt::LeftButton);
        QCOMPARE(e.messages.last(), QStringLiteral("Lütfen Önce Fındık Miktarı Giriniz."));
    }

    void customerSearches()
    {
        Env e;
        // Inserts one customer and returns its id; a BabaAdi of "1" is what draws the blacklist
        // refusal checked below.
        auto add = [&](const QString& name, const QString& phone, const QString& flag, const QString& note) {
            return e.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                              {QStringLiteral("TelefonNumarasi"), phone},
                                                              {QStringLiteral("BabaAdi"), flag},
                                                              {QStringLiteral("Aciklama"), note}});
        };
        add(QStringLiteral("KARA MEHMET"), QStringLiteral("05329998877"), QStringLiteral("1"), QString());
        const qint64 ali = add(QStringLiteral("ALİ O'NEİL"), QStringLiteral("05321234567"), QStringLiteral("0"), QStringLiteral("Borcu var"));
        add(QStringLiteral("AYŞE DEMİR"), QStringLiteral("05301112233"), QString(), QString());
        add(QStringLiteral("AYŞE KAYA"), QStringLiteral("05301112244"), QString(), QString());
        // One account movement for ALİ O'NEİL, which gives him a receipt count of 1.
        e.db->insert(QStringLiteral("cariHareketleri"), {{QStringLiteral("MusteriNo"), QString::number(ali)},
                                                        {QStringLiteral("FindikMiktari"), Money::fromInt(250).toDb()}});
        // The sentinel values "-" and -1 show whether each signal fired at all.
        QString warning = QStringLiteral("-");
        int receipts = -1;
        QObject::connect(e.panel.get(), &IntakePanel::customerWarning, [&](const QString& n) { warning = n; });
        QObject::connect(e.panel.get(), &IntakePanel::customerTotals, [&](bool, int r, Money) { receipts = r; });

        // One blacklisted match: refused, the name emptied.
        e.type("comboMusteriAdi", QStringLiteral("kara"));
        // Return starts the search; a single blacklisted match is refused and the name field
        // emptied.
        QTest::keyClick(e.edit("comboMusteriAdi"), Qt::Key_Return);
        QCOMPARE(e.messages.last(), QStringLiteral("Cari/Müşteri Kara Listede Olduğundan İşlem Yapılmasına İzin Verilemiyor."));
        QCOMPARE(e.edit("comboMusteriAdi")->text(), QString());

        // One match (an apostrophe in the name): filled in with its warning and totals.
        e.type("comboMusteriAdi", QStringLiteral("o'neil"));
        QTest::keyClick(e.edit("comboMusteriAdi"), Qt::Key_Return);
        QCOMPARE(e.edit("comboMusteriAdi")->text(), QStringLiteral("ALİ O'NEİL"));
        QCOMPARE(e.edit("Edit5")->text(), QStringLiteral("05321234567"));
        QCOMPARE(e.panel->session().customerNo(), std::optional<qint64>(ali));
        QCOMPARE(warning, QStringLiteral("Borcu var"));
        QCOMPARE(receipts, 1);

        // Several matches: the picker opens with the name searched.
        e.type("comboMusteriAdi", QStringLiteral("ayşe"));
        QTest::keyClick(e.edit("comboMusteriAdi"), Qt::Key_Return);
        auto* picker = qobject_cast<TFormCARI_LISTESI*>(QApplication::activeModalWidget());
        QVERIFY(picker);
        // Both AYŞE rows are listed. Picking row 1 fills AYŞE KAYA, whose empty note clears the
        // warning.
        QCOMPARE(picker->rowCount(), 2);
        picker->pickRow(1);
        QCOMPARE(e.edit("comboMusteriAdi")->text(), QStringLiteral("AYŞE KAYA"));
        QCOMPARE(warning, QString());

        // The phone search matches exactly.
        e.type("Edit5", QStringLiteral("0530111223"));
        // A ten-digit prefix of a stored phone finds nothing and opens no picker; the full number
        // fills the matching name.
        QTest::keyClick(e.edit("Edit5"), Qt::Key_Return);
        QVERIFY(!QApplication::activeModalWidget());
        e.type("Edit5", QStringLiteral("05301112233"));
        QTest::keyClick(e.edit("Edit5"), Qt::Key_Return);
        QCOMPARE(e.edit("comboMusteriAdi")->text(), QStringLiteral("AYŞE DEMİR"));
    }

    void pickerRefusesBlacklistedAndSearchesPhone()
    {
        Env e;
        e.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("KARA")},
                                                   {QStringLiteral("TelefonNumarasi"), QStringLiteral("05320000001")},
                                                   {QStringLiteral("BabaAdi"), QStringLiteral("1")}});
        // 450 ordinary customers plus the blacklisted one exceed the first page of 200 rows.
        for (int i = 0; i < 450; ++i)
            e.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("MÜŞTERİ %1").arg(i, 3, 10, QLatin1Char('0'))},
                                                       {QStringLiteral("TelefonNumarasi"), QStringLiteral("0531%1").arg(i, 7, 10, QLatin1Char('0'))}});
        TFormCARI_LISTESI picker(e.ctx);
        picker.show();
        QCOMPARE(picker.rowCount(), 200); // the first page; more as the list scrolls
        // Scrolling to the bottom loads further rows into the picker.
        picker.grid()->scrollToBottom();
        QVERIFY(picker.rowCount() > 200);
        QString picked;
        QObject::connect(&picker, &TFormCARI_LISTESI::customerPicked, [&](const Customer& c) { picked = c.name; });
        // The phone field filters to the blacklisted row alone. Picking it shows the refusal,
        // keeps the picker open and emits no pick.
        typeText(picker.phoneField(), QStringLiteral("05320000001"));
        QCOMPARE(picker.rowCount(), 1);
        picker.pickRow(0);
        QCOMPARE(e.messages.last(), QStringLiteral("Cari/Müşteri Kara Listede Olduğundan İşlem Yapılmasına İzin Verilemiyor."));
        QVERIFY(picker.isVisible());
        QCOMPARE(picked, QString());
        // The name filter upper-cases as typed, i to İ, and matches MÜŞTERİ 010 through 019: 10
        // rows.
        typeText(picker.nameField(), QStringLiteral("i 01"));
        QCOMPARE(picker.nameField()->text(), QStringLiteral("İ 01"));
        QCOMPARE(picker.rowCount(), 10);
        picker.pickRow(0);
        QCOMPARE(picked, QStringLiteral("MÜŞTERİ 010"));
    }

    void intakeSmsAfterTheSave()
    {
        // Declared before Env, so the gateway is destroyed after the panel that sends to it.
        FakeSmsGateway gateway;
        Env e;
        // The gateway's address becomes the SMS provider, and the SMS_AYARI row is switched on
        // with its intake message text.
        e.settings.write(Setting::SmsSaglayiciAdresi, gateway.address());
        e.settings.write(Setting::NakitSatisFisi, QStringLiteral("4"));
        e.db->exec(QStringLiteral("UPDATE \"SMS_AYARI\" SET \"AKTIFLIK\"=1, \"SMS_KABUL_ISIM\"=1, \"SMS_KABUL_KG\"=1, "
                                  "\"SMS_MESAJ_KABUL\"='Fındığınız alındı.' WHERE \"NO\"=1"));
        // The intake's switch tells the settings' truth: off and locked while
        // they do not send, on once they do.
        auto* smsSwitch = e.button(QStringLiteral("sSlider2"));
        QVERIFY(!smsSwitch->isChecked());
        QVERIFY(!smsSwitch->isEnabled());
        e.panel->smsSettingsChanged(); // as "SMS" does after its save
        QVERIFY(smsSwitch->isChecked());
        QVERIFY(smsSwitch->isEnabled());
        e.panel->resetIntake(); // the memo follows the account's switch
        e.type("comboMusteriAdi", QStringLiteral("AHMET & OĞLU"));
        e.type("Edit5", QStringLiteral("05321112233"));
        e.type("Edit6", QStringLiteral("25"));
        // The memo is built from the typed name, the 25 kg and the configured message text.
        QCOMPARE(e.find<QPlainTextEdit>(QStringLiteral("Memo1"))->toPlainText(),
                 QStringLiteral("Sayın AHMET & OĞLU 25 Kg Fındığınız alındı."));
        QTest::mouseClick(e.operation(QStringLiteral("ELEME")), Qt::LeftButton);
        e.type("Edit2", QStringLiteral("12,5"));
        QTest::mouseClick(e.button(QStringLiteral("btnNakit")), Qt::LeftButton);
        QCOMPARE(gateway.requests.size(), 1);
        const QString body = QString::fromUtf8(gateway.requests.first().body);
        // In the request body the ampersand arrives escaped as &amp;, and the receipt number is
        // appended to the memo text.
        QVERIFY2(body.contains(QStringLiteral("Sayın AHMET &amp; OĞLU 25 Kg Fındığınız alındı. Fiş No: 7000001")), qPrintable(body));
        QVERIFY2(body.contains(QStringLiteral("05321112233")), qPrintable(body));

        // The "SMS" switch off: saved, nothing sent.
        e.type("comboMusteriAdi", QStringLiteral("AHMET"));
        e.type("Edit5", QStringLiteral("05321112233"));
        e.type("Edit6", QStringLiteral("25"));
        QTest::mouseClick(e.operation(QStringLiteral("ELEME")), Qt::LeftButton);
        // Turning sSlider2 off after adding the line still saves the order (2 rows in all), but
        // the gateway keeps its single request.
        QTest::mouseClick(e.button(QStringLiteral("sSlider2")), Qt::LeftButton);
        e.type("Edit2", QStringLiteral("12,5"));
        QTest::mouseClick(e.button(QStringLiteral("btnNakit")), Qt::LeftButton);
        QCOMPARE(e.value(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\"")).toInt(), 2);
        QCOMPARE(gateway.requests.size(), 1);
    }

    void splitPaymentThroughTheDialog()
    {
        Env e;
        e.type("comboMusteriAdi", QStringLiteral("YENİ MÜŞTERİ"));
        e.type("Edit5", QStringLiteral("05321112233"));
        e.type("Edit6", QStringLiteral("1500"));
        // 1500 at 1,00 gives a total of 1.500,00, which the split dialog shows as both the amount
        // and the remainder.
        QTest::mouseClick(e.operation(QStringLiteral("KURUTMA")), Qt::LeftButton); // 1500 × 1,00
        QTest::mouseClick(e.button(QStringLiteral("sSlider1")), Qt::LeftButton);
        QTest::mouseClick(e.button(QStringLiteral("btnCokluOdeme")), Qt::LeftButton);
        auto* dialog = e.panel->window()->findChild<QDialog*>(QStringLiteral("TFormCOKLUODEME"));
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("EditTutar"))->text(), QStringLiteral("1.500,00"));
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("EditKalan"))->text(), QStringLiteral("1.500,00"));
        // Cash 1000 plus credit 500 leave a remainder of 0,00.
        typeText(dialog->findChild<QLineEdit*>(QStringLiteral("EditNakit")), QStringLiteral("1000"));
        typeText(dialog->findChild<QLineEdit*>(QStringLiteral("EditVeresiye")), QStringLiteral("500"));
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("EditKalan"))->text(), QStringLiteral("0,00"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButonTamamla")), Qt::LeftButton);

        // Card stays NULL, not zero, and the type is Çoklu Ödeme. The account movement spells out
        // the split, and the customer's debt becomes the 500 put on credit.
        QSqlQuery o = e.db->exec(QStringLiteral("SELECT \"nakit\", \"kart\", \"borc\", \"islemTipi\" FROM \"uretim_hizmet\""));
        QVERIFY(o.next());
        QCOMPARE(Money::fromDb(o.value(0)), Money::fromInt(1000));
        QVERIFY(o.value(1).isNull());
        QCOMPARE(Money::fromDb(o.value(2)), Money::fromInt(500));
        QCOMPARE(o.value(3).toString(), QStringLiteral("Çoklu Ödeme"));
        QCOMPARE(e.value(QStringLiteral("SELECT \"Aciklama\" FROM \"cariHareketleri\"")).toString(),
                 QStringLiteral("7000001 nolu Hizmet, Bölünmüş Ödeme, NAKİT:1.000,00, BORÇ:500,00"));
        QCOMPARE(Money::fromDb(e.value(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\""))), Money::fromInt(500));
        // The panel resets once the dialog's save is done.
        QCOMPARE(e.edit("comboMusteriAdi")->text(), QString());
    }

    void capacityWarningAndZeroCapacity()
    {
        Env e;
        // Setting AraKapasite to 0 leaves no capacity, so no appointment is proposed.
        e.db->exec(QStringLiteral("UPDATE \"Ureticiler\" SET \"AraKapasite\"=0, \"KapasiteYenile\"=1"));
        auto* date = e.find<QDateEdit>(QStringLiteral("DateTimePicker1"));
        auto* time = e.find<QTimeEdit>(QStringLiteral("sTimePicker1"));
        QCOMPARE(date->date(), Now.date());
        e.type("Edit6", QStringLiteral("300"));
        // No capacity, no proposal: the pickers keep their values.
        QCOMPARE(date->date(), Now.date());
        QCOMPARE(time->time(), QTime(10, 15));
        QVERIFY(e.messages.shown().isEmpty());
        // Leaving the field warns once; the operator may still go on.
        e.edit("Edit1")->setFocus();
        // Exactly one message, the capacity warning, is shown, and the amount is still copied to
        // the operation.
        QCOMPARE(e.messages.texts(), QStringList{Appointment::CapacityWarning});
        QCOMPARE(e.edit("Edit26")->text(), QStringLiteral("300"));
    }

    // A database failure in an action is shown through the general error
    // display; the panel stays usable.
    void databaseFailureIsShownAndThePanelGoesOn()
    {
        Env e;
        e.type("Edit6", QStringLiteral("10"));
        // Renaming the temporary lines table makes the operation's write fail; one error message
        // is shown and no line is added.
        e.db->exec(QStringLiteral("ALTER TABLE \"gecici_uretim_hizmet\" RENAME TO \"gecici_kayip\""));
        QTest::mouseClick(e.operation(QStringLiteral("ELEME")), Qt::LeftButton);
        QCOMPARE(e.messages.shown().size(), 1);
        QCOMPARE(e.label("labelToplamTutar"), QStringLiteral("0,00"));
        // With the table restored, the same click adds 10 × 0,50 = 5,00.
        e.db->exec(QStringLiteral("ALTER TABLE \"gecici_kayip\" RENAME TO \"gecici_uretim_hizmet\""));
        QTest::mouseClick(e.operation(QStringLiteral("ELEME")), Qt::LeftButton);
        QCOMPARE(e.label("labelToplamTutar"), QStringLiteral("5,00"));
    }

    void saveChecksFocusTheField()
    {
        Env e;
        // A line already exists, so only the customer checks stop the save: name first, then
        // phone, each moving focus to its own field.
        e.type("Edit6", QStringLiteral("10"));
        QTest::mouseClick(e.operation(QStringLiteral("ELEME")), Qt::LeftButton);
        QTest::mouseClick(e.button(QStringLiteral("btnUrunuTeslimAl")), Qt::LeftButton);
        QCOMPARE(e.messages.last(), QStringLiteral("Müşteri Adı Boş Olamaz."));
        QVERIFY(e.edit("comboMusteriAdi")->hasFocus());
        e.type("comboMusteriAdi", QStringLiteral("VELİ"));
        QTest::mouseClick(e.button(QStringLiteral("btnUrunuTeslimAl")), Qt::LeftButton);
        QCOMPARE(e.messages.last(), QStringLiteral("Müşteri Telefon Boş Olamaz."));
        QVERIFY(e.edit("Edit5")->hasFocus());
        // After the refusals the button is enabled again, no wait cursor is left, and no order has
        // been written.
        QVERIFY(e.button(QStringLiteral("btnUrunuTeslimAl"))->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(e.value(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\"")).toInt(), 0);
        // Reprint refuses while lines wait on the list.
        QTest::mouseClick(e.button(QStringLiteral("btnSonFisiYazdir")), Qt::LeftButton);
        QCOMPARE(e.messages.last(), QStringLiteral("Lütfen Önce Üretim Hizmet İşleminizi tamamlayınız ya da Beklemeye Alınız."));
        QVERIFY(e.printer.jobs().isEmpty());
    }
};

QTEST_MAIN(TestIntakePanel)
#include "tst_intakepanel.moc"
