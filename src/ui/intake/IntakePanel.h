#pragma once

#include "common/Money.h"
#include "intake/IntakeSession.h"

#include <QWidget>
#include <functional>
#include <type_traits>

struct AppContext;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
class AmountEdit;
class PhoneEdit;
class ScaleButton;
struct WeighingOutcome;

// The "ÜRETİM HİZMET" panel of the main window: customer, hazelnut amount,
// operation lines, payment buttons, delivery appointment. It lays out and
// wires its widgets; the rules and the state live in its IntakeSession, and
// every action goes through ActionGuard.
class IntakePanel : public QWidget {
    Q_OBJECT
public:
    IntakePanel(AppContext& ctx, QWidget* parent = nullptr);

    // Main-window creation steps.
    void buildOperationButtons();  // one button per catalogue operation, "[Sira] ASC"
    void resetDeliveryPickers();   // delivery date today, time now
    void captionTemplateButtons(); // "ŞABLON\r\nN" or the template's name
    void applyOrderNoteSetting();  // order-note row only when Ureticiler.SiparisNotu = 1

    // "HİZMET\r\nİPTAL": empties the working list and every field, then asks
    // for the load refresh.
    void resetIntake();

    // Opens the split-payment dialog with the total and the remaining
    // amount; the dialog's hand-back goes to splitHandedBack().
    using SplitDialogOpener = std::function<void(Money total, Money remaining)>;
    void setSplitDialogOpener(SplitDialogOpener opener) { m_openSplitDialog = std::move(opener); }

    // The split-payment save: the parts the dialog handed back.
    void splitHandedBack(const SplitResult& parts);

    // A customer chosen in the picker or found by a search.
    void chooseCustomer(const Customer& customer);

    // ---- held intakes ("MÜŞTERİ\r\nBEKLET") and templates
    // Whether the hold window may open; tells the refusal when not.
    bool holdWindowAllowed();
    // A touch on a hold slot of the hold window, shown on the panel.
    SlotOutcome touchHoldSlot(int slot);
    // "MÜŞTERİ\r\nBEKLET" or "BEKLEYEN\r\nÇEK", as the slots are.
    void refreshHoldButton();
    // A template button (1..4).
    void applyTemplate(int n);
    // The total label's text ("TOPLAM :").
    QString totalText() const;

    IntakeSession& session() { return m_session; }
    // The SMS settings were saved: the memo is enabled or disabled at once.
    void smsSettingsChanged();
    Money workingTotal() const { return m_session.workingTotal(); }

Q_SIGNALS:
    void loadPanelRefreshNeeded();
    void customerWarning(const QString& note);
    void customerTotals(bool visible, int receipts, Money hazelnut);
    void navigate(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildFormColumn();
    QWidget* buildListColumn();
    QWidget* buildOperationColumn();
    void limitDigits();

    // Wires an action: its slot runs under ActionGuard.
    template <class Sender, class Signal, class F>
    void on(Sender* sender, Signal signal, F f);

    void nameEdited(const QString& text);
    void nameSearch();
    void phoneSearch();
    void lookedUp(const CustomerLookup& found, const QString& name, const QString& phone);
    void hazelnutChanged();
    void hazelnutWeighed(const WeighingOutcome& outcome);
    void discountChanged();
    void addOperation(const QString& caption);
    void deleteLine();
    void openKeypad(bool price);
    void lineValueDelivered(bool price, Money value);
    void paidSwitched(bool on);
    void receivedEdited();
    // Shows an amount the session holds in its field, leaving the field alone
    // while it already holds that amount.
    void showAmount(AmountEdit* field, const AmountInput& amount);
    void save(PaymentPath path);
    void saveAfterFloat(PaymentPath path);
    void saved(const IntakeSaveResult& result);
    // The widgets after the session was reset.
    void resetIntakeView();
    void cokluOdemeClicked();
    void reprint();
    void openPicker(const QString& name, const QString& phone);
    int currentRow() const;
    // The session's state into the widgets; the list's last row selected
    // when the list changed.
    void showState(bool listChanged = false);
    void showPaymentButtons(bool moneyReceived);
    // Shows a refusal or a notice and puts the focus on its field.
    void tell(const IntakeOutcome& outcome);
    void focus(IntakeField field);

    AppContext& m_ctx;
    IntakeSession m_session;

    QLineEdit* m_name = nullptr;
    PhoneEdit* m_phone = nullptr;
    AmountEdit* m_hazelnut = nullptr;
    ScaleButton* m_tarti = nullptr;
    AmountEdit* m_discount = nullptr;
    AmountEdit* m_opAmount = nullptr;
    QLabel* m_kalan = nullptr;
    QLabel* m_olan = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_total = nullptr;
    QWidget* m_noteRow = nullptr;
    QLineEdit* m_note = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_smsSwitch = nullptr;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    QCheckBox* m_torpilli = nullptr;
    QPushButton* m_paid = nullptr;
    AmountEdit* m_received = nullptr;
    QWidget* m_operations = nullptr;
    QGridLayout* m_operationGrid = nullptr;
    QList<QPushButton*> m_templateButtons;
    QPushButton* m_holdButton = nullptr;
    QPushButton* m_nakit = nullptr;
    QPushButton* m_kart = nullptr;
    QPushButton* m_veresiye = nullptr;
    QPushButton* m_coklu = nullptr;
    QPushButton* m_teslimAl = nullptr;

    SplitDialogOpener m_openSplitDialog;
    bool m_syncing = false; // the panel is writing the session's state into its widgets
};
