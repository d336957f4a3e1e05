#pragma once

#include "common/Money.h"
#include "retail/PosSession.h"
#include "retail/Products.h"
#include "retail/QuickButtonBoard.h"

#include <QPointer>
#include <QWidget>
#include <memory>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;
class Tone;
class TFormFIS_LISTESI;
class TformUrunSatisIptali;

// "POS - HIZLI SATIŞ": the retail counter. The rules live in PosSession;
// this window lays out the controls, wires them and shows the outcomes.
class TFormUrunSatis : public QWidget {
    Q_OBJECT
public:
    TFormUrunSatis(AppContext& ctx, Tone& tone, QWidget* parent = nullptr);
    ~TFormUrunSatis() override;

    PosSession& session() { return *m_session; }
    QPushButton* quickButton(int n) const;
    QList<QPushButton*> multiplierButtons() const { return m_multipliers; }
    int quickPage() const; // 1 or 2: the page in front

    // Fills the 64 quick-sale buttons (done at opening).
    void fillQuickButtons();
    // The returns window's exchange: an empty cart and a total of −credit.
    void startExchange(const ExchangeCredit& credit);
    // "İADE" and "FİŞ" / "LİSTESİ": the window opens over the counter,
    // which stays disabled until it closes.
    TformUrunSatisIptali* openReturns();
    TFormFIS_LISTESI* openReceiptList();
    // The on-screen keyboard typing into the barcode, product-name or
    // customer field.
    void openKeyboard(PosField field);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    QWidget* buildEntryArea();
    QWidget* buildCartArea();
    QWidget* buildQuickPanel();
    QWidget* buildSideColumn();

    void showOutcome(const PosOutcome& o);
    void focusField(PosField f);
    void showTotal();
    void selectLastLine();
    int currentRow() const;

    void barcodeEnter();
    void productNameEnter();
    void customerEdited(const QString& text);
    void openCustomerPicker(const QString& name, QWidget* over = nullptr);
    void openProductPicker(int quickButton);
    void productPicked(const Product& p, int quickButton);
    void openLineKeypad(bool price);
    void openBarcodeKeypad();
    void quickButtonTouched(int n);
    void quickButtonMenu(int n, const QPoint& globalPos);
    void showQuickPage(int page);
    void nextMultiplierPage();
    void togglePriceCheck();
    void toggleSecondPrice();
    void refillQuickCaptions();
    void emptySale();
    // The payment actions: the receipt step by the action's print mode.
    void pay(SaleMode mode);
    void payAfterFloat(SaleMode mode);
    void receiptStep(SaleMode mode, const SplitResult& split);
    void finishSale(const PosOutcome& o);
    void updateHoldCaption();
    void openHolds();
    void openDiscounts();
    void setCustomerField(const QString& name, qint64 no);
    void openOwned(QWidget* window);

    AppContext& m_ctx;
    std::unique_ptr<PosSession> m_session;

    QLineEdit* m_barcode = nullptr;
    QLineEdit* m_productName = nullptr;
    QLineEdit* m_customer = nullptr;
    QLabel* m_customerNo = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_discountCaption = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_priceCheck = nullptr;
    QPushButton* m_secondPrice = nullptr;
    QPushButton* m_hold = nullptr;
    QPushButton* m_page1 = nullptr;
    QPushButton* m_page2 = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<QPushButton*> m_multipliers;
    QList<QPointer<QWidget>> m_owned; // the returns window and the receipt list
    QList<QPushButton*> m_quick; // index n - 2
    QuickButtonBoard m_board;
    int m_multiplierPage = 0;
    bool m_settingCustomer = false;
    bool m_keyboardOnCustomer = false;

    // Press-and-hold on a quick button opens its menu.
    int m_weighedRow = -1; // the line "TARTI" weighs for
};
