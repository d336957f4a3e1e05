#include "WindowOpeners.h"

#include "TMdiForm.h"
#include "accounts/TformAylikOdemeler3.h"
#include "admin/TformSifreDegisimi.h"
#include "orders/TFormUrunHazir.h"
#include "orders/TFormUrunTeslim.h"
#include "common/Tone.h"
#include "retail/TFormUrunSatis.h"
#include "sms/GatewayOrderSmsSender.h"

void installWindowOpeners(TMdiForm& main)
{
    // Captions as the menus and buttons write them; the windows still to
    // come: "LOGO" (TFormHakkinda),
    // "Ürün/Stok" (TFormUrunKayit2), "Masraf\r\nGider",
    // "Extre\r\nÖzet", the "Siparişler" and "Raporlar" entries, the other
    // "Ayarlar" entries, and the intake panel's "SİPARİŞ\r\nARAMA",
    // and "KLAVYE". The customer picker is opened by the intake panel itself.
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
    main.setOpener(QStringLiteral("Hızlı Satış\r\nPOS"), [&main] {
        static SystemTone tone;
        main.showWindow(new TFormUrunSatis(main.context(), tone), true);
    });
    main.setOpener(QStringLiteral("Cari/Müşteri"), [&main] {
        main.showWindow(new TformAylikOdemeler3(main.context()), true);
    });
    main.setOpener(QStringLiteral("Güvenlik && Şifre"), [&main] {
        main.showWindow(new TformSifreDegisimi(main.context()), true);
    });
}
