#pragma once

#include "CokluOdeme.h"
#include "OrderSmsSender.h"
#include "ServiceOrder.h"

#include <QString>
#include <optional>

class Database;
class Messages;
class PrintSink;
class SettingsStore;

// What happens to a service order after intake: marking it ready, taking its
// payment, handing it back, cancelling it, re-sending its messages and
// reprinting its receipt. Every change asks the "POS" confirmation first
// (except the auto-ready of a scanned receipt) and is written in one
// transaction: the order, the customer's balance and any moved rows land
// together or not at all. Each action returns true when it wrote something.
class OrderLifecycle {
public:
    enum class Payment { Nakit, Kart, Veresiye };
    // What the auto-ready of a scanned number does about the "ready" SMS
    // (the HazirSMSVar / HazirSMSYok choice; NotChosen marks nothing).
    enum class AutoReadySms { NotChosen, Send, DontSend };

    // sms may be null: no message is ever sent then.
    OrderLifecycle(Database& db, Messages& messages, OrderSmsSender* sms = nullptr);

    // The amount shown under "ALINAN PARA": Tutar minus the discount (0 when
    // none was typed). No value while the discount is no amount (nothing) or
    // below 0.
    static std::optional<Money> amountAfterDiscount(Money tutar, std::optional<Money> discount);

    bool smsActive() const;
    static OrderSmsFacts smsFacts(const ServiceOrder& o);

    // "HAZIR\r\nSMS GÖNDER" (withSms, the memo text) and "HAZIR\r\nSMS GÖNDERME".
    bool markReady(int hizmetNo, bool withSms, const QString& smsText);
    // A scanned or typed receipt number with auto-ready on: the waiting order
    // with the lowest number containing the text is marked ready without a
    // question. Returns the number marked.
    std::optional<int> autoReady(const QString& scanned, AutoReadySms sms);

    // "NAKİT", "KART", "VERESİYE" on an unpaid order. stage Ready: payment on
    // delivery, which also hands the order back.
    // discount: 0 when none was typed; nothing when it is no amount (refused).
    bool takePayment(int hizmetNo, Payment kind, std::optional<Money> discount, OrderStage stage);
    // The split-payment dialog's hand-back.
    bool takeSplitPayment(int hizmetNo, const SplitResult& parts, std::optional<Money> discount, OrderStage stage);

    // "ÖDEMESİ ALINMIŞ ÜRÜNÜ TESLİM ET": hands back the paid ready order whose
    // number is in the receipt-number field.
    bool deliverPaid(const QString& receiptNoText);

    // "Fişi İptal Et": moves a waiting order and its lines to the cancel
    // tables, takes its amount off the customer's balance and removes its
    // account movement.
    bool cancel(int hizmetNo);

    // "Tekrar SMS Gönder(Alım)" and "Tekrar SMS Gönder(Hazır)".
    bool resendReceived(int hizmetNo);
    bool resendReady(int hizmetNo);
    // Order search, "SEÇİLİ" / "SMS GÖNDER": confirm, then (SMS on) ready
    // template B, search variant. False when not sent.
    bool sendReadyFromSearch(int hizmetNo);

    // "Fiş'i Tekrar Yazdır": the receipt of the order in preview. Refused
    // while an intake is in progress (the working list has rows).
    bool reprint(int hizmetNo, const SettingsStore& settings, PrintSink& sink);

private:
    bool confirm(const ServiceOrder& o);
    // The payment question: what is taken (payment) and, on delivery, that the lot leaves.
    bool confirmPayment(const ServiceOrder& o, const QString& payment, OrderStage stage);
    // Runs a posting; a refusal or a database error is shown and leaves
    // nothing written.
    template <class F>
    bool post(F&& f);
    std::optional<ServiceOrder> waitingOrGone(int hizmetNo, OrderStage stage);
    void lowerBalance(int musteriNo, Money amount);
    Money discountOrRefuse(Money tutar, std::optional<Money> discount);
    // An unpaid order of the stage with an acceptable discount, or the message why not.
    std::optional<ServiceOrder> payableOrder(int hizmetNo, OrderStage stage, std::optional<Money> discount);
    // Asks, then writes a payment in one transaction: the discount, the
    // moment, the hand-back on delivery, the customer's debt.
    template <class Book>
    bool postPayment(const ServiceOrder& seen, std::optional<Money> discount, OrderStage stage, const QString& payment,
                     Book book);

    Database& m_db;
    Messages& m_messages;
    OrderSmsSender* m_sms;
};
