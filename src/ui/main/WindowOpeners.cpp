#include "WindowOpeners.h"

#include "AppContext.h"
#include "BackupAction.h"
#include "TMdiForm.h"
#include "admin/TformSifreDegisimi.h"
#include "common/Tone.h"
#include "intake/IntakePanel.h"
#include "orders/TFormSiparisArama.h"
#include "orders/TFormUretimSiparis.h"
#include "orders/TFormUretimSiparisTamam.h"
#include "orders/TFormUretimiptal.h"
#include "orders/TFormUrunHazir.h"
#include "orders/TFormUrunTeslim.h"
#include "report/ShopReports.h"
#include "retail/TFormUrunSatis.h"
#include "stock/TFormUrunKayit2.h"
#include "sms/GatewayOrderSmsSender.h"
#include "sms/TFormSMSAYARI.h"
#include "sms/TFormSMSTOPLUFIS.h"

void installWindowOpeners(TMdiForm& main)
{
    // Captions as the menus and buttons write them; the windows still to
    // come: "LOGO" (TFormHakkinda), "Cari/Müşteri" (TformAylikOdemeler3),
    // "Masraf\r\nGider",
    // "Extre\r\nÖzet", the other "Ayarlar" entries and "KLAVYE". The
    // customer picker is opened by the intake panel itself.
    auto* sms = new GatewayOrderSmsSender(main.context(), &main);
    main.setOpener(QStringLiteral("GELEN\r\nFINDIK"), [&main, sms] {
        auto* w = new TFormUrunHazir(main.context(), sms);
        QObject::connect(w, &OrderFollowUpWindow::loadPanelRefreshNeeded, &main, &TMdiForm::LoadPanelRefresh);
        main.showWindow(w, true);
    });
    main.setOpener(QStringLiteral("HAZIR\r\nTESLİM"), [&main, sms] {
        auto* w = new TFormUrunTeslim(main.context(), sms);
        QObject::connect(w, &OrderFollowUpWindow::loadPanelRefreshNeeded, &main, &TMdiForm::LoadPanelRefresh);
        main.showWindow(w, true);
    });
    main.setOpener(QStringLiteral("Sipariş Hazırlanan Müşteriler"), [&main] {
        main.showWindow(new TFormUretimSiparis(main.context()), true);
    });
    main.setOpener(QStringLiteral("Siparişi Tamamlanan Müşteriler"), [&main] {
        main.showWindow(new TFormUretimSiparisTamam(main.context()), true);
    });
    main.setOpener(QStringLiteral("İptal Edilen Siparişler/Fişler"), [&main] {
        main.showWindow(new TFormUretimiptal(main.context()), true);
    });
    main.setOpener(QStringLiteral("SİPARİŞ\r\nARAMA"), [&main, sms] {
        auto* w = new TFormSiparisArama(main.context(), sms);
        w->setBulkSmsOpener([&main](QWidget* caller) { TFormSMSTOPLUFIS::openFrom(main.context(), caller); });
        main.showWindow(w, true);
    });
    main.setOpener(QStringLiteral("Hızlı Satış\r\nPOS"), [&main] {
        static SystemTone tone;
        main.showWindow(new TFormUrunSatis(main.context(), tone), true);
    });
    // The product record; its "HAREKET" opens the movement report itself.
    main.setOpener(QStringLiteral("Ürün/Stok"), [&main] {
        static SystemTone tone;
        main.showWindow(new TFormUrunKayit2(main.context(), tone), true);
    });
    main.setOpener(QStringLiteral("Güvenlik && Şifre"), [&main] {
        main.showWindow(new TformSifreDegisimi(main.context()), true);
    });

    // The reports open in the preview, which the main window waits for.
    main.setOpener(QStringLiteral("Stok Envanter Raporu"), [&main] {
        ShopReports::previewStockInventory(main.context().db, main.context().printSink);
    });
    main.setOpener(QStringLiteral("Müşteriler Raporu"), [&main] {
        ShopReports::previewCustomers(main.context().db, main.context().printSink);
    });
    main.setOpener(QStringLiteral("Siparişler Raporu"), [&main] {
        ShopReports::previewOrders(main.context().db, main.context().printSink);
    });
    main.setOpener(QStringLiteral("SMS Ayarları"), [&main] {
        auto* w = new TFormSMSAYARI(main.context());
        QObject::connect(w, &TFormSMSAYARI::settingsSaved, main.intakePanel(), &IntakePanel::smsSettingsChanged);
        main.showWindow(w, true);
    });
    main.setOpener(QStringLiteral("Veritabanı yedekle"), [&main] { BackupAction::run(main.context(), &main); });
}
