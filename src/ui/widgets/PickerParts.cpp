/*
 * Builds and wires the parts of the search-and-pick dialogs. addFooter, addNameField and addGrid
 * create the widgets. searchAsTyped and wirePicking connect them through ActionGuard::on with the
 * given Messages. wirePicking also installs the dialog as event filter on the field and the grid's
 * viewport, so the dialog's own eventFilter receives those events; productListEvent handles them.
 * fitToScreen caps the window's size to the screen.
 */
#include "PickerParts.h"

#include "ActionGuard.h"
#include "TouchButton.h"
#include "TouchStyle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>

namespace PickerParts {

Footer addFooter(QBoxLayout* layout, QWidget* parent)
{
    auto* bottom = new QHBoxLayout;
    // The stretch pushes both buttons to the right.
    bottom->addWidget(new QLabel(QStringLiteral("Not: Seçmek için çift tıklayın."), parent), 1);
    auto* pick = new TouchButton(QStringLiteral("SEÇ"), parent, ButtonRole::Payment);
    pick->setObjectName(QStringLiteral("btnSec"));
    auto* close = new TouchButton(QStringLiteral("KAPAT"), parent, ButtonRole::Destructive);
    close->setObjectName(QStringLiteral("btnKapat"));
    pick->setMinimumWidth(160);
    close->setMinimumWidth(160);
    bottom->addWidget(pick);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    return {pick, close};
}

void enterGrid(QTableView* grid)
{
    grid->setFocus();
    // An existing current row is kept. Only an empty current index is moved to row 0, and an empty
    // list leaves none.
    if (!grid->currentIndex().isValid() && grid->model() && grid->model()->rowCount() > 0)
        grid->selectRow(0);
}

void setupFrame(QDialog* dialog, const QString& objectName, const QString& caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    // The dialog deletes itself when closed, so callers must not use the pointer afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QFont big = dialog->font();
    big.setPointSize(13);
    dialog->setFont(big);
}

QLineEdit* addNameField(QBoxLayout* row, QWidget* parent)
{
    row->addWidget(new QLabel(QStringLiteral("Ürün Adı"), parent));
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("EditUrunAdi"));
    field->setMinimumHeight(TouchMetrics::ButtonHeight);
    row->addWidget(field, 1);
    return field;
}

QTableView* addGrid(QBoxLayout* layout, QWidget* parent, QAbstractItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(model);
    TouchStyle::setupGrid(grid);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(grid, 1);
    return grid;
}

void searchAsTyped(QLineEdit* field, QObject* context, Messages& messages,
                   std::function<void(const QString&)> search)
{
    ActionGuard::on(field, &QLineEdit::textChanged, context, messages, [field, search](const QString& t) {
        // textChanged also fires when the program sets the text. An unfocused fill starts no
        // search, while emptying the field always searches.
        if (field->hasFocus() || t.isEmpty())
            search(t);
    });
    // Enter searches with the current text whatever the focus.
    ActionGuard::on(field, &QLineEdit::returnPressed, context, messages, [field, search] { search(field->text()); });
}

void wirePicking(QDialog* dialog, Messages& messages, const Footer& footer, QLineEdit* field, QTableView* grid,
                 std::function<void(int row)> pickRow)
{
    ActionGuard::on(footer.pick, &QPushButton::clicked, dialog, messages,
                    [grid, pickRow] { pickRow(grid->currentIndex().row()); });
    // Closing is a plain reject, not routed through ActionGuard.
    QObject::connect(footer.close, &QPushButton::clicked, dialog, &QDialog::reject);
    ActionGuard::on(grid, &QTableView::doubleClicked, dialog, messages,
                    [pickRow](const QModelIndex& i) { pickRow(i.row()); });
    field->installEventFilter(dialog);
    grid->viewport()->installEventFilter(dialog);
}

void clearQuietly(QLineEdit* field)
{
    // Blocked signals keep searchAsTyped's textChanged handler from running.
    field->blockSignals(true);
    field->clear();
    field->blockSignals(false);
}

namespace {

void fitProductColumns(QTableView* grid)
{
    const int w = grid->viewport()->width();
    // Shares in percent, summing to 100. An 800 px viewport gives 160, 304, 96, 120 and 120 px.
    const double share[] = {20, 38, 12, 15, 15};
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(c, int(w * share[c] / 100));
}

} // namespace

bool productListEvent(QObject* watched, QEvent* event, QLineEdit* field, QTableView* grid)
{
    // Not consumed, so the viewport still handles its own resize.
    if (watched == grid->viewport() && event->type() == QEvent::Resize)
        fitProductColumns(grid);
    if (watched == field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        enterGrid(grid);
        return true;
    }
    if (watched == grid->viewport() && event->type() == QEvent::Wheel) {
        // 120 angle units per standard notch. Smaller touchpad deltas give 0 and fall through to
        // normal scrolling.
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        const int rows = grid->model()->rowCount();
        if (notches != 0 && rows > 0) {
            const int step = QApplication::wheelScrollLines();
            // Rolling up (a positive delta) moves up. From row 10, one notch at 3 lines gives row
            // 7; the result is clamped to 0 … rows-1.
            const int row = std::clamp(grid->currentIndex().row() - notches * step, 0, rows - 1);
            grid->selectRow(row);
            return true;
        }
    }
    return false;
}

void fitToScreen(QWidget* window, int width, int height)
{
    if (const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        // Keeps 40 px horizontal and 60 px vertical margin. Asking 1400x800 on a 1366x728 free
        // area gives 1326x668.
        window->resize(std::min(width, a.width() - 40), std::min(height, a.height() - 60));
    }
}

} // namespace PickerParts
