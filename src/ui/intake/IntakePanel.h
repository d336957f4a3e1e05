#pragma once

#include "common/Money.h"
#include "intake/Customers.h"
#include "intake/IntakeSave.h"

#include <QWidget>
#include <functional>

struct AppContext;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class NumberEdit;
class PhoneEdit;

// The "ÜRETİM HİZMET" panel of the main window: customer, hazelnut amount,
// operation lines, payment buttons, delivery appointment.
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

    // Sends the intake SMS: the memo followed by " Fiş No: " and the receipt
    // number; returns false when it failed (the error has been shown).
    using SmsSender = std::function<bool(const QString& phone, const QString& memo, int receiptNo)>;
    void setSmsSender(SmsSender sender) { m_smsSender = std::move(sender); }
    // Composes the intake SMS memo from the name, the amount as typed and the
    // delivery moment.
    using SmsComposer = std::function<QString(const QString& name, const QString& amount,
                                              const QDate& date, const QTime& time)>;
    void setSmsComposer(SmsComposer composer) { m_smsComposer = std::move(composer); }
    // Opens the split-payment dialog with the total text and the remaining
    // text; the dialog calls cokluOdemeButon() with the three parts.
    using SplitDialogOpener = std::function<void(const QString& total, const QString& remaining)>;
    void setSplitDialogOpener(SplitDialogOpener opener) { m_openSplitDialog = std::move(opener); }

    // The split-payment save ("CokluOdemeButon"): the parts as typed in the
    // dialog, an empty part meaning it was not used.
    void cokluOdemeButon(const QString& nakit, const QString& kart, const QString& borc);

    // A customer chosen in the picker or found by a search.
    void chooseCustomer(const Customer& customer);

    Money workingTotal() const { return m_workingTotal; }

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

    void nameEdited(const QString& text);
    void nameSearch();
    void phoneSearch();
    void searchFound(const QList<Customer>& found, const QString& name, const QString& phone);
    void hazelnutChanged(const QString& text);
    void discountChanged();
    void addOperation(const QString& caption);
    void reloadList();
    void showTotal();
    void deleteLine();
    void openKeypad(bool price);
    void lineValueDelivered(bool price, const QString& text);
    void paidSwitched(bool on);
    void receivedEdited(const QString& text);
    void recomposeSms();
    void save(PaymentPath path);
    void cokluOdemeClicked();
    void reprint();
    void openPicker(const QString& name, const QString& phone);
    IntakeForm form() const;
    qint64 currentLineId() const;
    void focusRefusal(const Refusal& r);
    int smsActive() const;

    AppContext& m_ctx;
    Money m_workingTotal;
    Money m_lastLineAmount;

    QLineEdit* m_name = nullptr;
    PhoneEdit* m_phone = nullptr;
    NumberEdit* m_hazelnut = nullptr;
    NumberEdit* m_discount = nullptr;
    NumberEdit* m_opAmount = nullptr;
    QLabel* m_kalan = nullptr;
    QLabel* m_olan = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_total = nullptr;
    QWidget* m_noteRow = nullptr;
    QLineEdit* m_note = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_smsSwitch = nullptr;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    QCheckBox* m_torpilli = nullptr;
    QPushButton* m_paid = nullptr;
    NumberEdit* m_received = nullptr;
    QLineEdit* m_musteriNoGizli = nullptr;
    QLineEdit* m_hizmetNoGizli = nullptr;
    QLineEdit* m_satisFiyatiGizli = nullptr;
    QLineEdit* m_satirMiktariGizli = nullptr;
    QWidget* m_operations = nullptr;
    QGridLayout* m_operationGrid = nullptr;
    QList<QPushButton*> m_templateButtons;
    QPushButton* m_nakit = nullptr;
    QPushButton* m_kart = nullptr;
    QPushButton* m_veresiye = nullptr;
    QPushButton* m_coklu = nullptr;
    QPushButton* m_teslimAl = nullptr;

    SmsSender m_smsSender;
    SmsComposer m_smsComposer;
    SplitDialogOpener m_openSplitDialog;
    bool m_settingPickers = false;
};
