#pragma once

#include "OrderFollowUpWindow.h"

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

// "ÜRÜN HAZIR" (the main window's "GELEN\r\nFINDIK"): the orders received and
// still being prepared. Marks an order ready (with or without the "ready"
// SMS, or by scanning its receipt number with auto-ready on), takes its
// payment, re-sends the "received" SMS, reprints or cancels it.
class TFormUrunHazir : public OrderFollowUpWindow {
    Q_OBJECT
public:
    // sms may be null (no messages are sent).
    TFormUrunHazir(AppContext& ctx, OrderSmsSender* sms, QWidget* parent = nullptr);

protected:
    void runSearch(OrderSelection::Search kind, const QString& text) override;
    void onTemizle() override;
    void onCurrentChanged(bool byOperator) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void markReady(bool withSms);
    void odemeAl();
    void showPaymentPanel(bool shown);
    void cancelOrder();
    void resendReceived();
    OrderLifecycle::AutoReadySms autoReadySms() const;
    // HazirSMSVar, written when the window closes.
    void saveChoices();

    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_btnHazirSms = nullptr;
    QPushButton* m_btnHazirSmsYok = nullptr;
    QPushButton* m_btnKapat = nullptr;
    QRadioButton* m_hazirSmsVar = nullptr;
    QRadioButton* m_hazirSmsYok = nullptr;
    QCheckBox* m_autoReady = nullptr;
    QWidget* m_smsControls = nullptr;
    QWidget* m_paymentPanel = nullptr;
    QPushButton* m_btnIptal = nullptr;
};
