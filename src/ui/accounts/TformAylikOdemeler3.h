#pragma once

#include "accounts/FinanceSession.h"

#include <QDialog>
#include <QPointer>

struct AppContext;
class CustomerListModel;
class MovementListModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "FİNANS", the hub of the customer accounts: the customers with a name and
// a phone search, the current customer's balance and movements, the quick
// add and edit group, blacklisting, deletion, the two per-customer reports
// and the doors to collection, payment and the statement. Menus open on a
// right click or a press and hold.
class TformAylikOdemeler3 : public QDialog {
    Q_OBJECT
public:
    explicit TformAylikOdemeler3(AppContext& ctx, QWidget* parent = nullptr);

    QTableView* customerGrid() const { return m_customers; }
    QTableView* movementGrid() const { return m_movements; }
    CustomerListModel* customerModel() const { return m_customerModel; }
    MovementListModel* movementModel() const { return m_movementModel; }
    QLabel* balanceLabel() const { return m_balance; }
    // The current customer; none when the list is empty.
    std::optional<Customer> current() const;
    void selectCustomer(qint64 no);
    // The open collection, payment and statement windows (null when closed).
    QWidget* collectionWindow() const { return m_collection; }
    QWidget* paymentWindow() const { return m_payment; }
    QWidget* statementWindow() const { return m_statement; }

    // The buttons' actions.
    void temizle();
    void tahsilat();
    void odeme();
    void ekstre();
    void satisRaporu();
    void tahsilatOdemeRaporu();
    void cariSil();
    void yeniCari();
    void cariDuzenle();
    void kaydet();
    void setBlacklisted(bool on);
    void retroReceipt(int movementRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void build();
    void currentChanged();
    void refreshBalance();
    // After a posting elsewhere: the list reads again and the same customer stays current.
    void refreshAll();
    void fitColumns();
    void customerMenuAt(const QPoint& viewportPos);
    void movementMenuAt(const QPoint& viewportPos);
    // The customer an action needs, or the message that there is none.
    std::optional<Customer> needCustomer();
    // Shows a window opened from here; this window is disabled while it is open.
    void openChild(QWidget* w);
    bool tell(const FinanceSession::Result& o);

    AppContext& m_ctx;
    FinanceSession m_session;
    QLineEdit* m_searchName = nullptr;
    QLineEdit* m_searchPhone = nullptr;
    QTableView* m_customers = nullptr;
    QTableView* m_movements = nullptr;
    CustomerListModel* m_customerModel = nullptr;
    MovementListModel* m_movementModel = nullptr;
    QLabel* m_balance = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_note = nullptr;
    QPushButton* m_save = nullptr;
    qint64 m_editingNo = 0; // remembered by "Cari Düzenle"
    qint64 m_shownNo = -1;
    QPointer<QWidget> m_collection;
    QPointer<QWidget> m_payment;
    QPointer<QWidget> m_statement;
};
