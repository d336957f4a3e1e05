/*
 * Runs the retail sales counter. The window holds multiplier buttons, the barcode, product and
 * customer fields, the cart grid over the PosSession's model, payment buttons, two pages of 32
 * quick-sale buttons, and a column of line and sale actions. Almost every action asks the
 * PosSession, which returns a PosOutcome; showOutcome shows its message, redraws the total and
 * moves the caret, and focus goes back to the barcode field so scans land there. Paying runs pay,
 * the opening-float prompt, payAfterFloat, receiptStep and finishSale in that order. Windows from
 * openOwned disable the counter until they are destroyed, and closing the counter closes them and
 * empties the cart.
 */
#include "TFormUrunSatis.h"

#include <algorithm>

#include "QuickSaleButton.h"
#include "TFormBeklemeyeAlma2.h"
#include "TFormDialog.h"
#include "TFormINDIRIMLER.h"
#include "TFormFiyatGor.h"
#include "cash/OpeningFloatPrompt.h"
#include "widgets/TFormCOKLUODEME.h"
#include "retail/SaleReceipt.h"
#include "TFormURUN_LISTESI2.h"
#include "TFormFIS_LISTESI.h"
#include "TformUrunSatisIptali.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchMenu.h"
#include "widgets/WindowStacking.h"
#include "retail/KeyboardLookups.h"
#include "accounts/TFormCARI_LISTESI.h"
#include "common/Messages.h"
#include "data/Database.h"
#include "AppContext.h"
#include "retail/QuickButtons.h"
#include "retail/RetailTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/PressAndHold.h"
#include "widgets/ScaleButton.h"
#include "widgets/ScannerRedirect.h"
#include "widgets/TFormTUTARGIR.h"
#include "widgets/TouchButton.h"
#include "widgets/TransientNotice.h"
#include "widgets/TouchStyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Eight rows of four on each page; across the two pages the buttons from FirstQuickButton on
// number 64.
constexpr int ButtonsPerPage = 32;
constexpr int QuickColumns = 4;

// A TouchButton with the given role and object name; buttons whose name is set later get "" here.
TouchButton* touch(const QString& caption, const char* name, ButtonRole::Role role, QWidget* parent)
{
    auto* b = new TouchButton(caption, parent, role);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A text field at the touch button height with a 16 pt font.
QLineEdit* entry(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(TouchMetrics::ButtonHeight);
    QFont f = e->font();
    f.setPointSize(16);
    e->setFont(f);
    return e;
}

} // namespace

TFormUrunSatis::TFormUrunSatis(AppContext& ctx, Tone& tone, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx),
      m_session(std::make_unique<PosSession>(ctx.db, ctx.settings, tone, ctx.db.workstation())), m_board(ctx.db)
{
    setObjectName(QStringLiteral("TFormUrunSatis"));
    setWindowTitle(RetailTexts::WindowCaption);
    buildLayout();
    // On a large screen the buttons' text grows with it, as the main
    // window's does.
    if (const double scale = TouchStyle::screenScale(this, 1280); scale > 1.0)
        for (QPushButton* b : findChildren<QPushButton*>())
            if (const QVariant base = b->property("tabanPt"); base.isValid()) {
                QFont f = b->font();
                f.setPointSize(qRound(base.toInt() * scale));
                b->setFont(f);
            }
    // Both read the database, so they run through ActionGuard, as the button actions here do.
    ActionGuard::run(ctx.messages, [this] {
        fillQuickButtons();
        updateHoldCaption();
    });
    // The total and the selection start from whatever the session already holds.
    showTotal();
    selectLastLine();
    // A keyboard-wedge scanner types digits and Enter wherever the focus is:
    // when it is not in one of the text fields, the scan goes to the barcode.
    ScannerRedirect::install(this, m_barcode);

    // The whole work area of the screen.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    m_barcode->setFocus();
}

// Owned windows are not Qt children of this window, so they are deleted here. A QPointer already
// cleared by its window's destruction gives nullptr, and deleting that does nothing.
TFormUrunSatis::~TFormUrunSatis()
{
    for (const QPointer<QWidget>& w : std::as_const(m_owned))
        delete w.data();
}

void TFormUrunSatis::buildLayout()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(6);

    // Multipliers and their pages.
    auto* top = new QHBoxLayout;
    // The first page's caption count sets how many multiplier buttons exist. nextMultiplierPage
    // writes captions[i] into each button, so every page needs at least as many captions.
    const QStringList captions = PosSession::multiplierPage(0);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = touch(captions[i], "", ButtonRole::None, this);
        b->setObjectName(QStringLiteral("btnCarpan%1").arg(i + 1));
        // The button's current text is the multiplier that gets set, so after a page change the
        // same button sets that page's value.
        ActionGuard::on(b, &QPushButton::clicked, this, m_ctx.messages, [this, b] {
            m_session->setMultiplier(b->text());
            m_barcode->setFocus();
        });
        m_multipliers << b;
        top->addWidget(b);
    }
    auto* next = touch(QStringLiteral("»"), "btnCarpanSayfa", ButtonRole::Navigation, this);
    connect(next, &QPushButton::clicked, this, &TFormUrunSatis::nextMultiplierPage);
    top->addWidget(next);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildEntryArea());
    left->addWidget(buildCartArea(), 1);
    // The left part, the quick panel and the side column share the width 11 : 8 : 2.
    body->addLayout(left, 11);
    body->addWidget(buildQuickPanel(), 8);
    body->addWidget(buildSideColumn(), 2);
    root->addLayout(body, 1);
}

QWidget* TFormUrunSatis::buildEntryArea()
{
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    Messages& msg = m_ctx.messages;

    m_barcode = entry("seriNumarasi", w);
    auto* keypad = touch(QStringLiteral("TUŞ"), "btnBarkodTus", ButtonRole::Navigation, w);
    g->addWidget(new QLabel(QStringLiteral("BARKOD :"), w), 0, 0);
    g->addWidget(m_barcode, 0, 1);
    // The keypad button spans columns 2 and 3, as wide as the two buttons on each row below.
    g->addWidget(keypad, 0, 2, 1, 2);
    ActionGuard::on(m_barcode, &QLineEdit::returnPressed, this, msg, [this] { barcodeEnter(); });
    ActionGuard::on(keypad, &QPushButton::clicked, this, msg, [this] { openBarcodeKeypad(); });
    // A long press (or right click) types the barcode on the on-screen keyboard.
    keypad->setContextMenuPolicy(Qt::CustomContextMenu);
    ActionGuard::on(keypad, &QWidget::customContextMenuRequested, this, msg, [this] { openKeyboard(PosField::Barcode); });

    m_productName = entry("urunAdi", w);
    auto* stock = touch(QStringLiteral("Stok\r\nListesi"), "btnStokListesi", ButtonRole::Navigation, w);
    auto* kb1 = touch(QStringLiteral("KLAVYE"), "btnKlavyeStok", ButtonRole::Navigation, w);
    g->addWidget(new QLabel(QStringLiteral("STOK ADI :"), w), 1, 0);
    g->addWidget(m_productName, 1, 1);
    g->addWidget(stock, 1, 2);
    g->addWidget(kb1, 1, 3);
    ActionGuard::on(m_productName, &QLineEdit::returnPressed, this, msg, [this] { productNameEnter(); });
    ActionGuard::on(stock, &QPushButton::clicked, this, msg, [this] { openProductPicker(0); });
    ActionGuard::on(kb1, &QPushButton::clicked, this, msg, [this] { openKeyboard(PosField::ProductName); });

    m_customer = entry("comboMusteriAdi", w);
    auto* cari = touch(QStringLiteral("Cari\r\nListesi"), "btnCariListesi", ButtonRole::Navigation, w);
    auto* kb2 = touch(QStringLiteral("KLAVYE"), "btnKlavyeCari", ButtonRole::Navigation, w);
    g->addWidget(new QLabel(QStringLiteral("CARİ ADI :"), w), 2, 0);
    g->addWidget(m_customer, 2, 1);
    g->addWidget(cari, 2, 2);
    g->addWidget(kb2, 2, 3);
    // textChanged also fires on setText, which is why setCustomerField raises m_settingCustomer
    // around its own writes.
    ActionGuard::on(m_customer, &QLineEdit::textChanged, this, msg,
                    [this](const QString& t) { customerEdited(t); });
    ActionGuard::on(cari, &QPushButton::clicked, this, msg, [this] { openCustomerPicker(QString()); });
    ActionGuard::on(kb2, &QPushButton::clicked, this, msg, [this] { openKeyboard(PosField::Customer); });

    // Never added to the grid and kept hidden: it only holds the chosen customer's number as text.
    m_customerNo = new QLabel(w);
    m_customerNo->setObjectName(QStringLiteral("musterino"));
    m_customerNo->hide();
    g->setColumnStretch(1, 1);
    return w;
}

QWidget* TFormUrunSatis::buildCartArea()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    Messages& msg = m_ctx.messages;

    m_grid = new QTableView(w);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The grid shows the session's line model directly, so session changes appear without copying.
    m_grid->setModel(&m_session->model());
    TouchStyle::setupGrid(m_grid);
    m_grid->setFocusPolicy(Qt::NoFocus); // a tap selects a line; scans stay in the barcode field
    auto* h = m_grid->horizontalHeader();
    h->setStretchLastSection(false);
    // Column 1 takes the spare width; columns 0, 2, 3 and 4 fit their content.
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int c : {0, 2, 3, 4})
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // A changed quantity, price or amount widens its column at once, so a
    // figure is never shown cut.
    auto refit = [this] {
        for (int c : {0, 2, 3, 4})
            m_grid->resizeColumnToContents(c);
    };
    connect(&m_session->model(), &QAbstractItemModel::dataChanged, m_grid, refit);
    connect(&m_session->model(), &QAbstractItemModel::rowsInserted, m_grid, refit);
    connect(&m_session->model(), &QAbstractItemModel::modelReset, m_grid, refit);
    v->addWidget(m_grid, 1);
    // Discounts and an exchange credit: what makes the total differ from the lines.
    m_discountCaption = new QLabel(w);
    m_discountCaption->setObjectName(QStringLiteral("labelIndirim"));
    m_discountCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_discountCaption->setWordWrap(true);
    m_discountCaption->hide();
    v->addWidget(m_discountCaption);

    auto* row = new QHBoxLayout;
    m_total = new QLabel(QStringLiteral("0,00"), w);
    m_total->setObjectName(QStringLiteral("labelToplamTutar"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(1); // a long figure never widens the window
    m_total->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont tf = m_total->font();
    tf.setPointSize(28);
    tf.setBold(true);
    m_total->setFont(tf);
    TouchStyle::markLabel(m_total, "total");
    m_priceCheck = touch(RetailTexts::PriceCheckOff, "btnFiyatGor", ButtonRole::None, w);
    auto* discount = touch(QStringLiteral("İNDİRİM"), "btnIndirim", ButtonRole::None, w);
    ActionGuard::on(discount, &QPushButton::clicked, this, msg, [this] { openDiscounts(); });
    m_secondPrice = touch(RetailTexts::SecondPriceOff, "btnIkinciFiyat", ButtonRole::None, w);
    row->addWidget(m_total, 3);
    row->addWidget(m_priceCheck, 1);
    row->addWidget(discount, 1);
    row->addWidget(m_secondPrice, 1);
    v->addLayout(row);
    connect(m_priceCheck, &QPushButton::clicked, this, &TFormUrunSatis::togglePriceCheck);
    ActionGuard::on(m_secondPrice, &QPushButton::clicked, this, msg, [this] { toggleSecondPrice(); });

    auto* pay = new QGridLayout;
    // Row 0 holds three buttons spanning two of six columns each; row 1 holds two buttons spanning
    // three.
    const struct {
        const char* caption;
        const char* name;
        int r, c, span;
        SaleMode mode;
    } payments[] = {{"NAKİT", "btnNakit", 0, 0, 2, SaleMode::Nakit},
                    {"KART", "btnKart", 0, 2, 2, SaleMode::Kart},
                    {"VERESİYE", "btnVeresiye", 0, 4, 2, SaleMode::Veresiye},
                    {"ÇOKLU ÖDEME", "btnCokluOdeme", 1, 0, 3, SaleMode::Coklu},
                    {"İNTERNET SATIŞI", "btnInternetSatis", 1, 3, 3, SaleMode::Internet}};
    for (const auto& p : payments) {
        auto* b = touch(QString::fromUtf8(p.caption), p.name, ButtonRole::Payment, w);
        const SaleMode mode = p.mode;
        // Each button captures its own mode by value, and its click goes to pay.
        ActionGuard::on(b, &QPushButton::clicked, this, msg, [this, mode] { this->pay(mode); });
        pay->addWidget(b, p.r, p.c, 1, p.span);
    }
    v->addLayout(pay);
    return w;
}

QWidget* TFormUrunSatis::buildQuickPanel()
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("hizliButonlar"));
    // Never smaller than the other buttons' text.
    const int fontSize = std::max(
        QuickButtons::captionFontSize(
            QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 1024),
        TouchMetrics::MinimumPointSize);
    for (int page = 0; page < 2; ++page) {
        auto* p = new QWidget(m_pages);
        auto* g = new QGridLayout(p);
        g->setContentsMargins(0, 0, 0, 0);
        g->setSpacing(4);
        for (int i = 0; i < ButtonsPerPage; ++i) {
            // Buttons are numbered across both pages: page 1, i = 5 is FirstQuickButton + 37.
            const int n = Products::FirstQuickButton + page * ButtonsPerPage + i;
            auto* b = new QuickSaleButton(p);
            b->setObjectName(QStringLiteral("hizliButon%1").arg(n));
            // NoFocus keeps the caret in the barcode field when a quick button is tapped.
            b->setFocusPolicy(Qt::NoFocus);
            b->setMinimumHeight(TouchMetrics::ButtonHeight);
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
            QFont f = b->font();
            f.setPointSize(fontSize);
            f.setBold(true);
            b->setFont(f);
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QPushButton::clicked, this,
                    [this, n] { ActionGuard::run(m_ctx.messages, [&] { quickButtonTouched(n); }); });
            // Right click and press-and-hold open the same menu at the touched point, mapped to
            // screen coordinates.
            const auto menuAt = [this, n, b](const QPoint& at) { quickButtonMenu(n, b->mapToGlobal(at)); };
            connect(b, &QWidget::customContextMenuRequested, this, menuAt);
            PressAndHold::install(b, menuAt);
            // Button i sits at row i / 4, column i % 4, so i = 13 goes to row 3, column 1.
            g->addWidget(b, i / QuickColumns, i % QuickColumns);
            // m_quick is in button-number order, which quickButton relies on when it indexes by n
            // - FirstQuickButton.
            m_quick << b;
        }
        m_pages->addWidget(p);
    }
    // With page 2 in front, the side column shows only the "1. SAYFA" switch, which is why m_page2
    // is hidden below.
    m_pages->setCurrentIndex(1); // page 2 in front at opening
    return m_pages;
}

QWidget* TFormUrunSatis::buildSideColumn()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    Messages& msg = m_ctx.messages;
    auto* close = touch(QStringLiteral("KAPAT"), "btnKapat", ButtonRole::Destructive, w);
    auto* cancel = touch(QStringLiteral("SATIŞ\r\nİPTAL"), "btnSatisIptal", ButtonRole::Destructive, w);
    auto* quantity = touch(QStringLiteral("SATIR\r\nMİKTARI"), "btnSatirMiktari", ButtonRole::None, w);
    // "TARTI": the selected line of a product sold by weight takes the
    // scale's weight as its quantity (there only while a scale is configured).
    auto* tarti = new ScaleButton(m_ctx.scale, w);
    tarti->setSizePolicy(quantity->sizePolicy()); // the column's width, as its neighbours
    // The row is kept in m_weighedRow because the weight arrives later through weighed. Weighing
    // starts only when canWeighLine answers Changed; otherwise the refusal is shown and false is
    // returned.
    tarti->setBeforeWeighing([this] {
        m_weighedRow = currentRow();
        const PosOutcome allowed = m_session->canWeighLine(m_weighedRow);
        if (allowed.kind == PosOutcome::Kind::Changed)
            return true;
        showOutcome(allowed);
        return false;
    });
    ActionGuard::on(tarti, &ScaleButton::weighed, this, msg, [this](const WeighingOutcome& o) {
        // A weighing not taken only shows its message, through the free showOutcome, without
        // redrawing the total or moving the caret.
        if (!o.taken()) {
            ::showOutcome(m_ctx.messages, o.outcome);
            return;
        }
        // The weight in kilograms goes to the row kept before weighing, not to the current one.
        const PosOutcome changed = m_session->setLineWeighed(m_weighedRow, o.kilograms);
        showOutcome(changed);
        if (!changed.notice.isEmpty())
            TransientNotice::show(this, changed.notice);
    });
    auto* remove = touch(QStringLiteral("SATIR\r\nSİL"), "btnSatirSil", ButtonRole::Destructive, w);
    auto* price = touch(QStringLiteral("SATIR\r\nFİYATI"), "btnSatirFiyati", ButtonRole::None, w);
    auto* iade = touch(QStringLiteral("İADE"), "btnIade", ButtonRole::None, w);
    auto* fisList = touch(QStringLiteral("FİŞ\r\nLİSTESİ"), "btnFisListesi", ButtonRole::None, w);
    m_hold = touch(RetailTexts::HoldEmpty, "btnMusteriBeklet", ButtonRole::None, w);
    ActionGuard::on(iade, &QPushButton::clicked, this, msg, [this] { openReturns(); });
    ActionGuard::on(fisList, &QPushButton::clicked, this, msg, [this] { openReceiptList(); });
    ActionGuard::on(m_hold, &QPushButton::clicked, this, msg, [this] { openHolds(); });
    m_page1 = touch(QStringLiteral("1. SAYFA"), "btnSayfa1", ButtonRole::Navigation, w);
    m_page2 = touch(QStringLiteral("2. SAYFA"), "btnSayfa2", ButtonRole::Navigation, w);
    m_page2->hide();
    for (QPushButton* b : std::initializer_list<QPushButton*>{close, cancel, quantity, tarti, remove, price, iade,
                                                              fisList, m_hold, m_page1, m_page2})
        v->addWidget(b);
    v->addStretch();

    // Goes through closeEvent, which closes the owned windows and empties the cart.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    ActionGuard::on(cancel, &QPushButton::clicked, this, msg, [this] { emptySale(); });
    ActionGuard::on(quantity, &QPushButton::clicked, this, msg, [this] { openLineKeypad(false); });
    ActionGuard::on(price, &QPushButton::clicked, this, msg, [this] { openLineKeypad(true); });
    ActionGuard::on(remove, &QPushButton::clicked, this, msg, [this] {
        // Deletes the current row, or the last line when none is selected; after a change the last
        // line is selected again.
        const PosOutcome o = m_session->deleteLine(currentRow());
        showOutcome(o);
        if (o.kind == PosOutcome::Kind::Changed)
            selectLastLine();
    });
    connect(m_page1, &QPushButton::clicked, this, [this] { showQuickPage(1); });
    connect(m_page2, &QPushButton::clicked, this, [this] { showQuickPage(2); });
    return w;
}

QPushButton* TFormUrunSatis::quickButton(int n) const
{
    // Numbers outside the built buttons give nullptr.
    const int i = n - Products::FirstQuickButton;
    return i >= 0 && i < m_quick.size() ? m_quick.at(i) : nullptr;
}

int TFormUrunSatis::quickPage() const
{
    // Callers see pages 1 and 2; the stack holds them at 0 and 1.
    return m_pages->currentIndex() + 1;
}

void TFormUrunSatis::showQuickPage(int page)
{
    m_pages->setCurrentIndex(page - 1);
    // The visible switch is the one that shows the other page.
    m_page1->setVisible(page == 2);
    m_page2->setVisible(page == 1);
    m_barcode->setFocus();
}

void TFormUrunSatis::fillQuickButtons()
{
    // Walks every number from FirstQuickButton to LastQuickButton, so each number must have a
    // built button. A button with no product gets an empty caption.
    const QMap<int, Product> assigned = m_board.assigned();
    for (int n = Products::FirstQuickButton; n <= Products::LastQuickButton; ++n) {
        QPushButton* b = quickButton(n);
        const auto it = assigned.find(n);
        if (it == assigned.end()) {
            b->setText(QString());
            continue;
        }
        if (!it->picture.isEmpty()) {
            const QPixmap pic(it->picture);
            if (!pic.isNull()) { // an unreadable picture is ignored
                b->setIcon(QIcon(pic));
                b->setIconSize(QSize(40, 40));
            }
        }
        // The colour is kept in the "renk" property, which the style loop below reads. A colour
        // QuickButtons does not know leaves the property as it was.
        if (const std::optional<QColor> c = QuickButtons::colour(it->colour))
            b->setProperty("renk", c->name());
        // The caption shows the first or the second price, following the session's mode.
        b->setText(TouchButton::displayText(QuickButtons::caption(*it, m_session->secondPrice())));
    }
    for (QPushButton* b : std::as_const(m_quick)) {
        // Every button is styled, assigned or not. The pressed colour is darker(140), the colour's
        // value divided by 1.4, so a value of 210 shows as 150 when pressed.
        const QColor c(b->property("renk").toString().isEmpty() ? QuickButtons::defaultColour().name()
                                                                : b->property("renk").toString());
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; }"
                                        "QPushButton:pressed { background: %2; }")
                             .arg(c.name(), c.darker(140).name()));
    }
}

void TFormUrunSatis::refillQuickCaptions()
{
    // Only assigned buttons' captions are rewritten, as after a price-mode switch; icons and
    // colours stay.
    const QMap<int, Product> assigned = m_board.assigned();
    for (auto it = assigned.begin(); it != assigned.end(); ++it)
        quickButton(it.key())->setText(TouchButton::displayText(QuickButtons::caption(*it, m_session->secondPrice())));
}

void TFormUrunSatis::showTotal()
{
    m_total->setText(m_session->total().toText());
    const QString caption = m_session->discountCaption();
    m_discountCaption->setText(caption);
    // The discount line is hidden when the session gives no caption.
    m_discountCaption->setVisible(!caption.isEmpty());
}

void TFormUrunSatis::selectLastLine()
{
    const int n = m_session->lines().size();
    // An empty cart selects nothing.
    if (n > 0) {
        m_grid->selectRow(n - 1);
        m_grid->scrollToBottom();
    }
}

int TFormUrunSatis::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    if (i.isValid())
        return i.row();
    // Without a current grid index the last line is used: three lines and no selection give 2, and
    // an empty cart gives -1.
    return m_session->lines().isEmpty() ? -1 : int(m_session->lines().size()) - 1;
}

void TFormUrunSatis::focusField(PosField f)
{
    switch (f) {
    case PosField::Barcode: m_barcode->setFocus(); break;
    case PosField::ProductName: m_productName->setFocus(); break;
    case PosField::Customer: m_customer->setFocus(); break;
    }
}

void TFormUrunSatis::showOutcome(const PosOutcome& o)
{
    ::showOutcome(m_ctx.messages, o.outcome);
    showTotal();
    // The caret moves after a refusal or a change; a notice leaves it.
    if (o.isRefused() || o.kind == PosOutcome::Kind::Changed)
        focusField(o.outcome.focus);
}

void TFormUrunSatis::barcodeEnter()
{
    const QString text = m_barcode->text();
    // An empty field is ignored; otherwise the field is emptied right after the scan, before its
    // result is shown.
    if (text.isEmpty())
        return;
    const PosOutcome o = m_session->scanBarcode(text);
    m_barcode->clear();
    // A price check adds no line: the price window opens without blocking, the button goes back to
    // its off caption, and the total is not redrawn.
    if (o.kind == PosOutcome::Kind::PriceCheck) {
        m_priceCheck->setText(TouchButton::displayText(RetailTexts::PriceCheckOff));
        auto* w = new TFormFiyatGor(o.product->name, o.price.toText(), this);
        connect(w, &QDialog::finished, this, [this] {
            m_barcode->clear();
            m_barcode->setFocus();
        });
        w->show();
        return;
    }
    showOutcome(o);
    if (o.kind == PosOutcome::Kind::LineAdded)
        selectLastLine();
    m_barcode->setFocus();
}

void TFormUrunSatis::productNameEnter()
{
    const PosOutcome o = m_session->enterProductName(m_productName->text());
    // When nothing was done and there is no message, the typed name stays in place; any other
    // outcome clears it first.
    if (o.kind == PosOutcome::Kind::Nothing && o.outcome.isDone())
        return;
    m_productName->clear();
    showOutcome(o);
    if (o.kind == PosOutcome::Kind::LineAdded) {
        selectLastLine();
        // Focus goes back to the barcode only after a line was added; otherwise the focus
        // showOutcome chose stays.
        m_barcode->setFocus();
    }
}

void TFormUrunSatis::setCustomerField(const QString& name, qint64 no)
{
    // The flag stops customerEdited from reacting to this setText; a number of 0 leaves the number
    // label empty.
    m_settingCustomer = true;
    m_customer->setText(name);
    m_settingCustomer = false;
    m_customerNo->setText(no ? QString::number(no) : QString());
}

void TFormUrunSatis::customerEdited(const QString& text)
{
    // While the on-screen keyboard types the name, the choice waits for its close.
    if (m_settingCustomer || m_keyboardOnCustomer)
        return;
    // The session decides from the text. A single match rewrites the field with its name and
    // number; a clearing empties both and shows why; several matches open the picker searched by
    // the typed text; anything else only updates the number.
    const PosOutcome o = m_session->customerTextChanged(text);
    switch (o.kind) {
    case PosOutcome::Kind::CustomerChosen: setCustomerField(m_session->customerName(), m_session->customerNo()); break;
    case PosOutcome::Kind::CustomerCleared:
        setCustomerField(QString(), 0);
        ::showOutcome(m_ctx.messages, o.outcome);
        m_customer->setFocus();
        break;
    case PosOutcome::Kind::CustomerAmbiguous:
        m_customerNo->clear();
        openCustomerPicker(text);
        break;
    default: m_customerNo->setText(m_session->customerNo() ? QString::number(m_session->customerNo()) : QString());
    }
}

void TFormUrunSatis::openCustomerPicker(const QString& name, QWidget* over)
{
    // When over is given, the picker opens above that window, as for the split-payment dialog;
    // otherwise it opens above the counter.
    auto* picker = new TFormCARI_LISTESI(m_ctx, over ? over : this);
    connect(picker, &TFormCARI_LISTESI::customerPicked, this, [this](const Customer& c) {
        ::showOutcome(m_ctx.messages, m_session->pickCustomer(c).outcome);
        setCustomerField(m_session->customerName(), m_session->customerNo());
        m_barcode->setFocus();
    });
    if (!name.isEmpty())
        picker->searchName(name);
    picker->show();
}

void TFormUrunSatis::openProductPicker(int quickButton)
{
    // quickButton 0 sends the pick to the cart; any other number puts the product on that button.
    auto* picker = new TFormURUN_LISTESI2(m_ctx, quickButton, this);
    connect(picker, &TFormURUN_LISTESI2::productPicked, this, [this](const Product& p, int n) {
        ActionGuard::run(m_ctx.messages, [&] { productPicked(p, n); });
    });
    connect(picker, &QDialog::finished, this, [this] { m_barcode->setFocus(); });
    picker->show();
}

void TFormUrunSatis::productPicked(const Product& p, int n)
{
    if (n == 0) {
        const PosOutcome o = m_session->addProduct(p);
        showOutcome(o);
        if (o.kind == PosOutcome::Kind::LineAdded)
            selectLastLine();
        return;
    }
    // put gives back a button number. When it names a built button, that button's caption is
    // emptied; a number outside the range gives nullptr and nothing changes.
    const int before = m_board.put(p, n);
    if (QPushButton* old = quickButton(before))
        old->setText(QString());
    // The first price, whatever the mode, until the next opening.
    quickButton(n)->setText(TouchButton::displayText(QuickButtons::caption(p, false)));
}

void TFormUrunSatis::openLineKeypad(bool price)
{
    const int row = currentRow();
    // Only a Changed answer opens the keypad; a refusal is shown instead.
    const PosOutcome allowed = m_session->canEditLine(row);
    if (allowed.kind != PosOutcome::Kind::Changed) {
        showOutcome(allowed);
        return;
    }
    // The line's id is kept rather than its row, since lines may move while the keypad is open.
    const qint64 lineId = m_session->lines().at(row).id;
    auto* pad = new TFormTUTARGIR(price ? TFormTUTARGIR::Mode::PosPrice : TFormTUTARGIR::Mode::PosQuantity,
                                  m_ctx.messages, this);
    connect(pad, &TFormTUTARGIR::delivered, this, [this, price, lineId](Money value) {
        ActionGuard::run(m_ctx.messages, [&] {
            // The line the keypad was opened for, wherever it is now.
            int at = -1;
            // If several lines carry the id, the last one is changed; if none does any more, the
            // value is dropped.
            for (int i = 0; i < m_session->lines().size(); ++i)
                if (m_session->lines().at(i).id == lineId)
                    at = i;
            if (at < 0)
                return;
            showOutcome(price ? m_session->setLinePrice(at, value) : m_session->setLineQuantity(at, value));
            selectLastLine();
        });
    });
    pad->show();
}

void TFormUrunSatis::openBarcodeKeypad()
{
    auto* pad = new TFormTUTARGIR(TFormTUTARGIR::Mode::PosBarcode, m_ctx.messages, this);
    // The keyed digits are put in the barcode field and handled as a scan.
    connect(pad, &TFormTUTARGIR::digitsDelivered, this, [this](const QString& digits) {
        m_barcode->setText(digits);
        ActionGuard::run(m_ctx.messages, [&] { barcodeEnter(); });
    });
    pad->show();
}

void TFormUrunSatis::quickButtonTouched(int n)
{
    bool empty = false;
    // touchQuickButton sets empty for a button with no product. The empty-button question is then
    // asked, and a true answer opens the picker for this number.
    const PosOutcome o = m_session->touchQuickButton(n, &empty);
    if (empty) {
        if (::showOutcome(m_ctx.messages, QuickButtonBoard::emptyButtonQuestion()))
            openProductPicker(n);
        return;
    }
    showOutcome(o);
    if (o.kind == PosOutcome::Kind::LineAdded)
        selectLastLine();
    m_barcode->setFocus();
}

void TFormUrunSatis::quickButtonMenu(int n, const QPoint& globalPos)
{
    TouchMenu menu(this);
    QFont f = menu.font();
    f.setPointSize(14);
    menu.setFont(f);
    QAction* add = menu.addAction(RetailTexts::QuickButtonAdd);
    QAction* remove = menu.addAction(RetailTexts::QuickButtonRemove);
    // exec blocks until a choice is made; dismissing the menu gives nullptr and nothing is done.
    QAction* chosen = menu.exec(globalPos);
    ActionGuard::run(m_ctx.messages, [&] {
        // Adding empties the button on the board and on screen before the picker fills it.
        if (chosen == add) {
            m_board.clear(n);
            quickButton(n)->setText(QString());
            openProductPicker(n);
        } else if (chosen == remove) {
            // takeOff may answer with a question, and a true answer to it opens the picker.
            const Outcome<> o = m_board.takeOff(n);
            if (::showOutcome(m_ctx.messages, o) && o.isQuestion())
                openProductPicker(n);
            // The button goes back to an empty caption, no icon, no colour and the default
            // background.
            QPushButton* b = quickButton(n);
            b->setText(QString());
            b->setIcon(QIcon());
            b->setProperty("renk", QString());
            const QColor c = QuickButtons::defaultColour();
            b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; }")
                                 .arg(c.name()));
        }
    });
}

void TFormUrunSatis::nextMultiplierPage()
{
    // Cycles through pages 0, 1, 2 and back to 0, relabelling every multiplier button.
    m_multiplierPage = (m_multiplierPage + 1) % 3;
    const QStringList captions = PosSession::multiplierPage(m_multiplierPage);
    for (int i = 0; i < m_multipliers.size(); ++i)
        m_multipliers[i]->setText(captions[i]);
    m_barcode->setFocus();
}

void TFormUrunSatis::togglePriceCheck()
{
    m_session->togglePriceCheck();
    // The caption follows the state the session reports after the toggle.
    m_priceCheck->setText(TouchButton::displayText(m_session->priceCheck() ? RetailTexts::PriceCheckOn
                                                                           : RetailTexts::PriceCheckOff));
    m_barcode->setFocus();
}

void TFormUrunSatis::toggleSecondPrice()
{
    const PosOutcome o = m_session->toggleSecondPrice();
    m_secondPrice->setText(TouchButton::displayText(m_session->secondPrice() ? RetailTexts::SecondPriceOn
                                                                             : RetailTexts::SecondPriceOff));
    // The barcode field is emptied, and the quick captions are rewritten so they show the new
    // mode's prices.
    m_barcode->clear();
    showOutcome(o);
    refillQuickCaptions();
    m_barcode->setFocus();
}

void TFormUrunSatis::pay(SaleMode mode)
{
    // A refused payment stops here; otherwise payAfterFloat runs once the opening float is
    // settled.
    const PosOutcome can = m_session->canPay(mode);
    if (can.isRefused()) {
        showOutcome(can);
        return;
    }
    // The first sale after a day close asks for the drawer's opening float.
    OpeningFloatPrompt::thenPost(m_ctx, this, [this, mode] { payAfterFloat(mode); });
}

void TFormUrunSatis::payAfterFloat(SaleMode mode)
{
    // Single payments go straight to the receipt step with an empty split. "ÇOKLU ÖDEME" first
    // opens the split dialog with the sale total passed twice; the dialog reads the customer text
    // from the field whenever it asks.
    if (mode != SaleMode::Coklu) {
        receiptStep(mode, {});
        return;
    }
    auto* dialog = new TFormCOKLUODEME(TFormCOKLUODEME::Variant::Retail, m_session->total(), m_session->total(),
                                       [this] { return m_customer->text(); }, m_ctx.messages, this);
    ActionGuard::on(dialog, &TFormCOKLUODEME::handBack, this, m_ctx.messages,
                    [this](const SplitResult& parts) { receiptStep(SaleMode::Coklu, parts); });
    ActionGuard::on(dialog, &TFormCOKLUODEME::cariSecRequested, this, m_ctx.messages,
                    [this, dialog] { openCustomerPicker(QString(), dialog); });
    dialog->open();
}

void TFormUrunSatis::receiptStep(SaleMode mode, const SplitResult& split)
{
    using Receipt = PosSession::Receipt;
    // The settings choose the receipt: Print, Preview and None check out at once, and only Ask
    // opens the receipt dialog.
    switch (SaleReceipt::mode(m_ctx.settings, mode)) {
    case SaleReceipt::Mode::Print: finishSale(m_session->checkout(mode, Receipt::Print, m_ctx.printSink, split)); return;
    case SaleReceipt::Mode::Preview:
        finishSale(m_session->checkout(mode, Receipt::Preview, m_ctx.printSink, split));
        return;
    case SaleReceipt::Mode::None: finishSale(m_session->checkout(mode, Receipt::None, m_ctx.printSink, split)); return;
    case SaleReceipt::Mode::Ask: break;
    }
    const SaleRequest sale = m_session->saleRequest(mode, split);
    // Only a cash sale hands its total to the dialog, whose tendered() amount is later passed to
    // checkout.
    auto* dialog = new TFormDialog(SaleReceipt::dialogPaymentLine(sale), m_total->text(),
                                   SaleReceipt::discountText(sale.discount), this,
                                   mode == SaleMode::Nakit ? std::optional<Money>(sale.total) : std::nullopt,
                                   &m_ctx.messages);
    ActionGuard::on(dialog, &TFormDialog::answered, this, m_ctx.messages,
                    [this, mode, split, dialog](TFormDialog::Answer a, const QString& note) {
                        // Kapat checks nothing out and returns to the barcode. Evet prints the
                        // receipt, and any other answer checks out without one; both pass the note
                        // and the tendered amount.
                        if (a == TFormDialog::Answer::Kapat) {
                            m_barcode->setFocus();
                            return;
                        }
                        const Receipt r = a == TFormDialog::Answer::Evet ? Receipt::Print : Receipt::None;
                        finishSale(m_session->checkout(mode, r, m_ctx.printSink, split, note, dialog->tendered()));
                    });
    dialog->open();
}

void TFormUrunSatis::finishSale(const PosOutcome& o)
{
    // The screen follows the emptied sale first; the hold caption reads the
    // database and comes last (a failure there is said as "kaydedildi, ancak").
    if (o.kind == PosOutcome::Kind::Completed) {
        // A completed sale clears the customer and product name fields.
        setCustomerField(QString(), 0);
        m_productName->clear();
    }
    showOutcome(o);
    m_barcode->setFocus();
    // A receipt that failed is said in a message; otherwise the sale ends
    // with a confirmation that goes by itself.
    if (o.kind == PosOutcome::Kind::Completed && o.outcome.isDone())
        TransientNotice::show(this, o.notice);
    if (o.kind == PosOutcome::Kind::Completed)
        updateHoldCaption();
}

void TFormUrunSatis::emptySale()
{
    // The session is emptied first, so the hold caption and the total read the emptied sale.
    m_session->emptySale();
    updateHoldCaption();
    setCustomerField(QString(), 0);
    m_productName->clear();
    showTotal();
    m_barcode->setFocus();
}

void TFormUrunSatis::startExchange(const ExchangeCredit& credit)
{
    // The cart is emptied before the credit is taken, so the exchange starts on an empty sale with
    // the credit in its total.
    emptySale();
    m_session->startExchange(credit);
    showTotal();
}

void TFormUrunSatis::openKeyboard(PosField field)
{
    using namespace ScreenKeyboard;
    // Every close action runs guarded: the keyboard calls it after it closed.
    auto guarded = [this](auto f) {
        return [this, f] { ActionGuard::run(m_ctx.messages, f); };
    };
    switch (field) {
    case PosField::Barcode:
        // Closing the keyboard on the barcode handles the text as a scan.
        open(this, mode(UrunSatisBarkod, m_barcode, guarded([this] { barcodeEnter(); })));
        return;
    case PosField::ProductName: {
        Mode m = mode(UrunSatisStokAdi, m_productName, guarded([this] {
                          productNameEnter();
                          // The name field is cleared after the enter, even where productNameEnter
                          // left the text.
                          m_productName->clear();
                      }));
        // Each typed change is completed with the first product name found in the database; no
        // match leaves the text as typed.
        m.onChange = [this](const QString& typed) {
            ActionGuard::run(m_ctx.messages, [&] {
                if (const auto name = KeyboardLookups::firstProductName(m_ctx.db, typed))
                    m_productName->setText(*name);
            });
        };
        open(this, m);
        return;
    }
    case PosField::Customer: {
        // Raised before opening, so customerEdited ignores every change made while typing. On
        // close it is lowered and customerEdited runs once with the final text.
        m_keyboardOnCustomer = true;
        Mode m = mode(UrunSatisCariAdi, m_customer, guarded([this] {
                          m_keyboardOnCustomer = false;
                          customerEdited(m_customer->text());
                      }));
        m.onChange = [this](const QString& typed) {
            ActionGuard::run(m_ctx.messages, [&] {
                if (const auto name = KeyboardLookups::firstCustomerName(m_ctx.db, typed))
                    m_customer->setText(*name);
            });
        };
        open(this, m);
        return;
    }
    }
}

void TFormUrunSatis::openOwned(QWidget* window)
{
    // Not a child widget: disabling the counter leaves it enabled.
    WindowStacking::keepAbove(window, this);
    // Entries cleared by destroyed windows are dropped before the new window is added.
    m_owned.removeAll(nullptr);
    m_owned.append(window);
    // The counter stays disabled until the window is destroyed, then gives focus back to the
    // barcode field.
    setEnabled(false);
    connect(window, &QObject::destroyed, this, [this] {
        setEnabled(true);
        m_barcode->setFocus();
    });
    window->show();
    window->raise();
    window->activateWindow();
}

TformUrunSatisIptali* TFormUrunSatis::openReturns()
{
    auto* w = new TformUrunSatisIptali(m_ctx);
    // An exchange asked for in the returns window starts a new sale here with its credit.
    connect(w, &TformUrunSatisIptali::exchangeRequested, this, [this](const ExchangeCredit& credit) { startExchange(credit); });
    openOwned(w);
    return w;
}

TFormFIS_LISTESI* TFormUrunSatis::openReceiptList()
{
    auto* w = new TFormFIS_LISTESI(m_ctx);
    openOwned(w);
    return w;
}

void TFormUrunSatis::openDiscounts()
{
    // An empty cart refuses discounts before any dialog opens.
    if (m_session->isEmpty()) {
        showOutcome(PosOutcome::refused(RetailTexts::EmptyCart));
        return;
    }
    auto* discounts = new TFormINDIRIMLER(m_ctx, *m_session, currentRow(), this);
    // After an applied discount, the total and the last line are shown again.
    connect(discounts, &TFormINDIRIMLER::applied, this, [this] {
        showTotal();
        selectLastLine();
    });
    connect(discounts, &QDialog::finished, this, [this] { m_barcode->setFocus(); });
    discounts->open();
}

void TFormUrunSatis::openHolds()
{
    const PosOutcome can = m_session->canOpenHolds();
    if (can.isRefused()) {
        showOutcome(can);
        return;
    }
    auto* holds = new TFormBeklemeyeAlma2(m_ctx, *m_session, this);
    // A change made in the holds window brings back the cart's customer, total and lines, and
    // shows the notice when there is one.
    connect(holds, &TFormBeklemeyeAlma2::cartChanged, this, [this](const QString& notice) {
        setCustomerField(m_session->customerName(), m_session->customerNo());
        showTotal();
        selectLastLine();
        if (!notice.isEmpty())
            TransientNotice::show(this, notice);
    });
    connect(holds, &QDialog::finished, this, [this] {
        // The hold caption reads the database, so it runs through ActionGuard.
        ActionGuard::run(m_ctx.messages, [this] { updateHoldCaption(); });
        m_barcode->setFocus();
    });
    holds->open();
}

void TFormUrunSatis::updateHoldCaption()
{
    // The caption tells whether any sale is on hold.
    m_hold->setText(TouchButton::displayText(m_session->anyHeldSale() ? RetailTexts::HoldTaken : RetailTexts::HoldEmpty));
}

void TFormUrunSatis::closeEvent(QCloseEvent* event)
{
    // The windows it opened close with it.
    for (const QPointer<QWidget>& w : std::as_const(m_owned))
        if (w)
            w->close();
    // Closing empties the cart, as "SATIŞ" / "İPTAL" does.
    ActionGuard::run(m_ctx.messages, [this] { m_session->emptySale(); });
    // The event is accepted unconditionally, so the window always closes.
    event->accept();
}

