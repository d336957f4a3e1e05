#include "WindowOpeners.h"

#include "TMdiForm.h"
#include "admin/TformSifreDegisimi.h"
#include "orders/TFormSiparisArama.h"
#include "orders/TFormUretimSiparis.h"
#include "orders/TFormUretimSiparisTamam.h"
#include "orders/TFormUretimiptal.h"
#include "orders/TFormUrunHazir.h"
#include "orders/TFormUrunTeslim.h"
#include "common/Tone.h"
#include "retail/TFormUrunSatis.h"
#include "sms/GatewayOrderSmsSender.h"

void installWindowOpeners(TMdiForm& main)
{
    // Captions as the menus and buttons write them; the windows still to
    // come: "LOGO" (TFormHakkinda), "Cari/Müşteri" (TformAylikOdemeler3),
    // "Ürün/Stok" (TFormUrunKayit2), "Masraf\r\nGider",
    // "Extre\r\nÖzet", the "Raporlar" entries, the other "Ayarlar"
    // entries, and "KLAVYE". The customer picker is opened by the intake panel itself.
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
        main.showWindow(new TFormSiparisArama(main.context(), sms), true);
    });
    main.setOpener(QStringLiteral("Hızlı Satış\r\nPOS"), [&main] {
        static SystemTone tone;
        main.showWindow(new TFormUrunSatis(main.context(), tone), true);
    });
    main.setOpener(QStringLiteral("Güvenlik && Şifre"), [&main] {
        main.showWindow(new TformSifreDegisimi(main.context()), true);
    });
}
