#pragma once

#include "ProductRecord.h"
#include "admin/Rights.h"
#include "common/Outcome.h"

#include <optional>

class Database;
class PrintSink;
class SettingsStore;

// What the product record ("Stok Ekle") does: the product it holds, looked
// up by barcode, by search or from the list; its save with the manual stock
// in and out; new barcodes; labels; the remembered label design.
class ProductSession {
public:
    using Field = ProductRecord::Field;
    using Result = Outcome<Field>;

    ProductSession(Database& db, SettingsStore& settings) : m_db(db), m_settings(settings) {}

    // The product being updated; 0: a new one.
    qint64 loadedNo() const { return m_loadedNo; }
    // The window shows the product (a search, the list, a save).
    void loaded(const Product& p);
    // "YENİ KAYIT": a new product.
    void clear();
    // The barcode was typed or changed: Enter looks it up again.
    void barcodeEdited() { m_lookedUp = false; }
    // Enter in the barcode: the product holding it, once per typed barcode.
    std::optional<Product> lookUp(const QString& barcode);

    // The right a save needs: a changed sale price of a recorded product is
    // a manager's action.
    Rights::Action saveRight(const ProductRecord::Form& form) const;
    // Saves the form as the product held (see ProductRecord::save): what
    // was done, or the refusal. A product deleted meanwhile leaves a new
    // one held.
    Result save(ProductRecord::Form form);
    // The product as stored after the last save.
    const std::optional<Product>& saved() const { return m_saved; }

    // "BARKOD ÜRET": the next free barcode.
    QString nextBarcode();
    // "BARKOD BAS": labels of the product held; refused when none is held or
    // the label cannot be made.
    Result printLabels(PrintSink& sink, const QString& design, const QString& copies);

    // "STOK ADI ARA" / "BARKOD ARA": the one product found, or what the
    // operator is told; several by name: listByName (the list opens).
    struct Found {
        Result outcome;
        std::optional<Product> product;
        bool listByName = false;
    };
    Found search(ProductRecord::SearchKind kind, const QString& text);

    // "HATIRLA" / "UNUT": the label design remembered on this workstation.
    QString rememberedDesign() const;
    Result remember(const QString& design);
    Result forget();

private:
    Database& m_db;
    SettingsStore& m_settings;
    qint64 m_loadedNo = 0;
    bool m_lookedUp = false;
    std::optional<Product> m_saved;
};
