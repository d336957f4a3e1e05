/*
 * Moves service orders from waiting (Hazir 0, Teslimat 0) to ready (Hazir 1) and then to delivered
 * (Teslimat 1). It also takes payments, cancels orders, resends SMS messages and reprints
 * receipts. Most actions read the order and refuse it if it is in the wrong stage. Without
 * confirmation they return a question, and the caller asks it and calls again with confirmed true.
 * The write then runs through post, inside a transaction under the posting lock. updateOrder's
 * state condition raises PostingRefused when another change got in first, and post turns that into
 * a refusal. Payments hand a book callback to postPayment to fill their own fields.
 */
#include "OrderLifecycle.h"
#include "accounts/Customers.h"
#include "payment/PaymentTexts.h"
#include "accounts/AccountValues.h"
#include "admin/IslemGunlugu.h"
#include "admin/Rights.h"

#include "OrderReceipt.h"
#include "OrderSmsSender.h"
#include "OrderTexts.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "data/Database.h"
#include "data/DrawerStamp.h"
#include "data/TableNames.h"
#include "intake/WorkingList.h"
#include "report/PrintSink.h"
#include "report/ServiceReceipt.h"

#include <QSqlQuery>

namespace {

const QString& Orders = TableNames::Orders;
const QString& Lines = TableNames::OrderLines;
const QString& OrdersCancelled = TableNames::CancelledOrders;
const QString& LinesCancelled = TableNames::CancelledOrderLines;
const QString& Movements = TableNames::Movements;

QString f(const QString& field) { return Database::q(field); }
QString f(const char* field) { return Database::q(QString::fromUtf8(field)); }

// The fields a cancelled order keeps (the order note stays behind).
const QStringList CancelledOrderFields{
    QStringLiteral("MusteriAdi"),    QStringLiteral("MusteriTelefon"), QStringLiteral("FindikMiktari"),
    QStringLiteral("TeslimatTarihi"), QStringLiteral("HizmetNo"),      QStringLiteral("ParaAlindi"),
    QStringLiteral("Tutar"),          QStringLiteral("indirim"),       QStringLiteral("Hazir"),
    QStringLiteral("Teslimat"),       QStringLiteral("VerilisTarihi"), QStringLiteral("TamamlamaTarihi"),
    QStringLiteral("KullaniciAdi"),   QStringLiteral("SMS"),           QStringLiteral("MusteriNo"),
    QStringLiteral("islemTipi"),      QStringLiteral("Tarih"),         QStringLiteral("nakit"),
    QStringLiteral("kart"),           QStringLiteral("borc"),          TableNames::WeighedColumn};
const QStringList CancelledLineFields{QStringLiteral("HizmetNo"), QStringLiteral("IslemAdi"),
                                      QStringLiteral("miktar"),   QStringLiteral("fiyat"),
                                      QStringLiteral("tutar"),    QStringLiteral("tarih")};

// The same quoted, comma-joined list is used both as the target columns and as the SELECT list, so
// the two must keep the same order.
QString fieldList(const QStringList& fields)
{
    QStringList out;
    for (const QString& n : fields)
        out << f(n);
    return out.join(QLatin1Char(','));
}

// The conditional change of one order: it must still be in the state the
// action saw, or nothing is written.
void updateOrder(Database& db, const ServiceOrder& o, const Row& values, const QString& stateCondition)
{
    // The only bound value is islemID, so stateCondition must contain no placeholders of its own.
    const int n = db.update(Orders, values, QStringLiteral("%1=? AND ").arg(f("islemID")) + stateCondition,
                            {o.islemID});
    // No updated row means the order is gone or has changed state. The exception leaves the
    // enclosing transaction.
    if (n != 1)
        throw PostingRefused(OrderTexts::OrderGone);
}

// A NULL ParaAlindi counts as unpaid.
const QString UnpaidUndelivered = QStringLiteral("COALESCE(\"ParaAlindi\",0)<>1 AND \"Teslimat\"=0");

} // namespace

OrderLifecycle::OrderLifecycle(Database& db, OrderSmsSender* sms) : m_db(db), m_sms(sms) {}

// Example: tutar 100 with a discount of 15 gives 85. A missing or negative discount gives nullopt,
// and callers then show the full tutar. The discount is not checked against tutar here.
std::optional<Money> OrderLifecycle::amountAfterDiscount(Money tutar, std::optional<Money> discount)
{
    if (!discount || *discount < Money())
        return std::nullopt;
    return tutar - *discount;
}

bool OrderLifecycle::smsActive() const
{
    return m_sms && m_sms->active();
}

OrderSmsFacts OrderLifecycle::smsFacts(const ServiceOrder& o)
{
    return {o.hizmetNo, o.musteriAdi, o.musteriTelefon, o.findikMiktari, o.teslimatTarihi};
}

OrderOutcome OrderLifecycle::question(const ServiceOrder& o)
{
    return OrderOutcome::question(OrderTexts::confirmFor(o.hizmetNo, o.musteriAdi), OrderTexts::ConfirmTitle);
}

OrderOutcome OrderLifecycle::paymentQuestion(const ServiceOrder& o, const QString& payment, OrderStage stage)
{
    return OrderOutcome::question(
        OrderTexts::paymentQuestion(o.hizmetNo, o.musteriAdi, payment, stage == OrderStage::Ready),
        OrderTexts::ConfirmTitle);
}

// A database failure rolls the posting back and goes on to the window's
// action guard, which tells the operator.
template <class F>
OrderOutcome OrderLifecycle::post(F&& fn)
{
    try {
        m_db.transaction([&] {
            // The lock is taken before fn runs, so every read fn makes is done while the lock is
            // held.
            m_db.lockForPosting();
            fn();
        });
        return OrderOutcome::done();
    } catch (const PostingRefused& e) {
        // A PostingRefused thrown inside the transaction propagates out of db.transaction and is
        // reported against the receipt number field.
        return OrderOutcome::refused(e.text(), OrderField::ReceiptNo);
    }
}

std::optional<ServiceOrder> OrderLifecycle::waiting(int hizmetNo, OrderStage stage)
{
    auto o = ServiceOrder::byNo(m_db, hizmetNo);
    // Waiting expects Hazir 0 and Ready expects Hazir 1. A delivered order never qualifies for
    // either.
    const int hazir = stage == OrderStage::Ready ? 1 : 0;
    if (!o || o->teslimat != 0 || o->hazir != hazir)
        return std::nullopt;
    return o;
}

void OrderLifecycle::lowerBalance(int musteriNo, Money amount)
{
    // A zero amount does not touch the customer's balance.
    if (amount.isZero())
        return;
    Customers::moveBalance(m_db, musteriNo, -amount);
}

Money OrderLifecycle::discountOrRefuse(Money tutar, std::optional<Money> d)
{
    // A missing or negative discount is refused as not a number. A discount equal to tutar is
    // allowed and brings the amount to 0.
    if (!d || *d < Money())
        throw PostingRefused(AmountText::NotANumber);
    if (*d > tutar)
        throw PostingRefused(OrderTexts::DiscountTooLarge);
    return *d;
}

OrderOutcome OrderLifecycle::markReady(int hizmetNo, bool withSms, const QString& smsText, bool confirmed)
{
    const auto o = waiting(hizmetNo, OrderStage::Waiting);
    if (!o)
        return OrderOutcome::refused(OrderTexts::OrderGone, OrderField::ReceiptNo);
    if (!confirmed)
        return question(*o);
    // The SMS is sent before anything is written. A failed send stops the action with an empty
    // refusal, and nothing is written.
    if (withSms && smsActive() && !m_sms->sendReady(o->musteriTelefon, smsText))
        return OrderOutcome::refused(QString());
    return post([&] {
        // The update applies only if the order is still waiting.
        updateOrder(m_db, *o, {{QStringLiteral("Hazir"), 1}, {QStringLiteral("Tarih"), Database::toDb(Clock::now())}},
                    QStringLiteral("\"Hazir\"=0 AND \"Teslimat\"=0"));
    });
}

OrderLifecycle::AutoReady OrderLifecycle::autoReady(const QString& scanned, AutoReadySms sms)
{
    AutoReady r;
    // Nothing to mark: not gone ahead, nothing to say.
    r.outcome = OrderOutcome::refused(QString());
    const QString text = scanned.trimmed();
    // Blank text or no SMS choice returns at once, with no message.
    if (text.isEmpty() || sms == AutoReadySms::NotChosen)
        return r;
    // At most one waiting order is asked for by the scanned receipt number.
    const QList<ServiceOrder> found = OrderSelection::byReceiptNo(OrderStage::Waiting, text).orders(m_db, 1);
    if (found.isEmpty())
        return r;
    const ServiceOrder& o = found.first();
    if (sms == AutoReadySms::Send && smsActive()
        && !m_sms->sendReady(o.musteriTelefon, m_sms->readyMemoText(smsFacts(o))))
        return r;
    r.outcome = post([&] {
        updateOrder(m_db, o, {{QStringLiteral("Hazir"), 1}, {QStringLiteral("Tarih"), Database::toDb(Clock::now())}},
                    QStringLiteral("\"Hazir\"=0 AND \"Teslimat\"=0"));
    });
    // marked is filled only when the write went ahead.
    if (r.outcome.wentAhead())
        r.marked = o.hizmetNo;
    return r;
}

std::optional<OrderOutcome> OrderLifecycle::notPayable(const std::optional<ServiceOrder>& o,
                                                       std::optional<Money> discount)
{
    if (!o)
        return OrderOutcome::refused(OrderTexts::OrderGone, OrderField::ReceiptNo);
    // A paid order is refused before the discount is checked.
    if (o->paid())
        return OrderOutcome::refused(OrderTexts::AlreadyPaid, OrderField::ReceiptNo);
    try {
        // A bad discount is reported against the discount field, and this happens before any
        // question is asked.
        discountOrRefuse(o->tutar, discount);
    } catch (const PostingRefused& e) {
        return OrderOutcome::refused(e.text(), OrderField::Discount);
    }
    return std::nullopt;
}

template <class Book>
OrderOutcome OrderLifecycle::postPayment(const ServiceOrder& seen, std::optional<Money> discount, OrderStage stage,
                                         Book book)
{
    return post([&] {
        // The order is re-read under the lock. A different islemID means the receipt number now
        // belongs to another order.
        const auto cur = ServiceOrder::byNo(m_db, seen.hizmetNo);
        if (!cur || cur->islemID != seen.islemID)
            throw PostingRefused(OrderTexts::OrderGone);
        // The discount is checked again against the current tutar, which may have changed since
        // the question was asked.
        const Money d = discountOrRefuse(cur->tutar, discount);
        const Money a = cur->tutar - d;
        Row values;
        // book: the payment's own fields; returns what comes off the debt.
        const Money lower = book(a, d, values);
        // Example: tutar 100 and indirim 5, with a discount of 10, give Tutar 90 and indirim 15.
        if (!d.isZero())
            values << qMakePair(QStringLiteral("Tutar"), a.toDb())
                   << qMakePair(QStringLiteral("indirim"), (cur->indirim + d).toDb());
        const QDateTime now = Clock::now();
        values << qMakePair(QStringLiteral("Tarih"), Database::toDb(now));
        DrawerStamp::add(values, m_db, now);
        // Paying at the ready stage also delivers the order. Paying while it is waiting leaves it
        // undelivered.
        if (stage == OrderStage::Ready)
            values << qMakePair(QStringLiteral("Teslimat"), QVariant(1));
        updateOrder(m_db, *cur, values, UnpaidUndelivered);
        // The customer's balance drops by the amount that book returned.
        lowerBalance(cur->musteriNo, lower);
    });
}

OrderOutcome OrderLifecycle::takePayment(int hizmetNo, Payment kind, std::optional<Money> discount, OrderStage stage,
                                         bool confirmed)
{
    const auto o = waiting(hizmetNo, stage);
    if (const auto refused = notPayable(o, discount))
        return *refused;
    if (!confirmed) {
        // The question shows the discounted amount, or the full tutar when there is no discount.
        const QString amount = amountAfterDiscount(o->tutar, discount).value_or(o->tutar).toText();
        const QString payment = kind == Payment::Veresiye ? OrderTexts::paymentOnAccount(amount)
                                : kind == Payment::Nakit ? OrderTexts::paymentTaken(amount, QStringLiteral("NAKİT"))
                                                         : OrderTexts::paymentTaken(amount, QStringLiteral("KART"));
        return paymentQuestion(*o, payment, stage);
    }
    return postPayment(*o, discount, stage, [&](Money a, Money d, Row& values) {
        // ParaAlindi is not set, so the order still counts as unpaid. Example: tutar 100 with a
        // discount of 10 gives Tutar 90, and the balance drops by 10, so 90 stays owed.
        if (kind == Payment::Veresiye) {
            values << qMakePair(QStringLiteral("islemTipi"), QVariant(OrderTexts::TipVeresiye));
            // Left on the account: the debt stands, less the discount.
            return d;
        }
        const bool cash = kind == Payment::Nakit;
        // Example: tutar 100 with a discount of 10 gives a of 90, and the balance drops by 90 + 10
        // = 100, the debt raised at intake.
        values << qMakePair(QStringLiteral("ParaAlindi"), QVariant(1))
               << qMakePair(QStringLiteral("islemTipi"), QVariant(cash ? OrderTexts::TipNakit : OrderTexts::TipKart))
               // The payment replaces the breakdown: one kind, the others 0.
               << qMakePair(QStringLiteral("nakit"), (cash ? a : Money()).toDb())
               << qMakePair(QStringLiteral("kart"), (cash ? Money() : a).toDb())
               << qMakePair(QStringLiteral("borc"), Money().toDb());
        // The debt raised at intake was the undiscounted amount.
        return a + d;
    });
}

OrderOutcome OrderLifecycle::takeSplitPayment(int hizmetNo, const SplitResult& parts, std::optional<Money> discount,
                                              OrderStage stage, bool confirmed)
{
    const auto amounts = SplitPayment::amounts(parts);
    // Parts that do not parse are refused before the order is even read.
    if (!amounts)
        return OrderOutcome::refused(AmountText::NotANumber);
    if (!parts.nakit && !parts.kart && !parts.borc)
        return OrderOutcome::refused(PaymentTexts::SplitEmpty);
    const auto o = waiting(hizmetNo, stage);
    if (const auto refused = notPayable(o, discount))
        return *refused;
    if (!confirmed)
        return paymentQuestion(
            *o,
            OrderTexts::paymentTaken(
                amountAfterDiscount(o->tutar, discount).value_or(o->tutar).toText(),
                OrderTexts::splitParts(amounts->nakit.toText(), amounts->kart.toText(), amounts->borc.toText())),
            stage);
    return postPayment(*o, discount, stage, [&](Money a, Money d, Row& values) {
        // The parts must add up exactly to the discounted current amount, to the cent. The check
        // runs inside the transaction, so a refusal writes nothing.
        if (!SplitPayment::zeroToTheCent(a - (amounts->nakit + amounts->kart + amounts->borc)))
            throw PostingRefused(PaymentTexts::SplitRemaining);
        // The type text joins the chosen parts in a fixed order: nakit, then kart, then borc.
        QString tip;
        if (parts.nakit)
            tip += OrderTexts::SplitNakit;
        if (parts.kart)
            tip += OrderTexts::SplitKart;
        if (parts.borc)
            tip += OrderTexts::SplitBorc;
        values << qMakePair(QStringLiteral("islemTipi"), QVariant(tip))
               << qMakePair(QStringLiteral("ParaAlindi"), QVariant(1))
               << qMakePair(QStringLiteral("nakit"), amounts->nakit.toDb())
               << qMakePair(QStringLiteral("kart"), amounts->kart.toDb())
               << qMakePair(QStringLiteral("borc"), amounts->borc.toDb());
        // The credit part stays owed.
        return amounts->nakit + amounts->kart + d;
    });
}

OrderOutcome OrderLifecycle::deliverPaid(const QString& receiptNoText, bool confirmed)
{
    bool ok = false;
    // A receipt number that does not parse is treated like one that matches no order.
    const int n = receiptNoText.trimmed().toInt(&ok);
    const auto o = ok ? ServiceOrder::byNo(m_db, n) : std::nullopt;
    if (!o || o->hazir != 1 || o->teslimat != 0)
        return OrderOutcome::refused(OrderTexts::SelectReceipt, OrderField::ReceiptNo);
    if (!o->paid())
        return OrderOutcome::refused(OrderTexts::DeliverUnpaid, OrderField::ReceiptNo);
    if (!confirmed)
        return question(*o);
    return post([&] {
        // The update applies only if the order is still ready and undelivered.
        updateOrder(m_db, *o, {{QStringLiteral("Teslimat"), 1}, {QStringLiteral("Tarih"), Database::toDb(Clock::now())}},
                    QStringLiteral("\"Hazir\"=1 AND \"Teslimat\"=0"));
    });
}

OrderOutcome OrderLifecycle::cancel(int hizmetNo, bool confirmed)
{
    // Only a waiting order can be cancelled; a ready one is refused as gone.
    const auto o = waiting(hizmetNo, OrderStage::Waiting);
    if (!o)
        return OrderOutcome::refused(OrderTexts::OrderGone, OrderField::ReceiptNo);
    if (!confirmed)
        return question(*o);
    return post([&] {
        const auto cur = ServiceOrder::byNo(m_db, hizmetNo);
        // The order is re-read under the lock. It must still be the same order and still waiting.
        if (!cur || cur->islemID != o->islemID || cur->hazir != 0 || cur->teslimat != 0)
            throw PostingRefused(OrderTexts::OrderGone);
        // The cancellation date is the last target column, but it is bound first; the islemID
        // follows it.
        static const QString moveOrder = QStringLiteral("INSERT INTO %1 (%2,%3) SELECT %2,? FROM %4 WHERE %5=?")
                                             .arg(Database::q(OrdersCancelled), fieldList(CancelledOrderFields),
                                                  f(QStringLiteral("İptal_Tarihi")), Database::q(Orders), f("islemID"));
        // The order's lines are copied in ID order, matched by HizmetNo.
        static const QString moveLines = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4=? ORDER BY %5")
                                             .arg(Database::q(LinesCancelled), fieldList(CancelledLineFields),
                                                  Database::q(Lines), f("HizmetNo"), f("ID"));
        m_db.write(moveOrder, {Database::toDb(Clock::today()), cur->islemID});
        m_db.write(moveLines, {cur->hizmetNo});
        // The whole tutar comes off the customer's balance.
        lowerBalance(cur->musteriNo, cur->tutar);
        // Only this order's own movement: sale and collection movements may
        // carry the same number.
        const QVariant movement =
            m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=? AND %4=? ORDER BY %1 LIMIT 1")
                            .arg(f("no"), Database::q(Movements), f("SatisNo"), f("HareketTipi")),
                        {QString::number(cur->hizmetNo), AccountValues::KindService});
        if (movement.isValid())
            m_db.remove(Movements, QStringLiteral("%1=?").arg(f("no")), {movement});
        // The lines are deleted by HizmetNo, and the order itself by islemID.
        m_db.remove(Lines, QStringLiteral("%1=?").arg(f("HizmetNo")), {cur->hizmetNo});
        m_db.remove(Orders, QStringLiteral("%1=?").arg(f("islemID")), {cur->islemID});
        IslemGunlugu::write(m_db, {Rights::text(Rights::Action::CancelOrder),
                                   QStringLiteral("Fiş No: %1").arg(cur->hizmetNo), cur->tutar, Money(),
                                   cur->musteriAdi, {}});
    });
}

template <class Send>
OrderOutcome OrderLifecycle::resend(int hizmetNo, bool confirmed, Send send)
{
    // No stage is checked, so any existing order can have its messages resent.
    const auto o = ServiceOrder::byNo(m_db, hizmetNo);
    if (!o)
        return OrderOutcome::refused(QString());
    if (!confirmed)
        return question(*o);
    // When SMS is inactive, or the send fails, the result is a refusal with empty text.
    return smsActive() && send(smsFacts(*o)) ? OrderOutcome::done() : OrderOutcome::refused(QString());
}

OrderOutcome OrderLifecycle::resendReceived(int hizmetNo, bool confirmed)
{
    return resend(hizmetNo, confirmed, [this](const OrderSmsFacts& facts) { return m_sms->sendReceivedAgain(facts); });
}

OrderOutcome OrderLifecycle::resendReady(int hizmetNo, bool confirmed)
{
    return resend(hizmetNo, confirmed, [this](const OrderSmsFacts& facts) { return m_sms->sendReadyAgain(facts); });
}

OrderOutcome OrderLifecycle::sendReadyFromSearch(int hizmetNo, bool confirmed)
{
    return resend(hizmetNo, confirmed,
                  [this](const OrderSmsFacts& facts) { return m_sms->sendReadyFromSearch(facts); });
}

OrderOutcome OrderLifecycle::reprint(int hizmetNo, const SettingsStore& settings, PrintSink& sink)
{
    // The receipt's lines go through this counter's working list: not while
    // an intake is using it.
    if (!WorkingList(m_db).isEmpty())
        return OrderOutcome::refused(OrderTexts::IntakeInProgress);
    const auto o = ServiceOrder::byNo(m_db, hizmetNo);
    if (!o)
        return OrderOutcome::refused(OrderTexts::OrderGone);
    try {
        OrderReceipt::print(m_db, settings, sink, *o, ServiceReceipt::Mode::Preview, 1);
    } catch (const ReportError& e) {
        // A report failure is shown as an error box carrying the report's own text.
        return OrderOutcome::refused(e.text()).boxed(QString(), Messages::Icon::Error);
    }
    return OrderOutcome::done();
}
