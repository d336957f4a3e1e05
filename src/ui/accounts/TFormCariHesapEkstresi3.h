#pragma once

#include "accounts/StatementSession.h"

#include <QDate>
#include <QDialog>
#include <QPointer>

struct AppContext;
class FileOpener;
class MovementListModel;
class QDateEdit;
class QLabel;
class QTableView;
class QTabWidget;
class ChartView;

// "Cari Hesap Ekstresi": one customer's account movements, narrowed to a
// date range ("Tamam"), reported ("Raporla"), exported ("Excel"); a
// collection or payment is edited by a double-click and cancelled or its
// receipt shown from the menu (right click, or press and hold).
class TFormCariHesapEkstresi3 : public QDialog {
    Q_OBJECT
public:
    TFormCariHesapEkstresi3(AppContext& ctx, qint64 customerNo, QWidget* parent = nullptr);

    qint64 customerNo() const { return m_session.customerNo(); }
    QTableView* grid() const { return m_grid; }
    MovementListModel* model() const { return m_model; }
    QDateEdit* startPicker() const { return m_start; }
    QDateEdit* endPicker() const { return m_end; }
    // A picker counts as chosen once it was touched; until then it is blank.
    void choose(QDateEdit* picker, const QDate& date);
    bool chosen(const QDateEdit* picker) const;
    // The export's program (tests pass their own).
    void setFileOpener(FileOpener* opener) { m_opener = opener; }

    void raporla();
    void tamam();
    void excel();
    // Double-click: edit the row's collection or payment.
    void editRow(int row);
    // The menu's "Sil" and "Geriye Dönük Fişe Bak".
    void cancelRow(int row);
    void retroReceipt(int row);

Q_SIGNALS:
    // A movement of the customer changed (the finance list reloads).
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();
    void menuAt(const QPoint& viewportPos);
    QDate pickerDate(const QDateEdit* picker) const;
    bool tell(const StatementSession::Result& o);
    // The list and the balance picture in tabs (TFormCariHesapEkstresi3Chart.cpp).
    QWidget* buildTabs();
    void chartRangeChanged(const QDate& from, const QDate& to);
    void showChart();

    AppContext& m_ctx;
    StatementSession m_session;
    QLabel* m_name = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QTableView* m_grid = nullptr;
    MovementListModel* m_model = nullptr;
    FileOpener* m_opener = nullptr;
    bool m_startChosen = false;
    bool m_endChosen = false;
    QPointer<QWidget> m_editWindow;
    QTabWidget* m_tabs = nullptr;
    ChartView* m_chart = nullptr;
    QDate m_chartFrom;
    QDate m_chartTo;
    bool m_chartStale = true;
};
