#pragma once

#include "admin/RightsGate.h"
#include "widgets/AmountEdit.h"

#include <QWidget>

struct AppContext;
class NumberEdit;
class OperationCatalogueModel;
class QCheckBox;
class QModelIndex;
class QLineEdit;
class QTableView;

// "Yapilacak İşlem Ekle Sil": the operation catalogue. The grid is edited
// in place; "KAYDET" adds the operation typed in the fields, "SİL" deletes
// the current one, "TEMİZLE" empties the fields. Whoever opened the window
// rebuilds the intake's operation buttons when it closes.
class TFormYapilacakIslemler : public QWidget {
    Q_OBJECT
public:
    explicit TFormYapilacakIslemler(AppContext& ctx, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    OperationCatalogueModel* model() const { return m_model; }
    QLineEdit* nameField() const { return m_name; }
    NumberEdit* orderField() const { return m_order; }
    AmountEdit* priceField() const { return m_price; }
    QCheckBox* keepsRemainingBox() const { return m_keepsRemaining; }

    void save();
    // A value typed into a cell of the grid: written, or the reason it was not.
    bool editCell(const QModelIndex& index, const QString& typed);
    void removeCurrent();
    void clearFields();

private:
    AppContext& m_ctx;
    RightsGate::KeptApproval m_approval; // the changes name the manager who let the window open
    OperationCatalogueModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_name = nullptr;
    NumberEdit* m_order = nullptr;
    AmountEdit* m_price = nullptr;
    QCheckBox* m_keepsRemaining = nullptr;
};
