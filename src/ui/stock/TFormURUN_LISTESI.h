#pragma once

#include "retail/Products.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPushButton;
class QTableView;
class ProductListModel;

// "Ürün/Stok Listesi" of the product record: searches the products by name
// and picks one; opened by "LİSTEDEN ÜRÜN ÇEK" it can also delete one.
// Reads through the same lazily loading list as the point of sale's picker.
class TFormURUN_LISTESI : public QDialog {
    Q_OBJECT
public:
    TFormURUN_LISTESI(AppContext& ctx, bool withDelete, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QTableView* grid() const { return m_grid; }
    QPushButton* deleteButton() const { return m_delete; }
    int rowCount() const;
    // Puts the text in the name field and runs its search.
    void searchName(const QString& text);
    // "SEÇ" or a double-tap on the row.
    void pickRow(int row);
    // "SİL" on the current row.
    void deleteCurrent();

Q_SIGNALS:
    void productPicked(const Product& product);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& text);

    AppContext& m_ctx;
    QLineEdit* m_name;
    QTableView* m_grid;
    QPushButton* m_delete;
    ProductListModel* m_model;
};
