/*
 * Shows a customer's account statement: the movements of a StatementSession in a grid, with two
 * date pickers that narrow the range, a printed report, a spreadsheet export, and editing,
 * cancelling or reprinting of a single movement. The pickers start blank and count as chosen only
 * once pressed, and pickerDate supplies today − 30 and today for unchosen ones. Tamam narrows the
 * session and reloads the model with its query. A double-click opens a collection or payment
 * window in edit mode and keeps this window disabled until that window is destroyed. Cancel and
 * reprint come from a context menu or press-and-hold.
 */
#include "TFormCariHesapEkstresi3.h"
#include "admin/RightsGate.h"

#include "TFormOdeme3.h"
#include "TFormTahsilat3.h"
#include "accounts/AccountTexts.h"
#include "accounts/MovementListModel.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "sheet/FileOpener.h"
#include "sheet/SheetExport.h"
#include "sheet/SheetWriter.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/PressAndHold.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMenu.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TransientNotice.h"
#include "widgets/WindowStacking.h"

#include <algorithm>

#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The day a blank picker holds: shown as nothing.
const QDate Blank(2000, 1, 1);

// Full width of the widget's screen, falling back to the primary screen and then to 1024 when
// there is no screen.
int screenWidth(const QWidget* w)
{
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

} // namespace

TFormCariHesapEkstresi3::TFormCariHesapEkstresi3(AppContext& ctx, qint64 customerNo, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_session(ctx.db, customerNo)
{
    setObjectName(QStringLiteral("TFormCariHesapEkstresi3"));
    setWindowTitle(AccountTexts::StatementTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    const int sw = screenWidth(this);
    // Cell and title sizes follow the screen width with a floor of 12: at 1920 pixels, 1920 × 8 /
    // 1000 = 15 and 1920 × 9 / 1000 = 17 with integer division.
    const int cellPt = std::max(12, sw * 8 / 1000);
    const int titlePt = std::max(12, sw * 9 / 1000);
    setStyleSheet(TouchStyle::windowSheet(cellPt));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* nameCaption = new QLabel(QStringLiteral("Müşteri Adı :"), this);
    TouchStyle::markLabel(nameCaption, "caption");
    m_name = new QLabel(m_session.customerName(), this);
    m_name->setObjectName(QStringLiteral("LabelMusteriAdi"));
    TouchStyle::markLabel(m_name, "total");
    top->addWidget(nameCaption);
    top->addWidget(m_name, 1);
    layout->addLayout(top);

    auto* filters = new QHBoxLayout;
    auto picker = [&](const QString& caption, const char* name) {
        auto* l = new QLabel(caption, this);
        TouchStyle::markLabel(l, "caption");
        filters->addWidget(l);
        auto* p = new QDateEdit(this);
        p->setObjectName(QLatin1String(name));
        p->setCalendarPopup(true);
        // Blank is both the minimum date and the current one, and the special value text is a
        // space, so a fresh picker shows empty.
        p->setMinimumDate(Blank);
        p->setSpecialValueText(QStringLiteral(" "));
        p->setDate(Blank);
        p->setMinimumHeight(TouchField);
        p->setMinimumWidth(int(150 * TouchStyle::screenScale(this)));
        p->installEventFilter(this);
        // The filter also goes on the picker's child widgets, so a press on its inner editor or
        // arrow button reaches eventFilter too.
        for (QObject* child : p->children())
            if (auto* w = qobject_cast<QWidget*>(child))
                w->installEventFilter(this);
        filters->addWidget(p);
        return p;
    };
    m_start = picker(QStringLiteral("Başlangıç "), "DateBaslangic");
    m_end = picker(QStringLiteral("Bitiş"), "DateBitis");
    auto button = [&](const QString& caption, const char* name, ButtonRole::Role role) {
        auto* b = new TouchButton(caption, this, role);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        filters->addWidget(b);
        return b;
    };
    auto* raporlaBtn = button(QStringLiteral("Raporla"), "btnRaporla", ButtonRole::Navigation);
    auto* tamamBtn = button(QStringLiteral("Tamam"), "btnTamam", ButtonRole::Confirm);
    auto* excelBtn = button(QStringLiteral("Excel"), "btnExcel", ButtonRole::Navigation);
    filters->addWidget(ScreenKeyboard::freeButton(this)); // types into the focused date
    filters->addStretch(1);
    auto* close = button(QStringLiteral("KAPAT"), "btnKapat", ButtonRole::Navigation);
    layout->addLayout(filters);

    m_model = new MovementListModel(ctx.db, MovementListModel::Layout::Statement, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    // The columns follow what is listed.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { fitColumns(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { fitColumns(); });
    TouchStyle::setupGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    QFont hf = m_grid->horizontalHeader()->font();
    hf.setPointSize(titlePt);
    m_grid->horizontalHeader()->setFont(hf);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->viewport()->installEventFilter(this);
    layout->addWidget(buildTabs(), 1);

    auto* note = new QLabel(AccountTexts::StatementNote, this);
    TouchStyle::markLabel(note, "hint");
    layout->addWidget(note);

    ActionGuard::on(raporlaBtn, &QPushButton::clicked, this, m_ctx.messages, [this] { raporla(); });
    ActionGuard::on(tamamBtn, &QPushButton::clicked, this, m_ctx.messages, [this] { tamam(); });
    ActionGuard::on(excelBtn, &QPushButton::clicked, this, m_ctx.messages, [this] { excel(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    ActionGuard::on(m_grid, &QTableView::doubleClicked, this, m_ctx.messages,
                    [this](const QModelIndex& i) { editRow(i.row()); });
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { menuAt(p); });
    PressAndHold::install(m_grid->viewport(), [this](const QPoint& p) { menuAt(p); });

    // The grid opens on the session's starting query.
    m_model->setQuery(m_session.query());
    const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(std::min(int(1000 * TouchStyle::screenScale(this)), avail.width() - 16),
           std::min(int(640 * TouchStyle::screenScale(this)), avail.height() - 40));
}

void TFormCariHesapEkstresi3::choose(QDateEdit* picker, const QDate& date)
{
    (picker == m_start ? m_startChosen : m_endChosen) = true;
    picker->setSpecialValueText(QString());
    picker->setDate(date);
}

bool TFormCariHesapEkstresi3::chosen(const QDateEdit* picker) const
{
    return picker == m_start ? m_startChosen : m_endChosen;
}

QDate TFormCariHesapEkstresi3::pickerDate(const QDateEdit* picker) const
{
    // An untouched picker holds its preset: today − 30 and today.
    if (!chosen(picker))
        return picker == m_start ? Clock::today().addDays(-30) : Clock::today();
    return picker->date();
}

bool TFormCariHesapEkstresi3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The first press on an unchosen picker or one of its children fills it with its preset date
    // before the picker handles the press.
    if (event->type() == QEvent::MouseButtonPress) {
        for (QDateEdit* p : {m_start, m_end})
            if ((watched == p || watched->parent() == p) && !chosen(p))
                choose(p, pickerDate(p));
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCariHesapEkstresi3::fitColumns()
{
    const int w = m_grid->viewport()->width();
    // The description's 21.57 is never applied; that column gets whatever width the others leave.
    const double share[] = {13.18, 10.28, 9.59, 21.57, 14.48, 14.28, 13.98};
    // Shares of the grid's width, never narrower than a title or than the
    // dates, kinds and amounts listed; the description ("Açıklama") gives
    // way and takes what is left.
    const int description = 3;
    const QFontMetrics fm(m_grid->horizontalHeader()->font());
    int used = 0;
    for (int c = 0; c < 7; ++c) {
        if (c == description)
            continue;
        const int title = fm.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
        // Each column takes the widest of its share, its title plus 16 pixels of padding, and its
        // content's size hint; at 1000 pixels column 0 gets at least int(131.8) = 131.
        const int width = std::max({int(w * share[c] / 100), title, static_cast<const QAbstractItemView*>(m_grid)->sizeHintForColumn(c)});
        m_grid->setColumnWidth(c, width);
        used += width;
    }
    const int title =
        fm.horizontalAdvance(m_model->headerData(description, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
    // When the other columns already fill the viewport, the description still keeps its title's
    // width and the columns run past the visible area.
    m_grid->setColumnWidth(description, std::max(w - used, title));
}

bool TFormCariHesapEkstresi3::tell(const StatementSession::Result& o)
{
    // A refused range sends the focus to the picker that the session's result names.
    return showOutcome(m_ctx.messages, o, [this](StatementRules::Field f) {
        if (f != StatementRules::Field::None)
            (f == StatementRules::Field::Start ? m_start : m_end)->setFocus();
    });
}

void TFormCariHesapEkstresi3::raporla()
{
    // The chosen flags go to the report along with the dates, so it can tell a preset date from a
    // picked one.
    tell(m_session.report(m_startChosen, pickerDate(m_start), m_endChosen, pickerDate(m_end), m_ctx.printSink));
}

void TFormCariHesapEkstresi3::tamam()
{
    const QDate from = pickerDate(m_start), to = pickerDate(m_end);
    // A refused range leaves the listed movements as they were.
    if (!tell(m_session.narrow(from, to)))
        return;
    m_model->setQuery(m_session.query());
    chartRangeChanged(from, to);
}

void TFormCariHesapEkstresi3::excel()
{
    SheetWriter sheet(AccountTexts::StatementTitle, SheetWriter::Mode::Streaming);
    // The session fills the sheet, and only a filled sheet is saved and opened.
    if (!tell(m_session.fillSheet(sheet)))
        return;
    DesktopFileOpener desktop;
    // A set m_opener is used in place of the desktop opener.
    showOutcome(m_ctx.messages, SheetExport::saveAndOpen(sheet, m_opener ? *m_opener : desktop).outcome);
}

void TFormCariHesapEkstresi3::editRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Only one edit window is open at a time; another double-click brings the open one forward.
    if (m_editWindow) {
        m_editWindow->raise();
        m_editWindow->activateWindow();
        return;
    }
    const auto e = m_session.editForm(m_model->movement(row).no);
    // The movement's recorded kind chooses between the collection and the payment window.
    MoneyMoveWindow* w = e.kind == AccountPostings::Kind::Collection
                             ? static_cast<MoneyMoveWindow*>(TFormTahsilat3::forMovement(m_ctx, e))
                             : TFormOdeme3::forMovement(m_ctx, e);
    m_editWindow = w;
    // A saved edit reloads the list and passes the change on through changed.
    connect(w, &MoneyMoveWindow::posted, this, [this] {
        m_model->reload();
        Q_EMIT changed();
    });
    // A removed movement closes the statement as well.
    connect(w, &MoneyMoveWindow::removed, this, &QDialog::close);
    // The statement stays disabled until the edit window is destroyed, which happens on close
    // since MoneyMoveWindow sets WA_DeleteOnClose.
    setEnabled(false);
    connect(w, &QObject::destroyed, this, [this] { setEnabled(true); });
    WindowStacking::keepAbove(w, this);
    w->show();
}

void TFormCariHesapEkstresi3::cancelRow(int row)
{
    RightsGate::run(m_ctx, this, Rights::Action::CancelMovement, [&] {
        // The row is checked inside the gate, after the rights check has let the user through.
        if (row < 0 || row >= m_model->rowCount())
            return;
        const AccountMovement m = m_model->movement(row);
        if (!tell(m_session.askCancel(m)))
            return;
        // The list reloads and changed is emitted before the result is shown, so the message
        // appears over the updated list.
        const auto cancelled = m_session.cancel(m);
        m_model->reload();
        Q_EMIT changed();
        tell(cancelled);
    });
}

void TFormCariHesapEkstresi3::retroReceipt(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    tell(m_session.retroReceipt(m_ctx.settings, m_ctx.printSink, m_model->movement(row)));
}

void TFormCariHesapEkstresi3::menuAt(const QPoint& viewportPos)
{
    const QModelIndex i = m_grid->indexAt(viewportPos);
    if (!i.isValid())
        return;
    // The pressed row is selected so the user sees which movement the menu acts on.
    m_grid->selectRow(i.row());
    TouchMenu menu(this);
    QAction* sil = menu.addAction(QStringLiteral("Sil"));
    QAction* retro = menu.addAction(QStringLiteral("Geriye Dönük Fişe Bak"));
    // A dismissed menu returns an action that matches neither entry, so nothing runs.
    QAction* chosenAction = menu.exec(m_grid->viewport()->mapToGlobal(viewportPos));
    // The row comes from the index taken before the menu opened.
    const int row = i.row();
    ActionGuard::run(m_ctx.messages, [&] {
        if (chosenAction == sil)
            cancelRow(row);
        else if (chosenAction == retro)
            retroReceipt(row);
    });
}
