#pragma once

#include "retail/Products.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QTableView;
class ProductListModel;

// "Ürün/Stok Listesi": searches the products by name and picks one, for the
// cart or for a quick-sale button.
class TFormURUN_LISTESI2 : public QDialog {
    Q_OBJECT
public:
    // quickButton: the button the pick goes on; 0: the pick goes to the cart.
    TFormURUN_LISTESI2(AppContext& ctx, int quickButton, QWidget* parent = nullptr);

    int quickButton() const { return m_quickButton; }
    QLineEdit* nameField() const { return m_name; }
    QTableView* grid() const { return m_grid; }
    int rowCount() const;
    // "SEÇ" or a double-tap on the row.
    void pickRow(int row);

Q_SIGNALS:
    void productPicked(const Product& product, int quickButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& text);

    AppContext& m_ctx;
    int m_quickButton;
    QLineEdit* m_name;
    QTableView* m_grid;
    ProductListModel* m_model;
};
