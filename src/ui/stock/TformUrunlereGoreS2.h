#pragma once

#include "stock/MovementReport.h"

#include <QDialog>

struct AppContext;
class StockMovementListModel;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTableView;
class QTabWidget;
class ChartView;
class Tone;

// "ÜRÜN/STOK HAREKET": the movements and sales figures of the product the
// record window has loaded, over all time or a range of days.
class TformUrunlereGoreS2 : public QDialog {
    Q_OBJECT
public:
    TformUrunlereGoreS2(AppContext& ctx, Tone& tone, QWidget* parent = nullptr);

    // The opening contract: the barcode into the hidden field, then its
    // Enter: the product's header, or a beep and "Bu Ürün Kayıtlı Değil.".
    void openFor(const QString& barcode);
    qint64 productNo() const { return m_productNo; }

    // "GÖSTER".
    void showFigures();
    void setRangeMode(bool range);

private:
    void barcodeEnter();
    void blankResults();
    // The movements and the pictures side by side in tabs
    // (TformUrunlereGoreS2Chart.cpp).
    QWidget* buildTabs();
    void showCharts();
    QLabel* value(const char* name);

    AppContext& m_ctx;
    Tone& m_tone;
    qint64 m_productNo = 0;
    QLineEdit* m_barcode;
    QLabel* m_name;
    QLabel* m_stock;
    QLabel* m_price2;
    QRadioButton* m_all;
    QRadioButton* m_range;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QProgressBar* m_progress;
    QTableView* m_grid;
    StockMovementListModel* m_model;
    QList<QLabel*> m_results; // in the order of the result group
    QTabWidget* m_tabs = nullptr;
    ChartView* m_soldChart = nullptr;
    ChartView* m_stockChart = nullptr;
    std::optional<MovementReport::Range> m_chartRange; // of the last "GÖSTER"
    bool m_chartsStale = true;
};
