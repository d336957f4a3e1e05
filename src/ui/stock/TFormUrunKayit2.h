#pragma once

#include "retail/Products.h"
#include "stock/ProductSession.h"

#include <QWidget>

struct AppContext;
class AmountEdit;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Tone;
class TFormURUN_LISTESI;
class TformUrunlereGoreS2;

// "Stok Ekle": adds and updates products with their manual stock in and
// out, generates barcodes, searches, and prints barcode labels.
class TFormUrunKayit2 : public QWidget {
    Q_OBJECT
public:
    TFormUrunKayit2(AppContext& ctx, Tone& tone, QWidget* parent = nullptr);

    qint64 loadedProduct() const { return m_session.loadedNo(); }

    // The window's actions, as its buttons and keys run them.
    void barcodeEnter();   // Enter in "BARKOD*"
    void save();           // "KAYDET" / "GÜNCELLE"
    void post(const ProductRecord::Form& f);
    void generate();       // "BARKOD ÜRET"
    void printLabels();    // "BARKOD BAS"
    void search(ProductRecord::SearchKind kind); // "STOK ADI ARA" / "BARKOD ARA"
    void newProduct();     // "YENİ KAYIT"
    TFormURUN_LISTESI* openList(bool withDelete, const QString& name = QString()); // "LİSTEDEN ÜRÜN ÇEK"
    TformUrunlereGoreS2* openMovements(); // "HAREKET"
    void rememberToggled(bool on);        // "HATIRLA" / "UNUT"
    void stepCopies(int delta);           // "+" / "-"

protected:

private:
    QWidget* buildFields();
    QWidget* buildSide();
    void load(const Product& p);
    void setUpdating(bool updating);
    void focusField(ProductRecord::Field f);
    bool tell(const ProductSession::Result& o);
    void fillDesigns();

    AppContext& m_ctx;
    Tone& m_tone;
    ProductSession m_session;
    QLineEdit* m_barcode;
    QLineEdit* m_name;
    AmountEdit* m_in;
    AmountEdit* m_out;
    AmountEdit* m_stock;
    AmountEdit* m_cost;
    AmountEdit* m_price;
    AmountEdit* m_price2;
    QCheckBox* m_soldByWeight = nullptr;
    QLineEdit* m_search;
    QComboBox* m_designs;
    QCheckBox* m_remember;
    NumberEdit* m_copies;
    QPushButton* m_save;
};
