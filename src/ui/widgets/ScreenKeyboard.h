#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

// The touch keyboard "POS KLAVYE" for counters without a physical keyboard.
// One keyboard at a time; it closes with the window that opened it.
namespace ScreenKeyboard {

// One opening: the field that receives the whole typed text on every change,
// whether only digits may be typed, and what the caller does once the
// keyboard closes (after the caller is enabled again).
struct Mode {
    QString name;                                   // e.g. "UrunKayit2BARKOD"
    QLineEdit* target = nullptr;
    bool digitsOnly = false;
    std::function<void(const QString&)> onChange;   // optional: a live lookup
    std::function<void()> onClose;                  // optional: the close action
};

// The modes' names.
inline const QString DiyalogNot = QStringLiteral("DiyalogNot");
inline const QString UrunListesi = QStringLiteral("URUN_LISTESI");
inline const QString CariListesi = QStringLiteral("CARI_LISTESI");
inline const QString UrunSatisBarkod = QStringLiteral("UrunSatisBARKOD");
inline const QString UrunSatisStokAdi = QStringLiteral("UrunSatisSTOKADI");
inline const QString UrunSatisCariAdi = QStringLiteral("UrunSatisCARIADI");
inline const QString UrunKayit2Barkod = QStringLiteral("UrunKayit2BARKOD");
inline const QString UrunKayit2Ara = QStringLiteral("UrunKayit2ARA");
inline const QString UrunKayit2StokAdi = QStringLiteral("UrunKayit2STOKADI");
inline const QString UrunKayit2Miktar = QStringLiteral("UrunKayit2MIKTAR");
inline const QString UrunKayit2AFiyat = QStringLiteral("UrunKayit2AFIYAT");
inline const QString UrunKayit2SFiyat1 = QStringLiteral("UrunKayit2SFIYAT1");
inline const QString UrunKayit2SFiyat2 = QStringLiteral("UrunKayit2SFIYAT2");

// A mode by its name: the digit-only ones are the barcode, quantity and
// price fields (UrunSatisBARKOD, UrunKayit2BARKOD, UrunKayit2MIKTAR,
// UrunKayit2AFIYAT, UrunKayit2SFIYAT1, UrunKayit2SFIYAT2).
Mode mode(const QString& name, QLineEdit* target, std::function<void()> onClose = {});
bool isDigitsOnly(const QString& modeName);

// Opens the keyboard in one mode; the caller stays disabled until it closes.
void open(QWidget* caller, const Mode& mode);

// Free mode: types into the caller's focused field; the caller stays enabled.
void openFree(QWidget* caller);

// A "KLAVYE" button ("btnKlavye") that opens the free mode for its window;
// it takes no focus, so the keyboard types into the field that had it.
QPushButton* freeButton(QWidget* caller);

// Every file dialog the program opens (a backup's name, a spreadsheet's
// path) gets the "KLAVYE" button under its fields, as the other windows have.
void addToFileDialogs();

// The open keyboard window ("POS KLAVYE"), or null.
QWidget* current();

} // namespace ScreenKeyboard
