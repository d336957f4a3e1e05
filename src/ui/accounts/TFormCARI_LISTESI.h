#pragma once

#include "accounts/Customers.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QTableView;
class CustomerListModel;

// "Cari Listesi": search the customers by name or phone and pick one.
// Blacklisted customers are drawn grey and cannot be picked.
class TFormCARI_LISTESI : public QDialog {
    Q_OBJECT
public:
    explicit TFormCARI_LISTESI(AppContext& ctx, QWidget* parent = nullptr);

    // Fill a search field and run its Enter search (the intake does this
    // when a typed name or phone matches several customers).
    void searchName(const QString& name);
    void searchPhone(const QString& phone);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* phoneField() const { return m_phone; }
    QTableView* grid() const { return m_grid; }
    int rowCount() const;
    // Picks the customer on the grid row ("SEÇ" or a double-click).
    void pickRow(int row);

Q_SIGNALS:
    void customerPicked(const Customer& customer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;


private:
    void queryName(const QString& text);
    void queryPhone(const QString& text);
    void showAll(bool newestFirst);
    void pickCurrent();
    void fitColumns();

    AppContext& m_ctx;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QTableView* m_grid;
    CustomerListModel* m_model;
};
