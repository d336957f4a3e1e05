#pragma once

#include "OrderTouch.h"
#include "orders/OrderLifecycle.h"
#include "orders/ServiceOrder.h"

#include <QDialog>

struct AppContext;
class AmountEdit;
class OrderLinesModel;
class OrderSmsSender;
class OrderTableModel;
class QAction;
class QDateEdit;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QVBoxLayout;

// What the preparation window ("ÜRÜN HAZIR") and the delivery window
// ("ÜRÜN TESLİM") share: the searches and filters, the order and line grids,
// the totals, the payment controls with the split-payment hand-back, and the
// grid's context menu (right button, or press and hold on a touch screen).
class OrderFollowUpWindow : public QDialog {
    Q_OBJECT
public:
    OrderStage stage() const { return m_stage; }
    // The current order of the list; null when the list is empty.
    const ServiceOrder* currentOrder() const;
    QList<int> listedNumbers() const;
    // Shows the window centred, blocking the rest of the program while open.
    void open() override;

Q_SIGNALS:
    // An order changed: the main window recomputes its load panel.
    void loadPanelRefreshNeeded();

protected:
    OrderFollowUpWindow(AppContext& ctx, OrderSmsSender* sms, OrderStage stage, const QString& objectName,
                        const QString& title, QWidget* parent);

    // Builds the search rows, the grids and the totals into m_main; the
    // windows add their own controls below.
    void buildCommon(bool digitsOnlySearch);
    QWidget* buildPaymentControls(); // "ALINAN PARA", "İNDİRİM" and the four payment buttons
    // The two notes under the window: how to search, and the window's own note.
    void addHints(const QString& note);
    QAction* addMenuAction(const QString& text, const QString& objectName, void (OrderFollowUpWindow::*slot)());
    void fitToScreen();

    // The list.
    void setSelection(const OrderSelection& s);
    void reload();
    void showTotals(const OrderSelection& s);
    void showLinesOfCurrent();
    // "Temizle".
    void temizle();
    // After a change of an order: refresh the main window's load panel and
    // the list, clear, and wait for the next scan.
    void afterChange();
    void focusReceiptNo();

    // The payment controls show this order's amount.
    void showPaymentFor(const ServiceOrder& o);
    // The payment controls empty: no order to pay.
    void clearPayment();
    // "ALINAN PARA": the order's amount less the discount typed; nothing
    // without an order or while the discount is not an amount.
    std::optional<Money> amountToPay() const;

    // Window-specific parts.
    virtual void runSearch(OrderSelection::Search kind, const QString& text) = 0;
    virtual void onTemizle() {}
    virtual void onCurrentChanged(bool byOperator) { Q_UNUSED(byOperator); }

    void pay(OrderLifecycle::Payment kind);
    void openSplitPayment();
    void splitHandedBack(const SplitResult& parts);
    void reprint();

    void contextMenuAt(const QPoint& viewportPos);

    AppContext& m_ctx;
    OrderSmsSender* m_sms;
    OrderStage m_stage;
    OrderLifecycle m_life;
    OrderSelection m_selection;
    bool m_reloading = false;

    QVBoxLayout* m_main = nullptr;
    QLineEdit* m_fisNo = nullptr;
    QLineEdit* m_musteriAdi = nullptr;
    QLineEdit* m_telefon = nullptr;
    QDateEdit* m_tarihBas = nullptr;
    QDateEdit* m_tarihBit = nullptr;
    QDoubleSpinBox* m_miktarBas = nullptr;
    QDoubleSpinBox* m_miktarBit = nullptr;
    QTableView* m_grid = nullptr;
    QTableView* m_linesGrid = nullptr;
    OrderTableModel* m_model = nullptr;
    OrderLinesModel* m_linesModel = nullptr;
    OrderTouch::TotalLabels m_totals{};

    // Payment controls.
    QWidget* m_paymentAmounts = nullptr;
    QLineEdit* m_alinanPara = nullptr;
    AmountEdit* m_indirim = nullptr;
    std::optional<Money> m_undiscounted; // the amount of the order being paid, before the discount
    QPushButton* m_btnCoklu = nullptr;
    QPushButton* m_btnVeresiye = nullptr;
    QPushButton* m_btnKart = nullptr;
    QPushButton* m_btnNakit = nullptr;
    int m_payOrderNo = 0; // the order the payment controls were opened for

    QList<QAction*> m_menuActions;
    double m_scale = 1.0;
};
