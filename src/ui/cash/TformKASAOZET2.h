#pragma once

#include "cash/CashSummary.h"
#include "cash/DayClose.h"
#include "common/LazyListModel.h"

#include <QWidget>

struct AppContext;
class CashChartPage;
struct ColumnChart;
class ReportDesign;
class OrderLinesModel;
class OrderTableModel;
class QDateEdit;
class QLabel;
class QTabWidget;
class QTableView;

// "KASA": the cash summary of a period, in two tabs. "Satış" sums retail
// sales, payments, returns, expenses and collections; "Üretim" the service
// orders by state, on their appointment date. The window only reads.
class TformKASAOZET2 : public QWidget {
    Q_OBJECT
public:
    explicit TformKASAOZET2(AppContext& ctx, QWidget* parent = nullptr);

    CashPeriod salesPeriod() const;
    CashPeriod productionPeriod() const;
    const SalesFigures& salesFigures() const { return m_sales; }
    const ProductionFigures& productionFigures() const { return m_production; }

    // Recalculation of each tab with its pickers as they are.
    void recalculateSales();
    void recalculateProduction();
    // "Raporla" of each tab.
    void printSales();
    void printProduction();
    // "GÜN SONU": the close of this counter's drawer.
    void openDayClose();
    // The closed days' list, read again.
    void loadClosedDays();
    // The chosen closed day's report again: on the receipt printer, or on A4.
    void reprintClosedDay(bool a4);

private:
    struct OrderGrid {
        OrderTableModel* orders = nullptr;
        OrderLinesModel* lines = nullptr;
        QTableView* view = nullptr;
        QTableView* detail = nullptr;
    };

    QWidget* buildSalesTab();
    QWidget* buildProductionTab();
    QWidget* buildClosedDaysTab();
    QWidget* buildPeriodColumn(QDateEdit*& from, QDateEdit*& to, const QString& suffix, bool sales);
    QLabel* figure(const char* name);
    void showSaleLines();
    void showOrderLines(OrderGrid& g);
    // The lists behind the inner tabs are read when their tab is shown.
    void loadSalesList(int tab);
    void loadOrderList(int tab);
    void print(const QString& design, const ReportData& figures);
    void print(const ReportDesign& design, const ReportData& figures);
    // The "Grafik" tabs (TformKASAOZET2Charts.cpp).
    void addChartTab(QTabWidget* lists, bool sales);
    bool showChartTab(int tab, bool sales);
    bool chartInSight(bool sales) const;
    void setChart(bool sales, const ColumnChart& columns);
    void periodChanged(bool sales);
    void chooseDays(bool sales);
    CashPeriod listPeriod(bool sales) const;

    AppContext& m_ctx;
    QDateEdit* m_salesFrom = nullptr;
    QDateEdit* m_salesTo = nullptr;
    QDateEdit* m_prodFrom = nullptr;
    QDateEdit* m_prodTo = nullptr;
    // The figures shown and the periods they were summed over.
    SalesFigures m_sales;
    ProductionFigures m_production;
    CashPeriod m_salesShown;
    CashPeriod m_productionShown;

    LazyListModel<SaleHeaderRow>* m_saleModel = nullptr;
    LazyListModel<SoldLineRow>* m_saleLineModel = nullptr;
    LazyListModel<FinanceRow>* m_financeModel = nullptr;
    LazyListModel<ReturnRow>* m_returnModel = nullptr;
    LazyListModel<ClosedDay>* m_closedModel = nullptr;
    QTableView* m_closedView = nullptr;
    QTableView* m_saleView = nullptr;
    QTabWidget* m_salesLists = nullptr;
    QTabWidget* m_orderLists = nullptr;
    bool m_salesListStale[3] = {true, true, true};
    bool m_orderListStale[3] = {true, true, true};
    OrderGrid m_orderGrids[3];
    QHash<QString, QLabel*> m_figures;
    CashChartPage* m_salesChart = nullptr;
    CashChartPage* m_productionChart = nullptr;
    bool m_salesChartStale = true;
    bool m_productionChartStale = true;
};
