/*
 * Builds and runs the search, filter, grid, totals and payment parts that the order follow-up
 * windows derive from, leaving the search itself, the clear hook and the reaction to a new current
 * row to the subclass. The constructor only sets up the window and its main layout, so a subclass
 * must call buildCommon before any other method touches a widget. Searches and filters all go
 * through setSelection, which reloads the grid and totals. Payment takes the order number set by
 * showPaymentFor, hands it to the OrderLifecycle with the typed discount, and on success calls
 * afterChange to refresh everything and clear.
 */
#include "OrderFollowUpWindow.h"
#include "widgets/WindowStacking.h"

#include "orders/OrderModels.h"
#include "OrderTouch.h"
#include "widgets/PressAndHold.h"
#include "widgets/ScannerRedirect.h"
#include "widgets/TFormCOKLUODEME.h"
#include "common/AmountLimits.h"
#include "common/Clock.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/AmountEdit.h"
#include "widgets/BusyCursor.h"
#include "widgets/TouchMenu.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TransientNotice.h"
#include "orders/OrderTexts.h"

#include <QAction>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Screen width the layout is drawn for; screenScale measures the real screen against it.
constexpr int DesignWidth = 1024;

// Reads the spin box's text without prefix or suffix; text that Money::parse rejects gives a
// default-constructed Money instead of an error.
Money spinValue(const QDoubleSpinBox* s)
{
    return Money::parse(s->cleanText()).value_or(Money());
}

} // namespace

// The selection starts as every order of this stage; nothing is loaded here because the grid and
// its model only exist after buildCommon.
OrderFollowUpWindow::OrderFollowUpWindow(AppContext& ctx, OrderSmsSender* sms, OrderStage stage,
                                         const QString& objectName, const QString& title, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_sms(sms), m_stage(stage), m_life(ctx.db, sms),
      m_selection(OrderSelection::all(stage))
{
    setObjectName(objectName);
    setWindowTitle(title);
    // Kept above its opener as its transient window, not "always on top": the
    // question and message boxes it raises must come out in front of it.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Application modal: the rest of the program takes no input while this window is open.
    setWindowModality(Qt::ApplicationModal);
    // The scale is measured on the parent when there is one, as this window is not yet shown; it
    // also sizes fields and buttons later.
    m_scale = TouchStyle::screenScale(parent ? parent : this, DesignWidth, OrderTouch::ScaleLimits);
    // The type grows with the screen, but not so far that the order grid
    // loses its last columns on a wide screen.
    setStyleSheet(TouchStyle::windowSheet(TouchStyle::pointSize(std::min(m_scale, 1.5), 12)));
    m_main = new QVBoxLayout(this);
    m_main->setContentsMargins(10, 8, 10, 8);
    m_main->setSpacing(6);
}

void OrderFollowUpWindow::buildCommon(bool digitsOnlySearch)
{
    // Search row.
    auto* search = new QHBoxLayout;
    auto field = [&](const QString& label, const QString& name, int stretch) {
        // The lambda captures the search row by reference, so each field lands in that row; the
        // height is fixed at 46 rather than scaled.
        return OrderTouch::labelledField(search, label, name, stretch, 46, this);
    };
    m_fisNo = field(QStringLiteral("Fiş No"), QStringLiteral("EditFisNo"), 2);
    m_musteriAdi = field(QStringLiteral("Müşteri Adı Soyadı"), QStringLiteral("EditMusteriAdi"), 4);
    m_telefon = field(QStringLiteral("Telefon"), QStringLiteral("EditTelefon"), 2);
    // With the validators, the receipt-number and phone fields accept digits only; otherwise any
    // text is searched.
    if (digitsOnlySearch) {
        m_fisNo->setValidator(new OrderTouch::DigitsValidator(m_fisNo));
        m_telefon->setValidator(new OrderTouch::DigitsValidator(m_telefon));
    }
    auto* temizleBtn = TouchStyle::keyButton(QStringLiteral("Temizle"), QStringLiteral("ButonTemizle"),
                                             ButtonRole::Navigation, this);
    search->addWidget(temizleBtn, 1, Qt::AlignBottom);
    m_main->addLayout(search);

    // Filter row: appointment dates and hazelnut amounts.
    auto* filters = new QHBoxLayout;
    auto* dates = new QFrame(this);
    dates->setFrameShape(QFrame::StyledPanel);
    auto* dl = new QGridLayout(dates);
    dl->setContentsMargins(6, 2, 6, 2);
    dl->setVerticalSpacing(0);
    auto* teslimat = new QLabel(QStringLiteral("Teslimat"), dates);
    teslimat->setStyleSheet(QStringLiteral("font-weight: bold;"));
    dl->addWidget(teslimat, 0, 0, 2, 1);
    // Both dates start at today; temizle later widens the start to 30 days back.
    m_tarihBas = new QDateEdit(Clock::today(), dates);
    m_tarihBit = new QDateEdit(Clock::today(), dates);
    m_tarihBas->setObjectName(QStringLiteral("DateTarihBaslangic"));
    m_tarihBit->setObjectName(QStringLiteral("DateTarihBitis"));
    for (auto* d : {m_tarihBas, m_tarihBit}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
        d->setMinimumHeight(TouchField);
        // The width follows the scale but stops at 1.3 times, e.g. 160 at scale 1.0, 208 at scale
        // 1.3 or above.
        d->setMinimumWidth(int(160 * std::min(m_scale, 1.3)));
    }
    dl->addWidget(OrderTouch::caption(QStringLiteral("Tarih Başlangıç"), dates), 0, 1);
    dl->addWidget(OrderTouch::caption(QStringLiteral("Tarih Bitiş"), dates), 0, 2);
    dl->addWidget(m_tarihBas, 1, 1);
    dl->addWidget(m_tarihBit, 1, 2);
    auto* tarihBtn = TouchStyle::keyButton(QStringLiteral("Tarih Filtrele"), QStringLiteral("ButonTarihFiltrele"),
                                           ButtonRole::Navigation, dates);
    dl->addWidget(tarihBtn, 0, 3, 2, 1);
    filters->addWidget(dates, 1);

    auto* amounts = new QFrame(this);
    amounts->setFrameShape(QFrame::StyledPanel);
    auto* al = new QGridLayout(amounts);
    al->setContentsMargins(6, 2, 6, 2);
    al->setVerticalSpacing(0);
    m_miktarBas = new QDoubleSpinBox(amounts);
    m_miktarBit = new QDoubleSpinBox(amounts);
    m_miktarBas->setObjectName(QStringLiteral("SpinMiktarBaslangic"));
    m_miktarBit->setObjectName(QStringLiteral("SpinMiktarBitis"));
    for (auto* s : {m_miktarBas, m_miktarBit}) {
        // The Turkish locale makes the spin boxes show and accept a comma as the decimal
        // separator.
        s->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        s->setDecimals(2);
        s->setSingleStep(1);
        // The upper bound is only the whole kilograms of the limit, so any fractional part of that
        // limit cannot be entered.
        s->setRange(0, double(AmountLimits::MaxKilograms.wholePart()));
        s->setAlignment(Qt::AlignRight);
        s->setMinimumHeight(TouchField);
        s->setMaximumWidth(int(96 * m_scale));
        // Typed amounts: arrows stepping one kilogram are no use to a finger.
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    for (auto [text, col] : {std::pair{QStringLiteral("Fındık Miktar Başlangıç"), 0},
                             std::pair{QStringLiteral("Fındık Miktar Bitiş"), 1}}) {
        QLabel* c = OrderTouch::caption(text, amounts);
        c->setWordWrap(true);
        al->addWidget(c, 0, col);
    }
    al->addWidget(m_miktarBas, 1, 0);
    al->addWidget(m_miktarBit, 1, 1);
    auto* miktarBtn = TouchStyle::keyButton(QStringLiteral("Fındık Miktarına Göre\r\nFiltrele"),
                                            QStringLiteral("ButonMiktarFiltrele"), ButtonRole::Navigation, amounts);
    al->addWidget(miktarBtn, 0, 2, 2, 1);
    filters->addWidget(amounts, 1);
    filters->addStretch(0);
    m_main->addLayout(filters);

    // The grids.
    auto* split = new QSplitter(Qt::Horizontal, this);
    m_grid = OrderTouch::addGroupedGrid(split, QStringLiteral("İşleme Ait Fişler"), QStringLiteral("GridFisler"));
    m_model = new OrderTableModel(this);
    m_grid->setModel(m_model);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scan while the grid has the focus (after a tap on a row) is a new
    // receipt number.
    ScannerRedirect::install(m_grid, m_fisNo, {.startOver = true, .enter = false});
    m_linesModel = new OrderLinesModel(this);
    m_linesGrid = OrderTouch::addLinesGrid(split, m_linesModel);
    // The order grid gets four parts of the width for every one the lines grid gets, and neither
    // can be collapsed to nothing.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    m_main->addWidget(split, 1);

    // Totals.
    auto* totals = new QHBoxLayout;
    m_totals = OrderTouch::makeTotalLabels(this);
    for (QLabel* l : {m_totals.count, m_totals.findik, m_totals.unpaid, m_totals.paid})
        totals->addWidget(l, 1);
    m_main->addLayout(totals);

    // Handlers.
    ActionGuard::on(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, m_ctx.messages,
                    [this] {
        showLinesOfCurrent();
        // While reload is running, the row change is reported as not the operator's, so the
        // subclass can tell a tap from a refresh.
        onCurrentChanged(!m_reloading);
    });
    // A tap on a row takes it, also when it already was the current one.
    ActionGuard::on(m_grid, &QAbstractItemView::clicked, this, m_ctx.messages,
                    [this] { onCurrentChanged(true); });
    // For a table view Qt gives this position in viewport coordinates, which is what contextMenuAt
    // maps to the screen.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { contextMenuAt(p); });
    // Press and hold on the order grid opens its menu (touch screens).
    PressAndHold::install(m_grid->viewport(), [this](const QPoint& p) {
        // Press and hold is not connected through ActionGuard::on, so the call is wrapped here to
        // get the same error handling.
        ActionGuard::run(m_ctx.messages, [&] { contextMenuAt(p); });
    });

    const QList<QPair<QLineEdit*, OrderSelection::Search>> searches{
        {m_fisNo, OrderSelection::Search::ReceiptNo},
        {m_musteriAdi, OrderSelection::Search::Name},
        {m_telefon, OrderSelection::Search::Phone}};
    for (const auto& [edit, kind] : searches) {
        ActionGuard::on(edit, &QLineEdit::returnPressed, this, m_ctx.messages,
                        [this, edit = edit, kind = kind] {
            // Enter in an empty field runs no search; it only keeps the focus there.
            const QString t = edit->text();
            if (t.isEmpty()) {
                edit->setFocus();
                return;
            }
            runSearch(kind, t);
        });
        // Only the operator's typing counts; emptying a search field clears the window.
        ActionGuard::on(edit, &QLineEdit::textEdited, this, m_ctx.messages,
                        [this, edit = edit](const QString& t) {
            if (t.isEmpty()) {
                temizle();
                edit->setFocus();
            }
        });
    }
    ActionGuard::on(m_musteriAdi, &QLineEdit::textEdited, this, m_ctx.messages,
                    [this] { OrderTouch::keepUpperCase(m_musteriAdi); });
    ActionGuard::on(temizleBtn, &QPushButton::clicked, this, m_ctx.messages, [this] {
        temizle();
        focusReceiptNo();
    });
    ActionGuard::on(tarihBtn, &QPushButton::clicked, this, m_ctx.messages, [this] {
        // The date range is added to the current selection instead of replacing it.
        setSelection(m_selection.withDeliveryDates(m_tarihBas->date(), m_tarihBit->date()));
    });
    ActionGuard::on(miktarBtn, &QPushButton::clicked, this, m_ctx.messages, [this] {
        setSelection(m_selection.withAmounts(spinValue(m_miktarBas), spinValue(m_miktarBit)));
    });

    // Every follow-up window gets the reprint entry; subclasses add theirs after it with
    // addMenuAction.
    addMenuAction(QStringLiteral("Fiş'i Tekrar Yazdır"), QStringLiteral("MenuTekrarYazdir"),
                  &OrderFollowUpWindow::reprint);
}

// Builds the payment row and returns it for the subclass to place; its fields are filled only by
// showPaymentFor and emptied by clearPayment.
QWidget* OrderFollowUpWindow::buildPaymentControls()
{
    m_paymentAmounts = new QWidget(this);
    auto* l = new QHBoxLayout(m_paymentAmounts);
    l->setContentsMargins(0, 0, 0, 0);
    auto labelled = [&](const QString& label, const QString& name, auto* e) {
        auto* box = new QVBoxLayout;
        box->setSpacing(0);
        box->addWidget(OrderTouch::caption(label, m_paymentAmounts));
        e->setObjectName(name);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumHeight(46);
        e->setMaximumWidth(int(190 * m_scale));
        box->addWidget(e);
        l->addLayout(box);
        return e;
    };
    m_alinanPara = labelled(QStringLiteral("ALINAN PARA"), QStringLiteral("EditAlinanPara"),
                            new QLineEdit(m_paymentAmounts));
    // The amount received is shown only, never typed: it is worked out from the order amount and
    // the discount.
    m_alinanPara->setReadOnly(true);
    m_indirim = labelled(QStringLiteral("İNDİRİM"), QStringLiteral("EditIndirim"), new AmountEdit(m_paymentAmounts));
    m_indirim->setMaxWholeDigits(AmountLimits::AmountDigits);
    // Every change of the discount recomputes the amount to pay; while the discount is not a valid
    // amount or no order is set, the field is left empty.
    ActionGuard::on(m_indirim, &QLineEdit::textChanged, this, m_ctx.messages, [this] {
        const std::optional<Money> shown = amountToPay();
        m_alinanPara->setText(shown ? shown->toText() : QString());
    });

    m_btnCoklu = TouchStyle::keyButton(QStringLiteral("ÇOKLU\r\nÖDEME"), QStringLiteral("ButonCokluOdeme"),
                                       ButtonRole::Payment, m_paymentAmounts);
    m_btnVeresiye = TouchStyle::keyButton(QStringLiteral("VERESİYE"), QStringLiteral("ButonVeresiye"),
                                          ButtonRole::Payment, m_paymentAmounts);
    m_btnKart = TouchStyle::keyButton(QStringLiteral("KART"), QStringLiteral("ButonKart"), ButtonRole::Payment,
                                      m_paymentAmounts);
    m_btnNakit = TouchStyle::keyButton(QStringLiteral("NAKİT"), QStringLiteral("ButonNakit"), ButtonRole::Payment,
                                       m_paymentAmounts);
    for (auto* b : {m_btnCoklu, m_btnVeresiye, m_btnKart, m_btnNakit}) {
        b->setMinimumWidth(int(100 * m_scale));
        l->addWidget(b, 1, Qt::AlignBottom);
    }
    ActionGuard::on(m_btnNakit, &QPushButton::clicked, this, m_ctx.messages,
                    [this] { pay(OrderLifecycle::Payment::Nakit); });
    ActionGuard::on(m_btnKart, &QPushButton::clicked, this, m_ctx.messages,
                    [this] { pay(OrderLifecycle::Payment::Kart); });
    ActionGuard::on(m_btnVeresiye, &QPushButton::clicked, this, m_ctx.messages,
                    [this] { pay(OrderLifecycle::Payment::Veresiye); });
    // The split payment opens a separate dialog; the payment itself is taken later, when the
    // dialog hands its parts back.
    ActionGuard::on(m_btnCoklu, &QPushButton::clicked, this, m_ctx.messages, [this] { openSplitPayment(); });
    return m_paymentAmounts;
}

void OrderFollowUpWindow::addHints(const QString& note)
{
    // The search note comes first, then the window's own note, each as a separate wrapped label at
    // the bottom of the main layout.
    for (const QString& text : {QStringLiteral("NOT: Aramak için, Enter'a Tıklayınız"), note}) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        TouchStyle::markLabel(l, "hint");
        m_main->addWidget(l);
    }
}

// Wraps a member function as an action: it is added to the window and collected in m_menuActions,
// which contextMenuAt shows in order.
QAction* OrderFollowUpWindow::addMenuAction(const QString& text, const QString& objectName,
                                            void (OrderFollowUpWindow::*slot)())
{
    auto* a = new QAction(text, this);
    a->setObjectName(objectName);
    ActionGuard::on(a, &QAction::triggered, this, m_ctx.messages, [this, slot] { (this->*slot)(); });
    addAction(a);
    m_menuActions << a;
    return a;
}

void OrderFollowUpWindow::fitToScreen()
{
    // Nearly the whole screen: on a wide screen the order grid shows every
    // column, the delivery date and the order note included, without
    // scrolling sideways.
    OrderTouch::placeCentred(this, QSize(int(1280 * m_scale), int(860 * m_scale)), true);
}

void OrderFollowUpWindow::open()
{
    show();
    // show alone may leave the window behind its opener; the stacking helper raises it, then the
    // receipt-number field takes the focus for the next scan.
    WindowStacking::bringToFront(this);
    focusReceiptNo();
}

const ServiceOrder* OrderFollowUpWindow::currentOrder() const
{
    // Without a current index the row is -1; the model's at decides what that gives, which the
    // header states as null for an empty list.
    return m_model->at(m_grid->currentIndex().row());
}

QList<int> OrderFollowUpWindow::listedNumbers() const
{
    return m_model->numbers();
}

void OrderFollowUpWindow::setSelection(const OrderSelection& s)
{
    m_selection = s;
    // The totals are computed after the grid is reloaded; showTotals then loads the lines of the
    // current order again.
    reload();
    showTotals(s);
}

void OrderFollowUpWindow::reload()
{
    // The order number of the current row is kept so the same order stays current after reloading;
    // 0 stands for none.
    const ServiceOrder* cur = currentOrder();
    const int keep = cur ? cur->hizmetNo : 0;
    m_reloading = true;
    m_model->setSelection(m_ctx.db, m_selection);
    // An order no longer listed gives a negative row, which is raised to 0, so the first row
    // becomes current.
    const int row = std::max(0, m_model->rowOf(keep));
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(row, 0));
    showLinesOfCurrent();
    // Called also when the current row did not change, so the subclass always sees the reloaded
    // order; false marks it as not the operator's.
    onCurrentChanged(false);
    m_reloading = false;
}

void OrderFollowUpWindow::showTotals(const OrderSelection& s)
{
    {
        // The busy cursor lives only in this block, so it is reset before the lines are read.
        BusyCursor busy(this);
        OrderTouch::showTotals(m_totals, s.totals(m_ctx.db));
    }
    showLinesOfCurrent();
}

void OrderFollowUpWindow::showLinesOfCurrent()
{
    const ServiceOrder* o = currentOrder();
    if (o)
        m_linesModel->setOrder(m_ctx.db, o->hizmetNo);
    else
        m_linesModel->clear();
}

void OrderFollowUpWindow::temizle()
{
    // Temizle sets the date filter to the last 30 days, clears the searches and amounts, and runs
    // the subclass hook before listing every order of the stage again.
    m_tarihBas->setDate(Clock::today().addDays(-30));
    m_tarihBit->setDate(Clock::today());
    m_fisNo->clear();
    m_musteriAdi->clear();
    m_telefon->clear();
    m_miktarBas->setValue(0);
    m_miktarBit->setValue(0);
    onTemizle();
    setSelection(OrderSelection::all(m_stage));
}

// The signal goes first so the main window's load panel reflects the changed order; reload then
// reads the changed data, and temizle lists everything of the stage again.
void OrderFollowUpWindow::afterChange()
{
    Q_EMIT loadPanelRefreshNeeded();
    reload();
    temizle();
    focusReceiptNo();
}

void OrderFollowUpWindow::focusReceiptNo()
{
    m_fisNo->setFocus();
}

void OrderFollowUpWindow::showPaymentFor(const ServiceOrder& o)
{
    // The order number is set before the discount is cleared, so the textChanged handler already
    // works on this order's amount.
    m_payOrderNo = o.hizmetNo;
    m_undiscounted = o.tutar;
    // The amount is written directly as well, because clearing a discount field that is already
    // empty emits no textChanged.
    m_alinanPara->setText(o.tutar.toText());
    m_indirim->clear();
}

void OrderFollowUpWindow::clearPayment()
{
    // The undiscounted amount is reset before the discount is cleared, so the textChanged handler
    // leaves the amount received empty.
    m_alinanPara->clear();
    m_undiscounted.reset();
    m_indirim->clear();
}

std::optional<Money> OrderFollowUpWindow::amountToPay() const
{
    // With no order set there is nothing to pay; otherwise an empty discount counts as zero.
    if (!m_undiscounted)
        return std::nullopt;
    return OrderLifecycle::amountAfterDiscount(*m_undiscounted, m_indirim->valueOrZero());
}

void OrderFollowUpWindow::pay(OrderLifecycle::Payment kind)
{
    // 0 means the payment controls were never set up for an order, so the button does nothing.
    if (!m_payOrderNo)
        return;
    const int no = m_payOrderNo;
    const std::optional<Money> discount = m_indirim->valueOrZero();
    // The lambda gets the operator's answer and passes it to takePayment; on success a paid notice
    // is shown and the window refreshes and clears, otherwise focus returns for the next scan.
    if (askThenRun(m_ctx.messages,
                   [&](bool yes) { return m_life.takePayment(no, kind, discount, m_stage, yes); })) {
        TransientNotice::show(this, OrderTexts::paidNotice(no));
        afterChange();
    } else {
        focusReceiptNo();
    }
}

void OrderFollowUpWindow::openSplitPayment()
{
    if (!m_payOrderNo)
        return;
    // The customer name is read once and captured by value; an order not found gives an empty
    // name.
    const auto order = ServiceOrder::byNo(m_ctx.db, m_payOrderNo);
    const QString customer = order ? order->musteriAdi : QString();
    const std::optional<Money> total = amountToPay();
    // The amount after the discount is given to the dialog twice; it is empty while the discount
    // is not valid.
    auto* d = new TFormCOKLUODEME(TFormCOKLUODEME::Variant::OrderPayment, total, total,
                                  [customer] { return customer; }, m_ctx.messages, this);
    ActionGuard::on(d, &TFormCOKLUODEME::handBack, this, m_ctx.messages,
                    [this](const SplitResult& parts) { splitHandedBack(parts); });
    d->open();
}

void OrderFollowUpWindow::splitHandedBack(const SplitResult& parts)
{
    // The hand-back comes after the dialog, so the order is checked again and the discount is read
    // as it stands then.
    if (!m_payOrderNo)
        return;
    const int no = m_payOrderNo;
    const std::optional<Money> discount = m_indirim->valueOrZero();
    if (askThenRun(m_ctx.messages,
                   [&](bool yes) { return m_life.takeSplitPayment(no, parts, discount, m_stage, yes); })) {
        TransientNotice::show(this, OrderTexts::paidNotice(no));
        afterChange();
    }
}

void OrderFollowUpWindow::reprint()
{
    if (const ServiceOrder* o = currentOrder()) {
        const int no = o->hizmetNo;
        // The paid-in notice shows only when showOutcome returns true for the reprint's outcome;
        // the order is the current grid row, not the one set for payment.
        if (showOutcome(m_ctx.messages, m_life.reprint(no, m_ctx.settings, m_ctx.printSink)))
            TransientNotice::show(this, OrderTexts::printedNotice(no));
    }
}

void OrderFollowUpWindow::contextMenuAt(const QPoint& viewportPos)
{
    // An empty list shows no menu.
    if (m_model->rowCount() == 0)
        return;
    TouchMenu menu(this);
    for (QAction* a : m_menuActions)
        menu.addAction(a);
    // The menu runs modally at the touched or clicked point, mapped from the viewport to the
    // screen.
    menu.exec(m_grid->viewport()->mapToGlobal(viewportPos));
}
