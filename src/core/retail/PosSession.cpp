/*
 * Runs one counter's sale: the cart rows in the database, the grid model showing them, and the
 * sale state kept only in memory (general discount, exchange credit, customer, multiplier, price
 * mode and discount approver). Every line edit writes the cart row first and then replaces the
 * model row, so the grid and the table stay in step. Methods report through PosOutcome: kind
 * Changed from canEditLine and canWeighLine means the edit is allowed, and a default outcome means
 * there is nothing to do. complete posts the sale and clears the cart in one transaction; checkout
 * wraps the receipt around it.
 */
#include "PosSession.h"
#include "admin/OperatorSession.h"

#include "RetailTexts.h"
#include "HeldSales.h"
#include "SaleReceipt.h"
#include "report/PrintSink.h"
#include "common/AmountLimits.h"
#include "common/Clock.h"
#include "common/Tone.h"
#include "intake/IntakeTexts.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "scale/ScaleTexts.h"
#include "settings/SettingsStore.h"

namespace {

// Quantity × price, or nothing when the amount would pass the largest a
// shop can mean.
std::optional<Money> lineAmount(Money quantity, const std::optional<Money>& price)
{
    // A line with no price has a zero amount rather than being refused.
    if (!price)
        return Money();
    try {
        // Example: 2 × 12,50 gives 25,00; an amount beyond the limit in either sign, or one that
        // overflows, gives no value.
        const Money amount = quantity * *price; // refuses what 64 bits cannot hold
        if (amount > AmountLimits::MaxAmount || amount < -AmountLimits::MaxAmount)
            return std::nullopt;
        return amount;
    } catch (const PostingRefused&) {
        return std::nullopt;
    }
}

PosOutcome changed()
{
    PosOutcome o;
    o.kind = PosOutcome::Kind::Changed;
    return o;
}

} // namespace

PosSession::PosSession(Database& db, SettingsStore& settings, Tone& tone, QString workstation)
    : m_db(db), m_settings(settings), m_tone(tone), m_cart(db, std::move(workstation))
{
    // Lines left by a program that ended without closing the window are
    // shown with their true total.
    m_model.setLines(m_cart.lines());
    // The sales record the operator logged in at the counter.
    const Operator who = OperatorSession::current(db);
    setUser(OperatorSession::roleText(who), who.name);
}

Money PosSession::linesTotal() const
{
    Money sum;
    for (const CartLine& l : lines())
        sum += l.amount;
    return sum;
}

Money PosSession::total() const
{
    // Lines less the exchange credit and the general discount: lines of 100, a credit of 30 and a
    // discount of 5 give 65. Line discounts are already inside the line amounts.
    return linesTotal() - m_credit.total() - m_discount.value_or(Money());
}

qint64 PosSession::proposedSaleNumber() const
{
    return SaleCompletion::proposedSaleNo(m_db, m_settings);
}

PosOutcome PosSession::canPay(SaleMode mode) const
{
    if (isEmpty())
        return PosOutcome::refused(RetailTexts::EmptyCart);
    // A credit sale needs both a picked name and a positive customer number.
    if (mode == SaleMode::Veresiye && (m_customerName.isEmpty() || m_customerNo <= 0))
        return PosOutcome::refused(RetailTexts::NoCustomer, PosField::Customer);
    // Checked against the lines' total before the exchange credit, as setGeneralDiscount does.
    if (m_discount && *m_discount > linesTotal())
        return PosOutcome::refused(IntakeTexts::DiscountTooLarge);
    return {};
}

SaleRequest PosSession::saleRequest(SaleMode mode, const SplitResult& split, const QString& note,
                                    std::optional<Money> tendered) const
{
    SaleRequest r;
    r.mode = mode;
    r.lines = lines();
    r.total = total();
    r.exchangeCredit = m_credit;
    // The recorded discount is the general one plus each line's unit discount × quantity.
    r.discount = recordedDiscount();
    r.customerNo = m_customerNo;
    r.customerName = m_customerName;
    r.split = split;
    r.note = note;
    // Only a cash sale carries the tendered amount, so only a cash sale shows change due.
    if (mode == SaleMode::Nakit)
        r.tendered = tendered;
    r.userType = m_userType;
    r.discountApprover = m_discountApprover;
    r.userName = m_userName;
    return r;
}

PosOutcome PosSession::complete(SaleMode mode, const SplitResult& split, const QString& note,
                                std::optional<Money> tendered)
{
    if (PosOutcome o = canPay(mode); o.isRefused())
        return o;
    const SaleRequest request = saleRequest(mode, split, note, tendered);
    CompletedSale done;
    try {
        // The sold cart goes with the sale: one commit, and no sold lines
        // are left behind.
        m_db.transaction([&] {
            done = SaleCompletion::post(m_db, m_settings, request);
            m_cart.clear();
        });
    } catch (const PostingRefused& e) {
        // A refused posting points the operator to the customer field for a credit sale and to the
        // barcode field otherwise; the cart rows stay, since clear comes after post.
        return PosOutcome::refused(e.text(),
                                   SaleCompletion::isCredit(request) ? PosField::Customer : PosField::Barcode);
    }
    // The sale is recorded. From here on the counter only clears itself
    // from what the posting returned and notes the number for the
    // workstation; nothing here goes to the database again.
    m_settings.writeLater(Setting::SonSatisNo, QString::number(done.saleNo));
    m_lastSale = request;
    m_lastSaleNo = done.saleNo;
    clearSale();
    PosOutcome o;
    o.kind = PosOutcome::Kind::Completed;
    o.saleNo = done.saleNo;
    // A credit sale's notice shows the customer's balance after the sale: the balance before it
    // plus the sale's credit amount.
    o.notice = SaleCompletion::isCredit(request)
                   ? RetailTexts::creditSaleSaved(done.saleNo, request.customerName,
                                                  (done.balanceBefore + SaleCompletion::creditAmount(request)).toText())
                   : RetailTexts::saleSaved(done.saleNo);
    // Change due is tendered less total: 100 tendered on a total of 65 shows 35.
    if (request.tendered)
        o.notice += QLatin1Char('\n') + RetailTexts::changeDue((*request.tendered - request.total).toText());
    return o;
}

PosOutcome PosSession::checkout(SaleMode mode, Receipt receipt, PrintSink& sink, const SplitResult& split,
                                const QString& note, std::optional<Money> tendered)
{
    if (PosOutcome o = canPay(mode); o.isRefused())
        return o;
    std::optional<SaleReceipt::Target> target;
    if (receipt != Receipt::None) {
        try {
            // The receipt design and printer are resolved before posting, so a missing one refuses
            // the sale before anything is recorded.
            target = SaleReceipt::target(m_settings, sink, receipt == Receipt::Preview);
        } catch (const ReportError& e) {
            return PosOutcome::refused(e.text());
        }
    }
    PosOutcome o = complete(mode, split, note, tendered);
    // A refused sale, or a sale with no receipt wanted, returns complete's outcome as it is.
    if (o.kind != PosOutcome::Kind::Completed || !target)
        return o;
    try {
        const auto doc = SaleReceipt::document(m_db, target->design, m_lastSale, m_lastSaleNo);
        if (receipt == Receipt::Print)
            sink.print(*doc, target->printer, 1);
        else
            sink.preview(*doc, target->printer);
    } catch (const ReportError& e) {
        // The sale stays recorded and the outcome stays Completed; only a notice with the sale
        // number and the error is added.
        o.outcome = Outcome<PosField>::notice(RetailTexts::ReceiptFailed.arg(m_lastSaleNo) + e.text());
    } catch (const DbError& e) {
        o.outcome = Outcome<PosField>::notice(RetailTexts::ReceiptFailed.arg(m_lastSaleNo) + e.operatorText());
    }
    return o;
}

PosOutcome PosSession::scanBarcode(const QString& text)
{
    if (text.isEmpty())
        return {};
    const std::optional<Product> p = Products::byBarcode(m_db, text);
    if (!p) {
        // Each result has its own tone: unknown barcode, price check and added line.
        m_tone.play(472, 571);
        return PosOutcome::refused(RetailTexts::UnknownBarcode);
    }
    if (m_priceCheck) {
        m_tone.play(700, 500);
        // A price check lasts one scan: the flag clears and no line is added.
        m_priceCheck = false;
        PosOutcome o;
        o.kind = PosOutcome::Kind::PriceCheck;
        o.product = p;
        o.price = p->priceFor(m_secondPrice).value_or(Money());
        return o;
    }
    m_tone.play(700, 200);
    return addLine(*p);
}

PosOutcome PosSession::enterProductName(const QString& text)
{
    if (text.isEmpty())
        return {};
    const std::optional<Product> p = Products::byExactName(m_db, text);
    if (!p)
        return PosOutcome::refused(RetailTexts::UnknownName, PosField::ProductName);
    return addLine(*p);
}

PosOutcome PosSession::addProduct(const Product& product)
{
    return addLine(product);
}

PosOutcome PosSession::touchQuickButton(int button, bool* empty)
{
    const std::optional<Product> p = Products::onQuickButton(m_db, button);
    // empty may be null; when given, it tells whether the button has a product.
    if (empty)
        *empty = !p;
    if (!p)
        return {};
    return addLine(*p);
}

PosOutcome PosSession::addLine(const Product& product)
{
    CartLine line;
    // The line carries the sale number expected at the moment it is added.
    line.saleNo = proposedSaleNumber();
    line.productNo = product.no;
    line.name = product.name;
    line.addedAt = Clock::now();
    line.price = product.priceFor(m_secondPrice);
    // The multiplier becomes the quantity and returns to 1 after this line, whether the line is
    // added or refused.
    line.quantity = m_multiplier;
    const std::optional<Money> amount = lineAmount(line.quantity, line.price);
    if (!amount) {
        m_multiplier = Money::fromInt(1);
        return PosOutcome::refused(AmountLimits::amountTooLargeText());
    }
    line.amount = *amount;
    line.cost = product.cost;
    line.barcode = product.barcode;
    // The model takes the line returned by add, which carries its stored key for later edits.
    m_model.append(m_cart.add(line));
    m_multiplier = Money::fromInt(1);
    PosOutcome o;
    o.kind = PosOutcome::Kind::LineAdded;
    return o;
}

PosOutcome PosSession::canEditLine(int row) const
{
    if (isEmpty())
        return PosOutcome::refused(RetailTexts::EmptyCart);
    // No row selected gives a default outcome; callers pass it back unchanged because it is not
    // Changed.
    if (row < 0 || row >= lines().size())
        return {};
    if (lines().at(row).isFreeSale())
        return PosOutcome::refused(RetailTexts::FreeSaleLine);
    // Changed here means the edit is allowed.
    return changed();
}

std::optional<PosOutcome> PosSession::beyondLimit(Money value)
{
    if (value > AmountLimits::MaxAmount || value < -AmountLimits::MaxAmount)
        return PosOutcome::refused(AmountLimits::amountTooLargeText());
    return std::nullopt;
}

PosOutcome PosSession::setLineQuantity(int row, Money quantity)
{
    PosOutcome allowed = canEditLine(row);
    if (allowed.kind != PosOutcome::Kind::Changed)
        return allowed;
    if (auto refused = beyondLimit(quantity))
        return *refused;
    // The line's unit discount is kept; the new amount comes from the price that is already
    // discounted.
    CartLine l = lines().at(row);
    const std::optional<Money> amount = lineAmount(quantity, l.price);
    if (!amount)
        return PosOutcome::refused(AmountLimits::amountTooLargeText());
    l.quantity = quantity;
    l.amount = *amount;
    m_cart.update(l);
    m_model.replace(row, l);
    return changed();
}

PosOutcome PosSession::canWeighLine(int row) const
{
    PosOutcome allowed = canEditLine(row);
    if (allowed.kind != PosOutcome::Kind::Changed)
        return allowed;
    const std::optional<Product> p = Products::byNumber(m_db, lines().at(row).productNo);
    // Only a product still in the catalogue and sold by weight may be weighed.
    if (!p || !p->soldByWeight)
        return PosOutcome::refused(ScaleTexts::NotWeighedProduct);
    return changed();
}

PosOutcome PosSession::setLineWeighed(int row, Money kilograms)
{
    PosOutcome allowed = canWeighLine(row);
    if (allowed.kind != PosOutcome::Kind::Changed)
        return allowed;
    if (kilograms > AmountLimits::MaxKilograms)
        return PosOutcome::refused(AmountLimits::quantityTooLargeText());
    CartLine l = lines().at(row);
    const std::optional<Money> amount = lineAmount(kilograms, l.price);
    if (!amount)
        return PosOutcome::refused(AmountLimits::amountTooLargeText());
    l.quantity = kilograms;
    l.amount = *amount;
    m_cart.update(l);
    m_model.replace(row, l);
    PosOutcome out = changed();
    out.notice = ScaleTexts::weighedNotice(kilograms.toText());
    return out;
}

PosOutcome PosSession::setLinePrice(int row, Money price)
{
    PosOutcome allowed = canEditLine(row);
    if (allowed.kind != PosOutcome::Kind::Changed)
        return allowed;
    if (auto refused = beyondLimit(price))
        return *refused;
    CartLine l = lines().at(row);
    const std::optional<Money> amount = lineAmount(l.quantity, price);
    if (!amount)
        return PosOutcome::refused(AmountLimits::amountTooLargeText());
    l.price = price;
    l.amount = *amount;
    l.unitDiscount = Money(); // a price typed in replaces a discounted one
    m_cart.update(l);
    m_model.replace(row, l);
    return changed();
}

PosOutcome PosSession::applyLineDiscount(int row, Money discount)
{
    PosOutcome allowed = canEditLine(row);
    if (allowed.kind != PosOutcome::Kind::Changed)
        return allowed;
    CartLine l = lines().at(row);
    // A discount above the unit price is refused; a line with no price counts as price 0.
    if (discount > l.price.value_or(Money()))
        return PosOutcome::refused(IntakeTexts::DiscountTooLarge);
    const Money price = l.price.value_or(Money()) - discount;
    // Discounts add up: price 10 with a unit discount of 1, given a discount of 2 on 3 units,
    // becomes price 8, unit discount 3, amount 24 and a recorded discount of 9.
    const Money unitDiscount = l.unitDiscount + discount;
    const std::optional<Money> amount = lineAmount(l.quantity, price);
    const std::optional<Money> recorded = lineAmount(l.quantity, unitDiscount);
    // Both the new amount and the recorded discount must stay inside the limit, or the line is
    // left as it was.
    if (!amount || !recorded)
        return PosOutcome::refused(AmountLimits::amountTooLargeText());
    // The line keeps its discount (a hold and a restart carry it), so a
    // line that goes, or takes a price of its own, takes its discount along.
    l.price = price;
    l.amount = *amount;
    l.unitDiscount = unitDiscount;
    m_cart.update(l);
    m_model.replace(row, l);
    // The approver is replaced only when the database knows one; otherwise an earlier approver
    // stays.
    if (m_db.approver().known())
        m_discountApprover = m_db.approver();
    return changed();
}

PosOutcome PosSession::setGeneralDiscount(std::optional<Money> discount)
{
    // No value clears the general discount; a value above the lines' total is refused.
    if (discount && *discount > linesTotal())
        return PosOutcome::refused(IntakeTexts::DiscountTooLarge);
    m_discount = discount;
    if (m_db.approver().known())
        m_discountApprover = m_db.approver();
    return changed();
}

Money PosSession::lineDiscounts() const
{
    Money sum;
    // A line whose quantity × unit discount passes the limit adds nothing.
    for (const CartLine& l : lines())
        sum += lineAmount(l.quantity, l.unitDiscount).value_or(Money());
    return sum;
}

QString PosSession::discountCaption() const
{
    QStringList parts;
    if (m_discount && !m_discount->isZero())
        parts << RetailTexts::GeneralDiscountCaption.arg(m_discount->toText());
    if (const Money lineSum = lineDiscounts(); !lineSum.isZero())
        parts << RetailTexts::LineDiscountCaption.arg(lineSum.toText());
    if (!m_credit.isZero())
        parts << RetailTexts::ExchangeCreditCaption.arg(m_credit.total().toText());
    // Parts are the general, line and exchange-credit amounts, each shown only when nonzero and
    // joined by four spaces; with no part the text is empty.
    return parts.join(QStringLiteral("    "));
}

std::optional<Money> PosSession::recordedDiscountWith(int row, Money discount) const
{
    // In the general case the typed amount replaces the current general discount rather than
    // adding to it.
    if (row < 0)
        return discount + lineDiscounts();
    if (row >= lines().size())
        return std::nullopt;
    const std::optional<Money> extra = lineAmount(lines().at(row).quantity, discount);
    if (!extra)
        return std::nullopt;
    // A line discount adds to the current general discount and all line discounts: a general
    // discount of 5, line discounts of 4 and 3 × 2 give 15.
    return m_discount.value_or(Money()) + lineDiscounts() + *extra;
}

std::optional<Money> PosSession::recordedDiscount() const
{
    const Money lineSum = lineDiscounts();
    // No value comes back only when there is neither a general nor a line discount; a general
    // discount of 0 still gives 0.
    if (!m_discount && lineSum.isZero())
        return std::nullopt;
    return m_discount.value_or(Money()) + lineSum;
}

PosOutcome PosSession::deleteLine(int row)
{
    if (isEmpty())
        return PosOutcome::refused(RetailTexts::EmptyCart);
    if (row < 0 || row >= lines().size())
        return {};
    m_cart.remove(lines().at(row).id);
    m_model.removeLine(row);
    return changed();
}

void PosSession::emptySale()
{
    // Clears the cart rows too; clearSale alone resets only memory and the grid.
    m_cart.clear();
    clearSale();
}

void PosSession::clearSale()
{
    // The price mode and a pending price check survive a cleared sale.
    m_model.setLines({});
    m_discount.reset();
    m_discountApprover = Operator();
    m_credit = {};
    m_multiplier = Money::fromInt(1);
    m_customerName.clear();
    m_customerNo = 0;
}

void PosSession::startExchange(const ExchangeCredit& credit)
{
    emptySale();
    // The credit is set after emptySale, which would otherwise reset it.
    m_credit = credit;
}

void PosSession::setMultiplier(const QString& caption)
{
    QString t = caption;
    t.remove(QLatin1Char('x'));
    // A caption like "3x" gives 3; text that does not parse, or a value of zero or below, leaves
    // the multiplier as it was.
    if (const std::optional<Money> m = Money::parse(t); m && *m > Money())
        m_multiplier = *m;
}

PosOutcome PosSession::toggleSecondPrice()
{
    const bool second = !m_secondPrice;
    // Every product line takes its product's current price of the new mode;
    // free-sale lines, and lines whose product is gone, keep theirs.
    QList<CartLine> repriced = lines();
    for (CartLine& l : repriced) {
        if (l.isFreeSale())
            continue;
        const std::optional<Product> p = Products::byNumber(m_db, l.productNo);
        if (!p)
            continue;
        const std::optional<Money> amount = lineAmount(l.quantity, p->priceFor(second));
        // Every line is repriced in a copy first, so one line beyond the limit refuses the toggle
        // with no row, model or mode changed.
        if (!amount)
            return PosOutcome::refused(AmountLimits::amountTooLargeText());
        l.price = p->priceFor(second);
        l.amount = *amount;
        l.unitDiscount = Money(); // the product's own price: the line's discount is undone
    }
    // All rows are written in one transaction; the mode and the grid change only after it returns.
    m_db.transaction([&] {
        for (const CartLine& l : repriced)
            m_cart.update(l);
    });
    m_secondPrice = second;
    m_model.setLines(repriced);
    return changed();
}

PosOutcome PosSession::customerTextChanged(const QString& text)
{
    PosOutcome o;
    if (text.isEmpty()) {
        m_customerName.clear();
        m_customerNo = 0;
        return o;
    }
    // The customer written into the field by a pick keeps its own number,
    // even when another customer has the same name.
    if (m_customerNo != 0 && text == m_customerName)
        return o;
    const QList<Customer> found = Customers::byExactName(m_db, text);
    // The previous pick is dropped before the lookup, so an unknown or shared name leaves no
    // customer chosen.
    m_customerName.clear();
    m_customerNo = 0;
    if (found.isEmpty()) {
        o.kind = PosOutcome::Kind::CustomerCleared;
        return o;
    }
    if (found.size() > 1) {
        o.kind = PosOutcome::Kind::CustomerAmbiguous;
        return o;
    }
    return pickCustomer(found.first());
}

PosOutcome PosSession::pickCustomer(const Customer& customer)
{
    PosOutcome o;
    // A blacklisted customer is refused and leaves no customer chosen, even one picked before.
    if (customer.blacklisted) {
        m_customerName.clear();
        m_customerNo = 0;
        o.kind = PosOutcome::Kind::CustomerCleared;
        o.outcome = Outcome<PosField>::refused(Customer::BlacklistMessage, PosField::Customer);
        return o;
    }
    m_customerName = customer.name;
    m_customerNo = customer.no;
    o.kind = PosOutcome::Kind::CustomerChosen;
    return o;
}

bool PosSession::anyHeldSale() const
{
    static const QString sql = [] {
        QStringList reads;
        for (int slot = 1; slot <= HeldSales::Slots; ++slot)
            reads << QStringLiteral("SELECT 1 FROM %1").arg(Database::q(HeldSales::table(slot)));
        // One row from any slot is enough: with 3 slots the statement is SELECT 1 FROM each table
        // joined by UNION ALL, then LIMIT 1.
        return reads.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1");
    }();
    // A valid value means at least one slot holds a row.
    return m_db.scalar(sql).isValid();
}

PosOutcome PosSession::canOpenHolds() const
{
    if (isEmpty() && !anyHeldSale())
        return PosOutcome::refused(RetailTexts::NothingToHold);
    return {};
}

PosOutcome PosSession::holdSlot(int slot)
{
    const QList<HeldSales::SlotState> states = HeldSales::states(m_db);
    // A slot outside the known ones does nothing.
    if (slot < 1 || slot > states.size())
        return {};
    if (!states.at(slot - 1).occupied) {
        // An empty slot and an empty cart leave nothing to park.
        if (isEmpty())
            return {};
        // park refuses when another counter took the slot after the states were read.
        if (!HeldSales::park(m_db, slot, m_cart, lines(), m_discount))
            return PosOutcome::refused(RetailTexts::HoldSlotTaken);
        clearSale(); // the cart's rows left with the hold
        PosOutcome o = changed();
        o.notice = RetailTexts::parked(slot);
        return o;
    }
    // Restoring drops any lines now in the cart and replaces them with the held ones.
    const std::optional<HeldSales::Restored> restored = HeldSales::restore(m_db, slot, m_cart);
    if (!restored)
        return PosOutcome::refused(RetailTexts::HoldAlreadyRestored);
    // The held sale comes back whole: its lines with their discounts, and
    // its general discount in place of the one on the screen.
    m_discount = restored->generalDiscount;
    m_model.setLines(restored->lines);
    return changed();
}

QStringList PosSession::multiplierPage(int page)
{
    QStringList out;
    // Eight captions a page over three pages: page 0 gives 2x to 9x, page 1 10x to 17x, page 2 18x
    // to 25x, and page 3 starts over.
    const int first = 2 + 8 * (page % 3);
    for (int i = 0; i < 8; ++i)
        out << QStringLiteral("%1x").arg(first + i);
    return out;
}
