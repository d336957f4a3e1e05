#pragma once

#include "Cart.h"
#include "CartModel.h"
#include "Products.h"
#include "SaleCompletion.h"
#include "common/Money.h"
#include "common/Outcome.h"
#include "accounts/Customers.h"
#include "admin/Operator.h"

#include <QString>
#include <optional>

class Database;
class PrintSink;
class SettingsStore;
class Tone;

// The fields of the point-of-sale window a rule can send the focus to.
enum class PosField { Barcode, ProductName, Customer };

// What an action of the point of sale ended in, for the window to show:
// what changed (`kind` and what goes with it), and what is said in a box and
// where the caret goes (`outcome`: a refusal, or a notice after the action
// went ahead).
struct PosOutcome {
    enum class Kind {
        Nothing,           // nothing changed (also every refusal)
        LineAdded,         // a line was added (the model moved to it)
        Changed,           // lines or total changed
        PriceCheck,        // show the product's price (product, price)
        CustomerChosen,    // write customerName into the field
        CustomerCleared,   // clear the customer field
        CustomerAmbiguous, // several customers share the name: open the picker with it
        Completed,         // the sale is recorded (saleNo) and the cart is empty
    };
    Kind kind = Kind::Nothing;
    Outcome<PosField> outcome;
    std::optional<Product> product;
    Money price;
    qint64 saleNo = 0;
    // A short confirmation shown for a moment (a sale recorded, a sale
    // parked); never a question.
    QString notice;

    static PosOutcome refused(const QString& text, PosField focus = PosField::Barcode)
    {
        PosOutcome o;
        o.outcome = Outcome<PosField>::refused(text, focus);
        return o;
    }
    bool isRefused() const { return outcome.isRefused(); }
};

// The retail counter's rules: the cart of this counter, the price modes,
// the pending multiplier, the customer, the total. The window lays out
// widgets and shows the outcomes; nothing here sees a widget.
class PosSession {
public:
    PosSession(Database& db, SettingsStore& settings, Tone& tone, QString workstation);

    CartModel& model() { return m_model; }
    const QList<CartLine>& lines() const { return m_model.lines(); }
    bool isEmpty() const { return lines().isEmpty(); }

    // The one total rule: the line amounts, less an exchange credit, less a
    // general discount.
    Money total() const;
    Money linesTotal() const;
    Money exchangeCredit() const { return m_credit.total(); }
    std::optional<Money> generalDiscount() const { return m_discount; }
    // Refused (nothing changed) when the discount is above the line amounts.
    PosOutcome setGeneralDiscount(std::optional<Money> discount);
    // Lowers the line's unit price by `discount`; the sale records
    // discount × quantity as discount, which stays inside the line's amount
    // (the total is not lowered again). Refused above the line's price. The
    // line keeps its discount: it goes with the line, is undone when the line
    // takes a price again (typed, or the other price mode), and is held and
    // restored with it.
    PosOutcome applyLineDiscount(int row, Money discount);
    // The lines' discounts as the sale records them.
    Money lineDiscounts() const;
    // What the screen shows under the cart: the general discount, the
    // lines' discounts and an exchange credit, each when there is one.
    QString discountCaption() const;
    // The discount the sale records: the general one plus the line discounts.
    std::optional<Money> recordedDiscount() const;
    // What the sale would record with `discount` applied: as the general
    // discount (row < 0, in place of the one set) or to the line's unit
    // price (row ≥ 0, on top of its own). Nothing when it cannot be worked out.
    std::optional<Money> recordedDiscountWith(int row, Money discount) const;

    // The sale number the next sale is expected to receive.
    qint64 proposedSaleNumber() const;

    // Routes to a new line.
    PosOutcome scanBarcode(const QString& text);
    PosOutcome enterProductName(const QString& text);
    PosOutcome addProduct(const Product& product); // quick button or picker: no beep
    PosOutcome touchQuickButton(int button, bool* empty);

    // Line edits (row of the grid). Values come from the amount keypad.
    PosOutcome canEditLine(int row) const;
    PosOutcome setLineQuantity(int row, Money quantity);
    PosOutcome setLinePrice(int row, Money price);
    // "TARTI": only a line of a product sold by weight ("tartılı") takes the
    // scale's weight as its quantity; asked before the scale is read.
    PosOutcome canWeighLine(int row) const;
    // The scale's stable weight as the line's quantity (the checks again).
    PosOutcome setLineWeighed(int row, Money kilograms);
    PosOutcome deleteLine(int row);

    // "SATIŞ" / "İPTAL", also closing the window and after a sale.
    void emptySale();
    // The returns window's exchange: an empty cart and a total of −credit.
    void startExchange(const ExchangeCredit& credit);

    // Multipliers ("3x") and the two modes.
    void setMultiplier(const QString& caption);
    QString multiplier() const { return m_multiplier.toPlainText(); }
    bool secondPrice() const { return m_secondPrice; }
    PosOutcome toggleSecondPrice();
    bool priceCheck() const { return m_priceCheck; }
    void togglePriceCheck() { m_priceCheck = !m_priceCheck; }

    // The customer: a text in the name field, or a customer picked in the
    // customer picker (who keeps its own number).
    PosOutcome customerTextChanged(const QString& text);
    PosOutcome pickCustomer(const Customer& customer);
    QString customerName() const { return m_customerName; }
    qint64 customerNo() const { return m_customerNo; }

    // A payment action may start: the cart has lines, a credit sale has its
    // customer, and the general discount is not above the line amounts.
    PosOutcome canPay(SaleMode mode) const;
    // The sale as it would be recorded now.
    SaleRequest saleRequest(SaleMode mode, const SplitResult& split = {}, const QString& note = {},
                            std::optional<Money> tendered = std::nullopt) const;
    // Records the sale (one posting, which takes the cart's rows), notes
    // SonSatisNo for the workstation, empties the sale.
    // The recorded sale stays readable as lastSale() for its receipt.
    // A cash sale may carry the money handed over; the notice then says the change.
    PosOutcome complete(SaleMode mode, const SplitResult& split = {}, const QString& note = {},
                        std::optional<Money> tendered = std::nullopt);
    // The whole payment: with a receipt, the design and the printer are
    // checked first (a failure there records nothing), then the sale is
    // recorded, then the receipt carries the recorded number. A receipt that
    // fails after the sale is recorded keeps the sale and says so.
    enum class Receipt { Print, Preview, None };
    PosOutcome checkout(SaleMode mode, Receipt receipt, PrintSink& sink, const SplitResult& split = {},
                        const QString& note = {}, std::optional<Money> tendered = std::nullopt);
    const SaleRequest& lastSale() const { return m_lastSale; }
    qint64 lastSaleNo() const { return m_lastSaleNo; }
    // The logged-in user the sale records; empty while nobody logs in.
    void setUser(const QString& type, const QString& name)
    {
        m_userType = type;
        m_userName = name;
    }

    // Whether a held sale waits in any of the three slots.
    bool anyHeldSale() const;
    // The hold window may open: a cart to park or a held sale to restore.
    PosOutcome canOpenHolds() const;
    // The slot's action: park the cart into an empty slot (the sale is
    // emptied) or restore an occupied one over the cart. Nothing when the
    // cart is empty and the slot too.
    PosOutcome holdSlot(int slot);

    // The "2x…9x" pages of the multiplier buttons.
    static QStringList multiplierPage(int page);

private:
    // Empties the sale on the screen (lines, discounts, credit, customer)
    // without touching the database: after a posting that took the cart's
    // rows with it.
    void clearSale();
    PosOutcome addLine(const Product& product);
    // A keypad value within the largest amount; otherwise the refusal.
    static std::optional<PosOutcome> beyondLimit(Money value);

    Database& m_db;
    SettingsStore& m_settings;
    Tone& m_tone;
    Cart m_cart;
    CartModel m_model;
    Money m_multiplier = Money::fromInt(1);
    bool m_secondPrice = false;
    bool m_priceCheck = false;
    ExchangeCredit m_credit;
    std::optional<Money> m_discount;
    QString m_customerName;
    qint64 m_customerNo = 0;
    QString m_userType;
    QString m_userName;
    // The manager who approved a discount of this sale on the spot (a
    // cashier past the limit): the sale's record of the discount names them.
    Operator m_discountApprover;
    SaleRequest m_lastSale;
    qint64 m_lastSaleNo = 0;
};
