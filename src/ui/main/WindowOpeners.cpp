#include "WindowOpeners.h"

#include "TMdiForm.h"
#include "admin/TformSifreDegisimi.h"

void installWindowOpeners(TMdiForm& main)
{
    // Captions as the menus and buttons write them; the windows still to
    // come: "LOGO" (TFormHakkinda), "Cari/Müşteri" (TformAylikOdemeler3),
    // "Ürün/Stok" (TFormUrunKayit2), "Masraf\r\nGider", "Hızlı Satış\r\nPOS",
    // "Extre\r\nÖzet", the "Siparişler" and "Raporlar" entries, the other
    // "Ayarlar" entries, and the intake panel's "SİPARİŞ\r\nARAMA",
    // "GELEN\r\nFINDIK", "HAZIR\r\nTESLİM", "MÜŞTERİ LİSTESİ" (customer
    // picker TFormCARI_LISTESI) and "KLAVYE".
    main.setOpener(QStringLiteral("Güvenlik && Şifre"), [&main] {
        main.showWindow(new TformSifreDegisimi(main.context()), true);
    });
}
