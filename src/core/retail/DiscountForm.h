#pragma once

#include "common/AmountText.h"
#include "common/Money.h"

#include <QString>
#include <optional>

class PosSession;

// The rules of the "INDIRIMLER" window without a screen: the amount the
// discount applies to ("TUTAR"), the discount ("İNDİRİM"), the total after it
// ("GENEL TOPLAM"), the value field with "-" / "+", the two calculators and
// the two ways of applying it to the counter's sale.
class DiscountForm {
public:
    // row: the cart's selected line (-1: none).
    DiscountForm(PosSession& session, int row);

    QString amountText() const { return m_amount.toText(); } // TUTAR
    QString totalText() const { return m_total; }           // GENEL TOPLAM
    // İNDİRİM and the value field: the amount each holds (nothing when empty
    // or not a number); what the calculators wrote goes back to the fields.
    std::optional<Money> discount() const { return m_discount.value(); }
    std::optional<Money> value() const { return m_value.value(); }

    void setDiscount(const AmountInput& typed); // GENEL TOPLAM follows
    void setValue(const AmountInput& typed) { m_value = typed; }
    void plus();
    void minus();

    // The calculators and the applying actions: an empty text when done,
    // otherwise the message to show (nothing changed).
    QString percent();
    QString lira();
    QString applyGeneral();
    QString applyToSelected();
    // The discount the sale would record once the typed one is applied
    // (general, or to the selected line): what the manager's limit is
    // held against. Nothing when the typed text is no amount.
    std::optional<Money> recordedAfter(bool general) const;

    static inline const QString EmptyDiscount = QStringLiteral("İndirim Boş Olamaz.");
    static inline const QString FreeSaleRefused = QStringLiteral("Serbest Satış Ürüne İndirim uygulanamaz..");
    static inline const QString NoPercent = QStringLiteral("artı eksi olarak, Lütfen % Değer Giriniz");
    static inline const QString NoValue = QStringLiteral("artı eksi olarak, Lütfen Değer Giriniz");

private:
    void setTotalFrom(Money discount);

    PosSession& m_session;
    int m_row;
    Money m_amount;
    AmountInput m_discount;
    QString m_total;
    AmountInput m_value;
};
