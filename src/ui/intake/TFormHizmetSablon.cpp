/*
 * Builds one tab per operation template, each holding a catalogue grid, a template grid and a name
 * field, and keeps them in step with the database. The constructor first builds every page, so
 * that m_pages holds one Page per tab in template order, and only then fills each page through
 * showTemplate. A double tap or Enter reaches addOperation, removeRow or rename through
 * ActionGuard. Each change runs while the kept approval is applied, and then that tab is drawn
 * again from the database. Template numbers start at 1 while tabs and m_pages count from 0, hence
 * the n - 1 throughout.
 */
#include "TFormHizmetSablon.h"

#include "common/TurkishText.h"
#include "intake/OperationTemplates.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TransientNotice.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A one-column grid headed "İşlem Adı"; the title passed in becomes its accessible name, which
// tells the two grids of a page apart.
QTableWidget* grid(const QString& title, const char* name, QWidget* parent)
{
    auto* g = new QTableWidget(0, 1, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels({QStringLiteral("İşlem Adı")});
    g->setAccessibleName(title);
    TouchStyle::setupGrid(g);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

TFormHizmetSablon::TFormHizmetSablon(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_approval(ctx.db)
{
    setObjectName(QStringLiteral("TFormHizmetSablon"));
    setWindowTitle(QStringLiteral("İşlem Şablon Ayarları"));
    auto* v = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    // Tabs a finger can hit.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: %1px; min-width: 140px; padding: 0 14px; }")
                              .arg(TouchField));
    v->addWidget(m_tabs, 1);
    // Tabs start with empty captions; showTemplate writes the caption read from the database.
    for (int n = 1; n <= OperationTemplates::Count; ++n)
        m_tabs->addTab(buildPage(n), QString());
    auto* close = new TouchButton(QStringLiteral("KAPAT"), this, ButtonRole::Destructive);
    close->setObjectName(QStringLiteral("btnKapat"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    v->addWidget(close, 0, Qt::AlignRight);
    // Filling comes only after every page exists, because showTemplate reads m_pages.at(n - 1);
    // each template is filled in its own guarded call.
    for (int n = 1; n <= OperationTemplates::Count; ++n)
        ActionGuard::run(ctx.messages, [&] { showTemplate(n, true); });
    resize(900, 640);
}

QWidget* TFormHizmetSablon::buildPage(int n)
{
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    Page p;
    auto* catalogueTitle = new QLabel(QStringLiteral("İŞLEMLER"), page);
    auto* templateTitle = new QLabel(QStringLiteral("ŞABLON İŞLEMİ"), page);
    for (QLabel* l : {catalogueTitle, templateTitle})
        TouchStyle::markLabel(l, "title");
    p.catalogue = grid(QStringLiteral("İŞLEMLER"), "gridIslemler", page);
    p.rows = grid(QStringLiteral("ŞABLON İŞLEMİ"), "gridSablonIslemi", page);
    auto* addHint = new QLabel(QStringLiteral("NOT: Çift Tıklayarak Şablona Ekleyiniz."), page);
    auto* removeHint = new QLabel(QStringLiteral("NOT: Çift Tıklayarak Şablondan çıkarınız."), page);
    for (QLabel* l : {addHint, removeHint})
        TouchStyle::markLabel(l, "hint");
    auto* nameCaption = new QLabel(QStringLiteral("Şablon Buton Adı : "), page);
    TouchStyle::markLabel(nameCaption, "caption");
    p.name = new QLineEdit(page);
    p.name->setObjectName(QStringLiteral("editSablonButonAdi"));
    p.name->setMinimumHeight(TouchField);
    auto* saveHint = new QLabel(QStringLiteral("Kaydetmek için, Enter'a Tıklayınız"), page);
    TouchStyle::markLabel(saveHint, "hint");

    g->addWidget(catalogueTitle, 0, 0);
    g->addWidget(templateTitle, 0, 1);
    g->addWidget(p.catalogue, 1, 0);
    g->addWidget(p.rows, 1, 1);
    g->addWidget(addHint, 2, 0);
    g->addWidget(removeHint, 2, 1);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameCaption);
    nameRow->addWidget(p.name, 1);
    nameRow->addWidget(saveHint);
    g->addLayout(nameRow, 3, 0, 1, 2);
    g->setRowStretch(1, 1);

    // Each lambda captures its page's n by value, so a page's signals act only on its own
    // template; the column of the double tap is not used.
    ActionGuard::on(p.catalogue, &QTableWidget::cellDoubleClicked, this, m_ctx.messages,
                    [this, n](int row) { addOperation(n, row); });
    ActionGuard::on(p.rows, &QTableWidget::cellDoubleClicked, this, m_ctx.messages,
                    [this, n](int row) { removeRow(n, row); });
    ActionGuard::on(p.name, &QLineEdit::returnPressed, this, m_ctx.messages, [this, n] { rename(n); });
    // Appending puts this page at index n - 1 only because the constructor builds pages in
    // template order, 1 up to Count.
    m_pages << p;
    return page;
}

void TFormHizmetSablon::showTemplate(int n, bool fillName)
{
    const Page& p = m_pages.at(n - 1);
    const QString tab = OperationTemplates::tabCaption(m_ctx.db, n);
    m_tabs->setTabText(n - 1, tab);
    if (fillName)
        p.name->setText(tab);

    // Both grids are rebuilt in full on every call: setRowCount trims or grows the grid, and
    // setItem replaces each old item. Catalogue items carry the operation's number in
    // Qt::UserRole.
    const QList<Operation> ops = WorkingList::catalogue(m_ctx.db);
    p.catalogue->setRowCount(int(ops.size()));
    for (int i = 0; i < ops.size(); ++i) {
        auto* item = new QTableWidgetItem(ops[i].name);
        item->setData(Qt::UserRole, ops[i].no);
        p.catalogue->setItem(i, 0, item);
    }
    // Template items carry their row's own number in Qt::UserRole, which removeRow hands to
    // OperationTemplates::remove.
    const QList<OperationTemplates::Row> rows = OperationTemplates::rows(m_ctx.db, n);
    p.rows->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QTableWidgetItem(rows[i].operation);
        item->setData(Qt::UserRole, rows[i].no);
        p.rows->setItem(i, 0, item);
    }
}

void TFormHizmetSablon::addOperation(int n, int catalogueRow)
{
    const Page& p = m_pages.at(n - 1);
    const QTableWidgetItem* item = p.catalogue->item(catalogueRow, 0);
    if (!item)
        return;
    // The operation is found again by its shown name rather than by the number stored on the item;
    // if nothing matches, nothing is added.
    const auto op = WorkingList::operationByName(m_ctx.db, item->text());
    if (!op)
        return;
    // The approval lives until the method returns, so both the add and the redraw run under it.
    const auto approved = m_approval.apply();
    // The name field's current text goes along with the add, and the redraw passes false so that
    // whatever is typed there stays.
    OperationTemplates::add(m_ctx.db, n, *op, p.name->text());
    showTemplate(n, false);
    p.rows->selectRow(p.rows->rowCount() - 1);
}

void TFormHizmetSablon::removeRow(int n, int templateRow)
{
    const Page& p = m_pages.at(n - 1);
    const QTableWidgetItem* item = p.rows->item(templateRow, 0);
    if (!item)
        return;
    // The row is removed by the number stored on its item, not by its position in the grid.
    const auto approved = m_approval.apply();
    OperationTemplates::remove(m_ctx.db, n, item->data(Qt::UserRole).toLongLong());
    showTemplate(n, false);
}

void TFormHizmetSablon::rename(int n)
{
    const Page& p = m_pages.at(n - 1);
    const auto approved = m_approval.apply();
    // If the rename is refused, nothing is redrawn and the field keeps what was typed. On success,
    // showTemplate(n, true) rewrites both the tab and the field from the database, so the notice
    // shows the name as stored.
    if (!OperationTemplates::rename(m_ctx.db, n, p.name->text()))
        return;
    showTemplate(n, true);
    TransientNotice::show(this, QStringLiteral("Şablon adı kaydedildi: %1").arg(p.name->text()));
}
