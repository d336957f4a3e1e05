/*
 * Builds the product picker: a title, a name field with clear and on-screen keyboard buttons, a
 * grid over a ProductListModel, and the shared footer. Every change of the name, whether by
 * typing, clearing or the keyboard, ends in search. search filters the model by the trimmed text
 * and selects the first row. A pick from the footer or the grid goes through pickRow, which
 * accepts the dialog and emits the product with the quick-button number given at construction.
 */
#include "TFormURUN_LISTESI2.h"

#include "AppContext.h"
#include "retail/ProductListModel.h"
#include "retail/RetailTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/PickerParts.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TFormURUN_LISTESI2::TFormURUN_LISTESI2(AppContext& ctx, int quickButton, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_quickButton(quickButton)
{
    PickerParts::setupFrame(this, QStringLiteral("TFormURUN_LISTESI2"), RetailTexts::PickerCaption);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(RetailTexts::PickerTitle, this);
    title->setObjectName(QStringLiteral("baslik"));
    title->setAlignment(Qt::AlignCenter);
    QFont tf = title->font();
    tf.setPointSize(18);
    tf.setBold(true);
    title->setFont(tf);
    layout->addWidget(title);

    auto* top = new QHBoxLayout;
    m_name = PickerParts::addNameField(top, this);
    auto* clear = new TouchButton(QStringLiteral("TEMİZLE"), this, ButtonRole::Destructive);
    clear->setObjectName(QStringLiteral("btnTemizle"));
    auto* keyboard = new TouchButton(QStringLiteral("KLAVYE"), this, ButtonRole::Navigation);
    keyboard->setObjectName(QStringLiteral("btnKlavye"));
    top->addWidget(clear);
    top->addWidget(keyboard);
    layout->addLayout(top);

    m_model = new ProductListModel(ctx.db, this);
    m_grid = PickerParts::addGrid(layout, this, m_model);

    const PickerParts::Footer footer = PickerParts::addFooter(layout, this);

    Messages& msg = ctx.messages;
    PickerParts::searchAsTyped(m_name, this, msg, [this](const QString& t) { search(t); });
    // The field is emptied through clearQuietly, and the full list is searched once here with
    // empty text.
    ActionGuard::on(clear, &QPushButton::clicked, this, msg, [this] {
        PickerParts::clearQuietly(m_name);
        search(QString());
    });
    ActionGuard::on(keyboard, &QPushButton::clicked, this, msg, [this] {
        ScreenKeyboard::open(this, ScreenKeyboard::mode(ScreenKeyboard::UrunListesi, m_name, [this] {
                                 ActionGuard::run(m_ctx.messages, [this] { search(m_name->text()); });
                             }));
    });
    PickerParts::wirePicking(this, msg, footer, m_name, m_grid, [this](int row) { pickRow(row); });

    // An empty search at opening fills the grid before the first keystroke.
    ActionGuard::run(msg, [this] { search(QString()); });
    PickerParts::fitToScreen(this, 1000, 680);
    m_name->setFocus();
}

int TFormURUN_LISTESI2::rowCount() const
{
    return m_model->rowCount();
}

void TFormURUN_LISTESI2::search(const QString& text)
{
    // " elma " is searched as "elma"; when nothing matches, no row is selected.
    m_model->setSearch(text.trimmed());
    if (rowCount() > 0)
        m_grid->selectRow(0);
}

void TFormURUN_LISTESI2::pickRow(int row)
{
    // Rows outside the model are ignored; the product is read from the model before accept runs.
    if (row < 0 || row >= rowCount())
        return;
    const Product p = m_model->product(row);
    accept();
    Q_EMIT productPicked(p, m_quickButton);
}

// PickerParts gets the name field's and grid's events first; anything it leaves goes to QDialog.
bool TFormURUN_LISTESI2::eventFilter(QObject* watched, QEvent* event)
{
    return PickerParts::productListEvent(watched, event, m_name, m_grid) || QDialog::eventFilter(watched, event);
}
