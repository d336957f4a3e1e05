/*
 * Builds the hazelnut-intake panel and keeps it in step with m_session, which holds the intake's
 * data and rules. Widget signals go through `on`, which wraps each handler in ActionGuard, into
 * the session's setters. Most handlers then call showState to copy the session back into the
 * widgets while m_syncing is set, so the change signals this raises are ignored, and call tell to
 * show the session's outcome and focus the field it names. A save passes through the opening-float
 * prompt and then the session's save or split save. A successful save or a held slot resets the
 * view and tells the main window through signals, and window navigation is left to the main window
 * through navigate.
 */
#include "IntakePanel.h"

#include "accounts/TFormCARI_LISTESI.h"
#include "cash/OpeningFloatPrompt.h"
#include "common/AmountLimits.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/TurkishText.h"
#include "intake/IntakeTexts.h"
#include "AppContext.h"
#include "sms/Connectivity.h"
#include "sms/IntakeSms.h"
#include "sms/SmsClient.h"
#include "sms/SmsBusyIndicator.h"
#include "widgets/TFormCOKLUODEME.h"
#include "widgets/OutcomeView.h"
#include "widgets/ActionGuard.h"
#include "widgets/FitLabel.h"
#include "widgets/AmountEdit.h"
#include "widgets/PhoneEdit.h"
#include "widgets/ScaleButton.h"
#include "widgets/SwitchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TFormTUTARGIR.h"
#include "widgets/TouchButton.h"
#include "widgets/TransientNotice.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The accessible name of the panel's frame.
const QString Caption = QStringLiteral("ÜRETİM HİZMET");

// Builds a word-wrapped label. Field captions get an 11-point font, and titles keep the inherited
// size but are bold. The resulting point size is stored as tabanPt.
QLabel* caption(const QString& text, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(bold);
    // Field captions are a little smaller than the fields, so the panel fits
    // a 1024-pixel counter screen; titles wrap rather than widen a column.
    if (!bold)
        f.setPointSize(11);
    l->setFont(f);
    l->setProperty("tabanPt", f.pointSize());
    l->setWordWrap(true);
    return l;
}

// A column of the panel: a widget with a tight vertical layout.
QVBoxLayout* column(QWidget*& w, QWidget* parent)
{
    // The column widget is handed back through the reference, and its layout through the return
    // value.
    w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    return v;
}

// Returns the same pointer, so a widget can be named as it is created and assigned.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// With F callable with no arguments, as when [this] { ... } is connected to clicked(bool), the
// wrapper drops the signal's arguments; otherwise they are passed on to f.
template <class Sender, class Signal, class F>
void IntakePanel::on(Sender* sender, Signal signal, F f)
{
    // A slot that needs none of the signal's arguments ignores them.
    if constexpr (std::is_invocable_v<F>)
        ActionGuard::on(sender, signal, this, m_ctx.messages, [f](auto&&...) mutable { f(); });
    else
        ActionGuard::on(sender, signal, this, m_ctx.messages, f);
}

IntakePanel::IntakePanel(AppContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_session(ctx.db, ctx.settings)
{
    setObjectName(QStringLiteral("panelUretimHizmet"));
    QFont f = font();
    f.setPointSize(12);
    setFont(f);
    // The widgets must exist before the SMS sender, limitDigits and showState use them.
    buildLayout();
    // The intake SMS goes out after the save, with the busy indicator over the window.
    m_session.setSmsSender([this](const QString& phone, const QString& memo, int receiptNo) {
        SmsBusyIndicator busy(window());
        SmsClient client(m_ctx.db, m_ctx.settings,
                         m_ctx.connectivity ? *m_ctx.connectivity : Connectivity::system(), &busy);
        const SmsResult sent = IntakeSms::send(client, phone, memo, receiptNo);
        showOutcome(m_ctx.messages, sent.said);
        return !sent.failed();
    });
    // "ÇOKLU\r\nÖDEME": the split dialog hands the three parts back to the save.
    m_openSplitDialog = [this](Money total, Money remaining) {
        auto* dialog = new TFormCOKLUODEME(TFormCOKLUODEME::Variant::Intake, total, remaining,
                                           [this] { return m_name->text(); }, m_ctx.messages, window());
        on(dialog, &TFormCOKLUODEME::handBack, [this](const SplitResult& parts) { splitHandedBack(parts); });
        dialog->open();
    };
    limitDigits();
    // The first fill with listChanged set, so a non-empty list gets its last row selected.
    showState(true);
    // Held intakes survive a restart: the button says so from the start.
    ActionGuard::run(m_ctx.messages, [this] { refreshHoldButton(); });
}

void IntakePanel::limitDigits()
{
    // Amount fields take no more whole digits than a shop can mean.
    m_hazelnut->setMaxWholeDigits(AmountLimits::KilogramDigits);
    m_opAmount->setMaxWholeDigits(AmountLimits::KilogramDigits);
    m_discount->setMaxWholeDigits(AmountLimits::AmountDigits);
    m_received->setMaxWholeDigits(AmountLimits::AmountDigits);
}

// ---------------------------------------------------------------- layout

void IntakePanel::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The main window frames the panel under its "ÜRETİM HİZMET" title.
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("grupUretimHizmet"));
    box->setAccessibleName(Caption);
    outer->addWidget(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(6);
    // The list column is wide enough at 1024 pixels for nine multipliers of
    // a finger's width (48 px) side by side.
    row->addWidget(buildFormColumn(), 33);
    row->addWidget(buildListColumn(), 47);
    row->addWidget(buildOperationColumn(), 20);
}

QWidget* IntakePanel::buildFormColumn()
{
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    g->setHorizontalSpacing(4);
    // Row counter: addField and the later rows pre-increment it, so the name field goes on row 1
    // under its caption and picker on row 0.
    int r = 0;
    // Fields and switches are finger-sized; rows that belong together share
    // a line so the column fits a 1024x768 screen.
    auto fieldHeight = [](QWidget* e) { e->setMinimumHeight(TouchField); };

    g->addWidget(caption(QStringLiteral("MÜŞTERİ ADI SOYADI"), w), r, 0);
    auto* picker = named(new TouchButton(QStringLiteral("MÜŞTERİ LİSTESİ"), w, ButtonRole::Navigation), "Button25");
    picker->setMinimumHeight(TouchField);
    g->addWidget(picker, r, 1);
    m_name = named(new QLineEdit(w), "comboMusteriAdi");
    fieldHeight(m_name);
    g->addWidget(m_name, ++r, 0, 1, 2);

    // Puts a caption in column 0 and the field in column 1 on the next row, at finger height.
    auto addField = [&](const QString& label, QWidget* field) {
        g->addWidget(caption(label, w), ++r, 0);
        g->addWidget(field, r, 1);
        fieldHeight(field);
    };
    // A second field on a row: its caption and the field after the first.
    auto pair = [&](QWidget* first, const QString& label, QWidget* second) {
        auto* both = new QWidget(w);
        auto* bl = new QHBoxLayout(both);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(4);
        // Both fields are moved into the shared row widget, whatever their parent was.
        first->setParent(both);
        second->setParent(both);
        fieldHeight(first);
        fieldHeight(second);
        bl->addWidget(first, 1);
        bl->addWidget(caption(label, both));
        bl->addWidget(second, 1);
        return both;
    };
    m_phone = named(new PhoneEdit(w), "Edit5");
    addField(QStringLiteral("TELEFON"), m_phone);
    m_hazelnut = named(new AmountEdit(w), "Edit6");
    // "TARTI" beside the amount, there only while a scale is configured.
    auto* weighed = new QWidget(w);
    auto* hl = new QHBoxLayout(weighed);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(4);
    m_hazelnut->setParent(weighed);
    hl->addWidget(m_hazelnut, 1);
    // The scale button works from m_ctx.scale; a weighing reaches hazelnutWeighed.
    m_tarti = new ScaleButton(m_ctx.scale, weighed);
    hl->addWidget(m_tarti);
    addField(QStringLiteral("FINDIK MİKTARI"), weighed);
    // addField sized the wrapper widget, so the amount field inside it is sized here.
    fieldHeight(m_hazelnut);
    on(m_tarti, &ScaleButton::weighed, [this](const WeighingOutcome& o) { hazelnutWeighed(o); });
    m_discount = named(new AmountEdit(w), "Edit1");
    m_opAmount = named(new AmountEdit(w), "Edit26");
    addField(QStringLiteral("İNDİRİM"), pair(m_discount, QStringLiteral("İŞLEM\nMİKTARI"), m_opAmount));

    // The remaining amount over the whole one, the switch beside them: two
    // figures side by side do not fit the column whole at 1024 pixels.
    auto* remaining = new QWidget(w);
    auto* rl = new QHBoxLayout(remaining);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* figures = new QWidget(remaining);
    auto* fl = new QGridLayout(figures);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setVerticalSpacing(0);
    fl->setHorizontalSpacing(2);
    // Both figures start at "0,00" until showState fills them from the session's remaining and
    // given amounts.
    m_kalan = named(new FitLabel(QStringLiteral("0,00"), figures), "kalanMiktar");
    m_olan = named(new FitLabel(QStringLiteral("0,00"), figures), "olanMiktar");
    QFont bold = m_kalan->font();
    bold.setBold(true);
    bold.setPointSize(11);
    m_kalan->setFont(bold);
    m_olan->setFont(bold);
    m_kalan->setProperty("tabanPt", 11);
    m_olan->setProperty("tabanPt", 11);
    fl->addWidget(m_kalan, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("/"), figures), 1, 0);
    fl->addWidget(m_olan, 1, 1);
    fl->setColumnStretch(1, 1);
    rl->addWidget(figures, 1);
    m_torpilli = named(new QCheckBox(QStringLiteral("Torpilli"), remaining), "torpilli");
    rl->addWidget(m_torpilli);
    addField(QStringLiteral("KALAN MİKTAR"), remaining);

    m_noteRow = new QWidget(w);
    auto* nl = new QHBoxLayout(m_noteRow);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(caption(QStringLiteral("SİPARİŞ NOTU :"), m_noteRow));
    m_note = named(new QLineEdit(m_noteRow), "SiparisNotu");
    fieldHeight(m_note);
    nl->addWidget(m_note, 1);
    g->addWidget(m_noteRow, ++r, 0, 1, 2);

    auto* when = new QWidget(w);
    auto* wl = new QHBoxLayout(when);
    wl->setContentsMargins(0, 0, 0, 0);
    m_date = named(new QDateEdit(when), "DateTimePicker1");
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_time = named(new QTimeEdit(when), "sTimePicker1");
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setButtonSymbols(QAbstractSpinBox::NoButtons); // typed or moved with the arrow keys
    // The time is short; the date takes what is left.
    wl->addWidget(m_date, 1);
    wl->addWidget(m_time, 0);

    fieldHeight(m_date);
    fieldHeight(m_time);
    addField(QStringLiteral("TESLİM TARİH/SAAT"), when);

    // The SMS text with its switch beside it.
    auto* smsCaption = new QWidget(w);
    auto* sc = new QVBoxLayout(smsCaption);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->setSpacing(2);
    sc->addWidget(caption(QStringLiteral("SMS İÇERİĞİ"), smsCaption));
    m_smsSwitch = named(new SwitchButton(smsCaption), "sSlider2");
    sc->addWidget(m_smsSwitch);
    // Row reused for the memo in column 1 with the same r.
    g->addWidget(smsCaption, ++r, 0, Qt::AlignTop);
    m_memo = named(new QPlainTextEdit(w), "Memo1");
    m_memo->setMinimumHeight(64);
    m_memo->setMaximumHeight(90);
    m_memo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    g->addWidget(m_memo, r, 1);

    // The switch under its caption, the received amount under its own: the
    // field keeps the column's whole width, so an amount shows whole.
    auto stacked = [&](const QString& label, QWidget* field) {
        auto* box = new QWidget(w);
        auto* bl = new QVBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(2);
        bl->addWidget(caption(label, box));
        field->setParent(box);
        fieldHeight(field);
        bl->addWidget(field);
        return box;
    };
    m_paid = named(new SwitchButton(w), "sSlider1");
    m_received = named(new AmountEdit(w), "Edit2");
    // Both stacked boxes share one row: the switch on the left, the received amount on the right.
    g->addWidget(stacked(QStringLiteral("PARA ALINDI MI?"), m_paid), ++r, 0, Qt::AlignTop);
    g->addWidget(stacked(QStringLiteral("ALINAN PARA"), m_received), r, 1, Qt::AlignTop);
    // An empty stretching row below the fields takes any extra height, so the fields stay at the
    // top.
    g->setRowStretch(++r, 1);
    g->setColumnStretch(1, 1);
    // Every edit, spin box and check box in the column is marked with a 12-point tabanPt.
    for (QWidget* field : w->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QAbstractSpinBox*>(field)
            || qobject_cast<QPlainTextEdit*>(field) || qobject_cast<QCheckBox*>(field))
            field->setProperty("tabanPt", 12);
    on(m_smsSwitch, &QPushButton::toggled, [this](bool checked) {
        // Changes made by showState are not passed back to the session.
        if (!m_syncing)
            m_session.setSmsOn(checked);
    });
    on(m_paid, &QPushButton::toggled, [this](bool checked) { paidSwitched(checked); });

    on(picker, &QPushButton::clicked, [this] { openPicker(QString(), QString()); });
    on(m_name, &QLineEdit::textEdited, [this](const QString& t) { nameEdited(t); });
    on(m_name, &QLineEdit::returnPressed, [this] { nameSearch(); });
    on(m_phone, &QLineEdit::textChanged, [this](const QString& t) { m_session.setPhone(t); });
    on(m_phone, &QLineEdit::returnPressed, [this] { phoneSearch(); });
    on(m_hazelnut, &QLineEdit::textChanged, [this] { hazelnutChanged(); });
    // Enter moves on from hazelnut to discount and from discount to operation amount.
    connect(m_hazelnut, &QLineEdit::returnPressed, m_discount, qOverload<>(&QWidget::setFocus));
    // FocusOut on the hazelnut field is handled in eventFilter through leaveHazelnut.
    m_hazelnut->installEventFilter(this);
    on(m_discount, &QLineEdit::textChanged, [this] { discountChanged(); });
    connect(m_discount, &QLineEdit::returnPressed, m_opAmount, qOverload<>(&QWidget::setFocus));
    on(m_opAmount, &QLineEdit::textChanged, [this] { m_session.setOperationAmount(m_opAmount->input()); });
    // The note is upper-cased with TurkishText as it is typed, and the cursor goes to the end.
    // These connections skip ActionGuard and call no showState.
    connect(m_note, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString up = TurkishText::upper(t);
        if (up != t) {
            m_note->setText(up);
            m_note->setCursorPosition(up.size());
        }
    });
    connect(m_note, &QLineEdit::textChanged, this, [this](const QString& t) { m_session.setNote(t); });
    connect(m_torpilli, &QCheckBox::toggled, this, [this](bool checked) { m_session.setTorpilli(checked); });
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing)
            m_session.setSmsText(m_memo->toPlainText());
    });
    // A delivery moment changed by hand recomposes the SMS once a name or an amount is there.
    auto deliveryChanged = [this] {
        // Skipped while showState sets the date and time from the session, so only a hand change
        // goes back as a new delivery.
        if (m_syncing)
            return;
        m_session.setDelivery(QDateTime(m_date->date(), m_time->time()));
        showState();
    };
    on(m_date, &QDateEdit::dateChanged, deliveryChanged);
    on(m_time, &QTimeEdit::timeChanged, deliveryChanged);
    // textEdited fires only on the operator's own typing, so showState's setValue on this field
    // does not loop back into the session.
    on(m_received, &QLineEdit::textEdited, [this] { receivedEdited(); });
    return w;
}

QWidget* IntakePanel::buildListColumn()
{
    QWidget* w = nullptr;
    QVBoxLayout* v = column(w, this);

    m_grid = named(new QTableView(w), "DBGrid1");
    m_grid->setModel(m_session.model());
    TouchStyle::setupGrid(m_grid);
    auto* h = m_grid->horizontalHeader();
    h->setStretchLastSection(false);
    // The first column takes the spare width, and the other three fit their content.
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_grid->setMinimumHeight(120);
    v->addWidget(m_grid, 1);

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(caption(QStringLiteral("TOPLAM :"), w, true));
    m_total = named(new FitLabel(QString(), w), "labelToplamTutar");
    QFont tf = m_total->font();
    tf.setPointSize(20);
    tf.setBold(true);
    m_total->setFont(tf);
    m_total->setProperty("tabanPt", 20);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalRow->addWidget(m_total, 1);
    v->addLayout(totalRow);

    auto* lines = new QHBoxLayout;
    lines->setSpacing(4);
    auto lineButton = [&](const QString& text, const char* name, ButtonRole::Role role = ButtonRole::None) {
        auto* b = named(new TouchButton(text, w, role), name);
        lines->addWidget(b);
        return b;
    };
    auto* fiyat = lineButton(QStringLiteral("SATIR\r\nFİYAT"), "btnSatirFiyat");
    auto* miktar = lineButton(QStringLiteral("SATIR\r\nMİKTAR"), "btnSatirMiktar");
    auto* sil = lineButton(QStringLiteral("SATIR\r\nSİL"), "btnSatirSil", ButtonRole::Destructive);
    m_holdButton = lineButton(IntakeTexts::HoldButton, "btnMusteriBeklet");
    // The main window opens the hold window behind this caption.
    m_holdButton->setProperty("gezinme", IntakeTexts::HoldButton);
    // The hold button only asks the main window for the hold window; the slots themselves are
    // handled through touchHoldSlot.
    connect(m_holdButton, &QPushButton::clicked, this, [this] { Q_EMIT navigate(IntakeTexts::HoldButton); });
    auto* iptal = lineButton(QStringLiteral("HİZMET\r\nİPTAL"), "btnHizmetIptal", ButtonRole::Destructive);
    v->addLayout(lines);
    on(fiyat, &QPushButton::clicked, [this] { openKeypad(true); });
    on(miktar, &QPushButton::clicked, [this] { openKeypad(false); });
    on(sil, &QPushButton::clicked, [this] { deleteLine(); });
    on(iptal, &QPushButton::clicked, [this] { resetIntake(); });

    auto* mult = new QGridLayout;
    mult->setSpacing(3);
    // Eighteen factors, 1 to 15 then 20, 25 and 30, laid out nine to a row: 20X is index 15, so it
    // goes to row 1, column 6.
    QList<int> factors;
    for (int i = 1; i <= 15; ++i)
        factors << i;
    factors << 20 << 25 << 30;
    for (int i = 0; i < factors.size(); ++i) {
        const QString text = QStringLiteral("%1X").arg(factors[i]);
        auto* b = new TouchButton(text, w);
        b->setObjectName(QStringLiteral("btnCarpan%1").arg(factors[i]));
        b->setMinimumHeight(TouchField);
        b->setStyleSheet(QStringLiteral("padding: 0px;")); // nine to a row at 1024 pixels
        connect(b, &QPushButton::clicked, this, [this, n = factors[i]] {
            // Only the operation amount field is refreshed after a multiplier, not the whole
            // state.
            m_session.multiplier(n);
            showAmount(m_opAmount, m_session.operationAmountInput());
        });
        mult->addWidget(b, i / 9, i % 9);
    }
    v->addLayout(mult);

    auto* nav = new QHBoxLayout;
    nav->setSpacing(4);
    struct Nav {
        const char* caption;
        const char* name;
    };
    const Nav navs[] = {{"SİPARİŞ\r\nARAMA", "btnSiparisArama"}, {"GELEN\r\nFINDIK", "btnGelenFindik"},
                        {"HAZIR\r\nTESLİM", "btnHazirTeslim"}, {"KLAVYE", "btnKlavye"}};
    for (const Nav& n : navs) {
        const QString text = QString::fromUtf8(n.caption);
        auto* b = named(new TouchButton(text, w, ButtonRole::Navigation), n.name);
        // The main window opens the matching window by this caption through navigate.
        b->setProperty("gezinme", text); // the caption the main window opens a window for
        if (text == QLatin1String("KLAVYE"))
            b->setFocusPolicy(Qt::NoFocus); // the keyboard types into the field that has the focus
        connect(b, &QPushButton::clicked, this, [this, text] { Q_EMIT navigate(text); });
        nav->addWidget(b);
    }
    auto* last = named(new TouchButton(QStringLiteral("SON FİŞİ\r\nYAZDIR"), w, ButtonRole::Navigation), "btnSonFisiYazdir");
    on(last, &QPushButton::clicked, [this] { reprint(); });
    nav->addWidget(last);
    v->addLayout(nav);

    auto* pay = new QHBoxLayout;
    pay->setSpacing(4);
    auto payButton = [&](const QString& text, const char* name) {
        auto* b = named(new TouchButton(text, w, ButtonRole::Payment), name);
        pay->addWidget(b);
        return b;
    };
    // showPaymentButtons decides which set is visible: the four payment buttons while money is
    // received, otherwise "ÜRÜNÜ TESLİM AL".
    m_nakit = payButton(QStringLiteral("NAKİT"), "btnNakit");
    m_kart = payButton(QStringLiteral("KART"), "btnKart");
    m_veresiye = payButton(QStringLiteral("VERESİYE"), "btnVeresiye");
    m_coklu = payButton(QStringLiteral("ÇOKLU\r\nÖDEME"), "btnCokluOdeme");
    m_teslimAl = payButton(QStringLiteral("ÜRÜNÜ TESLİM AL"), "btnUrunuTeslimAl");
    v->addLayout(pay);
    on(m_nakit, &QPushButton::clicked, [this] { save(PaymentPath::Nakit); });
    on(m_kart, &QPushButton::clicked, [this] { save(PaymentPath::Kart); });
    on(m_veresiye, &QPushButton::clicked, [this] { save(PaymentPath::Veresiye); });
    on(m_coklu, &QPushButton::clicked, [this] { cokluOdemeClicked(); });
    on(m_teslimAl, &QPushButton::clicked, [this] { save(PaymentPath::TeslimAl); });
    return w;
}

QWidget* IntakePanel::buildOperationColumn()
{
    QWidget* w = nullptr;
    QVBoxLayout* v = column(w, this);
    v->addWidget(caption(QStringLiteral("İŞLEM SEÇİNİZ"), w, true));
    auto* scroll = new QScrollArea(w);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // Left empty here; buildOperationButtons fills it from the session's catalogue.
    m_operations = named(new QWidget(scroll), "ButtonGroup1");
    m_operationGrid = new QGridLayout(m_operations);
    m_operationGrid->setContentsMargins(0, 0, 0, 0);
    m_operationGrid->setSpacing(4);
    scroll->setWidget(m_operations);
    v->addWidget(scroll, 1);

    v->addWidget(caption(QStringLiteral("HAZIR İŞLEM ŞABLONLARI"), w, true));
    auto* templates = new QGridLayout;
    templates->setSpacing(4);
    const char* names[] = {"Button35", "Button33", "Button34", "Button32"};
    // Template buttons are numbered 1 to 4 for applyTemplate and laid out two to a row;
    // captionTemplateButtons later renames them.
    for (int i = 0; i < 4; ++i) {
        auto* b = named(new TouchButton(IntakeTexts::defaultTemplateButton(i + 1), w), names[i]);
        on(b, &QPushButton::clicked, [this, n = i + 1] { applyTemplate(n); });
        templates->addWidget(b, i / 2, i % 2);
        m_templateButtons << b;
    }
    v->addLayout(templates);

    return w;
}

// ---------------------------------------------------------------- creation steps

void IntakePanel::buildOperationButtons()
{
    // Every earlier operation button is deleted with its layout item before the catalogue is read
    // again, so calling this again does not duplicate buttons.
    while (QLayoutItem* item = m_operationGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<Operation> ops = m_session.operations();
    int i = 0;
    for (const Operation& op : ops) {
        auto* b = new TouchButton(op.name, m_operations);
        b->setObjectName(QStringLiteral("islem_%1").arg(op.no));
        b->setProperty("islemAdi", op.name);
        on(b, &QPushButton::clicked, [this, name = op.name] { addOperation(name); });
        m_operationGrid->addWidget(b, i, 0);
        ++i;
    }
    // The column grows with the catalogue: 3,93 % of the screen height per
    // operation, never less than a finger-sized button.
    const int screenH = screen() ? screen()->size().height() : 768;
    // On a 768-pixel-high screen, 768 × 0.0393 = 30.18, which rounds to 30; the larger of that and
    // ButtonHeight is used.
    const int perButton = std::max(TouchMetrics::ButtonHeight, int(std::lround(screenH * 0.0393)));
    for (QPushButton* b : m_operations->findChildren<QPushButton*>())
        b->setMinimumHeight(perButton);
    // The added 4 pixels per button is the grid's spacing, so the scroll area can show every
    // operation.
    m_operations->setMinimumHeight(int(ops.size()) * (perButton + 4));
}

void IntakePanel::resetDeliveryPickers()
{
    // The delivery moment is set back to the present and shown in the pickers through showState.
    m_session.setDelivery(Clock::now());
    showState();
}

void IntakePanel::captionTemplateButtons()
{
    const QStringList captions = m_session.templateCaptions();
    // Only as many buttons are renamed as there are both buttons and captions; the others keep
    // their text.
    for (int i = 0; i < m_templateButtons.size() && i < captions.size(); ++i)
        m_templateButtons[i]->setText(TouchButton::displayText(captions[i]));
}

void IntakePanel::applyOrderNoteSetting()
{
    m_noteRow->setVisible(m_session.orderNoteOffered());
}

// ---------------------------------------------------------------- showing the session

namespace {
// Leaves equal text alone, so the cursor stays where it is and no change signal is raised.
void setIfChanged(QLineEdit* e, const QString& text)
{
    if (e->text() != text)
        e->setText(text);
}

bool sameInput(const AmountInput& a, const AmountInput& b)
{
    // Two inputs are the same when their states match; the amounts are compared only when the
    // first one holds an amount.
    return a.state == b.state && (!a.isAmount() || a.amount == b.amount);
}
} // namespace

void IntakePanel::showAmount(AmountEdit* e, const AmountInput& amount)
{
    // A field that holds what the session holds keeps the operator's text
    // ("12," while typing); text that is no amount stays for the operator
    // to correct.
    if (sameInput(e->input(), amount))
        return;
    // Input that is neither an amount nor empty leaves the field's text as it is.
    if (amount.isAmount())
        e->setValue(amount.amount);
    else if (amount.isEmpty())
        e->clear();
}

void IntakePanel::smsSettingsChanged()
{
    m_session.smsSettingsChanged();
    showState();
}

void IntakePanel::showState(bool listChanged)
{
    // Every widget change below raises signals that the guarded handlers ignore while this is set.
    m_syncing = true;
    setIfChanged(m_name, m_session.name());
    setIfChanged(m_phone, m_session.phone());
    showAmount(m_hazelnut, m_session.hazelnutInput());
    showAmount(m_discount, m_session.discountInput());
    showAmount(m_opAmount, m_session.operationAmountInput());
    setIfChanged(m_note, m_session.note());
    showAmount(m_received, m_session.receivedInput());
    m_kalan->setText(m_session.remaining().toText());
    m_olan->setText(m_session.given().toText());
    m_total->setText(m_session.total().toText());
    const QDateTime when = m_session.delivery();
    if (m_date->date() != when.date())
        m_date->setDate(when.date());
    if (m_time->time() != when.time())
        m_time->setTime(when.time());
    m_memo->setEnabled(m_session.smsEditable());
    // The switch says what a save will do: off and locked while the SMS
    // settings do not send.
    m_smsSwitch->setEnabled(m_session.smsSending());
    m_smsSwitch->setToolTip(m_session.smsSending() ? QString() : IntakeTexts::SmsSettingsOff);
    // The switches are set only when they differ, so no toggled signal is raised for an unchanged
    // state.
    if (m_smsSwitch->isChecked() != m_session.smsSwitchShown())
        m_smsSwitch->setChecked(m_session.smsSwitchShown());
    // The memo is rewritten only while it is editable and differs, so the operator's cursor is not
    // reset.
    if (m_session.smsEditable() && m_memo->toPlainText() != m_session.smsText())
        m_memo->setPlainText(m_session.smsText());
    m_torpilli->setChecked(m_session.torpilli());
    if (m_paid->isChecked() != m_session.moneyReceived())
        m_paid->setChecked(m_session.moneyReceived());
    showPaymentButtons(m_session.moneyReceived());
    m_syncing = false;
    // After a list change the last row is selected, so the line buttons act on the newest line.
    if (listChanged && m_session.model()->rowCount() > 0)
        m_grid->selectRow(m_session.model()->rowCount() - 1);
}

void IntakePanel::showPaymentButtons(bool moneyReceived)
{
    // Hidden before shown: showing a button lays its row out at once, and
    // both sets side by side would be wider than the column.
    const QList<QPushButton*> paid{m_nakit, m_kart, m_veresiye, m_coklu};
    if (moneyReceived) {
        m_teslimAl->setVisible(false);
        for (QPushButton* b : paid)
            b->setVisible(true);
    } else {
        for (QPushButton* b : paid)
            b->setVisible(false);
        m_teslimAl->setVisible(true);
    }
}

void IntakePanel::focus(IntakeField field)
{
    switch (field) {
    case IntakeField::Name: m_name->setFocus(); break;
    case IntakeField::Phone: m_phone->setFocus(); break;
    case IntakeField::Hazelnut: m_hazelnut->setFocus(); break;
    case IntakeField::Discount: m_discount->setFocus(); break;
    case IntakeField::OperationAmount: m_opAmount->setFocus(); break;
    case IntakeField::Received: m_received->setFocus(); break;
    case IntakeField::None: break;
    }
}

void IntakePanel::tell(const IntakeOutcome& outcome)
{
    // Shows the outcome and moves focus to whichever field it names.
    showOutcome(m_ctx.messages, outcome, [this](IntakeField f) { focus(f); });
}

// ---------------------------------------------------------------- customer

void IntakePanel::nameEdited(const QString& text)
{
    // The session returns the name as it keeps it; when that differs from the typed text, the
    // field is rewritten and the cursor goes to the end.
    const QString up = m_session.setName(text);
    if (up != text) {
        m_name->setText(up);
        m_name->setCursorPosition(int(up.size()));
    }
    showState();
}

void IntakePanel::chooseCustomer(const Customer& c)
{
    // No name or phone is passed on, so a Several result here opens an empty picker.
    lookedUp(m_session.choose(c), QString(), QString());
}

void IntakePanel::nameSearch()
{
    lookedUp(m_session.searchByName(), m_name->text(), QString());
}

void IntakePanel::phoneSearch()
{
    lookedUp(m_session.searchByPhone(), QString(), m_phone->text());
}

void IntakePanel::lookedUp(const CustomerLookup& found, const QString& name, const QString& phone)
{
    // None: a new customer; several: the picker chooses; one: taken, unless blacklisted.
    switch (found.kind) {
    case CustomerLookup::Kind::None: return;
    case CustomerLookup::Kind::Several: openPicker(name, phone); return;
    case CustomerLookup::Kind::Refused:
        showState();
        tell(found.outcome);
        return;
    case CustomerLookup::Kind::Chosen:
        showState();
        Q_EMIT customerWarning(found.note);
        Q_EMIT customerTotals(true, found.totals.receipts, found.totals.hazelnut);
        focus(IntakeField::Hazelnut);
        return;
    }
}

void IntakePanel::openPicker(const QString& name, const QString& phone)
{
    // The list window's customerPicked leads to chooseCustomer, and it starts with whichever
    // search text is given, name first.
    auto* picker = new TFormCARI_LISTESI(m_ctx, window());
    on(picker, &TFormCARI_LISTESI::customerPicked, [this](const Customer& c) { chooseCustomer(c); });
    if (!name.isEmpty())
        picker->searchName(name);
    else if (!phone.isEmpty())
        picker->searchPhone(phone);
    picker->show();
}

// ---------------------------------------------------------------- amounts

void IntakePanel::hazelnutChanged()
{
    if (m_syncing)
        return;
    const AmountInput typed = m_hazelnut->input();
    const IntakeOutcome outcome = m_session.setHazelnut(typed);
    // The operation amount takes the hazelnut amount as it was typed
    // ("12,50" stays "12,50").
    if (typed.isAmount() && sameInput(m_session.operationAmountInput(), typed)) {
        m_syncing = true;
        setIfChanged(m_opAmount, m_hazelnut->text());
        m_syncing = false;
    }
    showState();
    tell(outcome);
}

void IntakePanel::hazelnutWeighed(const WeighingOutcome& outcome)
{
    // A weighing that was not taken shows only its own outcome and leaves the session unchanged.
    if (!outcome.taken()) {
        showOutcome(m_ctx.messages, outcome.outcome);
        return;
    }
    // As if typed: the same checks, the appointment, the remaining amount.
    const IntakeOutcome o = m_session.setHazelnutWeighed(outcome.kilograms);
    showState();
    tell(o);
}

bool IntakePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_hazelnut && event->type() == QEvent::FocusOut)
        ActionGuard::run(m_ctx.messages, [this] { tell(m_session.leaveHazelnut()); });
    return QWidget::eventFilter(watched, event);
}

void IntakePanel::discountChanged()
{
    if (m_syncing)
        return;
    const IntakeOutcome outcome = m_session.setDiscount(m_discount->input());
    showState();
    tell(outcome);
}

// ---------------------------------------------------------------- working list

int IntakePanel::currentRow() const
{
    // -1 when the grid has no current index; the session receives that value for deleteLine and
    // the line setters.
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void IntakePanel::addOperation(const QString& captionText)
{
    const IntakeOutcome outcome = m_session.addOperation(captionText);
    showState(true);
    tell(outcome);
}

void IntakePanel::deleteLine()
{
    const IntakeOutcome outcome = m_session.deleteLine(currentRow());
    showState(true);
    tell(outcome);
}

void IntakePanel::openKeypad(bool price)
{
    // A refusal is told and no keypad opens.
    if (const IntakeOutcome allowed = m_session.lineKeypadAllowed(); !allowed.isDone()) {
        tell(allowed);
        return;
    }
    // With no current row but some lines, the last line is selected so the keypad's value lands on
    // a row.
    if (currentRow() < 0 && m_session.model()->rowCount() > 0)
        m_grid->selectRow(m_session.model()->rowCount() - 1);
    auto* pad = new TFormTUTARGIR(price ? TFormTUTARGIR::Mode::ServiceLinePrice
                                        : TFormTUTARGIR::Mode::ServiceLineQuantity,
                                  m_ctx.messages, window());
    on(pad, &TFormTUTARGIR::delivered, [this, price](Money value) { lineValueDelivered(price, value); });
    pad->show();
}

void IntakePanel::lineValueDelivered(bool price, Money value)
{
    // The row is read when the value arrives, not when the keypad opened.
    const int row = currentRow();
    const IntakeOutcome outcome = price ? m_session.setLinePrice(row, value) : m_session.setLineAmount(row, value);
    showState(true);
    tell(outcome);
}

// ---------------------------------------------------------------- held intakes and templates

bool IntakePanel::holdWindowAllowed()
{
    const IntakeOutcome allowed = m_session.holdWindowAllowed();
    tell(allowed);
    // The caller opens the hold window only when this is true; the outcome is told either way.
    return allowed.isDone();
}

SlotOutcome IntakePanel::touchHoldSlot(int slot)
{
    const SlotOutcome o = m_session.touchSlot(slot);
    switch (o.kind) {
    case SlotOutcome::Kind::Nothing: break;
    case SlotOutcome::Kind::Held:
        // Holding clears the intake from view, and resuming shows the restored one; either way the
        // hold button's caption is refreshed below.
        resetIntakeView();
        TransientNotice::show(this, IntakeTexts::held(slot));
        break;
    case SlotOutcome::Kind::Resumed:
        showState(true);
        tell(o.outcome);
        TransientNotice::show(this, IntakeTexts::resumed(slot));
        break;
    case SlotOutcome::Kind::Refused: tell(o.outcome); break;
    }
    refreshHoldButton();
    return o;
}

void IntakePanel::refreshHoldButton()
{
    m_holdButton->setText(TouchButton::displayText(m_session.holdButtonCaption()));
}

void IntakePanel::applyTemplate(int n)
{
    const IntakeOutcome outcome = m_session.applyTemplate(n);
    showState(true);
    tell(outcome);
}

QString IntakePanel::totalText() const
{
    return m_total->text();
}

// ---------------------------------------------------------------- payment switch

void IntakePanel::paidSwitched(bool on)
{
    if (m_syncing)
        return;
    m_session.setMoneyReceived(on);
    showState();
}

void IntakePanel::receivedEdited()
{
    m_session.setReceived(m_received->input());
    showState();
}

// ---------------------------------------------------------------- saving

void IntakePanel::save(PaymentPath path)
{
    // The first order after a day close asks for the drawer's opening float.
    OpeningFloatPrompt::thenPost(m_ctx, this, [this, path] { saveAfterFloat(path); });
}

void IntakePanel::saveAfterFloat(PaymentPath path)
{
    // Taking the lot in shows that it is busy until it ends.
    const bool busy = path == PaymentPath::TeslimAl;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_teslimAl->setEnabled(false);
    }
    // The guard re-enables the button and restores the cursor however the save ends, including by
    // exception.
    auto restore = qScopeGuard([&] {
        if (busy) {
            m_teslimAl->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    });
    saved(m_session.save(path, m_ctx.printSink));
}

void IntakePanel::saved(const IntakeSaveResult& result)
{
    // An unsaved order keeps everything on screen and tells the refusal.
    if (!result.saved()) {
        tell(result.outcome);
        return;
    }
    // The order is saved: trouble with its receipt is reported, and the
    // panel shows the session's fresh intake.
    for (const QString& problem : result.problems)
        m_ctx.messages.info(problem, QString(), Messages::Icon::Error);
    TransientNotice::show(this, IntakeTexts::saved(*result.receiptNo));
    resetIntakeView();
}

void IntakePanel::cokluOdemeClicked()
{
    // The session's check runs before the dialog, so the split dialog only opens for an intake
    // that passes it.
    if (const IntakeOutcome refusal = m_session.check(); !refusal.isDone()) {
        tell(refusal);
        return;
    }
    if (m_openSplitDialog)
        m_openSplitDialog(m_session.total(), m_session.workingTotal());
}

void IntakePanel::splitHandedBack(const SplitResult& parts)
{
    saved(m_session.saveSplit(parts, m_ctx.printSink));
}

void IntakePanel::reprint()
{
    const IntakeOutcome outcome = m_session.reprintLast(m_ctx.printSink);
    tell(outcome);
}

// ---------------------------------------------------------------- reset

void IntakePanel::resetIntake()
{
    // The session is cleared first, so the view then shows an empty intake.
    m_session.reset();
    resetIntakeView();
}

void IntakePanel::resetIntakeView()
{
    showState(true);
    // The main window's customer totals are cleared with zero receipts and zero hazelnut, and its
    // warning with an empty text.
    Q_EMIT customerTotals(false, 0, Money());
    Q_EMIT customerWarning(QString());
    // Every override cursor still on the stack is popped, however many were set.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_teslimAl->setEnabled(true);
    // Tells the main window that the load panel should be reread after a save, reset or hold.
    Q_EMIT loadPanelRefreshNeeded();
}
