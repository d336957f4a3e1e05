#include "WindowOpeners.h"

#include "TMdiForm.h"
#include "AppContext.h"
#include "admin/TformSifreDegisimi.h"
#include "cash/TformKASAOZET2.h"
#include "expenses/TFormMasraflarGiderler.h"
#include "intake/IntakePanel.h"
#include "report/QtPrintSink.h"
#include "settings/TFormIsYeriAyari.h"
#include "orders/TFormUrunHazir.h"
#include "orders/TFormUrunTeslim.h"
#include "common/Tone.h"
#include "retail/TFormUrunSatis.h"
#include "sms/GatewayOrderSmsSender.h"
#include "widgets/ActionGuard.h"

void installWindowOpeners(TMdiForm& main)
{
    // Captions as the menus and buttons write them; the windows still to
    // come: "LOGO" (TFormHakkinda), "Cari/Müşteri" (TformAylikOdemeler3),
    // "Ürün/Stok" (TFormUrunKayit2), the "Siparişler" and "Raporlar" entries, the other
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
    main.setOpener(QStringLiteral("Extre\r\nÖzet"), [&main] {
        main.showWindow(new TformKASAOZET2(main.context()), true);
    });
    main.setOpener(QStringLiteral("Masraf\r\nGider"), [&main] {
        main.showWindow(new TFormMasraflarGiderler(main.context()), true);
    });
    main.setOpener(QStringLiteral("Genel Ayarlar"), [&main] {
        auto* w = new TFormIsYeriAyari(main.context(), QtPrintSink::printers());
        QObject::connect(w, &TFormIsYeriAyari::businessNameChanged, &main, &TMdiForm::setBusinessName);
        QObject::connect(w, &TFormIsYeriAyari::closed, &main, [&main] {
            ActionGuard::run(main.context().messages, [&main] { main.intakePanel()->applyOrderNoteSetting(); });
        });
        main.showWindow(w, true);
    });
    main.setOpener(QStringLiteral("Fiş Tasarım Dizayn"), [&main] {
        auto* w = new TFormTASARIMDIZAYN(main.context());
        main.showWindow(w, false);
        w->applyRoundedCorners();
    });
    main.setOpener(QStringLiteral("Güvenlik && Şifre"), [&main] {
        main.showWindow(new TformSifreDegisimi(main.context()), true);
    });
}
