#pragma once

#include "orders/OrderModels.h"
#include "OrderTouch.h"
#include "orders/ServiceOrder.h"

#include <QDialog>

struct AppContext;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class QVBoxLayout;

// How one order list window looks and searches.
struct OrderListShape {
    QString objectName;
    QString title;
    OrderStage stage = OrderStage::Waiting;
    QList<OrderColumn> columns;
    OrderTableModel::Titles titles = OrderTableModel::Titles::Named;
    OrderSelection::DateField dateField = OrderSelection::DateField::Intake;
    // Searches on every change of the field (else on Enter).
    bool liveReceiptNo = true;
    bool liveName = true;
    bool livePhone = true;
    // The name search: "contains" (Name) or every word, Turkish letters folded (NameWords).
    OrderSelection::Search nameSearch = OrderSelection::Search::Name;
    bool upperCaseName = false;
    // The screen width the window is drawn for.
    int designWidth = 1227;
};

// What the three read-only order lists share ("SİPARİŞİ HAZIRLANAN
// MÜŞTERİLER", "SİPARİŞİ TAMAMLANAN MÜŞTERİLER", "İPTAL EDİLEN FİŞLER"): the
// receipt-number, name and phone searches, the date filter, "Temizle", the
// order grid read lazily, "Fiş İçeriği" and the four totals, always over the
// rows listed (zero when nothing is found). Nothing here changes an order.
class OrderListWindow : public QDialog {
    Q_OBJECT
public:
    const OrderSelection& selection() const { return m_selection; }
    const ServiceOrder* currentOrder() const;
    // The orders read into the grid so far, in list order.
    QList<int> listedNumbers() const;

protected:
    OrderListWindow(AppContext& ctx, const OrderListShape& shape, QWidget* parent);

private:
    void build();
    void fitToScreen();
    OrderSelection base() const;
    void setSelection(const OrderSelection& s);
    void showLinesOfCurrent();
    void search(QLineEdit* field, OrderSelection::Search kind);
    void temizle();

    AppContext& m_ctx;
    OrderListShape m_shape;
    OrderSelection m_selection;
    double m_scale = 1.0;

    QVBoxLayout* m_main = nullptr;
    QLineEdit* m_fisNo = nullptr;
    QLineEdit* m_musteriAdi = nullptr;
    QLineEdit* m_telefon = nullptr;
    QDateEdit* m_tarihBas = nullptr;
    QDateEdit* m_tarihBit = nullptr;
    QTableView* m_grid = nullptr;
    QTableView* m_linesGrid = nullptr;
    OrderTableModel* m_model = nullptr;
    OrderLinesModel* m_linesModel = nullptr;
    OrderTouch::TotalLabels m_totals{};
};
