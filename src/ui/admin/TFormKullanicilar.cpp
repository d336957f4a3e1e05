/*
 * Edits operators and two cashier-related settings in one window. reload rebuilds the list on the
 * left from Operators, and each row carries the operator number. Choosing a row calls load, which
 * fills the name, role and active state and empties the PIN field; m_loaded remembers which
 * operator the form holds, with 0 meaning a new one. save sends the form through Operators and
 * reloads the list with the saved row selected. saveLimits validates the discount limit, writes
 * both limit settings and records the change; both save methods apply the kept approval.
 */
#include "TFormKullanicilar.h"

#include "PinKeys.h"
#include "admin/OperatorTexts.h"
#include "admin/Operators.h"
#include "admin/SettingsRecord.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "data/Database.h"
#include "AppContext.h"
#include "settings/SettingsStore.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TransientNotice.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Named touch-height button with a 110-pixel minimum width and the given role.
QPushButton* touchButton(const QString& text, const char* name, ButtonRole::Role role)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(TouchMetrics::ButtonHeight);
    b->setMinimumWidth(110);
    ButtonRole::set(b, role);
    return b;
}

// A label styled as a caption through TouchStyle.
QLabel* caption(const QString& text)
{
    auto* l = new QLabel(text);
    TouchStyle::markLabel(l, "caption");
    return l;
}

} // namespace

TFormKullanicilar::TFormKullanicilar(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx), m_approval(ctx.db)
{
    setObjectName(QStringLiteral("TFormKullanicilar"));
    setWindowTitle(QStringLiteral("KULLANICILAR"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pencere", true);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(12);

    auto* left = new QVBoxLayout;
    left->addWidget(caption(QStringLiteral("Kullanıcılar")));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("lstKullanicilar"));
    m_list->setMinimumWidth(260);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }").arg(TouchField));
    // Row -1 arrives when the list is cleared or deselected and is ignored; otherwise the number
    // stored in the row's UserRole is loaded under ActionGuard.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ActionGuard::run(m_ctx.messages, [&] { load(m_list->item(row)->data(Qt::UserRole).toLongLong()); });
    });
    left->addWidget(m_list, 1);
    QPushButton* fresh = touchButton(QStringLiteral("YENİ KULLANICI"), "btnYeni", ButtonRole::Navigation);
    connect(fresh, &QPushButton::clicked, this, [this] { clearForm(); });
    left->addWidget(fresh);
    root->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(8);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("edtKullaniciAdi"));
    m_name->setMinimumHeight(TouchField);
    m_name->setMaxLength(40);
    QPushButton* keyboard = touchButton(QStringLiteral("Klavye"), "btnKlavye", ButtonRole::None);
    keyboard->setMinimumWidth(90);
    keyboard->setFocusPolicy(Qt::NoFocus);
    // The keyboard button takes no focus and first gives focus to the name field, so the screen
    // keyboard types into the name.
    connect(keyboard, &QPushButton::clicked, this, [this] {
        m_name->setFocus();
        ScreenKeyboard::openFree(this);
    });
    form->addWidget(caption(QStringLiteral("Adı :")), 0, 0);
    form->addWidget(m_name, 0, 1);
    form->addWidget(keyboard, 0, 2);

    m_pin = new QLineEdit;
    m_pin->setObjectName(QStringLiteral("edtPin"));
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMinimumHeight(TouchField);
    // Digits only, up to Operators::PinMax characters; the field itself does not enforce the
    // placeholder's lower bound of 4.
    m_pin->setMaxLength(Operators::PinMax);
    m_pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pin));
    m_pin->setPlaceholderText(QStringLiteral("4-8 rakam"));
    form->addWidget(caption(QStringLiteral("PIN :")), 1, 0);
    form->addWidget(m_pin, 1, 1, 1, 2);

    auto* roles = new QHBoxLayout;
    m_manager = touchButton(OperatorTexts::ManagerRole, "btnYonetici", ButtonRole::None);
    m_cashier = touchButton(OperatorTexts::CashierRole, "btnKasiyer", ButtonRole::None);
    // QButtonGroup is exclusive by default, so checking one role unchecks the other; cashier is
    // checked for a new form.
    auto* group = new QButtonGroup(this);
    for (QPushButton* b : {m_manager, m_cashier}) {
        b->setCheckable(true);
        group->addButton(b);
        roles->addWidget(b);
    }
    m_cashier->setChecked(true);
    form->addWidget(caption(QStringLiteral("Rol :")), 2, 0);
    form->addLayout(roles, 2, 1, 1, 2);
    m_active = touchButton(QStringLiteral("Etkin"), "btnAktif", ButtonRole::None);
    m_active->setCheckable(true);
    m_active->setChecked(true);
    // The button's text follows its checked state, Etkin when on and Pasif when off.
    connect(m_active, &QPushButton::toggled, this,
            [this](bool on) { m_active->setText(on ? QStringLiteral("Etkin") : QStringLiteral("Pasif")); });
    form->addWidget(caption(QStringLiteral("Durum :")), 3, 0);
    form->addWidget(m_active, 3, 1, 1, 2);
    right->addLayout(form);

    // The PIN by touch.
    auto* keys = new QGridLayout;
    keys->setSpacing(4);
    // Digit keys typing into m_pin at 0.7 scale; SİL and KAYDET take row 3, columns 0 and 2.
    PinKeys::addDigits(keys, m_pin, 0.7);
    QPushButton* erase = PinKeys::key(QStringLiteral("SİL"), QStringLiteral("btnSil"), 17, 0.7);
    ButtonRole::set(erase, ButtonRole::Destructive);
    connect(erase, &QPushButton::clicked, m_pin, [this] { m_pin->backspace(); });
    keys->addWidget(erase, 3, 0);
    QPushButton* save = PinKeys::key(QStringLiteral("KAYDET"), QStringLiteral("btnKaydet"), 17, 0.7);
    ButtonRole::set(save, ButtonRole::Confirm);
    ActionGuard::on(save, &QPushButton::clicked, this, m_ctx.messages, [this] { this->save(); });
    keys->addWidget(save, 3, 2);
    // Raises every button made so far, including the role, active, keyboard and keypad buttons, to
    // at least TouchField; the limit and close buttons come later and keep their own heights.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->minimumHeight() < TouchField)
            b->setMinimumHeight(TouchField);
    right->addLayout(keys, 1);

    auto* limits = new QGridLayout;
    limits->setHorizontalSpacing(8);
    m_discountLimit = new QLineEdit;
    m_discountLimit->setObjectName(QStringLiteral("edtIndirimSiniri"));
    m_discountLimit->setMinimumHeight(TouchField);
    m_idleMinutes = new QLineEdit;
    m_idleMinutes->setObjectName(QStringLiteral("edtBostaKilit"));
    m_idleMinutes->setMinimumHeight(TouchField);
    // At most three digits, so the idle lock takes 0 to 999 minutes; the discount limit has no
    // validator and is checked in saveLimits.
    m_idleMinutes->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_idleMinutes));
    limits->addWidget(caption(QStringLiteral("Kasiyer indirim sınırı (0: sınırsız) :")), 0, 0);
    limits->addWidget(m_discountLimit, 0, 1);
    limits->addWidget(caption(QStringLiteral("Boşta kilit, dakika (0: kapalı) :")), 1, 0);
    limits->addWidget(m_idleMinutes, 1, 1);
    right->addLayout(limits);

    auto* bottom = new QHBoxLayout;
    QPushButton* saveLimits = touchButton(QStringLiteral("SINIRLARI KAYDET"), "btnSinirKaydet", ButtonRole::Confirm);
    ActionGuard::on(saveLimits, &QPushButton::clicked, this, m_ctx.messages, [this] { this->saveLimits(); });
    bottom->addWidget(saveLimits);
    bottom->addStretch(1);
    QPushButton* closeButton = touchButton(QStringLiteral("KAPAT"), "btnKapat", ButtonRole::Navigation);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(closeButton);
    right->addLayout(bottom);
    root->addLayout(right, 3);

    // Both limit fields show the stored settings as text, and the list is built with no row
    // selected.
    ActionGuard::run(m_ctx.messages, [&] {
        m_discountLimit->setText(m_ctx.settings.read(Setting::KasiyerIndirimSiniri));
        m_idleMinutes->setText(m_ctx.settings.read(Setting::BostaKilitDakika));
        reload();
    });
}

void TFormKullanicilar::reload(qint64 select)
{
    // Signals are blocked so that clearing and reselecting do not call load; the form keeps what
    // it already shows.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const Operators::Entry& e : Operators(m_ctx.db).list(false)) {
        // Each row reads name — role, with (pasif) after an inactive operator.
        const QString text = QStringLiteral("%1 — %2%3")
                                 .arg(e.who.name, e.who.isManager() ? OperatorTexts::ManagerRole : OperatorTexts::CashierRole,
                                      e.active ? QString() : QStringLiteral(" (pasif)"));
        auto* item = new QListWidgetItem(text, m_list);
        item->setData(Qt::UserRole, e.who.no);
        // Only the row whose number equals select becomes current; the default 0 selects none
        // unless an entry has number 0.
        if (e.who.no == select)
            m_list->setCurrentItem(item);
    }
}

void TFormKullanicilar::load(qint64 no)
{
    // Searches the full list again for the number; if the number is no longer there, the form is
    // left unchanged.
    for (const Operators::Entry& e : Operators(m_ctx.db).list(false)) {
        if (e.who.no != no)
            continue;
        m_loaded = no;
        m_name->setText(e.who.name);
        // The stored PIN is never shown: the field is emptied and its placeholder switched to
        // değişmez.
        m_pin->clear();
        m_pin->setPlaceholderText(QStringLiteral("değişmez"));
        (e.who.isManager() ? m_manager : m_cashier)->setChecked(true);
        m_active->setChecked(e.active);
        return;
    }
}

void TFormKullanicilar::clearForm()
{
    // m_loaded 0 makes the next save add a new operator; the list selection is dropped with
    // signals blocked so load does not run.
    m_loaded = 0;
    {
        const QSignalBlocker quiet(m_list);
        m_list->setCurrentRow(-1);
    }
    m_name->clear();
    m_pin->clear();
    m_pin->setPlaceholderText(QStringLiteral("4-8 rakam"));
    m_cashier->setChecked(true);
    m_active->setChecked(true);
    m_name->setFocus();
}

void TFormKullanicilar::save()
{
    // The approval result is held in a local until the method returns, which covers the save
    // below.
    const auto approved = m_approval.apply();
    // With m_loaded at 0 this asks for a new operator; otherwise the loaded one is sent with the
    // typed name, the PIN text, the checked role and the active state.
    const Operators::Saved s =
        Operators(m_ctx.db).save({m_loaded, m_name->text(), m_pin->text(),
                                  m_manager->isChecked() ? Operator::Role::Manager : Operator::Role::Cashier,
                                  m_active->isChecked()});
    // On failure the form keeps its values and only the returned text is shown.
    if (!s.ok) {
        m_ctx.messages.info(s.text);
        return;
    }
    // After success the saved number becomes the loaded one, so a second save changes this
    // operator instead of adding another; the PIN field returns to its değişmez state.
    m_loaded = s.no;
    m_pin->clear();
    m_pin->setPlaceholderText(QStringLiteral("değişmez"));
    reload(s.no);
    TransientNotice::show(this, s.text);
}

void TFormKullanicilar::saveLimits()
{
    const QString limit = m_discountLimit->text().trimmed();
    // An empty limit is accepted. Text that does not parse as money, or parses below zero, stops
    // here with the focus on the field.
    if (!limit.isEmpty() && (!Money::parse(limit) || *Money::parse(limit) < Money())) {
        m_ctx.messages.info(QStringLiteral("İndirim sınırı bir tutar olmalıdır."));
        m_discountLimit->setFocus();
        return;
    }
    const QString minutes = m_idleMinutes->text().trimmed();
    // The change text is built before the writes, pairing each stored value with its new one, so
    // it still sees the old values.
    const QString changed = SettingsRecord::changedText(
        {SettingsRecord::value(Setting::KasiyerIndirimSiniri, m_ctx.settings.read(Setting::KasiyerIndirimSiniri), limit),
         SettingsRecord::value(Setting::BostaKilitDakika, m_ctx.settings.read(Setting::BostaKilitDakika), minutes)});
    // Both values are written as typed after trimming; an empty minutes field is allowed by its
    // validator.
    m_ctx.settings.write(Setting::KasiyerIndirimSiniri, limit);
    m_ctx.settings.write(Setting::BostaKilitDakika, minutes);
    const auto approved = m_approval.apply();
    // The change record is written after the settings themselves, with the approval still held.
    SettingsRecord::writeAfterFile(m_ctx.db, {SettingsRecord::Limits, changed, {}, {}});
    TransientNotice::show(this, QStringLiteral("Sınırlar kaydedildi."));
}
