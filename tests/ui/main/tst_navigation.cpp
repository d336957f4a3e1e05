#include "../UiShop.h"
#include "backup/DatabaseBackup.h"
#include "common/DataFolder.h"
#include "intake/IntakePanel.h"
#include "backup/BackupAction.h"
#include "backup/TFormYedektenGeriYukle.h"
#include "main/TMdiForm.h"
#include "sms/SmsTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QThread>

namespace {

// What each entry of the menus and of the intake panel opens.
struct Target {
    const char* className; // a window, or one of the kinds below
    const char* caption;   // its caption, or the text its printout shows
};
const char* const Report = "rapor";
const char* const Backup = "yedek";
const char* const Exit = "cikis";
const char* const Keyboard = "klavye";
const char* const Hold = "beklet"; // refuses on an empty panel, with its text

const QMap<QString, Target>& targets()
{
    static const QMap<QString, Target> t{
        {QStringLiteral("LOGO"), {"TFormHakkinda", "KALVERO OTOMASYON PROGRAMI"}},
        {QStringLiteral("Cari/Müşteri"), {"TformAylikOdemeler3", "FİNANS"}},
        {QStringLiteral("Ürün/Stok"), {"TFormUrunKayit2", "Stok Ekle"}},
        {QStringLiteral("Masraf\r\nGider"), {"TFormMasraflarGiderler", "Masraflar & Giderler"}},
        {QStringLiteral("Hızlı Satış\r\nPOS"), {"TFormUrunSatis", "POS - HIZLI SATIŞ"}},
        {QStringLiteral("Extre\r\nÖzet"), {"TformKASAOZET2", "KASA"}},
        {QStringLiteral("Sipariş Hazırlanan Müşteriler"), {"TFormUretimSiparis", "SİPARİŞİ HAZIRLANAN MÜŞTERİLER"}},
        {QStringLiteral("Siparişi Tamamlanan Müşteriler"),
         {"TFormUretimSiparisTamam", "SİPARİŞİ TAMAMLANAN MÜŞTERİLER"}},
        {QStringLiteral("İptal Edilen Siparişler/Fişler"), {"TFormUretimiptal", "İPTAL EDİLEN FİŞLER"}},
        {QStringLiteral("Stok Envanter Raporu"), {Report, "STOK/ÜRÜN ENVANTER"}},
        {QStringLiteral("Müşteriler Raporu"), {Report, "GENEL CARİ/MÜŞTERİ BAKİYE"}},
        {QStringLiteral("Siparişler Raporu"), {Report, "ÜRETİMDE İŞLEM TUTARI"}},
        {QStringLiteral("Genel Ayarlar"), {"TFormIsYeriAyari", "Genel Ayarlar"}},
        {QStringLiteral("Fiş Tasarım Dizayn"), {"TFormTASARIMDIZAYN", "TASARIM DIZAYN"}},
        {QStringLiteral("SMS Ayarları"), {"TFormSMSAYARI", "SMS"}},
        {QStringLiteral("Yapılacak İşlem Ekle Sil"), {"TFormYapilacakIslemler", "Yapilacak İşlem Ekle Sil"}},
        {QStringLiteral("İşlem Şablon Ayarları"), {"TFormHizmetSablon", "İşlem Şablon Ayarları"}},
        {QStringLiteral("Veritabanı yedekle"), {Backup, ""}},
        {QStringLiteral("Yedekten Geri Yükle"), {"TFormYedektenGeriYukle", "Yedekten Geri Yükle"}},
        {QStringLiteral("Güvenlik && Şifre"), {"TformSifreDegisimi", "GÜVENLİK - KULLANICI"}},
        {QStringLiteral("Çıkış"), {Exit, ""}},
        {QStringLiteral("SİPARİŞ\r\nARAMA"), {"TFormSiparisArama", "SİPARİŞ ARAMA"}},
        {QStringLiteral("GELEN\r\nFINDIK"), {"TFormUrunHazir", "ÜRÜN HAZIR"}},
        {QStringLiteral("HAZIR\r\nTESLİM"), {"TFormUrunTeslim", "ÜRÜN TESLİM"}},
        {QStringLiteral("MÜŞTERİ LİSTESİ"), {"TFormCARI_LISTESI", "Cari Listesi"}},
        {QStringLiteral("KLAVYE"), {Keyboard, ""}},
        {QStringLiteral("MÜŞTERİ\r\nBEKLET"), {Hold, "Beklemeye Alınacak Hizmet Listesi Boş."}},
    };
    return t;
}

// The day's copy through startDaily, waited for, its outcome told.
void runDaily(UiShop& shop)
{
    QObject context;
    QThread* t = BackupAction::startDaily(shop.ctx, &context);
    QVERIFY(t);
    QVERIFY(t->wait(60000));
    QCoreApplication::processEvents();
    delete t;
}

QSet<QWidget*> visibleWindows()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { BackupAction::setNameAsker({}); }

    // Every entry that has its window opens the class and caption the shop
    // knows it by, over a disabled main window; the others are skipped.
    void everyEnabledEntryOpensItsWindow()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        main.show();
        QStringList captions = main.menuCaptions();
        for (QPushButton* b : main.intakePanel()->findChildren<QPushButton*>())
            if (const QVariant c = b->property("gezinme"); c.isValid())
                captions << c.toString();
        captions.removeAll(QStringLiteral("Çıkış")); // last, below

        QStringList asked;
        BackupAction::setNameAsker([&](QWidget*, const QString& proposed) {
            asked << proposed;
            return QString(); // cancelled: nothing happens
        });
        int checked = 0;
        for (const QString& caption : std::as_const(captions)) {
            QVERIFY2(targets().contains(caption), qPrintable(QStringLiteral("unknown entry: ") + caption));
            if (!main.hasOpener(caption))
                continue; // its window is not there yet
            const Target target = targets().value(caption);
            const QString kind = QString::fromLatin1(target.className);
            const QString expected = QString::fromUtf8(target.caption);
            shop.messages.clear();
            if (kind == QLatin1String(Report)) {
                shop.printer.clear();
                QVERIFY(main.openWindow(caption));
                QCOMPARE(shop.printer.jobs().size(), 1);
                QVERIFY(shop.printer.jobs().first().preview);
                QVERIFY2(shop.printer.jobs().first().text.contains(expected), qPrintable(caption));
            } else if (kind == QLatin1String(Backup)) {
                QVERIFY(main.openWindow(caption));
                QCOMPARE(asked, QStringList{QDir(DataFolder::backupsDir()).absoluteFilePath(QStringLiteral("yedek"))});
                QVERIFY(shop.messages.shown().isEmpty());
            } else if (kind == QLatin1String(Keyboard)) {
                continue;
            } else if (kind == QLatin1String(Hold)) {
                const QSet<QWidget*> before = visibleWindows();
                main.openWindow(caption);
                QCOMPARE(visibleWindows(), before);
                QVERIFY2(!shop.messages.shown().isEmpty(), qPrintable(caption));
                QCOMPARE(shop.messages.shown().last().text, expected);
                shop.messages.clear();
            } else {
                const QSet<QWidget*> before = visibleWindows();
                QVERIFY(main.openWindow(caption));
                QWidget* opened = nullptr;
                for (QWidget* w : visibleWindows())
                    if (!before.contains(w))
                        opened = w;
                QVERIFY2(opened, qPrintable(caption));
                QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), kind);
                QCOMPARE(opened->objectName(), kind);
                QCOMPARE(opened->windowTitle(), expected);
                // The design launcher leaves the main window usable.
                const bool disables = caption != QStringLiteral("Fiş Tasarım Dizayn");
                QVERIFY2(main.isEnabled() != disables, qPrintable(caption));
                opened->close();
                QTRY_VERIFY2(main.isEnabled(), qPrintable(caption));
            }
            QVERIFY2(shop.messages.shown().isEmpty(), qPrintable(shop.messages.texts().join(QLatin1Char('\n'))));
            ++checked;
        }
        QVERIFY(checked >= 7);

        QSignalSpy ended(&main, &TMdiForm::programEnded);
        QVERIFY(main.openWindow(QStringLiteral("Çıkış")));
        QCOMPARE(ended.size(), 1);
    }

    // "Veritabanı yedekle" with a name: the dated copy and the message with its path.
    void backupFromTheMenu()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        const QString chosen = QDir(DataFolder::backupsDir()).absoluteFilePath(QStringLiteral("dükkan.yedek"));
        BackupAction::setNameAsker([&](QWidget*, const QString&) { return chosen; });
        QVERIFY(main.openWindow(QStringLiteral("Veritabanı yedekle")));
        const QString target = DatabaseBackup::targetPath(chosen, QDate::currentDate(), *shop.db);
        QVERIFY(target.endsWith(QStringLiteral("dükkan.yedek") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(".db")));
        QCOMPARE(shop.messages.last(), DatabaseBackup::SuccessText + QLatin1Char('\n') + target);
        QVERIFY(QFileInfo::exists(target));
        // The full check follows in the background and marks the copy.
        QTRY_VERIFY_WITH_TIMEOUT(DatabaseBackup::isVerified(target), 30000);
        QCOMPARE(shop.messages.last(), DatabaseBackup::SuccessText + QLatin1Char('\n') + target);
        // The waiting notice of the check is gone with it.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QStringLiteral("yedekBekle"));
    }

    // "Yedekten Geri Yükle": the copies are listed; the chosen one is checked,
    // the current database kept, and the restart asked for with the staged
    // copy. Refused (a damaged copy): said, and no restart.
    void restoreFromTheMenu()
    {
        UiShop shop;
        shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ÖNCE")}});
        QDir().mkpath(DataFolder::backupsDir());
        const QString copy = DatabaseBackup::targetPath(DataFolder::backupsDir() + QStringLiteral("/yedek"),
                                                        QDate::currentDate(), *shop.db);
        QVERIFY(DatabaseBackup::make(*shop.db, copy).ok);
        QStringList restarts;
        TFormYedektenGeriYukle::setRestart([&](const QString& staged, const DatabaseRestore::RestoredBy&) { restarts << staged; });
        TFormYedektenGeriYukle window(shop.ctx);
        QCOMPARE(window.copyCount(), 1);
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("gridYedekler"));
        QVERIFY(grid);
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("doğrulanmadı"));

        shop.messages.answer(false); // "Devam edilsin mi?" – no
        QVERIFY(!window.restoreSelected());
        QVERIFY(restarts.isEmpty());

        shop.messages.clear();
        shop.messages.answer(true);
        QVERIFY(window.restoreSelected());
        QCOMPARE(restarts, QStringList{shop.db->connection().databaseName() + QStringLiteral(".geri_yukleme")});
        QVERIFY(shop.messages.last().contains(QStringLiteral("geri_yukleme_oncesi")));

        // A damaged copy: refused, nothing asked of the restart.
        {
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(4096));
            f.write(QByteArray(int(f.size()) - 4096, '\x5a'));
        }
        shop.messages.clear();
        shop.messages.answer(true);
        grid->selectRow(grid->rowCount() - 1);
        QVERIFY(!window.restoreSelected());
        QVERIFY2(shop.messages.last().contains(QStringLiteral("bozuk")), qPrintable(shop.messages.last()));
        QCOMPARE(restarts.size(), 1);
        TFormYedektenGeriYukle::setRestart({});
    }

    // The day's copy runs beside the window, through a connection of its own.
    void dailyBackupOnItsOwnThread()
    {
        UiShop shop;
        shop.db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("GÜNLÜK")}});
        runDaily(shop);
        QVERIFY(shop.messages.shown().isEmpty());
        const QStringList copies = DatabaseBackup::automaticCopies(DatabaseBackup::automaticFolder());
        QCOMPARE(copies.size(), 1);
        auto copy = Database::openSqlite(copies.first());
        QCOMPARE(copy->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Musteriler\"")).toInt(), 1);
    }

    // The day's copy waits for quiet: input keeps it back, then it starts
    // and makes the copy silently.
    void dailyCopyWaitsForQuiet()
    {
        UiShop shop;
        QObject context;
        QWidget w;
        w.show();
        BackupAction::DailyWhenQuiet daily(shop.ctx, &context, 2000);
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(&w, Qt::Key_A);
            QTest::qWait(100);
        }
        QVERIFY(!daily.started());
        QTRY_VERIFY_WITH_TIMEOUT(daily.started(), 20000);
        QVERIFY(daily.thread());
        QVERIFY(daily.thread()->wait(60000));
        QCoreApplication::processEvents();
        QCOMPARE(DatabaseBackup::automaticCopies(DatabaseBackup::automaticFolder()).size(), 1);
        QVERIFY(shop.messages.shown().isEmpty());
    }

    // A second folder that is missing is said at the first day's copy, not
    // at the next; once it works again its trouble is forgotten.
    void secondFolderTroubleIsSaidOnce()
    {
        UiShop shop;
        const QString usb = shop.folder.path() + QStringLiteral("/usb");
        shop.settings.write(Setting::IkinciYedekKlasoru, usb);
        const auto dailyCopy = [&] {
            for (const QString& f : DatabaseBackup::automaticCopies(DatabaseBackup::automaticFolder()))
                QFile::remove(f);
            runDaily(shop);
        };
        dailyCopy();
        dailyCopy();
        QCOMPARE(shop.messages.shown().size(), 1);
        QVERIFY2(shop.messages.last().contains(QStringLiteral("bulunamadı")), qPrintable(shop.messages.last()));
        QVERIFY(!shop.settings.read(Setting::IkinciYedekSorunu).isEmpty());

        QVERIFY(QDir().mkpath(usb));
        shop.messages.clear();
        dailyCopy();
        QVERIFY(shop.messages.shown().isEmpty());
        QCOMPARE(shop.settings.read(Setting::IkinciYedekSorunu), QString());
        QCOMPARE(DatabaseBackup::automaticCopies(usb).size(), 1);
    }

    // "KAYDET" of the SMS settings: the intake memo follows AKTIFLIK at once.
    void smsSettingsReachTheIntakeMemo()
    {
        UiShop shop;
        TMdiForm main(shop.ctx);
        main.setLoginOnShow(false);
        auto* memo = main.intakePanel()->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QVERIFY(memo);
        QVERIFY(!memo->isEnabled()); // AKTIFLIK 0 in a new database
        QVERIFY(main.openWindow(QStringLiteral("SMS Ayarları")));
        QWidget* sms = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TFormSMSAYARI") && w->isVisible())
                sms = w;
        QVERIFY(sms);
        auto* on = sms->findChild<QPushButton*>(QStringLiteral("AKTIFLIK"));
        on->setChecked(true);
        QTest::mouseClick(sms->findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
        QCOMPARE(shop.messages.last(), SmsText::Saved);
        // (the main window itself is disabled while the SMS window is open)
        QVERIFY(memo->isEnabledTo(&main));
        on->setChecked(false);
        QTest::mouseClick(sms->findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
        QVERIFY(!memo->isEnabledTo(&main));
        sms->close();
        QTRY_VERIFY(main.isEnabled());
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
