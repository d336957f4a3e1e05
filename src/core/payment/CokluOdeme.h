#pragma once

#include "common/Money.h"
#include "common/Outcome.h"

#include <QString>
#include <optional>

// The three parts of a split payment as the operator typed them ("100",
// "50,5"); a part that was not used is empty.
struct SplitParts {
    QString nakit; // cash
    QString kart;  // card
    QString borc;  // credit: put on the customer's account
};

// What the "ÇOKLU ÖDEME" dialog hands back to its caller (the intake, the
// order windows, the point of sale): the three parts, a part that was not
// used having no value.
struct SplitResult {
    std::optional<Money> nakit; // cash
    std::optional<Money> kart;  // card
    std::optional<Money> borc;  // credit: put on the customer's account
};

// The rules of the "ÇOKLU ÖDEME" dialog, without a screen: which part field
// the keypad types into, what each key does, the live remaining amount, the
// three checks on "TAMAMLA" and the parts handed back.
class CokluOdeme {
public:
    enum class Part { Veresiye, Nakit, Kart };

    // total: the caller's amount; nothing when the caller holds no amount
    // (then nothing adds up and "TAMAMLA" says so).
    explicit CokluOdeme(std::optional<Money> total);

    std::optional<Money> total() const { return m_total; }
    // "TUTAR" as shown ("1.234,56").
    QString totalText() const;

    // The field the keypad types into; the credit field at the start.
    Part target() const { return m_target; }
    void select(Part part) { m_target = part; }

    const QString& text(Part part) const;
    void setText(Part part, const QString& text);

    // Keypad: a digit or ',' appended to the target field; "SİL" removes its
    // last character. The comma follows the typing rule of amount fields
    // (never first, at most one), so a part is always a number.
    void pressKey(QChar key);
    void pressSil();
    // Physical keyboard: whether the field accepts the key (digits,
    // Backspace, one comma that is not first).
    static bool acceptsKey(const QString& current, QChar key);

    // total − (cash + card + credit); no value while a part is not a number.
    std::optional<Money> remaining() const;
    // "KALAN" as shown: the remaining amount in the amount format.
    QString remainingText() const;

    // "TAMAMLA": the checks in order, the first that fails refused with its
    // text; done when parts() may be handed back. customerName: the caller's
    // customer field (a credit part needs a customer).
    Outcome<> complete(const QString& customerName) const;
    // The parts as typed, unused parts without a value.
    SplitResult parts() const;

private:
    QString& field(Part part);

    std::optional<Money> m_total;
    QString m_veresiye;
    QString m_nakit;
    QString m_kart;
    Part m_target = Part::Veresiye;
};

namespace SplitPayment {

// The parts parsed; empty parts are 0. No value when a used part is not a number.
struct Amounts {
    Money nakit;
    Money kart;
    Money borc;
};
std::optional<Amounts> parse(const SplitParts& parts);
// The handed-back parts with unused ones as 0; no value when a part is negative.
std::optional<Amounts> amounts(const SplitResult& parts);

// Whether an amount is 0 to the cent (what "KALAN 0,00" means).
bool zeroToTheCent(Money m);

} // namespace SplitPayment
