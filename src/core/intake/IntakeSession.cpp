/*
 * Holds the state of one counter's intake panel and turns operator actions into IntakeOutcome
 * values. The customer fields, lot amount, discount and delivery moment live in members. The
 * working lines live in the database's WorkingList and are mirrored in m_model, with their sum in
 * m_workingTotal. Editing methods check AmountLimits before changing the list, and reloadLines
 * refreshes the mirror afterwards. Holding and resuming move the list between this counter and a
 * shared slot under the posting lock. post validates with check and saves through
 * IntakeSave::post. It then prints, sends the SMS and records the receipt number, and resets the
 * fields even when those later steps fail.
 */
#include "IntakeSession.h"

#include "Appointment.h"
#include "IntakeTexts.h"
#include "OperationTemplates.h"
#include "WorkingList.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "common/Phone.h"
#include "common/TurkishText.h"
#include "data/BusinessProfileField.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "orders/OrderReceipt.h"
#include "orders/ServiceOrder.h"
#include "report/PrintSink.h"
#include "settings/SettingsStore.h"
#include "sms/SmsAccount.h"
#include "sms/SmsTemplates.h"

#include <QSqlQuery>

namespace {

// The bound is symmetric: anything beyond limit in either direction is too large.
bool tooLarge(Money m, Money limit)
{
    return m > limit || m < -limit;
}

// Builds a SELECT of the ServiceOrder columns followed by tail, and returns the first row as a
// ServiceOrder, or none.
std::optional<ServiceOrder> orderWhere(Database& db, const QString& tail, const QVariantList& binds)
{
    return db.readPrepared(QStringLiteral("SELECT %1 FROM %2 ").arg(ServiceOrder::selectList(), Database::q(TableNames::Orders))
                               + tail,
                           binds, [](Rows& q) -> std::optional<ServiceOrder> {
                               if (!q.next())
                                   return std::nullopt;
                               return ServiceOrder::fromRow(q);
                           });
}

} // namespace

IntakeSession::IntakeSession(Database& db, SettingsStore& settings) : m_db(db), m_settings(settings)
{
    // The phone field starts as Phone::EmptyField, which check also requires as the number's
    // prefix.
    m_phone = Phone::EmptyField;
    m_delivery = Clock::now();
    // Rows already on this counter's list are shown with their true total.
    reloadLines();
    recomposeSms();
}

// ---------------------------------------------------------------- reference data

QList<Operation> IntakeSession::operations() const
{
    return WorkingList::catalogue(m_db);
}

QStringList IntakeSession::templateCaptions() const
{
    QStringList out;
    for (int i = 1; i <= OperationTemplates::Count; ++i)
        out << OperationTemplates::buttonCaption(m_db, i);
    return out;
}

bool IntakeSession::orderNoteOffered() const
{
    // The order note is offered only when the profile's SiparisNotu field reads as the integer 1.
    return BusinessProfile::field(m_db, QStringLiteral("SiparisNotu")).toInt() == 1;
}

// ---------------------------------------------------------------- customer

QString IntakeSession::setName(const QString& typed)
{
    // The name is uppercased with Turkish rules and returned so the field can show the stored
    // form.
    m_name = TurkishText::upper(typed);
    recomposeSms();
    return m_name;
}

CustomerLookup IntakeSession::searchByName()
{
    // An empty name returns a default lookup without querying.
    if (m_name.isEmpty())
        return {};
    return lookedUp(Customers::searchByName(m_db, m_name, 2));
}

CustomerLookup IntakeSession::searchByPhone()
{
    if (m_phone.isEmpty())
        return {};
    return lookedUp(Customers::searchByPhoneExact(m_db, m_phone));
}

CustomerLookup IntakeSession::lookedUp(const QList<Customer>& found)
{
    // None: a new customer; several: the picker chooses; one: taken, unless blacklisted.
    CustomerLookup r;
    // With several matches, the name stays as typed and the picker decides. With no match, the
    // lookup keeps its default kind. A single blacklisted match clears the name and refuses with
    // focus on Name.
    if (found.size() > 1) {
        r.kind = CustomerLookup::Kind::Several;
    } else if (found.size() == 1 && found.first().blacklisted) {
        m_name.clear();
        recomposeSms();
        r.kind = CustomerLookup::Kind::Refused;
        r.outcome = IntakeOutcome::refused(Customer::BlacklistMessage, IntakeField::Name);
    } else if (found.size() == 1) {
        r = choose(found.first());
    }
    return r;
}

CustomerLookup IntakeSession::choose(const Customer& c)
{
    // Choosing copies the customer's name, phone and number. The result moves the focus to the
    // hazelnut field and carries the customer's note and totals.
    m_name = c.name;
    m_phone = c.phone;
    m_customerNo = c.no;
    recomposeSms();
    CustomerLookup r;
    r.kind = CustomerLookup::Kind::Chosen;
    r.outcome = IntakeOutcome::done();
    r.outcome.focus = IntakeField::Hazelnut;
    r.note = c.note;
    r.totals = Customers::totals(m_db, c.no);
    return r;
}

// ---------------------------------------------------------------- amounts

IntakeOutcome IntakeSession::setHazelnut(const AmountInput& typed)
{
    // A typed amount is the operator's, whatever the scale said before.
    m_weighed = false;
    // The input is stored before the range check, so a refused value stays in the field while
    // m_given and m_remaining keep their previous values.
    m_hazelnut = typed;
    if (typed.isEmpty()) {
        m_given = m_remaining = Money();
        m_opAmount = AmountInput();
        recomposeSms();
        return IntakeOutcome::done();
    }
    const std::optional<Money> amount = typed.value();
    if (amount && tooLarge(*amount, AmountLimits::MaxKilograms))
        return IntakeOutcome::refused(AmountLimits::kilogramsTooLargeText(), IntakeField::Hazelnut);
    // Unreadable text sets m_given and m_remaining to 0 but is still copied into m_opAmount.
    m_given = m_remaining = amount.value_or(Money());
    m_opAmount = typed;
    // A whole number of kilograms gives the appointment.
    if (amount && amount->isWhole() && *amount >= Money()) {
        if (const auto x = Appointment::compute(amount->wholePart(), AppointmentRules::load(m_db), Clock::now()))
            m_delivery = *x;
    }
    recomposeSms();
    return IntakeOutcome::done();
}

IntakeOutcome IntakeSession::setHazelnutWeighed(Money kilograms)
{
    const IntakeOutcome outcome = setHazelnut(AmountInput::of(kilograms));
    // setHazelnut cleared the flag first; it is set again only when the scale amount was accepted.
    m_weighed = !outcome.isRefused();
    return outcome;
}

IntakeOutcome IntakeSession::leaveHazelnut() const
{
    // The capacity warning is a notice, not a refusal, and is given only once an amount has been
    // entered.
    if (!m_hazelnut.isEmpty() && Appointment::capacityExhausted(AppointmentRules::load(m_db)))
        return IntakeOutcome::notice(Appointment::CapacityWarning);
    return IntakeOutcome::done();
}

IntakeOutcome IntakeSession::setDiscount(const AmountInput& typed)
{
    // The discount is stored even when refused, and only a readable amount is range-checked.
    m_discount = typed;
    if (typed.isAmount() && tooLarge(typed.amount, AmountLimits::MaxAmount))
        return IntakeOutcome::refused(AmountLimits::amountTooLargeText(), IntakeField::Discount);
    return IntakeOutcome::done();
}

// ---------------------------------------------------------------- working list

void IntakeSession::reloadLines()
{
    showLines(WorkingList(m_db).lines());
}

void IntakeSession::showLines(const QList<WorkingLine>& lines)
{
    // The total is summed from the lines themselves, so it always matches what m_model shows.
    m_workingTotal = Money();
    for (const WorkingLine& l : lines)
        m_workingTotal += l.total;
    m_model.setLines(lines);
}

IntakeOutcome IntakeSession::operationAmount(Money& amount) const
{
    // The checks run in order: lot present, operation amount present, readable, then within range.
    // The amount out-parameter is written only on success.
    if (m_hazelnut.isEmpty())
        return IntakeOutcome::refused(IntakeTexts::HazelnutFirst, IntakeField::Hazelnut);
    if (m_opAmount.isEmpty())
        return IntakeOutcome::refused(IntakeTexts::OperationAmountMissing, IntakeField::OperationAmount);
    const auto typed = m_opAmount.value();
    if (!typed)
        return IntakeOutcome::refused(AmountText::NotANumber, IntakeField::OperationAmount);
    if (tooLarge(*typed, AmountLimits::MaxKilograms))
        return IntakeOutcome::refused(AmountLimits::kilogramsTooLargeText(), IntakeField::OperationAmount);
    amount = *typed;
    return IntakeOutcome::done();
}

IntakeOutcome IntakeSession::addOperation(const QString& operationName)
{
    Money typed;
    if (const IntakeOutcome refusal = operationAmount(typed); !refusal.isDone())
        return refusal;
    const std::optional<Money> amount = typed;
    // The last line amount is cleared before any refusal can happen, so a refused add leaves it at
    // 0.
    m_lastLineAmount = Money();
    const auto op = WorkingList::operationByName(m_db, operationName);
    if (!op)
        return IntakeOutcome::done(); // the catalogue changed under the button
    // Both the price and the projected list total are checked. For a list at 900 with price 50 and
    // amount 3, the projected total is 1050.
    if (tooLarge(op->price, AmountLimits::MaxAmount) || tooLarge(m_workingTotal + op->price * *amount, AmountLimits::MaxAmount))
        return IntakeOutcome::refused(AmountLimits::amountTooLargeText(), IntakeField::OperationAmount);
    const WorkingLine line = WorkingList(m_db).add(*op, *amount);
    reloadLines();
    m_lastLineAmount = line.amount;
    // Only operations marked usesLot reduce the remaining lot.
    if (op->usesLot)
        m_remaining -= m_lastLineAmount;
    return IntakeOutcome::done();
}

IntakeOutcome IntakeSession::deleteLine(int row)
{
    // An empty list is detected by a zero total, so a list whose lines all total 0 also counts as
    // empty.
    if (m_workingTotal.isZero())
        return IntakeOutcome::refused(IntakeTexts::EmptyList);
    const auto line = lineAt(row);
    // A row outside the list is ignored without a message.
    if (!line)
        return IntakeOutcome::done();
    WorkingList(m_db).remove(line->id);
    reloadLines();
    return IntakeOutcome::done();
}

IntakeOutcome IntakeSession::lineKeypadAllowed() const
{
    if (m_workingTotal.isZero())
        return IntakeOutcome::refused(IntakeTexts::EmptyList);
    return IntakeOutcome::done();
}

IntakeOutcome IntakeSession::setLineAmount(int row, Money amount)
{
    auto line = lineAt(row);
    if (!line)
        return IntakeOutcome::done();
    if (tooLarge(amount, AmountLimits::MaxKilograms))
        return IntakeOutcome::refused(AmountLimits::kilogramsTooLargeText());
    const Money total = amount * line->price;
    // The projection swaps the old line total for the new one: a list at 500 with an old line of
    // 100 and a new one of 150 projects 550.
    if (tooLarge(m_workingTotal - line->total + total, AmountLimits::MaxAmount))
        return IntakeOutcome::refused(AmountLimits::amountTooLargeText());
    line->amount = amount;
    line->total = total;
    WorkingList list(m_db);
    list.update(*line);
    reloadLines();
    // The remaining lot is recomputed from every line's amount in the list, not decremented, so
    // usesLot plays no part here.
    m_remaining = hazelnut().value_or(Money()) - list.sumAmount();
    return IntakeOutcome::done();
}

IntakeOutcome IntakeSession::setLinePrice(int row, Money price)
{
    auto line = lineAt(row);
    if (!line)
        return IntakeOutcome::done();
    const Money total = price * line->amount;
    // Both the price itself and the projected list total must stay within MaxAmount.
    if (tooLarge(price, AmountLimits::MaxAmount) || tooLarge(m_workingTotal - line->total + total, AmountLimits::MaxAmount))
        return IntakeOutcome::refused(AmountLimits::amountTooLargeText());
    line->price = price;
    line->total = total;
    WorkingList(m_db).update(*line);
    reloadLines();
    return IntakeOutcome::done();
}

// ---------------------------------------------------------------- held intakes and templates

QString IntakeSession::holdButtonCaption() const
{
    return anyHeld() ? IntakeTexts::HoldButtonHeld : IntakeTexts::HoldButton;
}

IntakeOutcome IntakeSession::holdWindowAllowed() const
{
    // The hold window opens when there are lines to hold or a held slot to resume.
    if (m_workingTotal.isZero() && !anyHeld())
        return IntakeOutcome::refused(IntakeTexts::NothingToHold);
    return IntakeOutcome::done();
}

SlotOutcome IntakeSession::touchSlot(int slot)
{
    // A slot number outside 1..Slots gives a default outcome. An occupied slot resumes, and an
    // empty one holds this counter's list.
    if (slot < 1 || slot > HeldIntakes::Slots)
        return {};
    return HeldIntakes::occupied(m_db, slot) ? resume(slot) : hold(slot);
}

SlotOutcome IntakeSession::hold(int slot)
{
    enum class Done { Empty, Taken, Held };
    // The customer fields are captured before the transaction, so the slot stores what the panel
    // showed.
    HeldIntakes::HeldCustomer customer;
    customer.name = m_name;
    customer.phone = m_phone;
    customer.hazelnut = hazelnutText();
    customer.customerNo = m_customerNo;
    WorkingList list(m_db);
    const Done done = m_db.transaction([&] {
        m_db.lockForPosting();
        // Occupancy is checked again under the lock, because another counter may have filled the
        // slot after touchSlot looked.
        if (HeldIntakes::occupied(m_db, slot))
            return Done::Taken;
        const QList<WorkingLine> lines = list.lines();
        if (lines.isEmpty())
            return Done::Empty;
        HeldIntakes::write(m_db, slot, lines, customer);
        list.clear();
        return Done::Held;
    });
    switch (done) {
    case Done::Empty: return {};
    case Done::Taken: return {SlotOutcome::Kind::Refused, IntakeOutcome::refused(IntakeTexts::SlotTakenMeanwhile)};
    case Done::Held: break;
    }
    // The list was already cleared in the transaction, so the fields are reset with no lines and
    // no further database access.
    resetFields({}); // the list was emptied with the hold
    return {SlotOutcome::Kind::Held, IntakeOutcome::done()};
}

SlotOutcome IntakeSession::resume(int slot)
{
    WorkingList list(m_db);
    std::optional<HeldIntakes::Held> held;
    bool customerKnown = false;
    try {
        // The read, the copy into this counter's cleared list and the emptying of the slot all
        // happen under one lock. Each copied line gets the new id that append returns.
        held = m_db.transaction([&]() -> std::optional<HeldIntakes::Held> {
            m_db.lockForPosting();
            HeldIntakes::Held h = HeldIntakes::read(m_db, slot);
            if (h.lines.isEmpty())
                return std::nullopt;
            list.clear();
            for (WorkingLine& l : h.lines)
                l.id = list.append(l);
            HeldIntakes::empty(m_db, slot);
            const auto& no = h.customer.customerNo;
            // The held customer number counts only if that customer still exists.
            customerKnown = no && Customers::byNumber(m_db, *no);
            return h;
        });
    } catch (const PostingRefused& e) {
        // An unreadable stored value throws out of the transaction and is reported as a refusal.
        return {SlotOutcome::Kind::Refused, IntakeOutcome::refused(e.text())};
    }
    if (!held)
        return {SlotOutcome::Kind::Refused, IntakeOutcome::refused(IntakeTexts::SlotResumedMeanwhile)};

    // The held intake is back on this counter's list: the panel shows what
    // the posting wrote.
    showLines(held->lines);
    Money amounts;
    for (const WorkingLine& l : std::as_const(held->lines))
        amounts += l.amount;
    const HeldIntakes::HeldCustomer& c = held->customer;
    // Resumed values fill only empty fields. The customer number comes back only together with the
    // name.
    if (m_name.isEmpty()) {
        m_name = c.name;
        // The customer chosen before the hold comes back with the name, so
        // the save books the order on that customer instead of a new one.
        if (customerKnown)
            m_customerNo = c.customerNo;
    }
    if (Phone::isEmpty(m_phone))
        m_phone = c.phone;
    IntakeOutcome amountOutcome;
    try {
        // setHazelnut recomputes the appointment and the SMS from the held amount. A database
        // failure there becomes a notice, and the resumed list stays.
        amountOutcome = setHazelnut(AmountInput::fromText(c.hazelnut));
    } catch (const DbError& e) {
        // The appointment and the message are worked out again when the
        // amount is touched; the resumed list stays.
        amountOutcome = IntakeOutcome::notice(DbTexts::savedButFailed(e));
    }
    // This overrides the value setHazelnut just set: a lot of 100 with held amounts of 60 and 30
    // leaves 10.
    m_remaining = hazelnut().value_or(Money()) - amounts;
    return {SlotOutcome::Kind::Resumed, amountOutcome};
}

IntakeOutcome IntakeSession::applyTemplate(int n)
{
    Money amount;
    if (const IntakeOutcome refusal = operationAmount(amount); !refusal.isDone())
        return refusal;
    const QList<OperationTemplates::Row> rows = OperationTemplates::rows(m_db, n);
    if (rows.isEmpty())
        return IntakeOutcome::done();
    QList<Operation> found;
    QStringList missing;
    std::optional<Operation> lastRowOperation;
    Money total = m_workingTotal;
    // Missing operations are collected and skipped. A price or total out of range refuses before
    // anything is added, so a template is applied whole or not at all.
    for (const OperationTemplates::Row& row : rows) {
        lastRowOperation = WorkingList::operationByName(m_db, row.operation);
        if (!lastRowOperation) {
            missing << IntakeTexts::TemplateOperationMissing + row.operation;
            continue;
        }
        if (tooLarge(lastRowOperation->price, AmountLimits::MaxAmount))
            return IntakeOutcome::refused(AmountLimits::amountTooLargeText(), IntakeField::OperationAmount);
        total += lastRowOperation->price * amount;
        if (tooLarge(total, AmountLimits::MaxAmount))
            return IntakeOutcome::refused(AmountLimits::amountTooLargeText(), IntakeField::OperationAmount);
        found << *lastRowOperation;
    }
    if (!found.isEmpty()) {
        WorkingList list(m_db);
        // All of the template's lines are added in one transaction.
        m_db.transaction([&] {
            for (const Operation& op : std::as_const(found))
                list.add(op, amount);
        });
        reloadLines();
        // The last line amount is taken from the reloaded model's final row.
        m_lastLineAmount = m_model.lines().isEmpty() ? Money() : m_model.lines().constLast().amount;
        // The remaining lot drops by the last line's amount only when the last template row's
        // operation was found and uses the lot.
        if (lastRowOperation && lastRowOperation->usesLot)
            m_remaining -= m_lastLineAmount;
    }
    if (!missing.isEmpty())
        return IntakeOutcome::notice(missing.join(QLatin1Char('\n')));
    return IntakeOutcome::done();
}

// ---------------------------------------------------------------- payment, delivery, SMS

void IntakeSession::setMoneyReceived(bool on)
{
    m_moneyReceived = on;
    // Switching on pre-fills the received amount with the working total when it is empty;
    // switching off clears it.
    if (!on)
        m_received = AmountInput();
    else if (m_received.isEmpty())
        m_received = AmountInput::of(m_workingTotal);
}

void IntakeSession::setReceived(const AmountInput& typed)
{
    m_received = typed;
    // Typing an amount switches money received on, and clearing the amount switches it off.
    if (!typed.isEmpty())
        m_moneyReceived = true;
    else if (m_moneyReceived)
        m_moneyReceived = false;
}

void IntakeSession::setDelivery(const QDateTime& moment)
{
    m_delivery = moment;
    // The message is recomposed only once a name or an amount has been given.
    if (!m_name.isEmpty() || !m_hazelnut.isEmpty())
        recomposeSms();
}

void IntakeSession::recomposeSms()
{
    // The SMS account is read on every call. When the memo may not be edited, the current text is
    // left as it is.
    const SmsAccount account = SmsAccount::read(m_db);
    m_smsEditable = account.memoEnabled();
    m_smsSending = account.sendingOn();
    if (!m_smsEditable)
        return;
    m_smsText = SmsTemplates::receivedA(account, m_name, hazelnutText(), m_delivery.date(), m_delivery.time());
}

// ---------------------------------------------------------------- saving

IntakeOutcome IntakeSession::check() const
{
    using F = IntakeField;
    // Checks run in a fixed order, and the first failure returns with its field focused.
    if (m_workingTotal.isZero())
        return IntakeOutcome::refused(IntakeTexts::EmptyList);
    if (m_name.isEmpty())
        return IntakeOutcome::refused(IntakeTexts::NameEmpty, F::Name);
    if (Phone::isEmpty(m_phone))
        return IntakeOutcome::refused(IntakeTexts::PhoneEmpty, F::Phone);
    // The phone must be exactly 11 characters long and begin with Phone::EmptyField.
    if (m_phone.size() != 11)
        return IntakeOutcome::refused(IntakeTexts::PhoneLength, F::Phone);
    if (!m_phone.startsWith(Phone::EmptyField))
        return IntakeOutcome::refused(IntakeTexts::PhonePrefix, F::Phone);
    if (m_moneyReceived) {
        const auto received = m_received.value();
        // A received amount must be readable and greater than zero.
        if (!received || *received <= Money())
            return IntakeOutcome::refused(IntakeTexts::ReceivedMissing, F::Received);
        if (tooLarge(*received, AmountLimits::MaxAmount))
            return IntakeOutcome::refused(AmountLimits::amountTooLargeText(), F::Received);
    }
    // What the shop's panel left to a conversion error, said plainly.
    if (m_hazelnut.isEmpty())
        return IntakeOutcome::refused(IntakeTexts::HazelnutFirst, F::Hazelnut);
    if (!m_hazelnut.isAmount())
        return IntakeOutcome::refused(AmountText::NotANumber, F::Hazelnut);
    if (tooLarge(m_hazelnut.amount, AmountLimits::MaxKilograms))
        return IntakeOutcome::refused(AmountLimits::kilogramsTooLargeText(), F::Hazelnut);
    if (m_discount.state == AmountInput::State::NotANumber)
        return IntakeOutcome::refused(AmountText::NotANumber, F::Discount);
    if (tooLarge(discount(), AmountLimits::MaxAmount))
        return IntakeOutcome::refused(AmountLimits::amountTooLargeText(), F::Discount);
    // A discount equal to the working total is allowed.
    if (discount() > m_workingTotal)
        return IntakeOutcome::refused(IntakeTexts::DiscountTooLarge, F::Discount);
    return IntakeOutcome::done();
}

IntakeSaveResult IntakeSession::save(PaymentPath path, PrintSink& sink)
{
    return post(path, SplitResult{}, sink);
}

IntakeSaveResult IntakeSession::saveSplit(const SplitResult& parts, PrintSink& sink)
{
    return post(PaymentPath::Coklu, parts, sink);
}

IntakeSaveResult IntakeSession::post(PaymentPath path, const SplitResult& parts, PrintSink& sink)
{
    IntakeSaveResult result;
    result.outcome = check();
    if (result.outcome.isRefused())
        return result;

    IntakeForm f;
    f.name = m_name;
    f.phone = m_phone;
    f.customerNo = m_customerNo;
    f.hazelnut = m_hazelnut.amount;
    f.weighed = m_weighed;
    f.discount = discount();
    f.note = m_note;
    // The delivery moment to the minute, as the pickers show it.
    f.delivery = QDateTime(m_delivery.date(), QTime(m_delivery.time().hour(), m_delivery.time().minute()));
    f.moneyReceived = m_moneyReceived;
    f.torpilli = m_torpilli;
    f.split = parts;
    SavedOrder saved;
    try {
        saved = IntakeSave::post(m_db, m_settings, f, path);
    } catch (const PostingRefused& e) {
        // Only the discount refusal puts the focus on a field.
        result.outcome = IntakeOutcome::refused(e.text(), e.text() == IntakeTexts::DiscountTooLarge ? IntakeField::Discount
                                                                                                    : IntakeField::None);
        return result;
    }
    result.receiptNo = saved.receiptNo;
    // Kept for reprintLast.
    m_lastSavedOrder = saved.orderId;

    // The order is saved: whatever fails from here on is reported, and the
    // intake is reset all the same, so the same order is never saved twice.
    const IntakeSave::PrintMode mode = IntakeSave::printMode(m_settings, path);
    if (mode != IntakeSave::PrintMode::None) {
        if (mode == IntakeSave::PrintMode::Print) {
            bool ok = false;
            // The copy count comes from YazdirmaAdedi. Unreadable or non-positive values give 1. A
            // preview prints one copy and leaves m_lastCopies unchanged.
            const int copies = m_settings.read(Setting::YazdirmaAdedi).trimmed().toInt(&ok);
            m_lastCopies = ok && copies > 0 ? copies : 1;
        }
        try {
            // The order is read back by its id, so the receipt shows what was stored.
            const auto order = orderWhere(m_db, QStringLiteral("WHERE \"islemID\"=?"), {saved.orderId});
            if (order)
                OrderReceipt::print(m_db, m_settings, sink, *order,
                                    mode == IntakeSave::PrintMode::Print ? ServiceReceipt::Mode::Print
                                                                         : ServiceReceipt::Mode::Preview,
                                    mode == IntakeSave::PrintMode::Print ? m_lastCopies : 1);
        } catch (const ReportError& e) {
            result.problems << e.text();
        } catch (const std::exception&) {
            result.problems << IntakeTexts::ReceiptFailed;
        }
    }
    // Sending needs the panel's SMS switch, a sender callback, and the account's sending switch,
    // which is read again at this point.
    if (m_smsOn && m_smsSender) {
        try {
            if (SmsAccount::read(m_db).sendingOn())
                m_smsSender(f.phone, m_smsText, saved.receiptNo);
        } catch (const std::exception&) {
            result.problems << IntakeTexts::SmsFailed;
        }
    }
    // The receipt number is recorded only after printing and the SMS have been attempted.
    IntakeSave::rememberReceiptNo(m_settings, saved.receiptNo);
    // The working list left with the order: the panel is emptied without
    // going to the database again.
    resetFields({});
    return result;
}

IntakeOutcome IntakeSession::reprintLast(PrintSink& sink)
{
    // Reprinting is refused while this counter's list holds lines.
    if (!WorkingList(m_db).isEmpty())
        return IntakeOutcome::refused(IntakeTexts::ReprintBusy);
    // This counter's last order; before its first save, the last one saved.
    std::optional<ServiceOrder> order;
    // When this counter has saved nothing yet, or its order is gone, the order with the highest
    // islemID is used.
    if (m_lastSavedOrder)
        order = orderWhere(m_db, QStringLiteral("WHERE \"islemID\"=?"), {m_lastSavedOrder});
    if (!order)
        order = orderWhere(m_db, QStringLiteral("ORDER BY \"islemID\" DESC LIMIT 1"), {});
    if (!order)
        return IntakeOutcome::done();
    try {
        OrderReceipt::print(m_db, m_settings, sink, *order, ServiceReceipt::Mode::Print, m_lastCopies);
    } catch (const ReportError& e) {
        return IntakeOutcome::refused(e.text());
    }
    return IntakeOutcome::done();
}

void IntakeSession::reset()
{
    // Only reset clears the database list; resetFields touches the panel's members alone.
    WorkingList(m_db).clear();
    resetFields({});
}

void IntakeSession::resetFields(const QList<WorkingLine>& lines)
{
    showLines(lines);
    m_torpilli = false;
    m_lastLineAmount = Money();
    m_name.clear();
    m_customerNo.reset();
    m_phone = Phone::EmptyField;
    m_hazelnut = AmountInput();
    m_weighed = false;
    m_discount = AmountInput();
    m_opAmount = AmountInput();
    m_note.clear();
    m_given = m_remaining = Money();
    m_delivery = Clock::now();
    // The memo keeps whether it may be edited (the account is read again as
    // soon as a field the message uses changes).
    if (m_smsEditable)
        m_smsText.clear();
    m_received = AmountInput();
    m_moneyReceived = false;
}
