/*
 * Records the shop's expenses and lists them in a paged grid, with today's and last-30-days totals
 * and a date-range filter. The constructor builds an entry box, a totals box, the grid and a
 * bottom button row, and routes every handler through ActionGuard so failures reach
 * m_ctx.messages. Every listing goes through showRows, which stores the filter in m_filter for
 * print and hands the lazy model a reader bound to that filter. A save or a delete refreshes the
 * totals and returns to the unfiltered list. Cash expenses wait for the opening-float prompt
 * before they are saved, and column widths follow the grid viewport's width.
 */
#include "TFormMasraflarGiderler.h"
#include "admin/RightsGate.h"

#include "cash/CashTexts.h"
#include "cash/OpeningFloatPrompt.h"
#include "common/AmountLimits.h"
#include "common/Clock.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "report/ReportEngine.h"
#include "settings/SettingsStore.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/SwitchButton.h"
#include "widgets/ButtonRole.h"
#include "widgets/AmountEdit.h"
#include "widgets/PressAndHold.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMenu.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Number of rows LazyListModel reads per call to the reader set in showRows.
constexpr int PageSize = 200;
}

TFormMasraflarGiderler::TFormMasraflarGiderler(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_expenses(ctx.db)
{
    setObjectName(QStringLiteral("TFormMasraflarGiderler"));
    setWindowTitle(CashTexts::ExpensesTitle);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pencere", true);
    const double scale = TouchStyle::screenScale(this);
    // The base font grows with the screen scale but never drops below 12 points; a scale of 1.5
    // gives int(18.5) = 18.
    setStyleSheet(TouchStyle::windowSheet(qMax(12, int(12 * scale + 0.5))));

    // Four columns, in the same order as the width shares in sizeColumns: date, name, note and
    // amount.
    m_model = new LazyListModel<Expense>(
        {{QStringLiteral("TARİH"), [](const Expense& e) { return QVariant(e.tarih.toString(QStringLiteral("dd.MM.yyyy"))); }},
         {QStringLiteral("GİDERİN NE OLDUĞU"), [](const Expense& e) { return QVariant(e.giderAdi); }},
         {QStringLiteral("NOT"), [](const Expense& e) { return QVariant(e.aciklama); }},
         {QStringLiteral("TUTAR"), [](const Expense& e) { return QVariant(e.miktar.toText()); }, true}},
        PageSize, this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(6);
    auto* heading = new QLabel(CashTexts::ExpensesHeading);
    heading->setObjectName(QStringLiteral("lblBaslik"));
    heading->setAlignment(Qt::AlignCenter);
    TouchStyle::markLabel(heading, "title");
    v->addWidget(heading);

    auto* top = new QHBoxLayout;
    // Entry.
    auto* entry = new QGroupBox(QStringLiteral("Masraf && Gider Ekle"));
    entry->setObjectName(QStringLiteral("grpGiderEkle"));
    auto* eg = new QGridLayout(entry);
    eg->addWidget(new QLabel(QStringLiteral("Gider Adı Ne Olduğu *")), 0, 0);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("edtGiderAdi"));
    m_name->setMaxLength(255);
    // The filter lets Escape in the name field close the window (see eventFilter).
    m_name->installEventFilter(this);
    eg->addWidget(m_name, 0, 1);
    eg->addWidget(new QLabel(QStringLiteral("NOT*")), 1, 0, Qt::AlignTop);
    m_note = new QPlainTextEdit;
    m_note->setObjectName(QStringLiteral("memoNot"));
    // Tab moves on to the amount instead of typing a tab character into the note.
    m_note->setTabChangesFocus(true);
    m_note->setMaximumHeight(90);
    eg->addWidget(m_note, 1, 1);
    eg->addWidget(new QLabel(QStringLiteral("Tutar*")), 2, 0);
    m_amount = new AmountEdit;
    m_amount->setObjectName(QStringLiteral("edtTutar"));
    m_amount->setMaxWholeDigits(AmountLimits::AmountDigits);
    eg->addWidget(m_amount, 2, 1);
    // Paid from the drawer (the day close counts it out), or another way.
    eg->addWidget(new QLabel(QStringLiteral("Kasadan Nakit")), 3, 0);
    m_cash = new SwitchButton;
    m_cash->setObjectName(QStringLiteral("swNakit"));
    // Drawer cash is the default, and saveAfterFloat sets it back after each successful save.
    m_cash->setChecked(true);
    eg->addWidget(m_cash, 3, 1, Qt::AlignLeft);
    auto* saveButton = new TouchButton(QStringLiteral("Masraf && Gideri Kaydet"), nullptr,
                                       ButtonRole::Confirm);
    saveButton->setObjectName(QStringLiteral("btnKaydet"));
    ActionGuard::on(saveButton, &QPushButton::clicked, this, m_ctx.messages, [this] { save(); });
    // Enter in the amount field saves, just as the save button does.
    ActionGuard::on(m_amount, &QLineEdit::returnPressed, this, m_ctx.messages, [this] { save(); });
    eg->addWidget(saveButton, 4, 0, 1, 2);
    top->addWidget(entry, 3);

    // Totals.
    auto* totals = new QGroupBox(QStringLiteral("Analiz && Detay"));
    totals->setObjectName(QStringLiteral("grpAnaliz"));
    auto* tg = new QGridLayout(totals);
    tg->addWidget(new QLabel(QStringLiteral("Günlük Gider")), 0, 0, Qt::AlignCenter);
    tg->addWidget(new QLabel(QStringLiteral("Aylık Gider")), 0, 1, Qt::AlignCenter);
    m_today = new TouchButton(QString());
    m_today->setObjectName(QStringLiteral("btnGunlukGider"));
    m_month = new TouchButton(QString());
    m_month->setObjectName(QStringLiteral("btnAylikGider"));
    ActionGuard::on(m_today, &QPushButton::clicked, this, m_ctx.messages,
                    [this] { showRows(ExpenseFilter::today(Clock::today())); });
    ActionGuard::on(m_month, &QPushButton::clicked, this, m_ctx.messages,
                    [this] { showRows(ExpenseFilter::last30Days(Clock::today())); });
    tg->addWidget(m_today, 1, 0);
    tg->addWidget(m_month, 1, 1);
    auto* note = new QLabel(CashTexts::FilterNote);
    note->setObjectName(QStringLiteral("lblFiltreNot"));
    TouchStyle::markLabel(note, "hint");
    tg->addWidget(note, 2, 0, 1, 2);

    // Range filter.
    const QDate today = Clock::today();
    auto date = [](const char* name, const QDate& d) {
        auto* e = new QDateEdit(d);
        e->setObjectName(QString::fromLatin1(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setMinimumHeight(TouchField);
        return e;
    };
    tg->addWidget(new QLabel(QStringLiteral("Başlangıç")), 3, 0);
    tg->addWidget(new QLabel(QStringLiteral("Bitiş")), 3, 1);
    // The default range matches the monthly button: from 30 days ago up to today.
    m_from = date("dtBaslangic", today.addDays(-30));
    m_to = date("dtBitis", today);
    tg->addWidget(m_from, 4, 0);
    tg->addWidget(m_to, 4, 1);
    auto* filterButton = new TouchButton(QStringLiteral("Filtrele"));
    filterButton->setObjectName(QStringLiteral("btnFiltrele"));
    auto* refresh = new TouchButton(QStringLiteral("Yenile"));
    refresh->setObjectName(QStringLiteral("btnYenile"));
    ActionGuard::on(filterButton, &QPushButton::clicked, this, m_ctx.messages, [this] { applyRange(); });
    // "Yenile" drops any filter and lists every expense.
    ActionGuard::on(refresh, &QPushButton::clicked, this, m_ctx.messages, [this] { showRows(ExpenseFilter::all()); });
    tg->addWidget(filterButton, 5, 0);
    tg->addWidget(refresh, 5, 1);
    m_rangeTotal = new QLabel;
    m_rangeTotal->setObjectName(QStringLiteral("lblToplamGider"));
    TouchStyle::markLabel(m_rangeTotal, "total");
    // The range total stays hidden until showRows is given a range filter.
    m_rangeTotal->hide();
    tg->addWidget(m_rangeTotal, 6, 0, 1, 2);
    top->addWidget(totals, 2);
    v->addLayout(top);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("gridGiderler"));
    m_grid->setModel(m_model);
    TouchStyle::setupGrid(m_grid);
    // Fixed sections with no stretched last section keep the percentage widths set by sizeColumns
    // from being recomputed by the header.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The viewport filter catches Resize so the columns follow the viewport, which can change size
    // without the window doing so.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { menuAt(p); });
    // A long press on a touch screen opens the same menu as a right click.
    PressAndHold::install(m_grid->viewport(), [this](const QPoint& p) { menuAt(p); });
    m_delete = new QAction(QStringLiteral("Sil"), this);
    m_delete->setObjectName(QStringLiteral("actSil"));
    ActionGuard::on(m_delete, &QAction::triggered, this, m_ctx.messages, [this] { deleteCurrent(); });
    v->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* report = new TouchButton(QStringLiteral("RAPORLA"), nullptr, ButtonRole::Confirm);
    report->setObjectName(QStringLiteral("btnRaporla"));
    ActionGuard::on(report, &QPushButton::clicked, this, m_ctx.messages, [this] { print(); });
    auto* close = new TouchButton(QStringLiteral("KAPAT"), nullptr, ButtonRole::Navigation);
    close->setObjectName(QStringLiteral("btnKapat"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(ScreenKeyboard::freeButton(this));
    bottom->addStretch(1);
    bottom->addWidget(report);
    bottom->addWidget(close);
    v->addLayout(bottom);

    // The first fill runs through ActionGuard, like the button handlers, so a failed read is
    // reported through the messages.
    ActionGuard::run(m_ctx.messages, [this] {
        refreshTotals();
        showRows(ExpenseFilter::all());
    });
    const QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen, a 1024x768 area is assumed.
    const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // With scale 1 on a 1366x768 area: width min(1358, 1100) = 1100, height min(728, 820) = 728.
    resize(qMin(avail.width() - 8, qRound(1100 * scale)), qMin(avail.height() - 40, qRound(820 * scale)));
    m_name->setFocus();
}

void TFormMasraflarGiderler::save()
{
    // The first cash expense after a day close asks for the drawer's opening float.
    if (m_cash->isChecked())
        OpeningFloatPrompt::thenPost(m_ctx, this, [this] { saveAfterFloat(); });
    else
        saveAfterFloat();
}

void TFormMasraflarGiderler::saveAfterFloat()
{
    const ExpenseOutcome o =
        m_expenses.save(m_name->text(), m_note->toPlainText(), m_amount->input(), Clock::today(), m_cash->isChecked());
    // A false result means the expense was refused; the callback puts focus on the field the
    // outcome names, and the fields keep their text so the operator can correct it.
    if (!showOutcome(m_ctx.messages, o, [this](ExpenseField f) {
            if (f == ExpenseField::Amount) {
                m_amount->setFocus();
                m_amount->selectAll();
            } else if (f == ExpenseField::Name) {
                m_name->setFocus();
            }
        }))
        return;
    // On success the entry is cleared, the cash switch goes back on, and the full list is shown so
    // the new row appears.
    refreshTotals();
    m_name->clear();
    m_note->clear();
    m_amount->clear();
    m_cash->setChecked(true);
    showRows(ExpenseFilter::all());
}

void TFormMasraflarGiderler::refreshTotals()
{
    const QDate today = Clock::today();
    m_today->setText(m_expenses.total(ExpenseFilter::today(today)).toText());
    m_month->setText(m_expenses.total(ExpenseFilter::last30Days(today)).toText());
}

void TFormMasraflarGiderler::showRows(const ExpenseFilter& filter)
{
    m_filter = filter;
    Expenses* e = &m_expenses;
    // The reader keeps its own copy of the filter and a pointer to m_expenses, which lives as long
    // as this form, the parent of the model.
    m_model->setReader([e, filter](int limit, int offset) { return e->page(filter, limit, offset); });
    m_rangeTotal->setVisible(filter.kind == ExpenseFilter::Kind::Range);
    if (filter.kind == ExpenseFilter::Kind::Range)
        m_rangeTotal->setText(QStringLiteral("Toplam Gideriniz : ") + m_expenses.total(filter).toText());
}

void TFormMasraflarGiderler::applyRange()
{
    // The range is checked against today; a refusal is shown and the list stays as it was.
    if (!showOutcome(m_ctx.messages, Expenses::checkRange(m_from->date(), m_to->date(), Clock::today())))
        return;
    showRows(ExpenseFilter::range(m_from->date(), m_to->date()));
}

void TFormMasraflarGiderler::deleteCurrent()
{
    // The body runs only through RightsGate with the DeleteExpense right.
    RightsGate::run(m_ctx, this, Rights::Action::DeleteExpense, [&] {
        const QModelIndex current = m_grid->selectionModel()->currentIndex();
        const Expense* e = m_model->at(current.isValid() ? current.row() : -1);
        // Nothing chosen: nothing to delete.
        if (!e || !m_grid->selectionModel()->isRowSelected(current.row(), {}))
            return;
        const qint64 kimlik = e->kimlik;
        // askThenRun calls remove with the yes flag. A false result stops here, leaving the totals
        // and the list untouched.
        if (!askThenRun(m_ctx.messages, [&](bool yes) { return m_expenses.remove(kimlik, yes); }))
            return;
        refreshTotals();
        showRows(ExpenseFilter::all());
    });
}

void TFormMasraflarGiderler::print()
{
    // The report uses m_filter, so the printout covers the same rows the grid lists.
    const auto doc = ReportEngine::render(ReportDesign::builtIn(CashTexts::ExpenseListDesign), m_expenses.report(m_filter));
    m_ctx.printSink.preview(*doc, QString());
}

void TFormMasraflarGiderler::menuAt(const QPoint& viewportPos)
{
    const QModelIndex at = m_grid->indexAt(viewportPos);
    if (!at.isValid())
        return;
    // Selecting the row first lets deleteCurrent's selected-row check pass when "Sil" is chosen
    // from the menu.
    m_grid->selectRow(at.row());
    TouchMenu menu(this);
    menu.addAction(m_delete);
    menu.exec(m_grid->viewport()->mapToGlobal(viewportPos));
}

void TFormMasraflarGiderler::sizeColumns()
{
    // Shares of the grid's width.
    const int w = m_grid->viewport()->width();
    // Percentages of the viewport width, summing to 97.17; a 1000-pixel viewport gives 100, 272,
    // 479 and 119 pixels.
    const double shares[] = {10.09, 27.2, 47.96, 11.92};
    for (int i = 0; i < 4; ++i)
        m_grid->setColumnWidth(i, int(w * shares[i] / 100.0));
}

void TFormMasraflarGiderler::resizeEvent(QResizeEvent* event)
{
    // Both the window's resize and the viewport's Resize (in eventFilter) size the columns,
    // because either can change without the other.
    QWidget::resizeEvent(event);
    sizeColumns();
}

bool TFormMasraflarGiderler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        // Escape is consumed here, so the line edit never sees it.
        return true;
    }
    // m_grid is checked because the filter on m_name is installed before the grid exists.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize)
        sizeColumns();
    return QWidget::eventFilter(watched, event);
}
