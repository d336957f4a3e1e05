/*
 * Builds the product picker dialog. A name field searches ProductListModel as the user types, and
 * the grid shows the matches with the first one selected. Picking a row closes the dialog and
 * emits the product. The SİL button is always created but shown only when withDelete is set.
 * Deleting goes through RightsGate, a confirmation question and a fresh search.
 */
#include "TFormURUN_LISTESI.h"
#include "admin/RightsGate.h"

#include "common/Messages.h"
#include "AppContext.h"
#include "retail/ProductListModel.h"
#include "stock/ProductRecord.h"
#include "stock/StockTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/PickerParts.h"
#include "widgets/TouchButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TFormURUN_LISTESI::TFormURUN_LISTESI(AppContext& ctx, bool withDelete, QWidget* parent)
    : QDialog(parent), m_ctx(ctx)
{
    PickerParts::setupFrame(this, QStringLiteral("TFormURUN_LISTESI"), StockTexts::ListCaption);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_name = PickerParts::addNameField(top, this);
    auto* clear = new TouchButton(QStringLiteral("TEMİZLE"), this, ButtonRole::Navigation);
    clear->setObjectName(QStringLiteral("btnTemizle"));
    top->addWidget(clear);
    m_delete = new TouchButton(QStringLiteral("SİL"), this, ButtonRole::Destructive);
    m_delete->setObjectName(QStringLiteral("btnSil"));
    m_delete->setVisible(withDelete);
    top->addWidget(m_delete);
    layout->addLayout(top);

    m_model = new ProductListModel(ctx.db, this);
    m_grid = PickerParts::addGrid(layout, this, m_model);

    const PickerParts::Footer footer = PickerParts::addFooter(layout, this);

    Messages& msg = ctx.messages;
    PickerParts::searchAsTyped(m_name, this, msg, [this](const QString& t) { search(t); });
    ActionGuard::on(clear, &QPushButton::clicked, this, msg, [this] {
        PickerParts::clearQuietly(m_name);
        search(QString());
        m_name->setFocus();
    });
    ActionGuard::on(m_delete, &QPushButton::clicked, this, msg, [this] { deleteCurrent(); });
    PickerParts::wirePicking(this, msg, footer, m_name, m_grid, [this](int row) { pickRow(row); });

    // Starts with the result of an empty search, with its first row selected when there is one.
    ActionGuard::run(msg, [this] { search(QString()); });
    PickerParts::fitToScreen(this, 1000, 680);
    m_name->setFocus();
}

int TFormURUN_LISTESI::rowCount() const
{
    return m_model->rowCount();
}

void TFormURUN_LISTESI::searchName(const QString& text)
{
    // Signals are blocked so that setting the text fires nothing to the as-typed search; the
    // search then runs once, explicitly.
    m_name->blockSignals(true);
    m_name->setText(text);
    m_name->blockSignals(false);
    ActionGuard::run(m_ctx.messages, [&] { search(text); });
}

void TFormURUN_LISTESI::search(const QString& text)
{
    m_model->setSearch(text.trimmed());
    // Selecting row 0 leaves a row ready to pick or delete; an empty result leaves the selection
    // alone.
    if (rowCount() > 0)
        m_grid->selectRow(0);
}

void TFormURUN_LISTESI::pickRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // The product is copied out before accept(), and the signal is emitted after the dialog has
    // accepted.
    const Product p = m_model->product(row);
    accept();
    Q_EMIT productPicked(p);
}

void TFormURUN_LISTESI::deleteCurrent()
{
    RightsGate::run(m_ctx, this, Rights::Action::DeleteProduct, [&] {
        // Only a selected row can be deleted.
        const int row = m_grid->selectionModel()->hasSelection() ? m_grid->currentIndex().row() : -1;
        if (row < 0 || row >= rowCount())
            return;
        const qint64 no = m_model->product(row).no;
        if (!m_ctx.messages.ask(StockTexts::DeleteQuestion, StockTexts::DeleteTitle))
            return;
        ProductRecord::remove(m_ctx.db, no);
        // Re-runs the current name search so the deleted row leaves the grid.
        search(m_name->text());
    });
}

bool TFormURUN_LISTESI::eventFilter(QObject* watched, QEvent* event)
{
    // PickerParts gets the first say on events for the name field and the grid; anything it does
    // not consume goes to QDialog.
    return PickerParts::productListEvent(watched, event, m_name, m_grid) || QDialog::eventFilter(watched, event);
}
