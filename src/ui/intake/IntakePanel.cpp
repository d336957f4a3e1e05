#include "IntakePanel.h"

#include "accounts/TFormCARI_LISTESI.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/TurkishText.h"
#include "data/BusinessProfileField.h"
#include "data/Database.h"
#include "intake/Appointment.h"
#include "intake/WorkingList.h"
#include "main/AppContext.h"
#include "report/PrintSink.h"
#include "sms/Connectivity.h"
#include "sms/IntakeSms.h"
#include "sms/SmsAccount.h"
#include "sms/SmsClient.h"
#include "sms/SmsTemplates.h"
#include "sms/SmsBusyIndicator.h"
#include "orders/TFormCOKLUODEME.h"
#include "widgets/FitLabel.h"
#include "widgets/NumberEdit.h"
#include "widgets/PhoneEdit.h"
#include "widgets/SwitchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TFormTUTARGIR.h"
#include "widgets/TouchButton.h"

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
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("ÜRETİM HİZMET");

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
    w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    return v;
}

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString amountShown(const QString& typed)
{
    const auto m = Money::parse(typed);
    return m ? m->toText() : typed;
}

bool isWholeNumber(const QString& t)
{
    if (t.isEmpty() || t.size() > 12)
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

IntakePanel::IntakePanel(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("panelUretimHizmet"));
    QFont f = font();
    f.setPointSize(12);
    setFont(f);
    buildLayout();
    // The intake SMS: received template A in the memo, sent after the save.
    m_smsComposer = [this](const QString& name, const QString& amount, const QDate& date, const QTime& time) {
        return SmsTemplates::receivedA(SmsAccount::read(m_ctx.db), name, amount, date, time);
    };
    m_smsSender = [this](const QString& phone, const QString& memo, int receiptNo) {
        SmsBusyIndicator busy(window());
        SmsClient client(m_ctx.db, m_ctx.settings, m_ctx.messages,
                         m_ctx.connectivity ? *m_ctx.connectivity : Connectivity::system(), &busy);
        return IntakeSms::send(client, phone, memo, receiptNo);
    };
    // "ÇOKLU\r\nÖDEME": the split dialog hands the three parts back to the save.
    m_openSplitDialog = [this](const QString& total, const QString& remaining) {
        auto* dialog = new TFormCOKLUODEME(TFormCOKLUODEME::Variant::Intake, total, remaining,
                                           [this] { return m_name->text(); }, m_ctx.messages, window());
        connect(dialog, &TFormCOKLUODEME::handBack, this, &IntakePanel::cokluOdemeButon);
        dialog->open();
    };
    m_phone->setText(QStringLiteral("05"));
    m_total->setText(Money().toText());
    paidSwitched(false);
    recomposeSms();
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
    row->addWidget(buildFormColumn(), 37);
    row->addWidget(buildListColumn(), 43);
    row->addWidget(buildOperationColumn(), 20);

    // Hidden hand-back fields.
    m_musteriNoGizli = named(new QLineEdit(this), "MusteriNoGizli");
    m_hizmetNoGizli = named(new QLineEdit(this), "HizmetNoGizli");
    m_satisFiyatiGizli = named(new QLineEdit(this), "SatisFiyatiGizli");
    m_satirMiktariGizli = named(new QLineEdit(this), "SatirMiktariGizli");
    for (QLineEdit* e : {m_musteriNoGizli, m_hizmetNoGizli, m_satisFiyatiGizli, m_satirMiktariGizli})
        e->hide();
}

QWidget* IntakePanel::buildFormColumn()
{
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    g->setHorizontalSpacing(4);
    int r = 0;
    // Fields and switches are finger-sized; rows that belong together share
    // a line so the column fits a 1024x768 screen.
    auto fieldHeight = [](QWidget* e) { e->setMinimumHeight(TouchField); };

    g->addWidget(caption(QStringLiteral("MÜŞTERİ ADI SOYADI"), w), r, 0);
    auto* picker = named(new TouchButton(QStringLiteral("MÜŞTERİ LİSTESİ"), w, QStringLiteral("gezinme")), "Button25");
    picker->setMinimumHeight(TouchField);
    g->addWidget(picker, r, 1);
    m_name = named(new QLineEdit(w), "comboMusteriAdi");
    fieldHeight(m_name);
    g->addWidget(m_name, ++r, 0, 1, 2);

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
    m_hazelnut = named(new NumberEdit(NumberEntry::Kind::Amount, w), "Edit6");
    addField(QStringLiteral("FINDIK MİKTARI"), m_hazelnut);
    m_discount = named(new NumberEdit(NumberEntry::Kind::Amount, w), "Edit1");
    m_opAmount = named(new NumberEdit(NumberEntry::Kind::Amount, w), "Edit26");
    addField(QStringLiteral("İNDİRİM"), pair(m_discount, QStringLiteral("İŞLEM\nMİKTARI"), m_opAmount));

    auto* remaining = new QWidget(w);
    auto* rl = new QHBoxLayout(remaining);
    rl->setContentsMargins(0, 0, 0, 0);
    // The figures shrink rather than widen the column.
    m_kalan = named(new FitLabel(QStringLiteral("0,00"), remaining), "kalanMiktar");
    m_olan = named(new FitLabel(QStringLiteral("0,00"), remaining), "olanMiktar");
    QFont bold = m_kalan->font();
    bold.setBold(true);
    bold.setPointSize(14);
    m_kalan->setFont(bold);
    m_olan->setFont(bold);
    m_kalan->setProperty("tabanPt", 14);
    m_olan->setProperty("tabanPt", 14);
    rl->addWidget(m_kalan, 1);
    rl->addWidget(new QLabel(QStringLiteral("/"), remaining));
    rl->addWidget(m_olan, 1);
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
    wl->addWidget(m_date, 3);
    wl->addWidget(m_time, 1);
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
    m_smsSwitch->setChecked(true);
    sc->addWidget(m_smsSwitch);
    g->addWidget(smsCaption, ++r, 0, Qt::AlignTop);
    m_memo = named(new QPlainTextEdit(w), "Memo1");
    m_memo->setMinimumHeight(64);
    m_memo->setMaximumHeight(90);
    m_memo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    g->addWidget(m_memo, r, 1);

    m_paid = named(new SwitchButton(w), "sSlider1");
    m_received = named(new NumberEdit(NumberEntry::Kind::Amount, w), "Edit2");
    addField(QStringLiteral("PARA ALINDI MI?"), pair(m_paid, QStringLiteral("ALINAN\nPARA"), m_received));
    g->setRowStretch(++r, 1);
    g->setColumnStretch(1, 1);
    for (QWidget* field : w->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QAbstractSpinBox*>(field)
            || qobject_cast<QPlainTextEdit*>(field) || qobject_cast<QCheckBox*>(field))
            field->setProperty("tabanPt", 12);
    connect(m_paid, &QPushButton::toggled, this, [this](bool on) { paidSwitched(on); });

    connect(picker, &QPushButton::clicked, this, [this] { openPicker(QString(), QString()); });
    connect(m_name, &QLineEdit::textEdited, this, &IntakePanel::nameEdited);
    connect(m_name, &QLineEdit::returnPressed, this, &IntakePanel::nameSearch);
    connect(m_phone, &QLineEdit::returnPressed, this, &IntakePanel::phoneSearch);
    connect(m_hazelnut, &QLineEdit::textChanged, this, &IntakePanel::hazelnutChanged);
    connect(m_hazelnut, &QLineEdit::returnPressed, m_discount, qOverload<>(&QWidget::setFocus));
    m_hazelnut->installEventFilter(this);
    connect(m_discount, &QLineEdit::textChanged, this, &IntakePanel::discountChanged);
    connect(m_discount, &QLineEdit::returnPressed, m_opAmount, qOverload<>(&QWidget::setFocus));
    connect(m_note, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString up = TurkishText::upper(t);
        if (up != t) {
            m_note->setText(up);
            m_note->setCursorPosition(up.size());
        }
    });
    // A delivery moment changed by hand recomposes the SMS once a name or an amount is there.
    auto deliveryChanged = [this] {
        if (!m_settingPickers && (!m_name->text().isEmpty() || !m_hazelnut->text().isEmpty()))
            recomposeSms();
    };
    connect(m_date, &QDateEdit::dateChanged, this, deliveryChanged);
    connect(m_time, &QTimeEdit::timeChanged, this, deliveryChanged);
    connect(m_received, &QLineEdit::textEdited, this, &IntakePanel::receivedEdited);
    return w;
}

QWidget* IntakePanel::buildListColumn()
{
    QWidget* w = nullptr;
    QVBoxLayout* v = column(w, this);

    m_grid = named(new QTableWidget(0, 4, w), "DBGrid1");
    m_grid->setHorizontalHeaderLabels({QStringLiteral("İşlem Adı"), QStringLiteral("Miktar"),
                                       QStringLiteral("Fiyat"), QStringLiteral("Tutar")});
    TouchStyle::setupGrid(m_grid);
    auto* h = m_grid->horizontalHeader();
    h->setStretchLastSection(false);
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
    auto lineButton = [&](const QString& text, const char* name, const QString& role = QString()) {
        auto* b = named(new TouchButton(text, w, role), name);
        lines->addWidget(b);
        return b;
    };
    auto* fiyat = lineButton(QStringLiteral("SATIR\r\nFİYAT"), "btnSatirFiyat");
    auto* miktar = lineButton(QStringLiteral("SATIR\r\nMİKTAR"), "btnSatirMiktar");
    auto* sil = lineButton(QStringLiteral("SATIR\r\nSİL"), "btnSatirSil", QStringLiteral("iptal"));
    auto* beklet = lineButton(QStringLiteral("MÜŞTERİ\r\nBEKLET"), "btnMusteriBeklet");
    beklet->setEnabled(false); // held intakes arrive with their own window
    auto* iptal = lineButton(QStringLiteral("HİZMET\r\nİPTAL"), "btnHizmetIptal", QStringLiteral("iptal"));
    v->addLayout(lines);
    connect(fiyat, &QPushButton::clicked, this, [this] { openKeypad(true); });
    connect(miktar, &QPushButton::clicked, this, [this] { openKeypad(false); });
    connect(sil, &QPushButton::clicked, this, &IntakePanel::deleteLine);
    connect(iptal, &QPushButton::clicked, this, &IntakePanel::resetIntake);

    auto* mult = new QGridLayout;
    mult->setSpacing(3);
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
        connect(b, &QPushButton::clicked, this, [this, n = factors[i]] { m_opAmount->setText(QString::number(n)); });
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
        auto* b = named(new TouchButton(text, w, QStringLiteral("gezinme")), n.name);
        b->setProperty("gezinme", text); // the caption the main window opens a window for
        connect(b, &QPushButton::clicked, this, [this, text] { Q_EMIT navigate(text); });
        nav->addWidget(b);
    }
    auto* last = named(new TouchButton(QStringLiteral("SON FİŞİ\r\nYAZDIR"), w, QStringLiteral("gezinme")), "btnSonFisiYazdir");
    connect(last, &QPushButton::clicked, this, &IntakePanel::reprint);
    nav->addWidget(last);
    v->addLayout(nav);

    auto* pay = new QHBoxLayout;
    pay->setSpacing(4);
    auto payButton = [&](const QString& text, const char* name) {
        auto* b = named(new TouchButton(text, w, QStringLiteral("odeme")), name);
        pay->addWidget(b);
        return b;
    };
    m_nakit = payButton(QStringLiteral("NAKİT"), "btnNakit");
    m_kart = payButton(QStringLiteral("KART"), "btnKart");
    m_veresiye = payButton(QStringLiteral("VERESİYE"), "btnVeresiye");
    m_coklu = payButton(QStringLiteral("ÇOKLU\r\nÖDEME"), "btnCokluOdeme");
    m_teslimAl = payButton(QStringLiteral("ÜRÜNÜ TESLİM AL"), "btnUrunuTeslimAl");
    v->addLayout(pay);
    connect(m_nakit, &QPushButton::clicked, this, [this] { save(PaymentPath::Nakit); });
    connect(m_kart, &QPushButton::clicked, this, [this] { save(PaymentPath::Kart); });
    connect(m_veresiye, &QPushButton::clicked, this, [this] { save(PaymentPath::Veresiye); });
    connect(m_coklu, &QPushButton::clicked, this, &IntakePanel::cokluOdemeClicked);
    connect(m_teslimAl, &QPushButton::clicked, this, [this] { save(PaymentPath::TeslimAl); });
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
    for (int i = 0; i < 4; ++i) {
        auto* b = named(new TouchButton(QStringLiteral("ŞABLON\r\n%1").arg(i + 1), w), names[i]);
        b->setEnabled(false); // applying a template arrives with the template window
        templates->addWidget(b, i / 2, i % 2);
        m_templateButtons << b;
    }
    v->addLayout(templates);

    return w;
}

// ---------------------------------------------------------------- creation steps

void IntakePanel::buildOperationButtons()
{
    while (QLayoutItem* item = m_operationGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<Operation> ops = WorkingList::catalogue(m_ctx.db);
    int i = 0;
    for (const Operation& op : ops) {
        auto* b = new TouchButton(op.name, m_operations);
        b->setObjectName(QStringLiteral("islem_%1").arg(op.no));
        b->setProperty("islemAdi", op.name);
        connect(b, &QPushButton::clicked, this, [this, name = op.name] { addOperation(name); });
        m_operationGrid->addWidget(b, i, 0);
        ++i;
    }
    // The column grows with the catalogue: 3,93 % of the screen height per
    // operation, never less than a finger-sized button.
    const int screenH = screen() ? screen()->size().height() : 768;
    const int perButton = std::max(TouchButton::MinimumHeight, int(std::lround(screenH * 0.0393)));
    for (QPushButton* b : m_operations->findChildren<QPushButton*>())
        b->setMinimumHeight(perButton);
    m_operations->setMinimumHeight(int(ops.size()) * (perButton + 4));
}

void IntakePanel::resetDeliveryPickers()
{
    m_settingPickers = true;
    const QDateTime now = Clock::now();
    m_date->setDate(now.date());
    m_time->setTime(now.time());
    m_settingPickers = false;
}

void IntakePanel::captionTemplateButtons()
{
    for (int i = 0; i < m_templateButtons.size(); ++i) {
        const QVariant name = m_ctx.db.scalar(
            QStringLiteral("SELECT \"sablon_buton_adi\" FROM \"islemSablon%1\" ORDER BY \"NO\" LIMIT 1").arg(i + 1));
        m_templateButtons[i]->setText(name.isValid() ? TouchButton::displayText(name.toString())
                                                     : QStringLiteral("ŞABLON\n%1").arg(i + 1));
    }
}

void IntakePanel::applyOrderNoteSetting()
{
    const int on = BusinessProfile::field(m_ctx.db, QStringLiteral("SiparisNotu")).toInt();
    m_noteRow->setVisible(on == 1);
}

// ---------------------------------------------------------------- customer

void IntakePanel::nameEdited(const QString& text)
{
    const QString up = TurkishText::upper(text);
    if (up != text) {
        m_name->setText(up);
        m_name->setCursorPosition(up.size());
    }
    recomposeSms();
}

void IntakePanel::chooseCustomer(const Customer& c)
{
    m_name->setText(c.name);
    m_phone->setText(c.phone);
    m_musteriNoGizli->setText(QString::number(c.no));
    Q_EMIT customerWarning(c.note);
    const CustomerTotals t = Customers::totals(m_ctx.db, c.no);
    Q_EMIT customerTotals(true, t.receipts, t.hazelnut);
    recomposeSms();
    m_hazelnut->setFocus();
}

void IntakePanel::nameSearch()
{
    const QString name = m_name->text();
    if (!name.isEmpty())
        searchFound(Customers::searchByName(m_ctx.db, name, 2), name, QString());
}

void IntakePanel::phoneSearch()
{
    const QString phone = m_phone->text();
    if (!phone.isEmpty())
        searchFound(Customers::searchByPhoneExact(m_ctx.db, phone), QString(), phone);
}

void IntakePanel::searchFound(const QList<Customer>& found, const QString& name, const QString& phone)
{
    // None: a new customer; several: the picker chooses; one: taken, unless blacklisted.
    if (found.isEmpty())
        return;
    if (found.size() > 1) {
        openPicker(name, phone);
        return;
    }
    if (found.first().blacklisted) {
        m_ctx.messages.info(Customer::BlacklistMessage);
        m_name->clear();
        return;
    }
    chooseCustomer(found.first());
}

void IntakePanel::openPicker(const QString& name, const QString& phone)
{
    auto* picker = new TFormCARI_LISTESI(m_ctx, window());
    connect(picker, &TFormCARI_LISTESI::customerPicked, this, &IntakePanel::chooseCustomer);
    if (!name.isEmpty())
        picker->searchName(name);
    else if (!phone.isEmpty())
        picker->searchPhone(phone);
    picker->show();
}

// ---------------------------------------------------------------- amounts

void IntakePanel::hazelnutChanged(const QString& text)
{
    if (text.isEmpty()) {
        m_kalan->setText(Money().toText());
        m_olan->setText(Money().toText());
        m_opAmount->clear();
        recomposeSms();
        return;
    }
    m_kalan->setText(amountShown(text));
    m_olan->setText(amountShown(text));
    m_opAmount->setText(text);
    if (isWholeNumber(text)) {
        const auto x = Appointment::compute(text.toLongLong(), AppointmentRules::load(m_ctx.db), Clock::now());
        if (x) {
            m_settingPickers = true;
            m_date->setDate(x->date());
            m_time->setTime(x->time());
            m_settingPickers = false;
        }
    }
    recomposeSms();
}

bool IntakePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_hazelnut && event->type() == QEvent::FocusOut && !m_hazelnut->text().isEmpty()) {
        if (Appointment::capacityExhausted(AppointmentRules::load(m_ctx.db)))
            m_ctx.messages.info(Appointment::CapacityWarning);
    }
    return QWidget::eventFilter(watched, event);
}

void IntakePanel::discountChanged()
{
    const auto d = Money::parse(m_discount->text());
    m_total->setText(d ? (m_workingTotal - *d).toText() : m_workingTotal.toText());
}

void IntakePanel::showTotal()
{
    m_total->setText(m_workingTotal.toText());
}

// ---------------------------------------------------------------- working list

void IntakePanel::reloadList()
{
    const QList<WorkingLine> lines = WorkingList(m_ctx.db).lines();
    m_grid->setRowCount(lines.size());
    for (int r = 0; r < lines.size(); ++r) {
        const WorkingLine& l = lines[r];
        auto* name = new QTableWidgetItem(l.name);
        name->setData(Qt::UserRole, l.id);
        m_grid->setItem(r, 0, name);
        const QString cells[] = {l.amount.toText(), l.price.toText(), l.total.toText()};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c + 1, item);
        }
    }
    if (!lines.isEmpty())
        m_grid->selectRow(lines.size() - 1);
}

qint64 IntakePanel::currentLineId() const
{
    const int r = m_grid->currentRow();
    if (r < 0 || !m_grid->item(r, 0))
        return 0;
    return m_grid->item(r, 0)->data(Qt::UserRole).toLongLong();
}

void IntakePanel::addOperation(const QString& captionText)
{
    if (m_hazelnut->text().isEmpty()) {
        m_ctx.messages.info(QStringLiteral("Lütfen Önce Fındık Miktarı Giriniz."));
        m_hazelnut->setFocus();
        return;
    }
    if (m_opAmount->text().isEmpty()) {
        m_ctx.messages.info(QStringLiteral("Lütfen İşlem Miktarı Giriniz."));
        m_opAmount->setFocus();
        return;
    }
    const auto amount = Money::parse(m_opAmount->text());
    if (!amount) {
        m_ctx.messages.info(QStringLiteral("İşlem miktarı geçerli bir sayı değil."));
        m_opAmount->setFocus();
        return;
    }
    m_lastLineAmount = Money();
    const auto op = WorkingList::operationByName(m_ctx.db, captionText);
    if (!op)
        return; // the catalogue changed under the button
    try {
        const WorkingLine line = WorkingList(m_ctx.db).add(*op, *amount);
        reloadList();
        m_lastLineAmount = line.amount;
        m_workingTotal += line.total;
        showTotal();
        if (op->usesLot) {
            const Money remaining = Money::parse(m_kalan->text().remove(QLatin1Char('.'))).value_or(Money());
            m_kalan->setText((remaining - m_lastLineAmount).toText());
        }
    } catch (const DbError& e) {
        m_ctx.messages.info(QStringLiteral("Veritabanı hatası oluştu: ") + e.text());
    }
}

void IntakePanel::deleteLine()
{
    if (m_workingTotal.isZero()) {
        m_ctx.messages.info(IntakeSave::EmptyListMessage);
        return;
    }
    const int r = m_grid->currentRow();
    const qint64 id = currentLineId();
    if (!id)
        return;
    const Money total = Money::parse(m_grid->item(r, 3)->text().remove(QLatin1Char('.'))).value_or(Money());
    WorkingList(m_ctx.db).remove(id);
    m_workingTotal -= total;
    showTotal();
    reloadList();
}

void IntakePanel::openKeypad(bool price)
{
    if (m_workingTotal.isZero()) {
        m_ctx.messages.info(IntakeSave::EmptyListMessage);
        return;
    }
    if (!currentLineId() && m_grid->rowCount() > 0)
        m_grid->selectRow(m_grid->rowCount() - 1);
    auto* pad = new TFormTUTARGIR(price ? TFormTUTARGIR::Mode::ServiceLinePrice
                                        : TFormTUTARGIR::Mode::ServiceLineQuantity,
                                  m_ctx.messages, window());
    pad->setProperty("satirID", currentLineId());
    connect(pad, &TFormTUTARGIR::delivered, this, [this, price](const QString& t) { lineValueDelivered(price, t); });
    pad->show();
}

void IntakePanel::lineValueDelivered(bool price, const QString& text)
{
    (price ? m_satisFiyatiGizli : m_satirMiktariGizli)->setText(text);
    const auto value = Money::parse(text);
    const qint64 id = currentLineId();
    if (!value) {
        m_ctx.messages.info(QStringLiteral("Girilen değer geçerli bir sayı değil: ") + text);
        return;
    }
    if (!id)
        return;
    WorkingList list(m_ctx.db);
    if (price) {
        list.setPrice(id, *value);
    } else {
        list.setAmount(id, *value);
    }
    reloadList();
    m_workingTotal = list.sumTotal();
    showTotal();
    if (!price) {
        const Money hazelnut = Money::parseOrZero(m_hazelnut->text()).value_or(Money());
        m_kalan->setText((hazelnut - list.sumAmount()).toText());
    }
}

// ---------------------------------------------------------------- payment switch and SMS

void IntakePanel::paidSwitched(bool on)
{
    m_teslimAl->setVisible(!on);
    for (QPushButton* b : {m_nakit, m_kart, m_veresiye, m_coklu})
        b->setVisible(on);
    if (on) {
        if (m_received->text().isEmpty())
            m_received->setText(m_workingTotal.toPlainText());
    } else {
        m_received->clear();
    }
    if (m_paid->isChecked() != on)
        m_paid->setChecked(on);
}

void IntakePanel::receivedEdited(const QString& text)
{
    if (!text.isEmpty() && !m_paid->isChecked())
        m_paid->setChecked(true);
    else if (text.isEmpty() && m_paid->isChecked())
        m_paid->setChecked(false);
}

int IntakePanel::smsActive() const
{
    return SmsAccount::read(m_ctx.db).aktiflik;
}

void IntakePanel::recomposeSms()
{
    if (smsActive() == 0) {
        m_memo->setEnabled(false);
        return;
    }
    m_memo->setEnabled(true);
    if (!m_smsComposer)
        return;
    m_memo->setPlainText(m_smsComposer(m_name->text(), m_hazelnut->text(), m_date->date(), m_time->time()));
}

// ---------------------------------------------------------------- saving

IntakeForm IntakePanel::form() const
{
    IntakeForm f;
    f.name = m_name->text();
    f.phone = m_phone->text();
    f.customerNo = m_musteriNoGizli->text();
    f.hazelnut = m_hazelnut->text();
    f.discount = m_discount->text();
    f.note = m_note->text();
    f.totalLabel = m_total->text();
    f.workingTotal = m_workingTotal;
    f.delivery = QDateTime(m_date->date(), QTime(m_time->time().hour(), m_time->time().minute()));
    f.moneyReceived = m_paid->isChecked();
    f.received = m_received->text();
    f.torpilli = m_torpilli->isChecked();
    return f;
}

void IntakePanel::focusRefusal(const Refusal& r)
{
    switch (r.focus) {
    case Refusal::Focus::Name: m_name->setFocus(); break;
    case Refusal::Focus::Phone: m_phone->setFocus(); break;
    case Refusal::Focus::Received: m_received->setFocus(); break;
    case Refusal::Focus::Hazelnut: m_hazelnut->setFocus(); break;
    case Refusal::Focus::None: break;
    }
}

void IntakePanel::save(PaymentPath path)
{
    // Taking the lot in shows that it is busy until it ends.
    const bool busy = path == PaymentPath::TeslimAl;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_teslimAl->setEnabled(false);
    }
    auto restore = qScopeGuard([&] {
        if (busy) {
            m_teslimAl->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    });
    IntakeForm f = form();
    if (path == PaymentPath::Coklu) {
        f.cashPart = property("cokluNakit").toString();
        f.cardPart = property("cokluKart").toString();
        f.creditPart = property("cokluBorc").toString();
    } else if (const auto refusal = IntakeSave::check(f)) {
        m_ctx.messages.info(refusal->message);
        focusRefusal(*refusal);
        return;
    }

    SavedOrder saved;
    try {
        saved = IntakeSave::post(m_ctx.db, m_ctx.settings, f, path);
    } catch (const PostingRefused& e) {
        m_ctx.messages.info(e.text());
        return;
    } catch (const DbError& e) {
        m_ctx.messages.info(QStringLiteral("Veritabanı hatası oluştu: ") + e.text(), QString(), Messages::Icon::Error);
        return;
    }
    m_hizmetNoGizli->setText(QString::number(saved.receiptNo));
    Q_EMIT customerTotals(false, 0, Money());

    // The order is saved: a printer or SMS failure is reported and the panel
    // is still reset, so the same order is never saved twice.
    try {
        IntakeSave::printReceipt(m_ctx.db, m_ctx.settings, m_ctx.printSink, f, saved.receiptNo, path);
    } catch (const ReportError& e) {
        m_ctx.messages.info(e.text(), QString(), Messages::Icon::Error);
    } catch (const DbError& e) {
        m_ctx.messages.info(QStringLiteral("Veritabanı hatası oluştu: ") + e.text(), QString(), Messages::Icon::Error);
    }
    // A failed SMS has been reported; the panel is reset all the same, as
    // the order is saved.
    if (m_smsSwitch->isChecked() && smsActive() == 1 && m_smsSender)
        m_smsSender(f.phone, m_memo->toPlainText(), saved.receiptNo);
    resetIntake();
}

void IntakePanel::cokluOdemeClicked()
{
    const IntakeForm f = form();
    if (const auto refusal = IntakeSave::check(f)) {
        m_ctx.messages.info(refusal->message);
        focusRefusal(*refusal);
        return;
    }
    if (m_openSplitDialog)
        m_openSplitDialog(m_total->text(), m_workingTotal.toText());
}

void IntakePanel::cokluOdemeButon(const QString& nakit, const QString& kart, const QString& borc)
{
    setProperty("cokluNakit", nakit);
    setProperty("cokluKart", kart);
    setProperty("cokluBorc", borc);
    save(PaymentPath::Coklu);
}

void IntakePanel::reprint()
{
    try {
        IntakeSave::reprintLast(m_ctx.db, m_ctx.settings, m_ctx.printSink, m_ctx.messages);
    } catch (const ReportError& e) {
        m_ctx.messages.info(e.text(), QString(), Messages::Icon::Error);
    } catch (const DbError& e) {
        m_ctx.messages.info(QStringLiteral("Veritabanı hatası oluştu: ") + e.text(), QString(), Messages::Icon::Error);
    }
}

// ---------------------------------------------------------------- reset

void IntakePanel::resetIntake()
{
    WorkingList(m_ctx.db).clear();
    m_grid->setRowCount(0);
    m_torpilli->setChecked(false);
    m_workingTotal = Money();
    m_lastLineAmount = Money();
    showTotal();
    m_name->clear();
    m_musteriNoGizli->clear();
    m_phone->setText(QStringLiteral("05"));
    m_hazelnut->clear();
    m_discount->clear();
    m_opAmount->clear();
    m_note->clear();
    resetDeliveryPickers();
    const bool active = smsActive() != 0;
    m_memo->setEnabled(active);
    if (active)
        m_memo->clear();
    m_received->clear();
    m_paid->setChecked(false);
    paidSwitched(false);
    Q_EMIT customerTotals(false, 0, Money());
    Q_EMIT customerWarning(QString());
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_teslimAl->setEnabled(true);
    Q_EMIT loadPanelRefreshNeeded();
}
