/*
 * Builds a read-only order list window from an OrderListShape that sets its stage, columns, date
 * field, name search and which fields search on every edit. The constructor builds the widgets,
 * lists the base selection and sizes the window, so the list is shown as soon as it opens. Every
 * search, filter and Temizle goes through setSelection, which reloads the grid, makes the first
 * row current, shows its lines and recomputes the totals over that selection. Nothing in this file
 * changes an order.
 */
#include "OrderListWindow.h"

#include "OrderTouch.h"
#include "common/Clock.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/BusyCursor.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

OrderListWindow::OrderListWindow(AppContext& ctx, const OrderListShape& shape, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_shape(shape), m_selection(shape.stage)
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.title);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Unlike the follow-up windows, the design width comes from the shape, and the window is not
    // made application modal.
    m_scale = TouchStyle::screenScale(parent ? parent : this, shape.designWidth, OrderTouch::ScaleLimits);
    setStyleSheet(TouchStyle::windowSheet(TouchStyle::pointSize(std::min(m_scale, 1.5), 12)));
    build();
    // Opening: both dates today, the whole list and its totals.
    setSelection(base());
    fitToScreen();
}

void OrderListWindow::build()
{
    m_main = new QVBoxLayout(this);
    m_main->setContentsMargins(10, 8, 10, 8);
    m_main->setSpacing(6);

    // Searches, the date filter, "Temizle".
    auto* top = new QHBoxLayout;
    auto field = [&](const QString& label, const QString& name, int stretch) {
        // Unlike the follow-up windows, the search fields use the shared touch field height.
        return OrderTouch::labelledField(top, label, name, stretch, TouchField, this);
    };
    m_fisNo = field(QStringLiteral("Fiş No"), QStringLiteral("EditFisNo"), 2);
    m_musteriAdi = field(QStringLiteral("Müşteri Adı Soyadı"), QStringLiteral("EditMusteriAdi"), 4);
    m_telefon = field(QStringLiteral("Telefon"), QStringLiteral("EditTelefon"), 2);
    m_main->addLayout(top);

    auto* dates = new QHBoxLayout;
    m_tarihBas = OrderTouch::labelledDate(dates, QStringLiteral("Başlangıç"), QStringLiteral("DateBaslangic"), m_scale,
                                          this);
    m_tarihBit = OrderTouch::labelledDate(dates, QStringLiteral("Bitiş"), QStringLiteral("DateBitis"), m_scale, this);
    auto* tarihBtn = TouchStyle::keyButton(QStringLiteral("Tarih Filtrele"), QStringLiteral("ButonTarihFiltrele"),
                                           ButtonRole::Navigation, this);
    auto* temizleBtn = TouchStyle::keyButton(QStringLiteral("Temizle"), QStringLiteral("ButonTemizle"),
                                             ButtonRole::Navigation, this);
    dates->addWidget(tarihBtn, 0, Qt::AlignBottom);
    dates->addWidget(temizleBtn, 0, Qt::AlignBottom);
    dates->addStretch(1);
    m_main->addLayout(dates);

    // The grids.
    auto* split = new QSplitter(Qt::Horizontal, this);
    m_grid = OrderTouch::addGroupedGrid(split, m_shape.title, QStringLiteral("GridFisler"));
    m_model = new OrderTableModel(m_shape.columns, m_shape.titles, this);
    m_grid->setModel(m_model);
    // Eight columns or fewer fit the width: the customer name and order note columns are passed as
    // the ones that take the extra space.
    if (m_shape.columns.size() <= 8) {
        // A few columns: each as wide as its content, the name takes what is left.
        OrderTouch::fitColumns(m_grid, m_shape.columns.indexOf(OrderColumn::MusteriAdi),
                               m_shape.columns.indexOf(OrderColumn::SiparisNotu));
    } else {
        // Every field of a cancelled order: the grid scrolls sideways.
        m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        // Each column starts at 130 scaled pixels and can be dragged wider or narrower.
        m_grid->horizontalHeader()->setDefaultSectionSize(int(130 * m_scale));
        m_grid->horizontalHeader()->setStretchLastSection(false);
    }
    m_linesModel = new OrderLinesModel(this);
    m_linesGrid = OrderTouch::addLinesGrid(split, m_linesModel);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    m_main->addWidget(split, 1);

    // Totals (two by two, so each stays readable) and "KAPAT".
    auto* bottom = new QGridLayout;
    m_totals = OrderTouch::makeTotalLabels(this);
    int i = 0;
    for (QLabel* l : {m_totals.count, m_totals.findik, m_totals.unpaid, m_totals.paid}) {
        // Four labels in a two-by-two grid: index 0 at (0,0), 1 at (0,1), 2 at (1,0), 3 at (1,1);
        // the close button then spans both rows in column 2.
        bottom->addWidget(l, i / 2, i % 2);
        ++i;
    }
    bottom->setColumnStretch(0, 1);
    bottom->setColumnStretch(1, 1);
    auto* kapat = TouchStyle::keyButton(QStringLiteral("KAPAT"), QStringLiteral("ButonKapat"),
                                        ButtonRole::Navigation, this);
    bottom->addWidget(kapat, 0, 2, 2, 1);
    m_main->addLayout(bottom);
    // The Enter note is shown only when at least one search field waits for Enter.
    if (!m_shape.liveReceiptNo || !m_shape.liveName || !m_shape.livePhone) {
        auto* hint = new QLabel(QStringLiteral("NOT: Aramak için, Enter'a Tıklayınız"), this);
        TouchStyle::markLabel(hint, "hint");
        m_main->addWidget(hint);
    }

    // Handlers.
    ActionGuard::on(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, m_ctx.messages,
                    [this] { showLinesOfCurrent(); });
    const QList<std::tuple<QLineEdit*, OrderSelection::Search, bool>> searches{
        {m_fisNo, OrderSelection::Search::ReceiptNo, m_shape.liveReceiptNo},
        {m_musteriAdi, m_shape.nameSearch, m_shape.liveName},
        {m_telefon, OrderSelection::Search::Phone, m_shape.livePhone}};
    for (const auto& [edit, kind, live] : searches) {
        ActionGuard::on(edit, &QLineEdit::returnPressed, this, m_ctx.messages,
                        [this, edit = edit, kind = kind] { search(edit, kind); });
        ActionGuard::on(edit, &QLineEdit::textEdited, this, m_ctx.messages,
                        [this, edit = edit, kind = kind, live = live] {
            // Upper case is applied before the empty check, so the search uses the converted text.
            if (edit == m_musteriAdi && m_shape.upperCaseName)
                OrderTouch::keepUpperCase(edit);
            // A field emptied (or left with blanks only) clears the window.
            if (edit->text().trimmed().isEmpty()) {
                temizle();
                edit->setFocus();
            } else if (live) {
                // A live field searches on each keystroke; the others search only on Enter.
                search(edit, kind);
            }
        });
    }
    ActionGuard::on(tarihBtn, &QPushButton::clicked, this, m_ctx.messages, [this] {
        // The date range is added to the current selection, on the date field the shape names.
        setSelection(m_selection.withDates(m_shape.dateField, m_tarihBas->date(), m_tarihBit->date()));
    });
    ActionGuard::on(temizleBtn, &QPushButton::clicked, this, m_ctx.messages, [this] {
        temizle();
        m_fisNo->setFocus();
    });
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);
}

void OrderListWindow::fitToScreen()
{
    // The scale stops at 1.3 here, e.g. scale 1.5 asks for 1595 by 1040.
    OrderTouch::placeCentred(this, QSize(int(1227 * std::min(m_scale, 1.3)), int(800 * std::min(m_scale, 1.3))), false);
}

OrderSelection OrderListWindow::base() const
{
    const OrderSelection all = OrderSelection::all(m_shape.stage);
    // The waiting list shows its newest orders first; the other stages keep the selection's own
    // order.
    return m_shape.stage == OrderStage::Waiting ? all.newestFirst() : all;
}

const ServiceOrder* OrderListWindow::currentOrder() const
{
    return m_model->at(m_grid->currentIndex().row());
}

QList<int> OrderListWindow::listedNumbers() const
{
    return m_model->numbers();
}

void OrderListWindow::setSelection(const OrderSelection& s)
{
    m_selection = s;
    // Unlike the follow-up windows, the previous current row is not kept: the first row becomes
    // current.
    m_model->setSelection(m_ctx.db, s);
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    showLinesOfCurrent();
    // The totals are those of the rows listed: zero when nothing is found.
    BusyCursor busy(this);
    OrderTouch::showTotals(m_totals, s.totals(m_ctx.db));
}

void OrderListWindow::showLinesOfCurrent()
{
    if (const ServiceOrder* o = currentOrder())
        m_linesModel->setOrder(m_ctx.db, o->hizmetNo, m_shape.stage == OrderStage::Cancelled);
    else
        m_linesModel->clear();
}

void OrderListWindow::search(QLineEdit* field, OrderSelection::Search kind)
{
    const QString text = field->text();
    // Enter in an empty field (or one of blanks) only keeps the focus.
    if (text.trimmed().isEmpty()) {
        field->setFocus();
        return;
    }
    // A search replaces the whole selection, dropping any date filter in effect.
    setSelection(OrderSelection::bySearch(m_shape.stage, kind, text));
}

void OrderListWindow::temizle()
{
    m_tarihBas->setDate(Clock::today().addDays(-30));
    m_tarihBit->setDate(Clock::today());
    m_fisNo->clear();
    m_musteriAdi->clear();
    m_telefon->clear();
    // The date fields are reset, but the base selection itself carries no date filter.
    setSelection(base());
}
