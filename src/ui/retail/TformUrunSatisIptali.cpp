/*
 * The returns window: it finds recorded sales by customer, sale number, amount or a date range,
 * shows the chosen sale's lines beside them, and returns a single line or a whole sale, with an
 * optional slip or an exchange credit sent back to the counter. Each search builds a SalesFilter
 * and goes through applyFilter, which selects the first sale and calls saleRowChanged so the lines
 * grid always follows the sales grid; the sales model's reset and current-row signals call
 * saleRowChanged too. Both return actions pass through RightsGate and then askThenReturn, which
 * asks, writes, shows the outcome and reloads the list. Most user actions run inside ActionGuard
 * with the context's messages.
 */
#include "TformUrunSatisIptali.h"
#include "admin/RightsGate.h"

#include "common/Clock.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "retail/ReturnPrints.h"
#include "retail/ReturnTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/OutcomeView.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"
#include "widgets/TransientNotice.h"

#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Touch button of the given role whose object name is set from the Latin-1 name, so every action
// button of the window carries a fixed name.
TouchButton* button(const QString& caption, const char* name, ButtonRole::Role role, QWidget* parent)
{
    auto* b = new TouchButton(caption, parent, role);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Line edit at least one touch target tall, named like the buttons.
QLineEdit* field(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(TouchMetrics::MinimumTarget);
    return e;
}

} // namespace

// The window flag makes this a separate top-level window even with a parent, and WA_DeleteOnClose
// deletes it when it closes, so holders elsewhere must not keep a plain pointer to it; m_returns
// works on the context's database.
TformUrunSatisIptali::TformUrunSatisIptali(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_returns(ctx.db)
{
    setObjectName(QStringLiteral("TformUrunSatisIptali"));
    setWindowTitle(ReturnTexts::WindowCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Drawn for a 1147 pixels wide screen, larger on a wider one.
    const double scale = TouchStyle::screenScale(this, 1147);
    // The base 10 points grows with the screen, e.g. a scale of 1.5 gives 15 points, and every
    // child widget inherits it.
    QFont f = font();
    f.setPointSizeF(10 * scale);
    setFont(f);
    buildLayout();
    // The first search runs only after buildLayout, because clearSearches uses the date fields,
    // line edits and models created there.
    ActionGuard::run(ctx.messages, [this] { clearSearches(); });
    if (const QScreen* s = screen()) {
        const QRect a = s->availableGeometry();
        // The window's frame stays on the screen too.
        resize(std::min(int(1100 * scale), a.width() - 16), std::min(int(700 * scale), a.height() - 48));
    }
}

void TformUrunSatisIptali::buildLayout()
{
    auto* root = new QVBoxLayout(this);
    Messages& msg = m_ctx.messages;

    // Searches.
    auto* search = new QGridLayout;
    // Places a styled caption in the top row of the search grid, above the field that goes under
    // it in row 1.
    auto caption = [&](const QString& text, int row, int col) {
        auto* l = new QLabel(text, this);
        TouchStyle::markLabel(l, "caption");
        search->addWidget(l, row, col);
    };
    m_customer = field("comboCariAdi", this);
    m_names = new QStringListModel(this);
    m_completer = new QCompleter(m_names, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Unfiltered mode shows the model's list as it stands; the list is already narrowed by
    // customerNamesLike on each keystroke.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_customer->setCompleter(m_completer);
    m_saleNo = field("EditFisNo", this);
    m_amount = field("EditTutar", this);
    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("DateBaslangic"));
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("DateBitis"));
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setMinimumHeight(TouchMetrics::MinimumTarget);
        // Room for a sample date wider than any real one, plus 56 pixels for the calendar arrow.
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00.00.000000")) + 56);
    }
    caption(QStringLiteral("Cari Adı"), 0, 0);
    search->addWidget(m_customer, 1, 0);
    caption(QStringLiteral("Fiş No"), 0, 1);
    search->addWidget(m_saleNo, 1, 1);
    caption(QStringLiteral("Tutar"), 0, 2);
    search->addWidget(m_amount, 1, 2);
    caption(QStringLiteral("Başlangıç"), 0, 3);
    search->addWidget(m_from, 1, 3);
    caption(QStringLiteral("Bitiş"), 0, 4);
    search->addWidget(m_to, 1, 4);
    // The \r\n splits each caption over two lines on the tall buttons.
    auto* byDate = button(QStringLiteral("TARİH\r\nFİLTRELE"), "btnTarihFiltrele", ButtonRole::Navigation, this);
    auto* clear = button(QStringLiteral("TEMİZLE"), "btnTemizle", ButtonRole::Destructive, this);
    auto* keyboard = button(QStringLiteral("KLAVYE"), "btnKlavye", ButtonRole::Navigation, this);
    keyboard->setFocusPolicy(Qt::NoFocus); // the keyboard types into the field that has the focus
    search->addWidget(byDate, 0, 5, 2, 1);
    search->addWidget(clear, 0, 6, 2, 1);
    search->addWidget(keyboard, 0, 7, 2, 1);
    search->setColumnStretch(0, 3);
    search->setColumnStretch(1, 2);
    search->setColumnStretch(2, 2);
    search->setColumnStretch(3, 1);
    search->setColumnStretch(4, 1);
    root->addLayout(search);

    // The two grids.
    auto* grids = new QHBoxLayout;
    auto grid = [&](const QString& title, const char* name, QAbstractItemModel* model, int stretch) {
        auto* box = new QGroupBox(title, this);
        auto* v = new QVBoxLayout(box);
        auto* g = new QTableView(box);
        g->setObjectName(QString::fromLatin1(name));
        g->setModel(model);
        // The group box's bold title font must not reach the grid: it keeps
        // the window's scaled size.
        QFont gf = font();
        g->setFont(gf);
        g->horizontalHeader()->setFont(gf);
        TouchStyle::setupGrid(g);
        // In a bold-titled box the style gives the column titles the
        // program's base size: they follow the window's.
        g->setStyleSheet(QStringLiteral("QHeaderView { font-size: %1pt; }").arg(font().pointSizeF(), 0, 'f', 1));
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        g->horizontalHeader()->setStretchLastSection(true);
        // The viewport's resize events reach eventFilter, which sets the column widths for that
        // grid.
        g->viewport()->installEventFilter(this);
        v->addWidget(g);
        grids->addWidget(box, stretch);
        return g;
    };
    // The sales grid uses the Returns column set; the stretch factors give it three fifths of the
    // width and the lines two fifths.
    m_salesModel = new SalesListModel(m_ctx.db, SalesListModel::Columns::Returns, this);
    m_linesModel = new SaleLinesModel(m_ctx.db, this);
    m_sales = grid(QStringLiteral("KAYITLI (SON) FİŞLER"), "DBGrid1", m_salesModel, 3);
    m_lines = grid(QStringLiteral("FİŞ DETAY"), "DBGrid2", m_linesModel, 2);
    root->addLayout(grids, 1);

    // Actions.
    auto* actions = new QGridLayout;
    auto* line = button(QStringLiteral("SEÇİLİ STOK\r\nİADE AL"), "btnSeciliStokIade", ButtonRole::Destructive, this);
    auto* whole = button(QStringLiteral("FİŞİ İADE\r\nAL"), "btnFisiIadeAl", ButtonRole::Destructive, this);
    auto* wholePrint = button(QStringLiteral("FİŞİ İADE AL\r\nYAZDIR"), "btnFisiIadeYazdir", ButtonRole::Destructive, this);
    auto* exchange = button(QStringLiteral("İADE AL\r\nDEĞİŞİM YAP"), "btnIadeDegisim", ButtonRole::Payment, this);
    auto* reprint = button(QStringLiteral("SEÇİLİ FİŞİ\r\nYAZDIR"), "btnSeciliFisYazdir", ButtonRole::None, this);
    auto* slip = button(QStringLiteral("DEĞİŞİM FİŞİ\r\nVER"), "btnDegisimFisi", ButtonRole::None, this);
    auto* close = button(QStringLiteral("KAPAT"), "btnKapat", ButtonRole::Navigation, this);
    int c = 0;
    // All seven actions sit in one row, left to right in this order.
    for (QPushButton* b : std::initializer_list<QPushButton*>{line, whole, wholePrint, exchange, reprint, slip, close})
        actions->addWidget(b, 0, c++);
    root->addLayout(actions);

    ActionGuard::on(m_customer, &QLineEdit::textEdited, this, msg, [this](const QString& t) { customerTyped(t); });
    ActionGuard::on(m_customer, &QLineEdit::returnPressed, this, msg, [this] { chooseCustomer(m_customer->text()); });
    // Picking a name from the popup chooses that customer just as Enter does on the field.
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& name) {
        ActionGuard::run(m_ctx.messages, [&] { chooseCustomer(name); });
    });
    // Each number field filters on its own text alone; emptying it calls clearSearches, which also
    // resets the dates and the other fields.
    auto textSearch = [this](QLineEdit* e, bool number) {
        ActionGuard::on(e, &QLineEdit::textChanged, this, m_ctx.messages, [this, number](const QString& t) {
            if (t.isEmpty()) {
                clearSearches();
                return;
            }
            SalesFilter f;
            (number ? f.saleNoText : f.amountText) = t;
            applyFilter(f);
        });
        e->installEventFilter(this);
    };
    textSearch(m_saleNo, true);
    textSearch(m_amount, false);
    ActionGuard::on(byDate, &QPushButton::clicked, this, msg, [this] { filterByDates(); });
    ActionGuard::on(clear, &QPushButton::clicked, this, msg, [this] { clearSearches(); });
    ActionGuard::on(keyboard, &QPushButton::clicked, this, msg, [this] { ScreenKeyboard::openFree(this); });
    ActionGuard::on(line, &QPushButton::clicked, this, msg, [this] { returnSelectedLine(); });
    ActionGuard::on(whole, &QPushButton::clicked, this, msg, [this] { returnSelectedSale(WholeAction::Return); });
    ActionGuard::on(wholePrint, &QPushButton::clicked, this, msg,
                    [this] { returnSelectedSale(WholeAction::ReturnAndPrint); });
    ActionGuard::on(exchange, &QPushButton::clicked, this, msg, [this] { returnSelectedSale(WholeAction::Exchange); });
    ActionGuard::on(reprint, &QPushButton::clicked, this, msg, [this] { reprintSelected(); });
    ActionGuard::on(slip, &QPushButton::clicked, this, msg, [this] { exchangeSlipSelected(); });
    // Closing is not wrapped in ActionGuard; it only closes the window.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // After a model reset no row may be current, so saleRowChanged then empties the lines grid.
    connect(m_sales->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ActionGuard::run(m_ctx.messages, [this] { saleRowChanged(); }); });
    connect(m_salesModel, &QAbstractItemModel::modelReset, this,
            [this] { ActionGuard::run(m_ctx.messages, [this] { saleRowChanged(); }); });
}

// Every search goes through here, so a new filter always leaves the first sale selected and its
// lines shown, or both grids empty.
void TformUrunSatisIptali::applyFilter(const SalesFilter& filter)
{
    m_salesModel->setFilter(filter);
    if (m_salesModel->rowCount() > 0)
        m_sales->selectRow(0);
    saleRowChanged();
}

int TformUrunSatisIptali::selectedSaleRow() const
{
    const QModelIndex i = m_sales->currentIndex();
    // A current index past the model's rows, as can remain after a reset, counts as no selection.
    return i.isValid() && i.row() < m_salesModel->rowCount() ? i.row() : -1;
}

void TformUrunSatisIptali::saleRowChanged()
{
    const int row = selectedSaleRow();
    // No sale: the lines of the sale number -1, none.
    m_linesModel->showSale(row >= 0 ? m_salesModel->sale(row).saleNo : -1);
    if (m_linesModel->rowCount() > 0)
        m_lines->selectRow(0);
}

// Empty text and an unknown name lead to different lists: here the filter asks for customer number
// 0, while chooseCustomer's failure applies an empty filter.
void TformUrunSatisIptali::customerTyped(const QString& text)
{
    if (text.isEmpty()) {
        // Emptied: the sales without a customer.
        m_chosenNo = 0;
        m_returns.setChosenCustomer(0, QString());
        SalesFilter f;
        f.customerNo = 0;
        applyFilter(f);
        return;
    }
    // The names are looked up again on every edit and the popup is reopened with them.
    m_names->setStringList(m_returns.customerNamesLike(text));
    m_completer->complete();
}

void TformUrunSatisIptali::chooseCustomer(const QString& name)
{
    // When no customer matches the name, the field is cleared and focused for a new try and the
    // unfiltered list is shown.
    const std::optional<Customer> chosen = m_returns.chooseCustomerNamed(name);
    if (!chosen) {
        m_chosenNo = 0;
        m_customer->clear();
        m_customer->setFocus();
        applyFilter({});
        return;
    }
    const Customer& c = *chosen;
    // The customer's stored name replaces what was typed, so the field shows the exact name.
    m_chosenNo = c.no;
    m_customer->setText(c.name);
    SalesFilter f;
    f.customerNo = c.no;
    applyFilter(f);
}

void TformUrunSatisIptali::filterByDates()
{
    SalesFilter f;
    f.from = m_from->date();
    f.to = m_to->date();
    applyFilter(f);
    // The last row of the filtered list.
    while (m_salesModel->canFetchMore({}))
        m_salesModel->fetchMore({});
    if (m_salesModel->rowCount() > 0) {
        m_sales->selectRow(m_salesModel->rowCount() - 1);
        m_sales->scrollToBottom();
    }
}

void TformUrunSatisIptali::clearSearches()
{
    // The default span runs from 30 days before today through today, by the Clock's time.
    const QDate today = Clock::now().date();
    m_from->setDate(today.addDays(-30));
    m_to->setDate(today);
    for (QLineEdit* e : {m_saleNo, m_amount, m_customer}) {
        // Blocking the signals keeps each textChanged handler from running its own search; one
        // applyFilter at the end refreshes the list.
        const QSignalBlocker quiet(e);
        e->clear();
    }
    m_chosenNo = 0;
    m_returns.setChosenCustomer(0, QString());
    applyFilter({});
}

// A question the user declines returns an empty outcome and writes nothing. An accepted question
// runs write(); an outcome that is not a question is used as it is. A done outcome that returned
// nothing is passed back unshown and the list is not reloaded.
ReturnOutcome TformUrunSatisIptali::askThenReturn(const ReturnOutcome& asked,
                                                  const std::function<ReturnOutcome()>& write)
{
    if (asked.outcome.isQuestion() && !showOutcome(m_ctx.messages, asked.outcome))
        return {};
    const ReturnOutcome o = asked.outcome.isQuestion() ? write() : asked;
    if (o.outcome.isDone() && !o.returned)
        return o;
    showOutcome(m_ctx.messages, o.outcome);
    // The list is read again: what another counter changed shows too.
    const int row = std::max(selectedSaleRow(), 0);
    m_salesModel->reload();
    if (m_salesModel->rowCount() > 0)
        m_sales->selectRow(std::min(row, m_salesModel->rowCount() - 1));
    saleRowChanged();
    return o;
}

void TformUrunSatisIptali::returnSelectedLine()
{
    // The return runs only when RightsGate passes the Return right for the current user.
    RightsGate::run(m_ctx, this, Rights::Action::Return, [&] {
        const QModelIndex i = m_lines->currentIndex();
        if (m_linesModel->rowCount() == 0)
            return;
        // With no current line the first line of the sale is returned.
        const int row = i.isValid() ? i.row() : 0;
        const qint64 key = m_linesModel->line(row).key;
        const ReturnOutcome o = askThenReturn(m_returns.askLine(key), [&] { return m_returns.returnLine(key); });
        if (o.returned)
            TransientNotice::show(this, ReturnTexts::lineReturned(o.saleNo, ReturnTexts::givenBack(
                                                                            o.handedBack.toText(), o.toAccount.toText(),
                                                                            !o.toAccount.isZero())));
    });
}

void TformUrunSatisIptali::returnSelectedSale(WholeAction action)
{
    RightsGate::run(m_ctx, this, Rights::Action::Return, [&] {
        const int row = selectedSaleRow();
        if (row < 0)
            return;
        const RecordedSale sale = m_salesModel->sale(row);
        // Only an exchange uses this: with more than one line and some line selected, the question
        // warns that the exchange takes the whole sale.
        const bool oneLineOfSeveral = m_linesModel->rowCount() > 1 && m_lines->selectionModel()->hasSelection();
        const ReturnOutcome o = askThenReturn(
            m_returns.askSale(sale.key, sale.total,
                              action == WholeAction::ReturnAndPrint ? SaleReturn::Question::Return : SaleReturn::Question::Cancel,
                              action == WholeAction::Exchange && oneLineOfSeveral ? ReturnTexts::ExchangeTakesWholeSale : QString()),
            [&] { return m_returns.returnSale(sale.key, sale.total); });
        // Nothing was returned: no notice, no slip and no exchange.
        if (!o.returned)
            return;
        TransientNotice::show(this, ReturnTexts::saleReturned(o.saleNo, ReturnTexts::givenBack(o.handedBack.toText(),
                                                                                             o.toAccount.toText(),
                                                                                             !o.toAccount.isZero())));
        if (action == WholeAction::ReturnAndPrint) {
            // The return is recorded; a slip that fails says so and changes nothing.
            try {
                // A ReportError here only adds a message; the return recorded above stays as it
                // is.
                ReturnPrints::print(m_ctx.settings, m_ctx.printSink, *ReturnPrints::returnSlip(m_ctx.db, o));
            } catch (const ReportError& e) {
                m_ctx.messages.info(ReturnTexts::PrintFailed + e.text());
            }
        }
        if (action == WholeAction::Exchange) {
            // The credit is emitted before close(), which with WA_DeleteOnClose deletes this
            // window.
            Q_EMIT exchangeRequested(o.exchangeCredit());
            close();
        }
    });
}

// Reprinting runs without RightsGate and without a question; with no selected sale it does
// nothing.
void TformUrunSatisIptali::reprintSelected()
{
    const int row = selectedSaleRow();
    if (row < 0)
        return;
    const RecordedSale sale = m_salesModel->sale(row);
    // The slip is built from the sale and its lines read again from the database by sale number.
    ReturnPrints::print(m_ctx.settings, m_ctx.printSink,
                        *ReturnPrints::reprint(m_ctx.db, sale, RecordedSales::lines(m_ctx.db, sale.saleNo)));
}

void TformUrunSatisIptali::exchangeSlipSelected()
{
    const int row = selectedSaleRow();
    if (row < 0)
        return;
    ReturnPrints::print(m_ctx.settings, m_ctx.printSink,
                        *ReturnPrints::exchangeSlip(m_ctx.db, m_salesModel->sale(row).saleNo));
}

// Example with a 1000-pixel viewport and shares 17, 12, 19, 10, 22, 19: widths 170, 120, 190, 100,
// 220, 190, 990 in all. If the second title needs 150, the total is 1020, and the widest share,
// column 4 (the first largest, by the strict comparison), drops from 220 to 200, never below 60.
void TformUrunSatisIptali::fitColumns(QTableView* grid, const QList<double>& shares)
{
    // Shares of the grid's width; a title is never cut.
    const int w = grid->viewport()->width();
    const QFontMetrics fm(grid->horizontalHeader()->font());
    QList<int> widths;
    int used = 0, widest = 0;
    for (int c = 0; c < shares.size(); ++c) {
        // Each title keeps its text width plus 20 pixels of margin, even when its share is
        // smaller.
        const int title = fm.horizontalAdvance(grid->model()->headerData(c, Qt::Horizontal).toString()) + 20;
        widths << std::max(int(w * shares[c] / 100), title);
        used += widths.last();
        if (shares[c] > shares[widest])
            widest = c;
    }
    // What the titles took beyond the shares comes off the widest column.
    if (used > w)
        widths[widest] = std::max(60, widths[widest] - (used - w));
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
}

bool TformUrunSatisIptali::eventFilter(QObject* watched, QEvent* event)
{
    // The share lists match the column counts of the two models, six for sales and four for lines.
    if (event->type() == QEvent::Resize) {
        if (watched == m_sales->viewport())
            fitColumns(m_sales, {17, 12, 19, 10, 22, 19});
        else if (watched == m_lines->viewport())
            fitColumns(m_lines, {15, 45, 12, 27});
    }
    // Down arrow from a number field moves into the sales.
    if (event->type() == QEvent::KeyPress && (watched == m_saleNo || watched == m_amount)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        m_sales->setFocus();
        if (m_salesModel->rowCount() > 0 && selectedSaleRow() < 0)
            m_sales->selectRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
