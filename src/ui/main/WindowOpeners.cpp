#include "WindowOpeners.h"

#include "AppContext.h"
#include "TFormHakkinda.h"
#include "TMdiForm.h"
#include "intake/IntakePanel.h"
#include "intake/IntakeTexts.h"
#include "intake/TFormBeklemeyeAlma.h"
#include "intake/TFormHizmetSablon.h"
#include "intake/TFormYapilacakIslemler.h"
#include "admin/TformSifreDegisimi.h"
#include "orders/TFormUrunHazir.h"
#include "orders/TFormUrunTeslim.h"
#include "common/Tone.h"
#include "retail/TFormUrunSatis.h"
#include "sms/GatewayOrderSmsSender.h"
#include "widgets/ActionGuard.h"

void installWindowOpeners(TMdiForm& main)
{
    // Captions as the menus and buttons write them; the windows still to
    // come: "Cari/Müşteri" (TformAylikOdemeler3),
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
    main.setOpener(QStringLiteral("LOGO"), [&main] { main.showWindow(new TFormHakkinda(main.context()), true); });
    main.setOpener(IntakeTexts::HoldButton, [&main] {
        IntakePanel* panel = main.intakePanel();
        if (!panel->holdWindowAllowed())
            return;
        main.showWindow(new TFormBeklemeyeAlma(main.context(), *panel), true);
    });
    // The intake's operation buttons and template captions follow the editors when they close.
    main.setOpener(QStringLiteral("Yapılacak İşlem Ekle Sil"), [&main] {
        auto* w = new TFormYapilacakIslemler(main.context());
        QObject::connect(w, &QObject::destroyed, &main, [&main] {
            ActionGuard::run(main.context().messages, [&main] { main.intakePanel()->buildOperationButtons(); });
        });
        main.showWindow(w, true);
    });
    main.setOpener(QStringLiteral("İşlem Şablon Ayarları"), [&main] {
        auto* w = new TFormHizmetSablon(main.context());
        QObject::connect(w, &QObject::destroyed, &main, [&main] {
            ActionGuard::run(main.context().messages, [&main] { main.intakePanel()->captionTemplateButtons(); });
        });
        main.showWindow(w, true);
    });
    main.setOpener(QStringLiteral("Güvenlik && Şifre"), [&main] {
        main.showWindow(new TformSifreDegisimi(main.context()), true);
    });
}
