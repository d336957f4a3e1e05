/*
 * Builds the window listing recorded sales from a SalesListModel in a table. Each button picks a
 * row and passes it to output, which builds that sale's past-receipt document and previews or
 * prints it with the app's settings and print sink. Showing and printing the selection use the
 * table's current row. Printing the last receipt reloads the model and uses row 0. An event filter
 * on the table's viewport resizes the columns to fixed shares of its width.
 */
#include "TFormFIS_LISTESI.h"

#include "common/Messages.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "retail/RecordedSales.h"
#include "retail/ReturnPrints.h"
#include "retail/ReturnTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

TFormFIS_LISTESI::TFormFIS_LISTESI(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFormFIS_LISTESI"));
    setWindowTitle(ReturnTexts::ListCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Drawn for a 1177 pixels wide screen, larger on a wider one.
    const double scale = TouchStyle::screenScale(this, 1177);
    QFont f = font();
    f.setPointSizeF(11 * scale);
    setFont(f);

    auto* root = new QVBoxLayout(this);
    m_model = new SalesListModel(ctx.db, SalesListModel::Columns::Receipts, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    TouchStyle::setupGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The viewport's resize events drive the column widths in eventFilter.
    m_grid->viewport()->installEventFilter(this);
    root->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& caption, const char* name, ButtonRole::Role role) {
        auto* b = new TouchButton(caption, this, role);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    Messages& msg = ctx.messages;
    ActionGuard::on(button(QStringLiteral("SEÇİLİ FİŞİ\r\nGÖSTER"), "btnSeciliFisGoster", ButtonRole::None), &QPushButton::clicked, this,
                    msg, [this] { showSelected(); });
    ActionGuard::on(button(QStringLiteral("SEÇİLİ FİŞİ\r\nDİREKT YAZDIR"), "btnSeciliFisYazdir", ButtonRole::None),
                    &QPushButton::clicked, this, msg, [this] { printSelected(); });
    ActionGuard::on(button(QStringLiteral("SON FİŞİ YAZDIR"), "btnSonFisYazdir", ButtonRole::None), &QPushButton::clicked, this, msg,
                    [this] { printLast(); });
    connect(button(QStringLiteral("ÇIKIŞ"), "btnCikis", ButtonRole::Navigation), &QPushButton::clicked, this,
            &QWidget::close);
    root->addLayout(buttons);

    // An error while loading is reported, and the window still opens with an empty list.
    ActionGuard::run(msg, [this] {
        m_model->setFilter({});
        if (m_model->rowCount() > 0)
            m_grid->selectRow(0);
    });
    if (const QScreen* s = screen()) {
        const QRect a = s->availableGeometry();
        // The window's frame stays on the screen too.
        resize(std::min(int(1000 * scale), a.width() - 16), std::min(int(650 * scale), a.height() - 48));
    }
}

void TFormFIS_LISTESI::output(int row, bool preview)
{
    // A row of −1, as sent when there is no current index, or a row beyond the model's end does
    // nothing.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const auto doc = ReturnPrints::pastReceipt(m_ctx.db, m_model->sale(row));
    if (preview)
        ReturnPrints::preview(m_ctx.settings, m_ctx.printSink, *doc);
    else
        ReturnPrints::print(m_ctx.settings, m_ctx.printSink, *doc);
}

void TFormFIS_LISTESI::showSelected()
{
    output(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1, true);
}

void TFormFIS_LISTESI::printSelected()
{
    output(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1, false);
}

void TFormFIS_LISTESI::printLast()
{
    // The first row: the highest sale number.
    m_model->reload();
    if (m_model->rowCount() == 0)
        return;
    // The printed row is selected and scrolled into view so the operator sees which receipt went
    // out.
    m_grid->selectRow(0);
    m_grid->scrollToTop();
    output(0, false);
}

bool TFormFIS_LISTESI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize) {
        const int w = m_grid->viewport()->width();
        // The shares sum to 100. A viewport 1000 wide gives columns of 120, 120, 90, 110, 130,
        // 140, 100 and 190. The stretched last section absorbs rounding losses.
        const double share[] = {12, 12, 9, 11, 13, 14, 10, 19};
        for (int c = 0; c < 8; ++c)
            m_grid->setColumnWidth(c, int(w * share[c] / 100));
    }
    // The event is not consumed, so the viewport still handles its resize.
    return QWidget::eventFilter(watched, event);
}
