#pragma once

#include "common/Money.h"
#include "retail/RecordedSales.h"
#include "retail/SaleReturn.h"

#include <QWidget>
#include <functional>

struct AppContext;
class QCompleter;
class QDateEdit;
class QLineEdit;
class QStringListModel;
class QTableView;

// "Stok İade Satış İptali": the recorded sales with their lines, searched by
// customer, number, amount and dates; returns a line or a whole sale,
// reprints a sale, gives an exchange slip and starts an exchange on the
// point of sale. The rules live in SaleReturn and RecordedSales.
class TformUrunSatisIptali : public QWidget {
    Q_OBJECT
public:
    explicit TformUrunSatisIptali(AppContext& ctx, QWidget* parent = nullptr);

    QTableView* salesGrid() const { return m_sales; }
    QTableView* linesGrid() const { return m_lines; }
    SalesListModel& salesModel() const { return *m_salesModel; }
    SaleLinesModel& linesModel() const { return *m_linesModel; }

    // The window's actions, as their buttons run them.
    void returnSelectedLine();
    enum class WholeAction { Return, ReturnAndPrint, Exchange };
    void returnSelectedSale(WholeAction action);
    void reprintSelected();
    void exchangeSlipSelected();
    void chooseCustomer(const QString& name);
    void clearSearches();

Q_SIGNALS:
    // "İADE AL" / "DEĞİŞİM YAP": the point of sale starts an exchange with this credit.
    void exchangeRequested(const ExchangeCredit& credit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void applyFilter(const SalesFilter& filter);
    void saleRowChanged();
    void customerTyped(const QString& text);
    void filterByDates();
    int selectedSaleRow() const;
    // Asks the return's question and, on "Evet", writes it; shows what came
    // of it and reads the list again.
    ReturnOutcome askThenReturn(const ReturnOutcome& asked, const std::function<ReturnOutcome()>& write);
    void fitColumns(QTableView* grid, const QList<double>& shares);

    AppContext& m_ctx;
    SaleReturn m_returns;
    qint64 m_chosenNo = 0;

    QLineEdit* m_customer = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_names = nullptr;
    QLineEdit* m_saleNo = nullptr;
    QLineEdit* m_amount = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QTableView* m_sales = nullptr;
    QTableView* m_lines = nullptr;
    SalesListModel* m_salesModel = nullptr;
    SaleLinesModel* m_linesModel = nullptr;
};
