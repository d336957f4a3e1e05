#pragma once

#include "common/LazyListModel.h"
#include "expenses/Expenses.h"

#include <QPoint>
#include <QWidget>

struct AppContext;
class AmountEdit;
class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// "Masraflar & Giderler": records the shop's expenses, lists them newest
// first, shows today's and the last 30 days' totals (a tap on one filters
// the list to its rows), filters by a range of days, deletes and prints.
class TFormMasraflarGiderler : public QWidget {
    Q_OBJECT
public:
    explicit TFormMasraflarGiderler(AppContext& ctx, QWidget* parent = nullptr);

    const ExpenseFilter& filter() const { return m_filter; }
    // "Sil" on the current row (after the question).
    void deleteCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void save();
    void saveAfterFloat();
    void refreshTotals();
    void showRows(const ExpenseFilter& filter);
    void applyRange();
    void print();
    void menuAt(const QPoint& viewportPos);
    void sizeColumns();

    AppContext& m_ctx;
    Expenses m_expenses;
    ExpenseFilter m_filter;
    LazyListModel<Expense>* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_note = nullptr;
    AmountEdit* m_amount = nullptr;
    QPushButton* m_cash = nullptr; // "Kasadan Nakit": paid from the drawer
    QPushButton* m_today = nullptr;
    QPushButton* m_month = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_rangeTotal = nullptr;
    QAction* m_delete = nullptr;
};
