/*
 * Drives the SMS settings window TFormSMSAYARI and the bulk receipt window TFormSMSTOPLUFIS
 * against a local FakeSmsGateway. The gateway's address is written to the settings, so every send
 * lands in its request list. The Shop fixture puts customers and orders straight into the
 * database. names() reads back the send list in the order shown, using the name for customers and
 * the mark for receipts, and doubleClick() emits the grid's signal directly. The tests cover
 * saving and reloading the SMS account, closing, building send lists from grids, and sending,
 * resending and exporting them. Exports go through an Opener that records paths instead of opening
 * files.
 */
#include "../UiShop.h"
#include "ExternalTools.h"
#include "FakeSmsGateway.h"
#include "sheet/FileOpener.h"
#include "sms/Connectivity.h"
#include "sms/SmsAccount.h"
#include "sms/SmsSendList.h"
#include "sms/SmsSources.h"
#include "sms/SmsTexts.h"
#include "sms/TFormSMSAYARI.h"
#include "sms/TFormSMSTOPLUFIS.h"

#include "TestKit.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

namespace {

// The shop with a fake provider on loopback and a connected machine.
struct Shop : UiShop {
    FakeSmsGateway gateway;
    FixedConnectivity online;
    Shop()
    {
        // Written in the constructor, before any window is built, so each window and each send
        // reads this address.
        settings.write(Setting::SmsSaglayiciAdresi, gateway.address());
        ctx.connectivity = &online;
    }
    // A blacklisted customer is marked by "1" in the BabaAdi column and any other customer gets an
    // empty value. The grids grey out the rows marked "1".
    void customer(const QString& name, const QString& phone, bool blacklisted = false)
    {
        db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                  {QStringLiteral("TelefonNumarasi"), phone},
                                                  {QStringLiteral("BabaAdi"), blacklisted ? QStringLiteral("1") : QString()}});
    }
    // Only the receipt number, name and phone are filled, which is all the bulk receipt window
    // lists and sends.
    void order(int no, const QString& name, const QString& phone)
    {
        db->insert(QStringLiteral("uretim_hizmet"), {{QStringLiteral("HizmetNo"), no},
                                                     {QStringLiteral("MusteriAdi"), name},
                                                     {QStringLiteral("MusteriTelefon"), phone}});
    }
};

// Customer lists are compared by name and receipt lists by mark. The mark holds the receipt
// number, as receiptList's expected list shows.
QStringList names(const SmsSendList& list)
{
    QStringList out;
    for (const SmsRecipient& r : list.shown())
        out << (list.kind() == SmsSendList::Kind::Customers ? r.name : r.mark);
    return out;
}

void doubleClick(QTableView* grid, int row)
{
    // The grid's double tap on the row (QTest's synthetic clicks in a row
    // merge into one another's double clicks).
    Q_EMIT grid->doubleClicked(grid->model()->index(row, 0));
}

using TestKit::child;

// Records each path and reports success, so the export never launches another program and the test
// can read the file itself.
class Opener : public FileOpener {
public:
    QStringList opened;
    bool open(const QString& path) override
    {
        opened << path;
        return true;
    }
};

} // namespace

class TestSmsBulk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every control loads and saves its field, the hidden check too.
    void kaydetRoundTrip()
    {
        Shop shop;
        {
            TFormSMSAYARI w(shop.ctx);
            child<QLineEdit>(&w, "API_KUL_NO")->setText(QStringLiteral("1234"));
            child<QLineEdit>(&w, "API_KUL_ADI")->setText(QStringLiteral("dükkan"));
            child<QLineEdit>(&w, "API_SIFRE")->setText(QStringLiteral("şifre"));
            child<QLineEdit>(&w, "ORGINATOR")->setText(QStringLiteral("KALVERO"));
            child<QPlainTextEdit>(&w, "SMS_MESAJ_KABUL")->setPlainText(QStringLiteral("Fındığınız alındı."));
            child<QPlainTextEdit>(&w, "SMS_MESAJ_BITTI")->setPlainText(QStringLiteral("Fındığınız hazır."));
            for (const char* c : {"SMS_KABUL_ISIM", "SMS_KABUL_TARIH", "SMS_OK_UYARI"})
                child<QCheckBox>(&w, c)->setChecked(true);
            for (const char* c : {"SMS_KABUL_KG", "SMS_BITT_ISIM", "SMS_HATAKODU_UYARI", "SMS_OK2_UYARI"})
                child<QCheckBox>(&w, c)->setChecked(false);
            // SMS_OK_UYARI is hidden yet still saved and loaded, which the checks on the second
            // window confirm.
            QVERIFY(child<QCheckBox>(&w, "SMS_OK_UYARI")->isHidden());
            // AKTIFLIK is a checkable push button and is stored as the integer 1.
            child<QPushButton>(&w, "AKTIFLIK")->setChecked(true);
            QTest::mouseClick(child<QPushButton>(&w, "btnKaydet"), Qt::LeftButton);
            QCOMPARE(shop.messages.last(), QStringLiteral("İşleminiz Başarıyla Kaydedilmiştir."));
        }
        const SmsAccount a = SmsAccount::read(*shop.db);
        QCOMPARE(a.apiKulAdi, QStringLiteral("dükkan"));
        QCOMPARE(a.mesajBitti, QStringLiteral("Fındığınız hazır."));
        QVERIFY(a.kabulIsim && a.kabulTarih && a.okUyari && !a.kabulKg && !a.bittIsim && !a.hataKoduUyari && !a.ok2Uyari);
        QCOMPARE(a.aktiflik, 1);
        TFormSMSAYARI again(shop.ctx);
        QCOMPARE(child<QLineEdit>(&again, "API_SIFRE")->text(), QStringLiteral("şifre"));
        QVERIFY(child<QCheckBox>(&again, "SMS_OK_UYARI")->isChecked());
        QVERIFY(!child<QCheckBox>(&again, "SMS_OK2_UYARI")->isChecked());
        QVERIFY(child<QPushButton>(&again, "AKTIFLIK")->isChecked());

        // A text longer than its field is refused; nothing changes.
        child<QPlainTextEdit>(&again, "SMS_MESAJ_BITTI")->setPlainText(QString(256, QLatin1Char('x')));
        QTest::mouseClick(child<QPushButton>(&again, "btnKaydet"), Qt::LeftButton);
        QVERIFY(shop.messages.last().contains(QStringLiteral("en fazla 255 karakter")));
        QCOMPARE(SmsAccount::read(*shop.db).mesajBitti, QStringLiteral("Fındığınız hazır."));
    }

    // "SMS" closes like the other windows, with "KAPAT" or Escape, and its
    // settings page scrolls only up and down.
    void closesWithKapatAndEscape()
    {
        Shop shop;
        for (bool escape : {false, true}) {
            // With WA_DeleteOnClose, closing deletes the window and the QPointer becomes null, so
            // QTRY_VERIFY(!w) proves the window really closed.
            QPointer<TFormSMSAYARI> w = new TFormSMSAYARI(shop.ctx);
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const QRect screen = w->screen()->availableGeometry();
            // The window must fit within the screen's available area, and its scroll areas must
            // scroll only vertically.
            QVERIFY(w->width() <= screen.width() && w->height() <= screen.height());
            for (QScrollArea* a : w->findChildren<QScrollArea*>())
                QCOMPARE(a->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            if (escape)
                QTest::keyClick(child<QLineEdit>(w, "API_KUL_NO"), Qt::Key_Escape);
            else
                QTest::mouseClick(child<QPushButton>(w, "btnKapat"), Qt::LeftButton);
            QTRY_VERIFY(!w);
        }
    }

    void customerList()
    {
        Shop shop;
        // Customers are inserted out of order and the grid sorts them by name: ALİ, BEKİR, CEM,
        // DENİZ, EMRE. So row 1 is the blacklisted BEKİR and shows grey, while row 0 is ALİ and
        // has no background.
        shop.customer(QStringLiteral("EMRE"), QStringLiteral("05320000005"));
        shop.customer(QStringLiteral("CEM"), QStringLiteral("05320000003"), true);
        shop.customer(QStringLiteral("ALİ"), QStringLiteral("05320000001"));
        shop.customer(QStringLiteral("DENİZ"), QStringLiteral("05320000004"), true);
        shop.customer(QStringLiteral("BEKİR"), QStringLiteral("05320000002"), true);
        TFormSMSAYARI w(shop.ctx);
        // The second tab holds the grids. It is selected before show.
        w.findChild<QTabWidget*>()->setCurrentIndex(1);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        SmsSendList& list = *w.sendList();
        auto* customers = child<QTableView>(&w, "GridMusteriler");
        auto* listed = child<QTableView>(&w, "GridGonderilecekler");
        QCOMPARE(customers->model()->rowCount(), 5);
        // Blacklisted customers are grey on both sides.
        QCOMPARE(customers->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(158, 158, 158));
        QVERIFY(!customers->model()->index(0, 0).data(Qt::BackgroundRole).isValid());

        // "Kara Liste" / "Hariç Ekle" on an empty list.
        QTest::mouseClick(child<QPushButton>(&w, "btnKaraListeHaricEkle"), Qt::LeftButton);
        // "Hariç Ekle" adds only customers who are not blacklisted, ALİ and EMRE, and the list
        // stays sorted by name.
        QCOMPARE(names(list), (QStringList{QStringLiteral("ALİ"), QStringLiteral("EMRE")}));
        // Double-tap adds once; the rows already listed stay.
        doubleClick(customers, 1);
        doubleClick(customers, 1);
        QCOMPARE(names(list), (QStringList{QStringLiteral("ALİ"), QStringLiteral("BEKİR"), QStringLiteral("EMRE")}));
        // "Tümünü Ekle" adds the three missing customers without repeating the listed ones.
        QTest::mouseClick(child<QPushButton>(&w, "btnTumunuEkle"), Qt::LeftButton);
        QCOMPARE(names(list), (QStringList{QStringLiteral("ALİ"), QStringLiteral("BEKİR"), QStringLiteral("CEM"),
                                           QStringLiteral("DENİZ"), QStringLiteral("EMRE")}));
        // Row 2 of the send list is CEM, blacklisted, so it is grey on this side too.
        QCOMPARE(listed->model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(158, 158, 158));
        // Three blacklisted rows one after another all go.
        QTest::mouseClick(child<QPushButton>(&w, "btnKaraListeCikar"), Qt::LeftButton);
        QCOMPARE(names(list), (QStringList{QStringLiteral("ALİ"), QStringLiteral("EMRE")}));
        // Double-clicking row 0 of the send list removes ALİ from it.
        doubleClick(listed, 0);
        QCOMPARE(names(list), QStringList{QStringLiteral("EMRE")});
        QTest::mouseClick(child<QPushButton>(&w, "btnTumunuCikar"), Qt::LeftButton);
        QVERIFY(list.isEmpty());

        // The name search of the left grid follows every keystroke.
        QTest::keyClicks(child<QLineEdit>(&w, "EditMusteriAdi"), QStringLiteral("EN"));
        // Only DENİZ contains "EN". Clearing the field brings all five back without a key press.
        QCOMPARE(customers->model()->rowCount(), 1);
        QCOMPARE(customers->model()->index(0, 0).data().toString(), QStringLiteral("DENİZ"));
        child<QLineEdit>(&w, "EditMusteriAdi")->clear();
        QCOMPARE(customers->model()->rowCount(), 5);
    }

    void gonder()
    {
        Shop shop;
        shop.customer(QStringLiteral("EMRE"), QStringLiteral("05320000005"));
        shop.customer(QStringLiteral("ALİ"), QStringLiteral("05320000001"));
        shop.customer(QStringLiteral("CEM"), QStringLiteral("05320000003"));
        TFormSMSAYARI w(shop.ctx);
        auto* send = child<QPushButton>(&w, "btnGonder");
        auto* text = child<QPlainTextEdit>(&w, "MemoSMS");

        // An empty list or an empty text: said, nothing sent.
        text->setPlainText(QStringLiteral("Kampanya"));
        QTest::mouseClick(send, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), SmsText::EmptySendList);
        // The grid is sorted ALİ, CEM, EMRE, so index 2 is EMRE and index 0 is ALİ.
        w.addCustomerAt(2); // EMRE
        w.addCustomerAt(0); // ALİ
        // Text made only of spaces counts as empty.
        text->setPlainText(QStringLiteral("   "));
        QTest::mouseClick(send, Qt::LeftButton);
        QCOMPARE(shop.messages.last(), SmsText::EmptyMessage);
        QVERIFY(shop.gateway.requests.isEmpty());

        // One request, the numbers in the grid's order.
        text->setPlainText(QStringLiteral("Bayramınız kutlu olsun"));
        shop.messages.clear();
        QTest::mouseClick(send, Qt::LeftButton);
        // A single request carries both numbers joined by a comma in grid order, ALİ's then
        // EMRE's, not the order in which they were added.
        QTRY_COMPARE(shop.gateway.requests.size(), 1);
        const auto& req = shop.gateway.requests.first();
        QCOMPARE(req.path, QByteArray("/panel/smsgonder1Npost.php"));
        const QString body = QString::fromUtf8(req.body);
        QVERIFY2(body.contains(QStringLiteral("<numaralar>05320000001,05320000005</numaralar>")), qPrintable(body));
        QVERIFY(body.contains(QStringLiteral("<mesaj>Bayramınız kutlu olsun</mesaj>")));
        // A successful send shows no message.
        QVERIFY(shop.messages.shown().isEmpty());
    }

    void receiptList()
    {
        Shop shop;
        shop.order(7000012, QStringLiteral("ZEKİ"), QStringLiteral("05320000012"));
        shop.order(7000003, QStringLiteral("ALİ"), QStringLiteral("05320000003"));
        shop.order(7000120, QStringLiteral("MERT"), QStringLiteral("05320000120"));
        // Updates the SMS_AYARI row whose NO is 1 with the finished text and the name flag, which
        // together give the "Sayın <name>  Fındığınız hazır.  Fiş No :<number>" messages checked
        // below.
        shop.db->update(QStringLiteral("SMS_AYARI"),
                        {{QStringLiteral("SMS_MESAJ_BITTI"), QStringLiteral("Fındığınız hazır.")},
                         {QStringLiteral("SMS_BITT_ISIM"), 1}},
                        Database::q(QStringLiteral("NO")) + QStringLiteral(" = ?"), {1});
        TFormSMSTOPLUFIS w(shop.ctx);
        // The title includes a trailing space.
        QCOMPARE(w.windowTitle(), QStringLiteral("SMS TOPLU FİŞ "));
        Opener opener;
        // The opener is set before any export, so no export opens a real file.
        w.setFileOpener(&opener);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* receipts = child<QTableView>(&w, "GridFisler");
        QCOMPARE(receipts->model()->index(0, 0).data().toString(), QStringLiteral("7000003"));

        // Export of an empty list.
        QTest::mouseClick(child<QPushButton>(&w, "btnExceleAktar"), Qt::LeftButton);
        // Both buttons refuse an empty send list, each with its own message, and the export opens
        // nothing.
        QCOMPARE(shop.messages.last(), QStringLiteral("SMS GÖNDERİLECEKLR LİSTESİ BOŞ."));
        QVERIFY(opener.opened.isEmpty());
        QTest::mouseClick(child<QPushButton>(&w, "btnSmsGonder"), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), SmsText::EmptyReceiptList);

        // Search on Enter: "12" finds 7000012 and 7000120.
        QTest::keyClicks(child<QLineEdit>(&w, "EditFisNo"), QStringLiteral("12"));
        // Typing alone does not filter; the receipt search runs on Return, unlike the customer
        // name search.
        QCOMPARE(receipts->model()->rowCount(), 3);
        // "12" matches 7000012 and 7000120 but not 7000003, leaving two rows.
        QTest::keyClick(child<QLineEdit>(&w, "EditFisNo"), Qt::Key_Return);
        QCOMPARE(receipts->model()->rowCount(), 2);
        doubleClick(receipts, 1); // 7000120
        doubleClick(receipts, 0); // 7000012
        doubleClick(receipts, 0); // refused: listed already
        // Clearing the search brings back all three receipts, so 7000003 can be added.
        QTest::mouseClick(child<QPushButton>(&w, "btnFisTemizle"), Qt::LeftButton);
        QCOMPARE(receipts->model()->rowCount(), 3);
        doubleClick(receipts, 0); // 7000003
        QCOMPARE(w.sendList()->size(), 3);

        // One request per receipt, in the grid's order (by name).
        QCOMPARE(names(*w.sendList()),
                 (QStringList{QStringLiteral("7000003"), QStringLiteral("7000120"), QStringLiteral("7000012")}));
        shop.messages.clear();
        QTest::mouseClick(child<QPushButton>(&w, "btnSmsGonder"), Qt::LeftButton);
        // One request is sent per receipt, each with its own phone number and message.
        QTRY_COMPARE(shop.gateway.requests.size(), 3);
        const QStringList expected{QStringLiteral("<tel>05320000003</tel><mesaj>Sayın ALİ  Fındığınız hazır.  Fiş No :7000003</mesaj>"),
                                   QStringLiteral("<tel>05320000120</tel><mesaj>Sayın MERT  Fındığınız hazır.  Fiş No :7000120</mesaj>"),
                                   QStringLiteral("<tel>05320000012</tel><mesaj>Sayın ZEKİ  Fındığınız hazır.  Fiş No :7000012</mesaj>")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(shop.gateway.requests[i].path, QByteArray("/panel/smsgonderNNpost.php"));
            QVERIFY2(QString::fromUtf8(shop.gateway.requests[i].body).contains(expected[i]),
                     qPrintable(QString::fromUtf8(shop.gateway.requests[i].body)));
        }
        // All three were sent, so there is nothing to resend and the resend button stays disabled.
        QCOMPARE(shop.messages.last(), QStringLiteral("SMS gönderimi bitti: 3 fiş gönderildi, 0 fiş gönderilemedi."));
        auto* resend = child<QPushButton>(&w, "btnTekrarGonder");
        QVERIFY(!resend->isEnabled());

        // The provider away: every receipt fails, the list stays, and
        // "TEKRAR GÖNDER" sends those (and only those) once it is back.
        {
            // A second gateway gives an address that is then closed, so nothing accepts the sends.
            // The click runs inside this block, and no QTRY is needed because the failure summary
            // is already there after it.
            FakeSmsGateway away;
            shop.settings.write(Setting::SmsSaglayiciAdresi, away.address());
            away.close();
            QTest::mouseClick(child<QPushButton>(&w, "btnSmsGonder"), Qt::LeftButton);
        }
        QVERIFY(shop.messages.last().startsWith(QStringLiteral("SMS gönderimi bitti: 0 fiş gönderildi, 3 fiş gönderilemedi.")));
        QVERIFY(resend->isEnabled());
        QCOMPARE(w.sendList()->size(), 3);
        // With the working address restored, resend sends only the three failed receipts, bringing
        // the total to 6 requests, and the button is disabled again.
        shop.settings.write(Setting::SmsSaglayiciAdresi, shop.gateway.address());
        QTest::mouseClick(resend, Qt::LeftButton);
        QTRY_COMPARE(shop.gateway.requests.size(), 6);
        QVERIFY(!resend->isEnabled());

        // The list as a spreadsheet: headers in row 2, receipts from row 3.
        QTest::mouseClick(child<QPushButton>(&w, "btnExceleAktar"), Qt::LeftButton);
        // Exactly one file is handed to the opener. It is read back with the external xlsx2csv
        // tool.
        QCOMPARE(opener.opened.size(), 1);
        bool ok = false;
        const QString csv = ExternalTools::run(QStringLiteral("xlsx2csv"), {opener.opened.first()}, &ok);
        QVERIFY(ok);
        const QStringList rows = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Empty lines are dropped, so four rows remain: the header and the three receipts, in the
        // same order as the send list.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], QStringLiteral("FİŞ NO,MÜŞTERİ ADI SOYADI,TELEFON NUMARASI"));
        QCOMPARE(rows[1], QStringLiteral("7000003,ALİ,05320000003"));
        QCOMPARE(rows[3], QStringLiteral("7000012,ZEKİ,05320000012"));
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed for the Q_OBJECT class in this file.
QTEST_MAIN(TestSmsBulk)
#include "tst_smsbulk.moc"
