/*
 * Keeps the discount window's fields as values: TUTAR fixed at construction, İNDİRİM and the value
 * field as typed inputs, and GENEL TOPLAM as text recomputed when the discount changes. Only
 * applyGeneral and applyToSelected change the sale, through the session, which applies its own
 * refusals.
 */
#include "DiscountForm.h"

#include "PosSession.h"
#include "RetailTexts.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"

// Example: lines of 100 with a general discount of 10 give a total of 90 and a TUTAR of 100; an
// exchange credit stays subtracted from TUTAR.
DiscountForm::DiscountForm(PosSession& session, int row) : m_session(session), m_row(row)
{
    // With a discount already set, TUTAR is the amount before it.
    m_amount = session.total() + session.generalDiscount().value_or(Money());
    if (const auto d = session.generalDiscount())
        m_discount = AmountInput::of(*d);
    m_total = session.total().toText();
}

void DiscountForm::setTotalFrom(Money discount)
{
    m_total = (m_amount - discount).toText();
}

void DiscountForm::setDiscount(const AmountInput& typed)
{
    m_discount = typed;
    if (typed.isEmpty()) {
        m_total = m_amount.toText();
        return;
    }
    // A discount that is no number or passes the limit leaves GENEL TOPLAM as it last was.
    if (const auto d = typed.value(); d && *d <= AmountLimits::MaxAmount && *d >= -AmountLimits::MaxAmount)
        setTotalFrom(*d);
}

void DiscountForm::plus()
{
    const Money v = m_value.value().value_or(Money());
    // An empty field becomes 1; text that is no number counts as 0, so + gives 1.
    m_value = AmountInput::of(m_value.isEmpty() ? Money::fromInt(1) : v + Money::fromInt(1));
}

void DiscountForm::minus()
{
    const Money v = m_value.value().value_or(Money());
    // An empty field becomes 0; text that is no number counts as 0 and gives −1.
    m_value = AmountInput::of(m_value.isEmpty() ? Money() : v - Money::fromInt(1));
}

QString DiscountForm::percent()
{
    if (m_value.isEmpty())
        return NoPercent;
    const auto v = m_value.value();
    if (!v)
        return AmountText::NotANumber;
    const Money discount = *v * m_amount * Money::fromUnits(100); // × TUTAR / 100
    m_discount = AmountInput::of(discount);
    setTotalFrom(discount);
    return {};
}

QString DiscountForm::lira()
{
    if (m_value.isEmpty())
        return NoValue;
    const auto v = m_value.value();
    if (!v)
        return AmountText::NotANumber;
    m_discount = m_value;
    setTotalFrom(*v);
    return {};
}

std::optional<Money> DiscountForm::recordedAfter(bool general) const
{
    const auto d = m_discount.value();
    if (!d)
        return std::nullopt;
    // Row -1 asks the session for the total with the typed amount as the general discount;
    // otherwise, with it added on the selected line.
    return m_session.recordedDiscountWith(general ? -1 : m_row, *d);
}

QString DiscountForm::applyGeneral()
{
    if (m_discount.isEmpty())
        return EmptyDiscount;
    const auto d = m_discount.value();
    if (!d)
        return AmountText::NotANumber;
    if (*d > AmountLimits::MaxAmount || *d < -AmountLimits::MaxAmount)
        return AmountLimits::amountTooLargeText();
    const PosOutcome o = m_session.setGeneralDiscount(*d);
    return o.isRefused() ? o.outcome.text : QString();
}

QString DiscountForm::applyToSelected()
{
    // A free-sale line is refused before the discount is even read.
    if (m_row >= 0 && m_row < m_session.lines().size() && m_session.lines().at(m_row).isFreeSale())
        return FreeSaleRefused;
    if (m_discount.isEmpty())
        return EmptyDiscount;
    const auto d = m_discount.value();
    if (!d)
        return AmountText::NotANumber;
    // With no selected row the session changes nothing and refuses nothing, so an empty text comes
    // back.
    const PosOutcome o = m_session.applyLineDiscount(m_row, *d);
    return o.isRefused() ? o.outcome.text : QString();
}
