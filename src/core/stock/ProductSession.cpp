/*
 * Keeps the record window's state: the number of the product held (0 for a new one) and whether
 * the typed barcode has been looked up. It passes the window's actions on to ProductRecord,
 * ProductLabel and the settings store. save stamps the held number onto the form, so ProductRecord
 * chooses between creating and updating. Search and label printing turn lower-level results into
 * notices or refusals from StockTexts.
 */
#include "ProductSession.h"

#include "ProductLabel.h"
#include "StockTexts.h"
#include "report/PrintSink.h"
#include "settings/SettingsStore.h"

void ProductSession::loaded(const Product& p)
{
    m_loadedNo = p.no;
    m_lookedUp = true;
}

void ProductSession::clear()
{
    m_loadedNo = 0;
    m_lookedUp = false;
}

std::optional<Product> ProductSession::lookUp(const QString& barcode)
{
    // A second Enter returns nothing until barcodeEdited clears the flag; loaded sets the flag
    // too, so Enter on a barcode just loaded does not look it up again.
    if (m_lookedUp)
        return std::nullopt;
    m_lookedUp = true;
    return Products::byBarcode(m_db, barcode);
}

Rights::Action ProductSession::saveRight(const ProductRecord::Form& form) const
{
    // No held product, or one no longer stored, leaves before empty, so the answer is Sale. An
    // empty price counts as zero; an unreadable one leaves typed empty, also Sale. Example: stored
    // 10.00, typed 12.00 gives PriceChange; no stored price and an empty field are both zero, so
    // Sale.
    const std::optional<Product> before = m_loadedNo ? Products::byNumber(m_db, m_loadedNo) : std::nullopt;
    const std::optional<Money> typed = form.price.isEmpty() ? Money() : form.price.value();
    const bool priceChanged = before && typed && before->price.value_or(Money()) != *typed;
    return priceChanged ? Rights::Action::PriceChange : Rights::Action::Sale;
}

ProductSession::Result ProductSession::save(ProductRecord::Form form)
{
    // The form is taken by value and its loadedNo is always replaced by the session's own.
    form.loadedNo = m_loadedNo;
    const ProductRecord::SaveResult r = ProductRecord::save(m_db, form);
    if (!r.saved()) {
        // Deleted meanwhile: the window holds a new product now.
        if (r.outcome.text == StockTexts::NotRegistered)
            m_loadedNo = 0;
        return r.outcome;
    }
    // Only a successful save replaces m_saved; the held number is left as it was.
    m_saved = r.product;
    return r.outcome;
}

QString ProductSession::nextBarcode()
{
    return ProductRecord::nextBarcode(m_db, m_settings);
}

ProductSession::Result ProductSession::printLabels(PrintSink& sink, const QString& design, const QString& copies)
{
    if (m_loadedNo == 0)
        return Result::refused(StockTexts::LoadFirst);
    try {
        // The copies text goes through copiesFrom, so anything but a whole number above 0 prints
        // one label; only ReportError becomes a refusal, and other exceptions pass on.
        ProductLabel::print(m_db, m_settings, sink, m_loadedNo, design, ProductRecord::copiesFrom(copies));
    } catch (const ReportError& e) {
        return Result::refused(e.text());
    }
    return Result::done();
}

ProductSession::Found ProductSession::search(ProductRecord::SearchKind kind, const QString& text)
{
    const ProductRecord::SearchResult r = ProductRecord::search(m_db, kind, text);
    using O = ProductRecord::SearchResult::Outcome;
    switch (r.outcome) {
    case O::Empty: return {Result::refused(StockTexts::SearchEmpty), {}, false};
    case O::None: return {Result::refused(StockTexts::SearchNone), {}, false};
    case O::One: return {Result::done(), r.product, false};
    case O::Many:
        // Several matches by name open the list; several by barcode are refused.
        if (kind == ProductRecord::SearchKind::Name)
            return {Result::done(), {}, true};
        return {Result::refused(StockTexts::SearchManyBarcodes), {}, false};
    }
    return {};
}

QString ProductSession::rememberedDesign() const
{
    return m_settings.read(Setting::UrunEkleBarkod, SettingsStore::Key::Veltora);
}

ProductSession::Result ProductSession::remember(const QString& design)
{
    if (design.isEmpty())
        return Result::refused(StockTexts::ChooseDesignFirst);
    m_settings.write(Setting::UrunEkleBarkod, design, SettingsStore::Key::Veltora);
    return Result::notice(StockTexts::DesignRemembered);
}

ProductSession::Result ProductSession::forget()
{
    // Forgetting when nothing is stored is quietly done, with no notice.
    if (!m_settings.contains(Setting::UrunEkleBarkod, SettingsStore::Key::Veltora))
        return Result::done();
    m_settings.remove(Setting::UrunEkleBarkod, SettingsStore::Key::Veltora);
    return Result::notice(StockTexts::DesignForgotten);
}
