#pragma once

#include "payment/CokluOdeme.h"
#include "OrderSmsSender.h"
#include "ServiceOrder.h"
#include "common/Outcome.h"

#include <QString>
#include <optional>

class Database;
class PrintSink;
class SettingsStore;

// The fields of the order windows an outcome sends the caret to.
enum class OrderField { None, ReceiptNo, Discount };
using OrderOutcome = Outcome<OrderField>;

// What happens to a service order after intake: marking it ready, taking its
// payment, handing it back, cancelling it, re-sending its messages and
// reprinting its receipt. Every change asks the "POS" confirmation first
// (except the auto-ready of a scanned receipt): called with confirmed false,
// an action checks and comes back with the question (or the refusal); called
// again with confirmed true (the operator said "Evet") it checks once more
// and acts. A change is written in one transaction: the order, the
// customer's balance and any moved rows land together or not at all. An
// outcome went ahead when something was written (or sent).
//
// A refusal without text comes from the SMS sender, which has told the
// operator its own failure.
class OrderLifecycle {
public:
    enum class Payment { Nakit, Kart, Veresiye };
    // What the auto-ready of a scanned number does about the "ready" SMS
    // (the HazirSMSVar / HazirSMSYok choice; NotChosen marks nothing).
    enum class AutoReadySms { NotChosen, Send, DontSend };

    // What a scanned receipt number came to: the number marked ready (0:
    // none) and what to tell.
    struct AutoReady {
        int marked = 0;
        OrderOutcome outcome;
    };

    // sms may be null: no message is ever sent then.
    explicit OrderLifecycle(Database& db, OrderSmsSender* sms = nullptr);

    // The amount shown under "ALINAN PARA": Tutar minus the discount (0 when
    // none was typed). No value while the discount is no amount (nothing) or
    // below 0.
    static std::optional<Money> amountAfterDiscount(Money tutar, std::optional<Money> discount);

    bool smsActive() const;
    static OrderSmsFacts smsFacts(const ServiceOrder& o);

    // "HAZIR\r\nSMS GÖNDER" (withSms, the memo text) and "HAZIR\r\nSMS GÖNDERME".
    OrderOutcome markReady(int hizmetNo, bool withSms, const QString& smsText, bool confirmed = false);
    // A scanned or typed receipt number with auto-ready on: the waiting order
    // with the lowest number containing the text is marked ready without a
    // question.
    AutoReady autoReady(const QString& scanned, AutoReadySms sms);

    // "NAKİT", "KART", "VERESİYE" on an unpaid order. stage Ready: payment on
    // delivery, which also hands the order back.
    // discount: 0 when none was typed; nothing when it is no amount (refused).
    OrderOutcome takePayment(int hizmetNo, Payment kind, std::optional<Money> discount, OrderStage stage,
                             bool confirmed = false);
    // The split-payment dialog's hand-back.
    OrderOutcome takeSplitPayment(int hizmetNo, const SplitResult& parts, std::optional<Money> discount,
                                  OrderStage stage, bool confirmed = false);

    // "ÖDEMESİ ALINMIŞ ÜRÜNÜ TESLİM ET": hands back the paid ready order whose
    // number is in the receipt-number field.
    OrderOutcome deliverPaid(const QString& receiptNoText, bool confirmed = false);

    // "Fişi İptal Et": moves a waiting order and its lines to the cancel
    // tables, takes its amount off the customer's balance and removes its
    // account movement.
    OrderOutcome cancel(int hizmetNo, bool confirmed = false);

    // "Tekrar SMS Gönder(Alım)" and "Tekrar SMS Gönder(Hazır)". Not gone
    // ahead when nothing was sent (SMS off, or the request failed).
    OrderOutcome resendReceived(int hizmetNo, bool confirmed = false);
    OrderOutcome resendReady(int hizmetNo, bool confirmed = false);
    // Order search, "SEÇİLİ" / "SMS GÖNDER": confirm, then (SMS on) ready
    // template B, search variant.
    OrderOutcome sendReadyFromSearch(int hizmetNo, bool confirmed = false);

    // "Fiş'i Tekrar Yazdır": the receipt of the order in preview. Refused
    // while an intake is in progress (the working list has rows).
    OrderOutcome reprint(int hizmetNo, const SettingsStore& settings, PrintSink& sink);

private:
    static OrderOutcome question(const ServiceOrder& o);
    // The payment question: what is taken (payment) and, on delivery, that the lot leaves.
    static OrderOutcome paymentQuestion(const ServiceOrder& o, const QString& payment, OrderStage stage);
    // Runs a posting; a refusal leaves nothing written and is the outcome. A
    // database failure rolls back and goes on to the window's action guard.
    template <class F>
    OrderOutcome post(F&& f);
    // The order of the stage, not handed back; no value when it is gone.
    std::optional<ServiceOrder> waiting(int hizmetNo, OrderStage stage);
    // A resend after its question: the order and then the sender.
    template <class Send>
    OrderOutcome resend(int hizmetNo, bool confirmed, Send send);
    void lowerBalance(int musteriNo, Money amount);
    static Money discountOrRefuse(Money tutar, std::optional<Money> discount);
    // Why the order cannot be paid at this stage with this discount; none
    // when it can.
    static std::optional<OrderOutcome> notPayable(const std::optional<ServiceOrder>& o, std::optional<Money> discount);
    // Writes a payment in one transaction: the discount, the moment, the
    // hand-back on delivery, the customer's debt.
    template <class Book>
    OrderOutcome postPayment(const ServiceOrder& seen, std::optional<Money> discount, OrderStage stage, Book book);

    Database& m_db;
    OrderSmsSender* m_sms;
};
