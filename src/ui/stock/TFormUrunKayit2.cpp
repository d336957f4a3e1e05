/*
 * Builds the product record window, with editable fields on the left and search, barcode label and
 * action buttons on the right. A ProductSession (m_session) holds the state behind the form: which
 * product is loaded, the barcode edits reported on every text change, and the remembered label
 * design. The widgets only read and write fields and pass them to the session. Lookups fill the
 * form through load, and saves go through RightsGate with a right chosen by the session. Every
 * session result is shown by tell, which can move the focus to the field the result names.
 */
#include "TFormUrunKayit2.h"
#include "admin/RightsGate.h"

#include "TFormURUN_LISTESI.h"
#include "TformUrunlereGoreS2.h"
#include "common/AmountLimits.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "report/ReportDesign.h"
#include "stock/StockTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/AmountEdit.h"
#include "widgets/NumberEdit.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TFormTUTARGIR.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Makes a touch button with the given role and an object name, so the button can be found by name.
TouchButton* button(const QString& caption, const char* name, ButtonRole::Role role, QWidget* parent)
{
    auto* b = new TouchButton(caption, parent, role);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Names a field and gives it the touch button height, so fields are as tall as the buttons beside
// them.
template <class E>
E* field(E* e, const char* name)
{
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(TouchMetrics::ButtonHeight);
    return e;
}

// Amount field limited to wholeDigits whole digits: money fields keep the AmountDigits default,
// and quantities pass QuantityDigits.
AmountEdit* amount(const char* name, QWidget* parent, int wholeDigits = AmountLimits::AmountDigits)
{
    auto* e = field(new AmountEdit(parent), name);
    e->setMaxWholeDigits(wholeDigits);
    return e;
}

// Captions of the remember checkbox: HATIRLA while no design is remembered, UNUT while one is.
const QString Hatirla = QStringLiteral("HATIRLA");
const QString Unut = QStringLiteral("UNUT");

} // namespace

TFormUrunKayit2::TFormUrunKayit2(AppContext& ctx, Tone& tone, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_tone(tone), m_session(ctx.db, ctx.settings)
{
    setObjectName(QStringLiteral("TFormUrunKayit2"));
    setWindowTitle(StockTexts::RecordCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Drawn for a 1335 px wide screen; larger screens scale it up.
    const double scale = TouchStyle::screenScale(this, 1335);
    // The font size follows the scale: at a scale of 1.5 the sheet gets qRound(12 * 1.5) = 18.
    setStyleSheet(TouchStyle::windowSheet(qRound(12 * scale)));

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    // Stretch 3 against 2: the fields take three fifths of the width.
    root->addWidget(buildFields(), 3);
    root->addWidget(buildSide(), 2);

    // The design list is filled after both halves exist, since fillDesigns uses m_designs and
    // m_remember from buildSide.
    ActionGuard::run(ctx.messages, [this] { fillDesigns(); });
    // Green while it has the focus, red otherwise (the theme's scan field).
    TouchStyle::markScanField(m_barcode);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the window, and WA_DeleteOnClose then deletes it.
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        // Scales the 1200 x 700 design size but never past the available screen: at scale 1 on a
        // 1024 x 600 area, the window is 1024 x 600.
        resize(std::min(qRound(1200 * scale), a.width()), std::min(qRound(700 * scale), a.height()));
    }
    // Starts on the barcode so a scan goes straight into it.
    m_barcode->setFocus();
}

QWidget* TFormUrunKayit2::buildFields()
{
    auto* box = new QGroupBox(StockTexts::RecordCaption, this);
    auto* g = new QGridLayout(box);
    Messages& msg = m_ctx.messages;

    m_barcode = field(new QLineEdit(box), "EditBarkod");
    m_name = field(new QLineEdit(box), "EditStokAdi");
    m_name->setMaxLength(50);
    m_in = amount("EditGiris", box, AmountLimits::QuantityDigits);
    m_out = amount("EditCikis", box, AmountLimits::QuantityDigits);
    m_stock = amount("EditStok", box, AmountLimits::QuantityDigits);
    // The balance is only displayed: load fills it from the product's stock, and entry and exit
    // amounts are typed in m_in and m_out.
    m_stock->setReadOnly(true);
    m_cost = amount("EditMaliyet", box);
    m_price = amount("EditSatisFiyati", box);
    m_price2 = amount("EditSatisFiyati2", box);

    // A keypad button aimed at a field: "TAMAM" writes its value there.
    auto keypad = [&](AmountEdit* target, const char* name, const QString& what) {
        auto* b = button(QStringLiteral("123"), name, ButtonRole::Navigation, box);
        b->setMinimumWidth(72);
        // target and what are captured by value because the click runs after this lambda's
        // parameters are gone.
        ActionGuard::on(b, &QPushButton::clicked, this, msg, [this, target, what] {
            TFormTUTARGIR::openForField(target, m_ctx.messages, this, what);
        });
        return b;
    };
    // Same shape as keypad, but it opens the on-screen keyboard in the named mode, with letters
    // allowed, on the given line edit.
    auto keyboard = [&](QLineEdit* target, const char* name, const QString& mode) {
        auto* b = button(QStringLiteral("ABC"), name, ButtonRole::Navigation, box);
        b->setMinimumWidth(72);
        ActionGuard::on(b, &QPushButton::clicked, this, msg, [this, target, mode] {
            ScreenKeyboard::Mode m;
            m.name = mode;
            m.target = target;
            m.digitsOnly = false;
            ScreenKeyboard::open(this, m);
        });
        return b;
    };

    int row = 0;
    // Adds one grid row: caption in column 0, field in 1, optional side button in 2, optional hint
    // in 3. row counts the rows so each call goes below the previous one.
    auto add = [&](const QString& caption, QWidget* edit, QWidget* side, const QString& note = QString()) {
        auto* l = new QLabel(caption, box);
        TouchStyle::markLabel(l, "caption");
        g->addWidget(l, row, 0);
        g->addWidget(edit, row, 1);
        if (side)
            g->addWidget(side, row, 2);
        if (!note.isEmpty()) {
            auto* n = new QLabel(note, box);
            TouchStyle::markLabel(n, "hint");
            g->addWidget(n, row, 3);
        }
        ++row;
    };
    auto* barcodeKeypad = button(QStringLiteral("123"), "btnTutarBarkod", ButtonRole::Navigation, box);
    barcodeKeypad->setMinimumWidth(72);
    // The barcode keypad uses openForBarcode instead of the keypad helper, because m_barcode is a
    // QLineEdit rather than an AmountEdit.
    ActionGuard::on(barcodeKeypad, &QPushButton::clicked, this, msg,
                    [this] { TFormTUTARGIR::openForBarcode(m_barcode, m_ctx.messages, this); });
    add(QStringLiteral("BARKOD*"), m_barcode, barcodeKeypad);
    add(QStringLiteral("Stok Adı* :"), m_name, keyboard(m_name, "btnKlavyeStokAdi", QStringLiteral("UrunKayit2STOKADI")));
    add(QStringLiteral("Stok\nGiriş "), m_in, keypad(m_in, "btnTutarGiris", QStringLiteral("Stok Giriş")));
    add(QStringLiteral("Stok\nÇıkış"), m_out, keypad(m_out, "btnTutarCikis", QStringLiteral("Stok Çıkış")));
    add(QStringLiteral("Stok\nBakiye"), m_stock, nullptr);
    add(QStringLiteral("Maliyet* :"), m_cost, keypad(m_cost, "btnTutarMaliyet", QStringLiteral("Maliyet")));
    add(QStringLiteral("Birim Satış Fiyatı* :"), m_price, keypad(m_price, "btnTutarSatisFiyati", QStringLiteral("Birim Satış Fiyatı")));
    add(QStringLiteral("Birim Satış Fiyatı2* :"), m_price2, keypad(m_price2, "btnTutarSatisFiyati2", QStringLiteral("Birim Satış Fiyatı2")),
        QStringLiteral("(Fiyat Modu)"));
    // Sold by the kilo: the point of sale's "TARTI" takes its quantity from the scale.
    m_soldByWeight = new QCheckBox(QStringLiteral("TARTILI (kilo ile satılır)"), box);
    m_soldByWeight->setObjectName(QStringLiteral("chkTartili"));
    m_soldByWeight->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 36px; height: 36px; }"));
    m_soldByWeight->setMinimumHeight(TouchField);
    // The checkbox spans columns 1 to 3 under the last field; row is incremented so the stretch
    // below lands on the next, empty row.
    g->addWidget(m_soldByWeight, row++, 1, 1, 3);
    g->setColumnStretch(1, 1);
    // The empty row after the fields absorbs spare height, keeping the fields packed at the top.
    g->setRowStretch(row, 1);

    ActionGuard::on(m_barcode, &QLineEdit::returnPressed, this, msg, [this] { barcodeEnter(); });
    // The lookup runs once per edit of the barcode.
    connect(m_barcode, &QLineEdit::textChanged, this, [this] { m_session.barcodeEdited(); });
    return box;
}

QWidget* TFormUrunKayit2::buildSide()
{
    auto* side = new QWidget(this);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    Messages& msg = m_ctx.messages;

    auto* searchBox = new QGroupBox(QStringLiteral("ARA"), side);
    auto* sg = new QGridLayout(searchBox);
    m_search = field(new QLineEdit(searchBox), "EditAra");
    auto* kb = button(QStringLiteral("ABC"), "btnKlavyeAra", ButtonRole::Navigation, searchBox);
    kb->setMinimumWidth(72);
    auto* byName = button(QStringLiteral("STOK ADI\r\nARA"), "btnStokAdiAra", ButtonRole::Navigation, searchBox);
    auto* byBarcode = button(QStringLiteral("BARKOD\r\nARA"), "btnBarkodAra", ButtonRole::Navigation, searchBox);
    sg->addWidget(m_search, 0, 0, 1, 2);
    sg->addWidget(kb, 0, 2);
    sg->addWidget(byName, 1, 0);
    sg->addWidget(byBarcode, 1, 1, 1, 2);
    v->addWidget(searchBox);

    auto* labelBox = new QGroupBox(QStringLiteral("BARKOD ETİKETİ"), side);
    auto* lg = new QGridLayout(labelBox);
    m_designs = new QComboBox(labelBox);
    m_designs->setObjectName(QStringLiteral("ListTasarim"));
    m_designs->setMinimumHeight(TouchMetrics::ButtonHeight);
    // With no item chosen (index -1) the combo shows this placeholder, and printLabels then passes
    // an empty design name.
    m_designs->setPlaceholderText(QStringLiteral("(Yerleşik etiket 78 x 38 mm)"));
    m_remember = new QCheckBox(Hatirla, labelBox);
    m_remember->setObjectName(QStringLiteral("CheckHatirla"));
    m_remember->setMinimumHeight(TouchMetrics::ButtonHeight);
    m_copies = field(new NumberEdit(NumberEntry::Kind::Count, labelBox), "EditAdet");
    m_copies->setMaxWholeDigits(3);
    // Copies start at 1; the three-digit limit and stepCopies keep the count within 1 to 999.
    m_copies->setText(QStringLiteral("1"));
    m_copies->setAlignment(Qt::AlignCenter);
    auto* plus = button(QStringLiteral("+"), "btnArti", ButtonRole::Navigation, labelBox);
    auto* minus = button(QStringLiteral("-"), "btnEksi", ButtonRole::Navigation, labelBox);
    auto* adet = new QLabel(QStringLiteral("ADET"), labelBox);
    TouchStyle::markLabel(adet, "caption");
    auto* note = new QLabel(StockTexts::LabelNote, labelBox);
    TouchStyle::markLabel(note, "hint");
    note->setWordWrap(true);
    for (QPushButton* b : {static_cast<QPushButton*>(plus), static_cast<QPushButton*>(minus)})
        b->setFixedWidth(72);
    m_remember->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 36px; height: 36px; }"));
    lg->addWidget(m_designs, 0, 0, 1, 4);
    lg->addWidget(m_remember, 1, 0, 1, 4);
    lg->addWidget(adet, 2, 0);
    lg->addWidget(minus, 2, 1);
    lg->addWidget(m_copies, 2, 2);
    lg->addWidget(plus, 2, 3);
    lg->addWidget(note, 3, 0, 1, 4);
    lg->setColumnStretch(2, 1);
    v->addWidget(labelBox);

    auto* actions = new QGridLayout;
    auto* generateB = button(QStringLiteral("BARKOD\r\nÜRET"), "btnBarkodUret", ButtonRole::Navigation, side);
    auto* printB = button(QStringLiteral("BARKOD\r\nBAS"), "btnBarkodBas", ButtonRole::Navigation, side);
    auto* listB = button(QStringLiteral("LİSTEDEN\r\nÜRÜN ÇEK"), "btnListeden", ButtonRole::Navigation, side);
    auto* movesB = button(QStringLiteral("HAREKET"), "btnHareket", ButtonRole::Navigation, side);
    auto* newB = button(QStringLiteral("YENİ\r\nKAYIT"), "btnYeni", ButtonRole::Navigation, side);
    m_save = button(QStringLiteral("KAYDET"), "btnKaydet", ButtonRole::Confirm, side);
    auto* exitB = button(QStringLiteral("ÇIKIŞ"), "btnCikis", ButtonRole::Destructive, side);
    actions->addWidget(generateB, 0, 0);
    actions->addWidget(printB, 0, 1);
    actions->addWidget(listB, 1, 0);
    actions->addWidget(movesB, 1, 1);
    actions->addWidget(newB, 2, 0);
    actions->addWidget(m_save, 2, 1);
    actions->addWidget(exitB, 3, 0, 1, 2);
    v->addLayout(actions);
    v->addStretch(1);

    using K = ProductRecord::SearchKind;
    ActionGuard::on(byName, &QPushButton::clicked, this, msg, [this] { search(K::Name); });
    ActionGuard::on(byBarcode, &QPushButton::clicked, this, msg, [this] { search(K::Barcode); });
    // Enter in the search field searches by barcode, like BARKOD ARA.
    ActionGuard::on(m_search, &QLineEdit::returnPressed, this, msg, [this] { search(K::Barcode); });
    ActionGuard::on(kb, &QPushButton::clicked, this, msg, [this] {
        ScreenKeyboard::Mode m;
        m.name = QStringLiteral("UrunKayit2ARA");
        m.target = m_search;
        ScreenKeyboard::open(this, m);
    });
    // clicked fires only on user interaction, not on setChecked, so fillDesigns can check the box
    // without calling rememberToggled.
    ActionGuard::on(m_remember, &QCheckBox::clicked, this, msg, [this](bool on) { rememberToggled(on); });
    ActionGuard::on(plus, &QPushButton::clicked, this, msg, [this] { stepCopies(1); });
    ActionGuard::on(minus, &QPushButton::clicked, this, msg, [this] { stepCopies(-1); });
    ActionGuard::on(generateB, &QPushButton::clicked, this, msg, [this] { generate(); });
    ActionGuard::on(printB, &QPushButton::clicked, this, msg, [this] { printLabels(); });
    // LİSTEDEN ÜRÜN ÇEK opens the list with its delete button; a name search from search() opens
    // it without one.
    ActionGuard::on(listB, &QPushButton::clicked, this, msg, [this] { openList(true); });
    ActionGuard::on(movesB, &QPushButton::clicked, this, msg, [this] { openMovements(); });
    ActionGuard::on(newB, &QPushButton::clicked, this, msg, [this] { newProduct(); });
    ActionGuard::on(m_save, &QPushButton::clicked, this, msg, [this] { save(); });
    connect(exitB, &QPushButton::clicked, this, &QWidget::close);
    return side;
}

void TFormUrunKayit2::fillDesigns()
{
    // Rebuilds the list from the saved design files with nothing selected. A remembered design is
    // re-selected by its text; if its file is gone, findText gives -1 and the selection stays
    // empty while the box still reads UNUT.
    m_designs->clear();
    m_designs->addItems(ReportDesign::savedFiles());
    m_designs->setCurrentIndex(-1);
    const QString remembered = m_session.rememberedDesign();
    if (!remembered.isEmpty()) {
        m_remember->setChecked(true);
        m_remember->setText(Unut);
        m_designs->setCurrentIndex(m_designs->findText(remembered));
    }
}


void TFormUrunKayit2::load(const Product& p)
{
    // Shows the product; unset cost and prices show empty, and m_in and m_out are left as typed.
    m_barcode->setText(p.barcode);
    m_name->setText(p.name);
    m_stock->setText(p.stock.toPlainText());
    m_cost->setText(p.cost ? p.cost->toPlainText() : QString());
    m_price->setText(p.price ? p.price->toPlainText() : QString());
    m_price2->setText(p.price2 ? p.price2->toPlainText() : QString());
    m_soldByWeight->setChecked(p.soldByWeight);
    // The session is told which product is on screen before the button switches to GÜNCELLE.
    m_session.loaded(p);
    setUpdating(true);
}

void TFormUrunKayit2::setUpdating(bool updating)
{
    // The caption shows whether the button updates the loaded product (GÜNCELLE) or saves a new
    // one (KAYDET).
    m_save->setText(TouchButton::displayText(updating ? QStringLiteral("GÜNCELLE") : QStringLiteral("KAYDET")));
}

void TFormUrunKayit2::barcodeEnter()
{
    // An empty barcode skips the lookup and moves on to the name.
    if (m_barcode->text().isEmpty()) {
        m_name->setFocus();
        return;
    }
    const std::optional<Product> p = m_session.lookUp(m_barcode->text());
    // An unknown barcode also moves to the name, so a new product can be typed under it; the form
    // is not cleared.
    if (!p) {
        m_name->setFocus();
        return;
    }
    load(*p);
}

void TFormUrunKayit2::focusField(ProductRecord::Field f)
{
    using F = ProductRecord::Field;
    QLineEdit* target = nullptr;
    switch (f) {
    case F::Barcode: target = m_barcode; break;
    case F::Name: target = m_name; break;
    case F::In: target = m_in; break;
    case F::Out: target = m_out; break;
    case F::Cost: target = m_cost; break;
    case F::Price: target = m_price; break;
    case F::Price2: target = m_price2; break;
    // None means the outcome names no field, so the focus stays where it is.
    case F::None: return;
    }
    target->setFocus();
    // Selecting the barcode text lets the next scan or typing replace it.
    if (f == F::Barcode)
        target->selectAll();
}

void TFormUrunKayit2::save()
{
    ProductRecord::Form f;
    f.barcode = m_barcode->text();
    f.name = m_name->text();
    f.in = m_in->input();
    f.out = m_out->input();
    f.cost = m_cost->input();
    f.price = m_price->input();
    f.price2 = m_price2->input();
    f.soldByWeight = m_soldByWeight->isChecked();
    // The session chooses the right from the form's contents, and the form is posted only through
    // RightsGate::run.
    RightsGate::run(m_ctx, this, m_session.saveRight(f), [&] { post(f); });
}

void TFormUrunKayit2::post(const ProductRecord::Form& f)
{
    const auto o = m_session.save(f);
    if (!o.wentAhead()) {
        tell(o);
        // A product deleted meanwhile leaves a new one in the window.
        if (m_session.loadedNo() == 0)
            setUpdating(false);
        return;
    }
    tell(o);
    // After a save, the session's saved copy is reloaded, so the form shows the stored values and
    // stays in update mode.
    if (m_session.saved())
        load(*m_session.saved());
    // Clearing these means the next save starts with no entry or exit amount.
    m_in->clear();
    m_out->clear();
}

void TFormUrunKayit2::generate()
{
    // A generated barcode is marked as an edit and looked up at once. That loads a product if one
    // already has the barcode, and otherwise moves to the name field.
    m_barcode->setText(m_session.nextBarcode());
    m_session.barcodeEdited();
    barcodeEnter();
}

void TFormUrunKayit2::printLabels()
{
    // currentText is used only when an item is selected, so an empty design name is passed when
    // nothing is.
    const QString design = m_designs->currentIndex() >= 0 ? m_designs->currentText() : QString();
    tell(m_session.printLabels(m_ctx.printSink, design, m_copies->text()));
}

void TFormUrunKayit2::search(ProductRecord::SearchKind kind)
{
    const QString text = m_search->text();
    // The field is emptied before the search; the typed text survives only in text, which the name
    // list reuses.
    m_search->clear();
    const auto found = m_session.search(kind, text);
    // A found product loads into the form. When the session asks for the name list, the list opens
    // without its delete button and already searched for the text. Otherwise the session's outcome
    // is shown.
    if (found.product)
        load(*found.product);
    else if (found.listByName)
        openList(false, text);
    else
        tell(found.outcome);
}

void TFormUrunKayit2::newProduct()
{
    // Every line edit is emptied, the search field included; static_cast gives the initializer
    // list one element type.
    for (QLineEdit* e : {static_cast<QLineEdit*>(m_barcode), m_name, static_cast<QLineEdit*>(m_price2),
                         static_cast<QLineEdit*>(m_stock), static_cast<QLineEdit*>(m_cost),
                         static_cast<QLineEdit*>(m_price), m_search, static_cast<QLineEdit*>(m_in),
                         static_cast<QLineEdit*>(m_out)})
        e->clear();
    m_soldByWeight->setChecked(false);
    // The session forgets the loaded product before the button goes back to KAYDET.
    m_session.clear();
    setUpdating(false);
    m_barcode->setFocus();
}

TFormURUN_LISTESI* TFormUrunKayit2::openList(bool withDelete, const QString& name)
{
    // The list is a child of this window, so it is deleted with it; it is shown modeless and the
    // pointer is returned to the caller.
    auto* list = new TFormURUN_LISTESI(m_ctx, withDelete, this);
    connect(list, &TFormURUN_LISTESI::productPicked, this, [this](const Product& p) {
        // A picked product loads under ActionGuard; the list has already accepted by then.
        ActionGuard::run(m_ctx.messages, [&] { load(p); });
    });
    // Without a name, the list keeps the empty search its constructor ran.
    if (!name.isEmpty())
        list->searchName(name);
    list->show();
    return list;
}

TformUrunlereGoreS2* TFormUrunKayit2::openMovements()
{
    auto* report = new TformUrunlereGoreS2(m_ctx, m_tone, this);
    report->show();
    // The report is shown first, then opened for the barcode as it currently stands in the form,
    // which may be empty.
    report->openFor(m_barcode->text());
    return report;
}

void TFormUrunKayit2::rememberToggled(bool on)
{
    if (on) {
        // Remembering sends the selected design, or an empty name when none is selected. A refusal
        // unchecks the box again and leaves the HATIRLA caption.
        const auto o = m_session.remember(m_designs->currentIndex() >= 0 ? m_designs->currentText() : QString());
        if (o.isRefused())
            m_remember->setChecked(false);
        else
            m_remember->setText(Unut);
        tell(o);
        return;
    }
    // Forgetting switches the caption back to HATIRLA whatever the outcome.
    tell(m_session.forget());
    m_remember->setText(Hatirla);
}

bool TFormUrunKayit2::tell(const ProductSession::Result& o)
{
    // Returns showOutcome's result; the callback moves the focus to the field the outcome names,
    // through focusField.
    return showOutcome(m_ctx.messages, o, [this](ProductRecord::Field f) { focusField(f); });
}

void TFormUrunKayit2::stepCopies(int delta)
{
    // toInt gives 0 for empty or non-numeric text, and the clamp keeps the result in 1..999: 999 +
    // 1 gives 999, 1 - 1 gives 1, and empty + 1 gives 1.
    const int n = m_copies->text().toInt() + delta;
    m_copies->setText(QString::number(std::clamp(n, 1, 999)));
}
