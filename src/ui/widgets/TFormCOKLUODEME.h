#pragma once

#include "payment/CokluOdeme.h"

#include <QDialog>
#include <functional>

class Messages;
class QLineEdit;

// "ÇOKLU ÖDEME": divides one amount between credit, cash and card with a
// touch keypad. One class for its three callers; it writes nothing itself:
// "TAMAMLA" checks the parts and hands them back through handBack() (typed,
// unused parts without a value), then closes. While it is open its caller window takes
// no input. It deletes itself when closed.
class TFormCOKLUODEME : public QDialog {
    Q_OBJECT
public:
    enum class Variant {
        Intake,       // the main window's intake ("TFormCOKLUODEME")
        Retail,       // the point-of-sale window ("TFormCOKLUODEME2"), with "CARİ SEÇ"
        OrderPayment, // the preparation and delivery windows ("TFormCOKLUODEME3")
    };

    // total: the caller's amount (nothing: the caller holds none);
    // remaining: "KALAN" at opening. customerName: the caller's customer
    // field, read on "TAMAMLA" (a credit part needs a customer).
    TFormCOKLUODEME(Variant variant, std::optional<Money> total, std::optional<Money> remaining,
                    std::function<QString()> customerName, Messages& messages, QWidget* caller);

    Variant variant() const { return m_variant; }
    // Shows the dialog centred over the screen; the caller is blocked until it closes.
    void open() override;

Q_SIGNALS:
    // "TAMAMLA" passed its checks: the cash, card and credit parts.
    void handBack(const SplitResult& parts);
    // "CARİ SEÇ" (retail only): the caller opens the customer picker.
    void cariSecRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* partField(CokluOdeme::Part part) const;
    void select(CokluOdeme::Part part);
    void refresh();
    void tamamla();

    Variant m_variant;
    CokluOdeme m_rules;
    std::function<QString()> m_customerName;
    Messages& m_messages;
    QLineEdit* m_tutar = nullptr;
    QLineEdit* m_veresiye = nullptr;
    QLineEdit* m_nakit = nullptr;
    QLineEdit* m_kart = nullptr;
    QLineEdit* m_kalan = nullptr;
};
