/*
 * Edits the operation catalogue through a grid over OperationCatalogueModel and a form for a new
 * operation. A value typed into a cell is passed by CellEditDelegate to editCell, which asks the
 * model to change it rather than letting the delegate write to the model. KAYDET, SİL and TEMİZLE
 * run save, removeCurrent and clearFields inside ActionGuard. save and removeCurrent write while
 * the kept approval is applied and then reload the model, so the grid shows what the database
 * holds.
 */
#include "TFormYapilacakIslemler.h"

#include "common/AmountLimits.h"
#include "common/Messages.h"
#include "common/TurkishText.h"
#include "intake/OperationCatalogue.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/AmountEdit.h"
#include "widgets/NumberEdit.h"
#include "widgets/OutcomeView.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TransientNotice.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <functional>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Hands what was typed into a cell to the window, which writes it and says
// why when the catalogue refuses it.
class CellEditDelegate : public QStyledItemDelegate {
public:
    using Edit = std::function<void(const QModelIndex&, const QString&)>;
    CellEditDelegate(Edit edit, QObject* parent) : QStyledItemDelegate(parent), m_edit(std::move(edit)) {}

    // With a QLineEdit editor the delegate writes nothing itself: the text goes to the window's
    // callback, which decides whether the change is made. Any other editor falls back to the
    // default write into the model.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_edit(index, line->text());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    Edit m_edit;
};

} // namespace

TFormYapilacakIslemler::TFormYapilacakIslemler(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_approval(ctx.db)
{
    setObjectName(QStringLiteral("TFormYapilacakIslemler"));
    setWindowTitle(QStringLiteral("Yapilacak İşlem Ekle Sil"));
    auto* v = new QVBoxLayout(this);

    m_model = new OperationCatalogueModel(ctx.db, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    TouchStyle::setupGrid(m_grid);
    // Edited in place: a double tap or typing over the current cell.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // Only the name column stretches, so long operation names get the spare width.
    m_grid->horizontalHeader()->setSectionResizeMode(OperationCatalogueModel::Name, QHeaderView::Stretch);
    v->addWidget(m_grid, 1);
    // Each committed cell edit runs in its own ActionGuard call; the delegate is parented to the
    // window.
    m_grid->setItemDelegate(new CellEditDelegate(
        [this](const QModelIndex& index, const QString& typed) {
            ActionGuard::run(m_ctx.messages, [&] { editCell(index, typed); });
        },
        this));

    auto* form = new QGridLayout;
    auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        TouchStyle::markLabel(l, "caption");
        return l;
    };
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_order = new NumberEdit(NumberEntry::Kind::Count, this);
    m_order->setObjectName(QStringLiteral("Edit2"));
    // The order field takes at most 6 whole digits; the price limit comes from AmountLimits.
    m_order->setMaxWholeDigits(6);
    m_price = new AmountEdit(this);
    m_price->setObjectName(QStringLiteral("Edit3"));
    m_price->setMaxWholeDigits(AmountLimits::AmountDigits);
    // The casts give the braced list a single element type so the loop can walk all three fields.
    for (QLineEdit* e : {m_name, static_cast<QLineEdit*>(m_order), static_cast<QLineEdit*>(m_price)})
        e->setMinimumHeight(TouchField);
    m_keepsRemaining = new QCheckBox(QStringLiteral("Kalan Miktardan düşme"), this);
    m_keepsRemaining->setObjectName(QStringLiteral("CheckBox1"));
    m_keepsRemaining->setMinimumHeight(TouchField);
    form->addWidget(caption(QStringLiteral("Yapılacak İşlem Adı :")), 0, 0);
    form->addWidget(m_name, 0, 1, 1, 3);
    form->addWidget(caption(QStringLiteral("İşlem Sırası :")), 1, 0);
    form->addWidget(m_order, 1, 1);
    form->addWidget(caption(QStringLiteral("İşlem Fiyatı :")), 1, 2);
    form->addWidget(m_price, 1, 3);
    form->addWidget(m_keepsRemaining, 2, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    v->addLayout(form);

    // Names are written in capitals as they are typed.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString up = TurkishText::upper(t);
        if (up != t) {
            const int at = m_name->cursorPosition();
            m_name->setText(up);
            m_name->setCursorPosition(at);
        }
    });

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& text, const char* name, ButtonRole::Role role) {
        auto* b = new TouchButton(text, this, role);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    auto* kaydet = button(QStringLiteral("KAYDET"), "btnKaydet", ButtonRole::Confirm);
    auto* sil = button(QStringLiteral("SİL"), "btnSil", ButtonRole::Destructive);
    auto* temizle = button(QStringLiteral("TEMİZLE"), "btnTemizle", ButtonRole::None);
    auto* kapat = button(QStringLiteral("KAPAT"), "btnKapat", ButtonRole::Navigation);
    v->addLayout(buttons);
    ActionGuard::on(kaydet, &QPushButton::clicked, this, ctx.messages, [this] { save(); });
    ActionGuard::on(sil, &QPushButton::clicked, this, ctx.messages, [this] { removeCurrent(); });
    ActionGuard::on(temizle, &QPushButton::clicked, this, ctx.messages, [this] { clearFields(); });
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);
    resize(820, 640);
}

void TFormYapilacakIslemler::save()
{
    OperationCatalogue::NewOperation op;
    op.name = m_name->text();
    op.order = m_order->text();
    op.price = m_price->input();
    op.keepsRemaining = m_keepsRemaining->isChecked();
    // The approval is held only inside this lambda, so it is already released before showOutcome
    // reports anything.
    const OperationCatalogue::Outcome o = [&] {
        const auto approved = m_approval.apply();
        return OperationCatalogue::add(m_ctx.db, op);
    }();
    // On a refusal the lambda moves focus to the field the outcome names; Field::None leaves focus
    // where it is.
    if (!showOutcome(m_ctx.messages, o, [this](OperationCatalogue::Field f) {
            switch (f) {
            case OperationCatalogue::Field::Name: m_name->setFocus(); break;
            case OperationCatalogue::Field::Order: m_order->setFocus(); break;
            case OperationCatalogue::Field::Price: m_price->setFocus(); break;
            case OperationCatalogue::Field::None: break;
            }
        }))
        return;
    // The typed name is trimmed and upper-cased before it is matched against the reloaded rows,
    // e.g. " boya " becomes "BOYA". The loop does not stop at a match, so if several rows match,
    // the last one ends up selected.
    const QString saved = TurkishText::upper(op.name.trimmed());
    m_model->reload();
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->operation(r)->name == saved)
            m_grid->selectRow(r);
    // The fields are cleared only after a successful save, and focus returns to the name for the
    // next entry.
    clearFields();
    m_name->setFocus();
    TransientNotice::show(this, QStringLiteral("İşlem kaydedildi: %1").arg(saved));
}

bool TFormYapilacakIslemler::editCell(const QModelIndex& index, const QString& typed)
{
    // Returns true when the model wrote the value; otherwise showOutcome reports the reason.
    return showOutcome(m_ctx.messages, m_model->change(index, typed));
}

void TFormYapilacakIslemler::removeCurrent()
{
    const QModelIndex current = m_grid->currentIndex();
    // With no current cell, -1 is passed; an empty result ends the method without removing
    // anything.
    const auto op = m_model->operation(current.isValid() ? current.row() : -1);
    if (!op)
        return;
    {
        const auto approved = m_approval.apply();
        OperationCatalogue::remove(m_ctx.db, op->no);
    }
    m_model->reload();
    // The name in the notice comes from op, which was read before the removal.
    TransientNotice::show(this, QStringLiteral("İşlem silindi: %1").arg(op->name));
}

void TFormYapilacakIslemler::clearFields()
{
    // Only the form is reset; the grid and its selection stay as they are.
    m_name->clear();
    m_order->clear();
    m_price->clear();
    m_keepsRemaining->setChecked(false);
}
