/*
 * Implements the split-payment dialog's rules over three text fields (credit, cash, card), typed
 * into through a keypad or checked key by key for a keyboard. remaining() and complete() both go
 * through SplitPayment::parse, which counts an empty field as zero and gives no value for a
 * non-number or a negative part. parts() then hands the typed values back, with an empty field as
 * no value. field() and text() share one Part-to-member mapping, so reads and writes always reach
 * the same field.
 */
#include "CokluOdeme.h"

#include "PaymentTexts.h"
#include "common/AmountText.h"
#include "common/AmountLimits.h"
#include "common/NumberEntry.h"

namespace {

// An empty field counts as zero, so a part left unused does not block the sum; any other text goes
// to Money::parse, whose missing result makes the whole split fail to parse.
std::optional<Money> partValue(const QString& text)
{
    if (text.isEmpty())
        return Money();
    return Money::parse(text);
}

} // namespace

CokluOdeme::CokluOdeme(std::optional<Money> total) : m_total(total) {}

QString CokluOdeme::totalText() const
{
    return m_total ? m_total->toText() : QString();
}

// Part::Veresiye falls out of the switch to the final return, so every enumerator yields a
// reference to a member.
const QString& CokluOdeme::text(Part part) const
{
    switch (part) {
    case Part::Nakit: return m_nakit;
    case Part::Kart: return m_kart;
    case Part::Veresiye: break;
    }
    return m_veresiye;
}

QString& CokluOdeme::field(Part part)
{
    // Reuses text()'s mapping so reading and writing can never pick different members; the object
    // here is non-const, so the returned reference may be written.
    return const_cast<QString&>(static_cast<const CokluOdeme*>(this)->text(part));
}

void CokluOdeme::setText(Part part, const QString& text)
{
    field(part) = text;
}

bool CokluOdeme::acceptsKey(const QString& current, QChar key)
{
    return NumberEntry::acceptsWithin(NumberEntry::Kind::Amount, current, key, AmountLimits::AmountDigits);
}

void CokluOdeme::pressKey(QChar key)
{
    QString& f = field(m_target);
    // Backspace is refused here although acceptsKey allows it, since deleting goes through
    // pressSil; a refused key leaves the field unchanged.
    if (key != QChar(NumberEntry::Backspace) && acceptsKey(f, key))
        f += key;
}

void CokluOdeme::pressSil()
{
    QString& f = field(m_target);
    if (!f.isEmpty())
        f.chop(1);
}

std::optional<Money> CokluOdeme::remaining() const
{
    // Recomputed from the texts on every call. Example: total 100, cash "60", card empty, credit
    // "40,5" gives 100 − 100,5 = −0,5.
    const auto parts = SplitPayment::parse({m_nakit, m_kart, m_veresiye});
    if (!m_total || !parts)
        return std::nullopt;
    return *m_total - (parts->nakit + parts->kart + parts->borc);
}

QString CokluOdeme::remainingText() const
{
    const auto r = remaining();
    return r ? r->toText() : QString();
}

Outcome<> CokluOdeme::complete(const QString& customerName) const
{
    // The first failing check wins: all fields empty, then no total or a part that does not parse,
    // then a remaining amount off zero, then credit without a customer.
    if (m_nakit.isEmpty() && m_kart.isEmpty() && m_veresiye.isEmpty())
        return Outcome<>::refused(PaymentTexts::SplitEmpty);
    const auto r = remaining();
    if (!r)
        return Outcome<>::refused(AmountText::NotANumber);
    if (!SplitPayment::zeroToTheCent(*r))
        return Outcome<>::refused(PaymentTexts::SplitRemaining);
    if (!m_veresiye.isEmpty() && customerName.trimmed().isEmpty())
        return Outcome<>::refused(PaymentTexts::SplitNoCustomer);
    return Outcome<>::done();
}

SplitResult CokluOdeme::parts() const
{
    // After complete() is done every non-empty field parses, so a part without a value here was
    // left empty.
    auto part = [](const QString& typed) { return typed.isEmpty() ? std::nullopt : Money::parse(typed); };
    return SplitResult{part(m_nakit), part(m_kart), part(m_veresiye)};
}

std::optional<SplitPayment::Amounts> SplitPayment::parse(const SplitParts& parts)
{
    const auto n = partValue(parts.nakit);
    const auto k = partValue(parts.kart);
    const auto b = partValue(parts.borc);
    if (!n || !k || !b)
        return std::nullopt;
    // A part is an amount handed over: never negative.
    if (*n < Money() || *k < Money() || *b < Money())
        return std::nullopt;
    return Amounts{*n, *k, *b};
}

std::optional<SplitPayment::Amounts> SplitPayment::amounts(const SplitResult& parts)
{
    // Unused parts become zero; a negative part is refused as in parse.
    const Amounts a{parts.nakit.value_or(Money()), parts.kart.value_or(Money()), parts.borc.value_or(Money())};
    if (a.nakit < Money() || a.kart < Money() || a.borc < Money())
        return std::nullopt;
    return a;
}

bool SplitPayment::zeroToTheCent(Money m)
{
    // Units are ten-thousandths, so ±49 units (under half a cent) count as zero: 0,0049 is zero,
    // while 0,005 is 50 units and is not.
    const auto u = m.units();
    return u > -50 && u < 50;
}
