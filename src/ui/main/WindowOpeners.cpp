/*
 * Gives each main-window caption a closure that creates and shows the window or action behind it,
 * and stores these with TMdiForm::setOpener or addSettingsEntry. A caption only matches when it is
 * written exactly as the menus write it, including "\r\n" and "&&". One SMS sender, owned by the
 * main window, is shared by the order windows. guarded wraps a closure in the rights check, and
 * several closures connect the new window's signals back to the main window or the intake panel so
 * their contents follow the edits.
 */
#include "WindowOpeners.h"

#include "AppContext.h"
#include "backup/BackupAction.h"
#include "backup/TFormYedektenGeriYukle.h"
#include "backup/DatabaseRestore.h"
#include "TFormHakkinda.h"
#include "TMdiForm.h"
#include "intake/IntakePanel.h"
#include "intake/IntakeTexts.h"
#include "intake/TFormBeklemeyeAlma.h"
#include "intake/TFormHizmetSablon.h"
#include "intake/TFormYapilacakIslemler.h"
#include "accounts/TformAylikOdemeler3.h"
#include "admin/RightsGate.h"
#include "admin/TFormIslemGunlugu.h"
#include "admin/TFormKullanicilar.h"
#include "admin/TformSifreDegisimi.h"
#include "admin/OperatorTexts.h"
#include "common/Tone.h"
#include "orders/TFormSiparisArama.h"
#include "orders/TFormUretimSiparis.h"
#include "orders/TFormUretimSiparisTamam.h"
#include "orders/TFormUretimiptal.h"
#include "cash/TformKASAOZET2.h"
#include "expenses/TFormMasraflarGiderler.h"
#include "report/QtPrintSink.h"
#include "settings/TFormIsYeriAyari.h"
#include "orders/TFormUrunHazir.h"
#include "orders/TFormUrunTeslim.h"
#include "report/ShopReports.h"
#include "retail/TFormUrunSatis.h"
#include "stock/TFormUrunKayit2.h"
#include "sms/GatewayOrderSmsSender.h"
#include "sms/TFormSMSAYARI.h"
#include "sms/TFormSMSTOPLUFIS.h"
#include "widgets/ActionGuard.h"
#include "widgets/ScreenKeyboard.h"

namespace {

// An opener behind the rights rule: a cashier needs a manager's PIN.
TMdiForm::Opener guarded(TMdiForm& main, Rights::Action action, TMdiForm::Opener open)
{
    // The closure holds the main window by reference, so it must not outlive it. It owns a moved
    // copy of open and passes the context, the main window as parent, the action and open to
    // RightsGate::run, which decides whether open runs.
    return [&main, action, open = std::move(open)] { RightsGate::run(main.context(), &main, action, open); };
}

} // namespace

void installWindowOpeners(TMdiForm& main)
{
    // Captions as the menus and buttons write them.
    auto* sms = new GatewayOrderSmsSender(main.context(), &main);
    // sms is parented to the main window, so it is deleted with it, and the closures capture only
    // its pointer. Both follow-up windows ask for LoadPanelRefresh, which recomputes the twelve
    // day cells; the main window is the connection's context, so the link ends when either side is
    // destroyed.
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
        // The bulk-SMS window opens from whichever window calls this, not from the main window.
        w->setBulkSmsOpener([&main](QWidget* caller) { TFormSMSTOPLUFIS::openFrom(main.context(), caller); });
        main.showWindow(w, true);
    });
    main.setOpener(QStringLiteral("Hızlı Satış\r\nPOS"), [&main] {
        // A function-local static is created on the first opening and lasts until exit, so it
        // outlives every sale window given it. The one in "Ürün/Stok" is a separate instance.
        static SystemTone tone;
        main.showWindow(new TFormUrunSatis(main.context(), tone), true);
    });
    // The product record; its "HAREKET" opens the movement report itself.
    main.setOpener(QStringLiteral("Ürün/Stok"), [&main] {
        static SystemTone tone;
        main.showWindow(new TFormUrunKayit2(main.context(), tone), true);
    });
    main.setOpener(QStringLiteral("LOGO"), [&main] { main.showWindow(new TFormHakkinda(main.context()), true); });
    main.setOpener(IntakeTexts::HoldButton, [&main] {
        // This assumes the intake panel already exists. When holdWindowAllowed says no, nothing
        // opens, and the hold window receives the panel itself by reference.
        IntakePanel* panel = main.intakePanel();
        if (!panel->holdWindowAllowed())
            return;
        main.showWindow(new TFormBeklemeyeAlma(main.context(), *panel), true);
    });
    // The intake's operation buttons and template captions follow the editors when they close.
    main.setOpener(QStringLiteral("Yapılacak İşlem Ekle Sil"), guarded(main, Rights::Action::Settings, [&main] {
        // Windows from showWindow are deleted when closed, so destroyed fires after the editor
        // closes. The intake's buttons are then rebuilt inside ActionGuard::run with the context's
        // messages, and the template editor does the same for its captions.
        auto* w = new TFormYapilacakIslemler(main.context());
        QObject::connect(w, &QObject::destroyed, &main, [&main] {
            ActionGuard::run(main.context().messages, [&main] { main.intakePanel()->buildOperationButtons(); });
        });
        main.showWindow(w, true);
    }));
    main.setOpener(QStringLiteral("İşlem Şablon Ayarları"), guarded(main, Rights::Action::Settings, [&main] {
        auto* w = new TFormHizmetSablon(main.context());
        QObject::connect(w, &QObject::destroyed, &main, [&main] {
            ActionGuard::run(main.context().messages, [&main] { main.intakePanel()->captionTemplateButtons(); });
        });
        main.showWindow(w, true);
    }));
    // The on-screen keyboard types into the intake field that has the focus.
    main.setOpener(QStringLiteral("KLAVYE"), [&main] { ScreenKeyboard::openFree(&main); });
    main.setOpener(QStringLiteral("Cari/Müşteri"), [&main] {
        main.showWindow(new TformAylikOdemeler3(main.context()), true);
    });
    main.setOpener(QStringLiteral("Extre\r\nÖzet"), [&main] {
        main.showWindow(new TformKASAOZET2(main.context()), true);
    });
    main.setOpener(QStringLiteral("Masraf\r\nGider"), [&main] {
        main.showWindow(new TFormMasraflarGiderler(main.context()), true);
    });
    main.setOpener(QStringLiteral("Genel Ayarlar"), guarded(main, Rights::Action::Settings, [&main] {
        // The printer list is read each time the window opens. A saved business name updates the
        // banner at once, while the order-note setting is applied again to the intake panel only
        // when the window closes.
        auto* w = new TFormIsYeriAyari(main.context(), QtPrintSink::printers());
        QObject::connect(w, &TFormIsYeriAyari::businessNameChanged, &main, &TMdiForm::setBusinessName);
        QObject::connect(w, &TFormIsYeriAyari::closed, &main, [&main] {
            ActionGuard::run(main.context().messages, [&main] { main.intakePanel()->applyOrderNoteSetting(); });
        });
        main.showWindow(w, true);
    }));
    main.setOpener(QStringLiteral("Fiş Tasarım Dizayn"), guarded(main, Rights::Action::Settings, [&main] {
        auto* w = new TFormTASARIMDIZAYN(main.context());
        // This window does not disable the main window, and its rounded corners are applied only
        // after it has been shown.
        main.showWindow(w, false);
        w->applyRoundedCorners();
    }));
    main.setOpener(QStringLiteral("Güvenlik && Şifre"), guarded(main, Rights::Action::Settings, [&main] {
        main.showWindow(new TformSifreDegisimi(main.context()), true);
    }));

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
    main.setOpener(QStringLiteral("SMS Ayarları"), guarded(main, Rights::Action::Settings, [&main] {
        auto* w = new TFormSMSAYARI(main.context());
        // The intake panel receives the signal directly, so the link lasts only while both the
        // panel and the SMS settings window exist.
        QObject::connect(w, &TFormSMSAYARI::settingsSaved, main.intakePanel(), &IntakePanel::smsSettingsChanged);
        main.showWindow(w, true);
    }));
    // The backup runs as an action with the main window as parent, rather than as a window given
    // to showWindow; the restore caption comes from DatabaseRestore::MenuText.
    main.setOpener(QStringLiteral("Veritabanı yedekle"), guarded(main, Rights::Action::Backup, [&main] {
                       BackupAction::run(main.context(), &main);
                   }));
    main.setOpener(DatabaseRestore::MenuText, guarded(main, Rights::Action::Restore, [&main] {
                       main.showWindow(new TFormYedektenGeriYukle(main.context()), true);
                   }));
    // The operators and the record of actions, under "Ayarlar".
    main.addSettingsEntry(OperatorTexts::OperatorsMenu, "actKullanicilar",
                          guarded(main, Rights::Action::Operators,
                                  [&main] { main.showWindow(new TFormKullanicilar(main.context()), true); }));
    // These two go into the "Ayarlar" menu under object names of their own, each behind its own
    // rights action.
    main.addSettingsEntry(OperatorTexts::RecordMenu, "actIslemGunlugu",
                          guarded(main, Rights::Action::ActionRecord,
                                  [&main] { main.showWindow(new TFormIslemGunlugu(main.context()), true); }));
}
