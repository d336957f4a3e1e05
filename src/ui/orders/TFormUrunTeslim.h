#pragma once

#include "OrderFollowUpWindow.h"

class QCheckBox;

// "ÜRÜN TESLİM" (the main window's "HAZIR\r\nTESLİM"): the ready orders not
// yet handed back. A paid order is handed back with one button; an unpaid one
// by taking its payment, which hands it back in the same step. The controls
// follow the order the operator selects or scans.
class TFormUrunTeslim : public OrderFollowUpWindow {
    Q_OBJECT
public:
    TFormUrunTeslim(AppContext& ctx, OrderSmsSender* sms, QWidget* parent = nullptr);

protected:
    void runSearch(OrderSelection::Search kind, const QString& text) override;
    void onTemizle() override;
    void onCurrentChanged(bool byOperator) override;

private:
    // The delivery button for a paid order, the payment controls otherwise.
    void follow(const ServiceOrder* o);
    void deliver();
    void resendReady();

    QPushButton* m_btnTeslimEt = nullptr;
    QPushButton* m_btnKapat = nullptr;
    QCheckBox* m_autoSms = nullptr;
};
