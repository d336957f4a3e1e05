/*
 * Shows the shop's SMS window with two tabs. One edits the SMS account (gateway credentials,
 * message texts, visibility and warning switches) and saves it as a whole. The other builds a send
 * list from the customers and sends one text to everyone on it. The constructor builds both tabs
 * before loading the account and filling the customer grid, because load and the search write into
 * widgets the build methods create. Saving emits settingsSaved only when the account's save
 * reports no refusal.
 */
#include "TFormSMSAYARI.h"

#include "SmsWindowParts.h"
#include "AppContext.h"
#include "sms/BulkSms.h"
#include "sms/SmsAccount.h"
#include "sms/SmsClient.h"
#include "sms/SmsSendList.h"
#include "sms/SmsSources.h"
#include "sms/SmsTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/ButtonRole.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/SwitchButton.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using SmsWindowParts::caption;
using SmsWindowParts::hint;
using SmsWindowParts::named;

// Every visibility switch uses the same "Aktif/Pasif" box; the label placed beside it in its row
// carries the meaning.
QCheckBox* activeCheck(const char* name)
{
    auto* c = named(new QCheckBox(QStringLiteral("Aktif/Pasif")), name);
    c->setMinimumHeight(TouchMetrics::MinimumTarget);
    return c;
}

} // namespace

// m_approval is built on the database here and applied during each save.
TFormSMSAYARI::TFormSMSAYARI(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx), m_approval(ctx.db)
{
    SmsWindowParts::setupWindow(this, QStringLiteral("TFormSMSAYARI"), QStringLiteral("SMS"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    m_tabs = named(new QTabWidget, "PageControl1");
    // Its tabs are a finger high like every window's (dokunma.qss).
    m_tabs->addTab(buildSettingsTab(), QStringLiteral("GENEL SMS AYARLARI "));
    m_tabs->addTab(buildBulkTab(), QStringLiteral("TOPLU SMS GÖNDER"));
    v->addWidget(m_tabs, 1);
    // Closed like the other windows: "KAPAT" or Escape.
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = named(new TouchButton(QStringLiteral("KAPAT"), nullptr, ButtonRole::Navigation),
                        "btnKapat");
    close->setMinimumWidth(140);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    v->addLayout(bottom);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Inside the screen, whatever its size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect a = screen->availableGeometry();
        resize(std::min(qRound(1000 * TouchStyle::screenScale(this, 1280)), a.width() - 16),
               std::min(qRound(720 * TouchStyle::screenScale(this, 1280)), a.height() - 48));
    }

    // Runs after both tabs exist. load fills the settings widgets, and the empty search fills the
    // customer grid with every row.
    ActionGuard::run(m_ctx.messages, [this] {
        load();
        m_customers->setSearch(QString());
    });
}

QWidget* TFormSMSAYARI::buildSettingsTab()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    // The settings are long: they scroll on a small screen.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Only up and down: the captions wrap to the width instead.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* g = new QGridLayout(body);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    // r is the next free grid row; each helper below places its row at r and advances it, so rows
    // appear in the order the helpers are called.
    int r = 0;
    auto line = [&](const QString& text, const char* name) {
        auto* e = named(new QLineEdit, name);
        e->setMinimumHeight(TouchMetrics::MinimumTarget);
        // Column 0 holds the right-aligned captions; fields span columns 1 and 2.
        g->addWidget(caption(text), r, 0, Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(e, r++, 1, 1, 2);
        return e;
    };
    m_kulNo = line(QStringLiteral("API KULLANICI NO :"), "API_KUL_NO");
    m_kulAdi = line(QStringLiteral("API KULLANICI ADI :"), "API_KUL_ADI");
    m_sifre = line(QStringLiteral("API ŞİFRE :"), "API_SIFRE");
    m_orginator = line(QStringLiteral("ORGINATOR :"), "ORGINATOR");

    auto memo = [&](const QString& text, const char* name) {
        auto* m = named(new QPlainTextEdit, name);
        m->setMinimumHeight(70);
        m->setMaximumHeight(110);
        g->addWidget(caption(text), r, 0, Qt::AlignRight | Qt::AlignTop);
        g->addWidget(m, r++, 1, 1, 2);
        return m;
    };
    auto check = [&](const QString& text, const char* name) {
        auto* l = new QLabel(text);
        l->setWordWrap(true);
        l->setMinimumWidth(120);
        QCheckBox* c = activeCheck(name);
        // Check rows have nothing in column 0: their wrapping label sits in column 1 and the box
        // in column 2.
        g->addWidget(l, r, 1);
        g->addWidget(c, r++, 2);
        return c;
    };
    const QString nameVisible = QStringLiteral("Müşteri Adı Görünürlüğü (Örn:\"Sayın MÜŞTERİ ADI SOYADI,\") ");
    m_kabul = memo(QStringLiteral("Ürün Kabul Mesaj İçeriği :"), "SMS_MESAJ_KABUL");
    m_kabulIsim = check(nameVisible, "SMS_KABUL_ISIM");
    m_kabulKg = check(QStringLiteral("Müşteri Fındık Miktar Görünürlüğü (Örn:\"47 Kg\")"), "SMS_KABUL_KG");
    m_kabulTarih = check(QStringLiteral("Oluşan Randevu Tarihi Görünürlüğü (Örn:\"07.04.2024 - 12:47\")"),
                         "SMS_KABUL_TARIH");
    m_bitti = memo(QStringLiteral("Ürün Hazır Mesaj İçeriği :"), "SMS_MESAJ_BITTI");
    m_bittIsim = check(nameVisible, "SMS_BITT_ISIM");

    m_aktiflik = named(new SwitchButton, "AKTIFLIK");
    g->addWidget(caption(QStringLiteral("SMS Gönderilsin mi?:")), r, 0, Qt::AlignRight | Qt::AlignVCenter);
    // The switch sits in column 1 only, aligned left, with its caption in column 0 like the text
    // fields.
    g->addWidget(m_aktiflik, r++, 1, Qt::AlignLeft);

    auto option = [&](const QString& text, const char* name) {
        auto* c = named(new QCheckBox(text), name);
        c->setMinimumWidth(120);
        c->setMinimumHeight(TouchMetrics::MinimumTarget);
        g->addWidget(c, r++, 1, 1, 2);
        return c;
    };
    m_hataKodu = option(QStringLiteral("Ürün Teslim Alındığında SMS Gönderimi Bilgilendirme Uyarısı verilsin."),
                        "SMS_HATAKODU_UYARI");
    // Kept hidden, yet loaded and saved with the others.
    m_ok = option(QStringLiteral("SMS Gönderilemediğinde Hata Kodu ve Uyarısı verilsin."), "SMS_OK_UYARI");
    m_ok->hide();
    m_ok2 = option(QStringLiteral("Ürün Hazır SMS Gönderimi Bilgilendirme Uyarısı verilsin."), "SMS_OK2_UYARI");
    g->setColumnStretch(1, 1);
    // The empty row after the last one takes the spare height, keeping the rows packed at the top
    // of a tall page.
    g->setRowStretch(r, 1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    auto* keyboard = named(new TouchButton(QStringLiteral("Klavye")), "btnKlavye");
    connect(keyboard, &QPushButton::clicked, this, [this] { ScreenKeyboard::openFree(this); });
    buttons->addWidget(keyboard);
    buttons->addStretch(1);
    auto* save = named(new TouchButton(QStringLiteral("KAYDET"), nullptr, ButtonRole::Confirm),
                       "btnKaydet");
    save->setMinimumWidth(180);
    // Saving runs under ActionGuard with the context's message sink, like the list and send
    // buttons.
    ActionGuard::on(save, &QPushButton::clicked, this, m_ctx.messages, [this] { KaydetClick(); });
    buttons->addWidget(save);
    outer->addLayout(buttons);
    return page;
}

QWidget* TFormSMSAYARI::buildBulkTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);

    auto searchRow = [&](QVBoxLayout* col, const char* editName, const char* buttonName) {
        return SmsWindowParts::addSearchRow(col, QStringLiteral("Müşteri Adı : "), editName, buttonName);
    };

    // Left: the customers.
    auto* left = new QVBoxLayout;
    left->addWidget(SmsWindowParts::title(QStringLiteral("MÜŞTERİLER")));
    // addSearchRow returns the field and its clear button; the field is kept for the clear handler
    // below.
    auto [customerSearch, customerClear] = searchRow(left, "EditMusteriAdi", "btnMusteriTemizle");
    m_customerSearch = customerSearch;
    m_customers = new SmsSourceModel(m_ctx.db, SmsSendList::Kind::Customers, this);
    m_customerGrid = named(new QTableView, "GridMusteriler");
    m_customerGrid->setModel(m_customers);
    TouchStyle::setupGrid(m_customerGrid);
    left->addWidget(m_customerGrid, 1);
    left->addWidget(hint(QStringLiteral("NOT: Çift Tıklayarak Müşteri Ekleyiniz.")));
    h->addLayout(left, 5);

    // Middle: the list buttons.
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    // Each list button calls its member function through a pointer to member, under ActionGuard.
    auto listButton = [&](const QString& text, const char* name, ButtonRole::Role role, void (TFormSMSAYARI::*act)()) {
        auto* b = named(new TouchButton(text, nullptr, role), name);
        b->setMinimumWidth(130);
        ActionGuard::on(b, &QPushButton::clicked, this, m_ctx.messages, [this, act] { (this->*act)(); });
        middle->addWidget(b);
    };
    // The line break splits each caption over two lines.
    listButton(QStringLiteral("Tümünü\r\nEkle"), "btnTumunuEkle", ButtonRole::None, &TFormSMSAYARI::TumunuEkleClick);
    listButton(QStringLiteral("Kara Liste\r\nHariç Ekle"), "btnKaraListeHaricEkle", ButtonRole::None,
               &TFormSMSAYARI::KaraListeHaricEkleClick);
    listButton(QStringLiteral("Kara Liste\r\nÇıkar"), "btnKaraListeCikar", ButtonRole::Destructive,
               &TFormSMSAYARI::KaraListeCikarClick);
    listButton(QStringLiteral("Tümünü\r\nÇıkar"), "btnTumunuCikar", ButtonRole::Destructive,
               &TFormSMSAYARI::TumunuCikarClick);
    middle->addStretch(1);
    h->addLayout(middle);

    // Right: the send list.
    auto* right = new QVBoxLayout;
    right->addWidget(SmsWindowParts::title(QStringLiteral("SMS GÖNDERİLECEKLER")));
    auto [listSearch, listClear] = searchRow(right, "EditGonderilecekAdi", "btnGonderilecekTemizle");
    m_listSearch = listSearch;
    m_list = new SmsSendList(SmsSendList::Kind::Customers, this);
    m_listGrid = named(new QTableView, "GridGonderilecekler");
    m_listGrid->setModel(m_list);
    TouchStyle::setupGrid(m_listGrid);
    right->addWidget(m_listGrid, 1);
    right->addWidget(hint(QStringLiteral("NOT: Çift Tıklayarak Müşteri çıkarınız.")));
    // Both lists get stretch 5 and the button column its natural width, so the lists share the
    // spare width equally.
    h->addLayout(right, 5);

    // The text and "GÖNDER".
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(caption(QStringLiteral("SMS")), 0, Qt::AlignTop);
    m_text = named(new QPlainTextEdit, "MemoSMS");
    m_text->setMinimumHeight(64);
    m_text->setMaximumHeight(96);
    bottom->addWidget(m_text, 1);
    auto* send = named(new TouchButton(QStringLiteral("GÖNDER"), nullptr, ButtonRole::Confirm),
                       "btnGonder");
    send->setMinimumWidth(160);
    ActionGuard::on(send, &QPushButton::clicked, this, m_ctx.messages, [this] { GonderClick(); });
    bottom->addWidget(send);
    v->addLayout(bottom);

    // Searches follow every change; emptied, or with the button, all rows.
    ActionGuard::on(m_customerSearch, &QLineEdit::textChanged, this, m_ctx.messages,
                    [this](const QString& t) { m_customers->setSearch(t); });
    ActionGuard::on(customerClear, &QPushButton::clicked, this, m_ctx.messages, [this] {
        m_customerSearch->clear();
        m_customers->setSearch(QString());
    });
    // The send list's search and its clear button are connected directly, without ActionGuard.
    connect(m_listSearch, &QLineEdit::textChanged, this, [this](const QString& t) { m_list->setSearch(t); });
    connect(listClear, &QPushButton::clicked, this, [this] {
        m_listSearch->clear();
        m_list->setSearch(QString());
    });
    // The customer grid shows m_customers itself, so the view row indexes that model directly.
    ActionGuard::on(m_customerGrid, &QTableView::doubleClicked, this, m_ctx.messages,
                    [this](const QModelIndex& i) { addCustomerAt(i.row()); });
    // The send list can be narrowed by its search, so the row is passed as a view row to
    // removeShown.
    ActionGuard::on(m_listGrid, &QTableView::doubleClicked, this, m_ctx.messages,
                    [this](const QModelIndex& i) { removeListedAt(i.row()); });
    return page;
}

void TFormSMSAYARI::load()
{
    const SmsAccount a = SmsAccount::read(m_ctx.db);
    m_kulNo->setText(a.apiKulNo);
    m_kulAdi->setText(a.apiKulAdi);
    m_sifre->setText(a.apiSifre);
    m_orginator->setText(a.orginator);
    m_kabul->setPlainText(a.mesajKabul);
    m_bitti->setPlainText(a.mesajBitti);
    m_kabulIsim->setChecked(a.kabulIsim);
    m_kabulKg->setChecked(a.kabulKg);
    m_kabulTarih->setChecked(a.kabulTarih);
    m_bittIsim->setChecked(a.bittIsim);
    // aktiflik is stored as a number: only 1 turns the switch on and any other value shows it off;
    // KaydetClick writes back 1 or 0.
    m_aktiflik->setChecked(a.aktiflik == 1);
    m_hataKodu->setChecked(a.hataKoduUyari);
    m_ok->setChecked(a.okUyari);
    m_ok2->setChecked(a.ok2Uyari);
}

void TFormSMSAYARI::KaydetClick()
{
    // The account is rebuilt from every field, the hidden m_ok included, and saved as a whole.
    SmsAccount a;
    a.apiKulNo = m_kulNo->text();
    a.apiKulAdi = m_kulAdi->text();
    a.apiSifre = m_sifre->text();
    a.orginator = m_orginator->text();
    a.mesajKabul = m_kabul->toPlainText();
    a.mesajBitti = m_bitti->toPlainText();
    a.kabulIsim = m_kabulIsim->isChecked();
    a.kabulKg = m_kabulKg->isChecked();
    a.kabulTarih = m_kabulTarih->isChecked();
    a.bittIsim = m_bittIsim->isChecked();
    a.aktiflik = m_aktiflik->isChecked() ? 1 : 0;
    a.hataKoduUyari = m_hataKodu->isChecked();
    a.okUyari = m_ok->isChecked();
    a.ok2Uyari = m_ok2->isChecked();
    // The object apply() returns is held only while save runs and released when the lambda
    // returns.
    const QString refused = [&] {
        const auto approved = m_approval.apply();
        return a.save(m_ctx.db);
    }();
    // save's non-empty text is a refusal: it is shown as a warning, and neither settingsSaved nor
    // the saved message follows.
    if (!refused.isEmpty()) {
        m_ctx.messages.info(refused, SmsText::Title, Messages::Icon::Warning);
        return;
    }
    emit settingsSaved();
    m_ctx.messages.info(SmsText::Saved, SmsText::Title);
}

void TFormSMSAYARI::addCustomerAt(int row)
{
    // Rows out of range, such as −1 from an invalid index, are ignored.
    if (row < 0 || row >= m_customers->rowCount())
        return;
    m_list->add(m_customers->at(row));
}

void TFormSMSAYARI::removeListedAt(int viewRow)
{
    m_list->removeShown(viewRow);
}

void TFormSMSAYARI::TumunuEkleClick()
{
    m_list->addAll(m_customers->everyRow());
}

void TFormSMSAYARI::KaraListeHaricEkleClick()
{
    // Same as TumunuEkleClick, but with true as addAll's second argument.
    m_list->addAll(m_customers->everyRow(), true);
}

void TFormSMSAYARI::KaraListeCikarClick()
{
    m_list->removeBlacklisted();
}

void TFormSMSAYARI::TumunuCikarClick()
{
    m_list->clear();
}

void TFormSMSAYARI::GonderClick()
{
    // The busy indicator covers this window during the send. BulkSms gets the whole send list and
    // the memo text, and its result is shown through the message sink.
    SmsWindowParts::sendWith(m_ctx, this, [this](SmsClient& client) {
        showOutcome(m_ctx.messages, BulkSms::sendToCustomers(client, *m_list, m_text->toPlainText()));
    });
}
