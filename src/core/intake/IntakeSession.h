#pragma once

#include "accounts/Customers.h"
#include "HeldIntakes.h"
#include "IntakeSave.h"
#include "WorkingListModel.h"
#include "common/AmountText.h"
#include "common/Money.h"
#include "common/Outcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;
class PrintSink;
class SettingsStore;

// The panel field an outcome puts the focus on.
enum class IntakeField { None, Name, Phone, Hazelnut, Discount, OperationAmount, Received };

// What an action of the intake tells the operator, with the field that gets
// the focus.
using IntakeOutcome = Outcome<IntakeField>;

// What a customer search came to.
struct CustomerLookup {
    enum class Kind { None, Several, Chosen, Refused };
    Kind kind = Kind::None;
    IntakeOutcome outcome;   // Refused: the blacklist message
    QString note;            // Chosen: the customer's warning (Aciklama)
    CustomerTotals totals;   // Chosen: "Müşteri Detay Toplam"
};

// What a touch on a hold slot came to: nothing (an empty list into a free
// slot: the window stays), the intake held, a held intake resumed, or a
// refusal (the slot changed on another counter; nothing was written).
struct SlotOutcome {
    enum class Kind { Nothing, Held, Resumed, Refused };
    Kind kind = Kind::Nothing;
    IntakeOutcome outcome;
};

// What a save came to: refused (nothing written), or saved with its receipt
// number, with any trouble after the posting (a receipt that did not print)
// for the operator to read. The intake is reset after a save.
struct IntakeSaveResult {
    IntakeOutcome outcome;
    std::optional<int> receiptNo;
    QStringList problems;
    bool saved() const { return receiptNo.has_value(); }
};

// The service-order intake without a screen: the panel's typed state and
// the rules of every action on it. The panel only lays out its widgets,
// hands each action to the session and shows what comes back.
//
// Amounts are Money from the moment they are typed to the posting; the
// working list lives in the database (the receipt reads it) under this
// counter's workstation identity, and its rows are shown through model().
class IntakeSession {
public:
    IntakeSession(Database& db, SettingsStore& settings);

    // Sends the intake SMS (the memo followed by " Fiş No: " and the number);
    // set by the window, which owns the busy indicator.
    using SmsSender = std::function<bool(const QString& phone, const QString& text, int receiptNo)>;
    void setSmsSender(SmsSender sender) { m_smsSender = std::move(sender); }

    // ---- state
    const QString& name() const { return m_name; }
    const QString& phone() const { return m_phone; }
    std::optional<qint64> customerNo() const { return m_customerNo; }
    // The amounts as the operator typed them; the panel shows them back.
    const AmountInput& hazelnutInput() const { return m_hazelnut; }
    std::optional<Money> hazelnut() const { return m_hazelnut.value(); }
    // The hazelnut amount as the SMS and the panel write it ("1234,5");
    // empty while it is not an amount.
    QString hazelnutText() const { return plainText(m_hazelnut); }
    const AmountInput& operationAmountInput() const { return m_opAmount; }
    QString operationAmountText() const { return plainText(m_opAmount); }
    Money workingTotal() const { return m_workingTotal; }
    const AmountInput& discountInput() const { return m_discount; }
    Money discount() const { return m_discount.value().value_or(Money()); }
    // The amount to charge: the working total less the discount.
    Money total() const { return m_workingTotal - discount(); }
    Money remaining() const { return m_remaining; } // "KALAN MİKTAR"
    Money given() const { return m_given; }
    const QDateTime& delivery() const { return m_delivery; }
    bool moneyReceived() const { return m_moneyReceived; }
    const AmountInput& receivedInput() const { return m_received; }
    QString receivedText() const { return plainText(m_received); }
    bool torpilli() const { return m_torpilli; }
    const QString& note() const { return m_note; }
    bool smsOn() const { return m_smsOn; }
    // What the intake's SMS switch shows: on only while the SMS settings
    // send (AKTIFLIK 1) and the operator has not switched it off.
    bool smsSwitchShown() const { return m_smsOn && m_smsSending; }
    bool smsSending() const { return m_smsSending; }
    bool smsEditable() const { return m_smsEditable; }
    const QString& smsText() const { return m_smsText; }
    WorkingListModel* model() { return &m_model; }

    // ---- reference data
    // The catalogue operations in button order.
    QList<Operation> operations() const;
    // Captions of the four template buttons: the template's name or "ŞABLON\r\nN".
    QStringList templateCaptions() const;
    // Whether the order-note row is offered (business profile SiparisNotu = 1).
    bool orderNoteOffered() const;

    // ---- customer
    // A typed name, returned in capitals (the Turkish upper-casing rule).
    QString setName(const QString& typed);
    void setPhone(const QString& phone) { m_phone = phone; }
    CustomerLookup searchByName();
    CustomerLookup searchByPhone();
    // A customer picked in the picker or found by a search.
    CustomerLookup choose(const Customer& customer);

    // ---- amounts
    // The hazelnut amount as typed: given and remaining amounts, the
    // operation amount and, for a whole number, the appointment follow.
    IntakeOutcome setHazelnut(const AmountInput& typed);
    // The scale's stable weight, taken as if typed; the order records that
    // the amount came from the scale until the operator types over it.
    IntakeOutcome setHazelnutWeighed(Money kilograms);
    bool hazelnutWeighed() const { return m_weighed; }
    // Leaving the hazelnut field: the capacity warning when it is used up.
    IntakeOutcome leaveHazelnut() const;
    IntakeOutcome setDiscount(const AmountInput& typed);
    void setOperationAmount(const AmountInput& typed) { m_opAmount = typed; }
    // "1X" … "30X".
    void multiplier(int n) { m_opAmount = AmountInput::of(Money::fromInt(n)); }

    // ---- working list
    // A button of "İŞLEM SEÇİNİZ".
    IntakeOutcome addOperation(const QString& operationName);
    // "SATIR\r\nSİL" on a row of the model.
    IntakeOutcome deleteLine(int row);
    // Whether "SATIR\r\nMİKTAR" / "SATIR\r\nFİYAT" may open the keypad.
    IntakeOutcome lineKeypadAllowed() const;
    IntakeOutcome setLineAmount(int row, Money amount);
    IntakeOutcome setLinePrice(int row, Money price);

    // ---- held intakes ("MÜŞTERİ\r\nBEKLET") and templates
    QList<HeldIntakes::SlotState> holdSlots() const { return HeldIntakes::states(m_db); }
    bool anyHeld() const { return HeldIntakes::anyHeld(m_db); }
    // The caption of "MÜŞTERİ\r\nBEKLET": "BEKLEYEN\r\nÇEK" while a slot holds an intake.
    QString holdButtonCaption() const;
    // Whether the hold window opens: not while every slot is free and the
    // working total is 0.
    IntakeOutcome holdWindowAllowed() const;
    // A free slot takes the working list with the customer (one posting)
    // and the intake is reset; an occupied slot replaces the working list
    // with its lines (one posting), fills an empty name and phone, the
    // chosen customer when the name came from the slot and the customer
    // still exists, the hazelnut amount and the remaining amount.
    SlotOutcome touchSlot(int slot);
    // A template button (1..4): every operation of the template as a line
    // of the operation amount, in one posting. Operations no longer in the
    // catalogue are skipped and named in a notice. The remaining amount is
    // lowered once, by the last line, when the template's last operation
    // uses up the lot.
    IntakeOutcome applyTemplate(int n);
    QStringList templateButtonCaptions() const { return templateCaptions(); }

    // ---- payment, delivery, note, SMS
    void setMoneyReceived(bool on);
    void setReceived(const AmountInput& typed);
    void setDelivery(const QDateTime& moment);
    void setTorpilli(bool on) { m_torpilli = on; }
    void setNote(const QString& note) { m_note = note; }
    void setSmsOn(bool on) { m_smsOn = on; }
    void setSmsText(const QString& text) { m_smsText = text; }
    // The SMS settings were saved: the memo follows AKTIFLIK and the texts at once.
    void smsSettingsChanged() { recomposeSms(); }

    // ---- saving
    // The checks every save makes first ("ÇOKLU\r\nÖDEME" makes them before
    // its dialog opens).
    IntakeOutcome check() const;
    // "NAKİT", "KART", "VERESİYE", "ÜRÜNÜ TESLİM AL": checks, posts, prints
    // the receipt, sends the SMS and resets.
    IntakeSaveResult save(PaymentPath path, PrintSink& sink);
    // The split dialog's hand-back.
    IntakeSaveResult saveSplit(const SplitResult& parts, PrintSink& sink);
    // "SON FİŞİ\r\nYAZDIR": the last saved order's receipt again.
    IntakeOutcome reprintLast(PrintSink& sink);

    // "HİZMET\r\nİPTAL": empties this counter's working list and every field.
    void reset();

private:
    IntakeSaveResult post(PaymentPath path, const SplitResult& parts, PrintSink& sink);
    // Every field of the reset, with the working list's lines as given (a
    // posting that emptied the list passes none: nothing is read again).
    void resetFields(const QList<WorkingLine>& lines);
    SlotOutcome hold(int slot);
    SlotOutcome resume(int slot);
    // The checks before lines are added: the amount typed, or why not.
    IntakeOutcome operationAmount(Money& amount) const;
    CustomerLookup lookedUp(const QList<Customer>& found);
    void reloadLines();
    void showLines(const QList<WorkingLine>& lines);
    void recomposeSms();
    std::optional<WorkingLine> lineAt(int row) const { return m_model.line(row); }
    static QString plainText(const AmountInput& a) { return a.isAmount() ? a.amount.toPlainText() : QString(); }

    Database& m_db;
    SettingsStore& m_settings;
    SmsSender m_smsSender;
    WorkingListModel m_model;

    QString m_name;
    QString m_phone;
    std::optional<qint64> m_customerNo;
    AmountInput m_hazelnut;
    bool m_weighed = false; // the hazelnut amount came from the scale
    AmountInput m_discount;
    AmountInput m_opAmount;
    Money m_workingTotal;
    Money m_lastLineAmount;
    Money m_remaining;
    Money m_given;
    QDateTime m_delivery;
    bool m_moneyReceived = false;
    AmountInput m_received;
    bool m_torpilli = false;
    QString m_note;
    bool m_smsOn = true;
    bool m_smsEditable = false;
    bool m_smsSending = false;
    QString m_smsText;
    // The copy count the receipt was last printed with (the reprint uses it).
    int m_lastCopies = 1;
    qint64 m_lastSavedOrder = 0; // islemID of this counter's last save
};
