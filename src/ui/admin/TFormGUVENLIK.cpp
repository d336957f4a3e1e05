/*
 * Builds the frameless, always-on-top login window. A stacked widget holds the keypad page at
 * index 0 and, when more than one active operator is read, a names page at index 1, which is shown
 * first. Choosing a name sets the operator whose PIN enter() checks; with none chosen, enter()
 * falls back to the password check over all rows. A one-second timer refreshes the lock countdown
 * and disables the enter key while it runs. m_done records that a signal was already emitted, so
 * closeEvent emits cancelled only for other closes.
 */
#include "TFormGUVENLIK.h"

#include "PinKeys.h"
#include "admin/Operators.h"
#include "admin/Passwords.h"
#include "app/StartupSteps.h"
#include "common/Messages.h"
#include "data/Database.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/ButtonRole.h"
#include "widgets/TouchStyle.h"
#include "widgets/TouchMetrics.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Point size is fixed and not scaled by the screen factor.
QLabel* boldLabel(const QString& text, int pt)
{
    auto* l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSize(pt);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TFormGUVENLIK::TFormGUVENLIK(AppContext& ctx, const QString& bannerText, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFormGUVENLIK"));
    setWindowTitle(StartupSteps::AppTitle);
    // The window deletes itself when closed, so callers learn the outcome only through the
    // signals.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pencere", true);
    m_scale = TouchStyle::screenScale(this); // grows with the screen, like the split dialog

    QList<Operators::Entry> active;
    // With no rows read, m_names stays false and m_chosen stays 0, so enter() uses the check over
    // all rows.
    ActionGuard::run(m_ctx.messages, [&] { active = Operators(m_ctx.db).list(true); });
    // Two or more operators show the names first; exactly one is chosen at once.
    m_names = active.size() > 1;
    if (active.size() == 1)
        m_chosen = active.first().who.no;

    // Borderless: the frame shows where the window ends.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("cerceve"));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(3);
    outer->addWidget(frame);
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(16, 12, 16, 8);
    v->setSpacing(8);

    auto* banner = new QLabel;
    banner->setObjectName(QStringLiteral("lblIsyeriAdi"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setWordWrap(true);
    QFont bf = banner->font();
    bf.setPointSizeF(18 * m_scale);
    bf.setBold(true);
    banner->setFont(bf);
    banner->setText(bannerText.isEmpty() ? StartupSteps::AppTitle : bannerText);
    v->addWidget(banner);

    m_greeting = new QLabel(QStringLiteral("HOŞGELDİN ADMİN"));
    m_greeting->setObjectName(QStringLiteral("lblHosgeldin"));
    m_greeting->setAlignment(Qt::AlignCenter);
    m_greeting->hide();
    v->addWidget(m_greeting);

    m_pages = new QStackedWidget;
    // The keypad is always index 0 and the names page index 1; choose() and the GERİ key switch
    // pages by these numbers.
    m_pages->addWidget(buildKeypad());
    if (m_names) {
        m_pages->addWidget(buildNames());
        m_pages->setCurrentIndex(1);
    }
    v->addWidget(m_pages, 1);

    auto* note = new QLabel(PasswordTexts::defaultPasswordNote());
    note->setObjectName(QStringLiteral("lblNot"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    QFont nf = note->font();
    nf.setPointSize(11);
    note->setFont(nf);
    v->addWidget(note);

    auto* status = new QLabel(StartupSteps::AppTitle);
    status->setObjectName(QStringLiteral("lblDurum"));
    status->setProperty("durum", true);
    status->setAlignment(Qt::AlignCenter);
    status->setMinimumHeight(26);
    v->addWidget(status);

    // Created before showLock() below, which starts or stops it.
    m_lockTimer = new QTimer(this);
    m_lockTimer->setInterval(1000);
    connect(m_lockTimer, &QTimer::timeout, this, [this] { showLock(); });

    // With no names page the keypad shows at once, so the lock is read now; otherwise choose()
    // reads it.
    if (!m_names)
        showLock();
    m_password->setFocus();
}

QWidget* TFormGUVENLIK::buildKeypad()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sayfaSifre"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);

    m_prompt = boldLabel(QStringLiteral("ŞİFRE"), 13);
    m_prompt->setObjectName(QStringLiteral("lblSifre"));
    v->addWidget(m_prompt);

    m_lock = boldLabel(QString(), 12);
    m_lock->setObjectName(QStringLiteral("lblKilit"));
    m_lock->setWordWrap(true);
    TouchStyle::markLabel(m_lock, "hint");
    m_lock->hide();
    v->addWidget(m_lock);

    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("edtSifre"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAlignment(Qt::AlignCenter);
    m_password->setMinimumHeight(int(52 * m_scale));
    // Only digits are accepted, from a keyboard as from the keys.
    m_password->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_password));
    QFont ef = m_password->font();
    ef.setPointSizeF(22 * m_scale);
    m_password->setFont(ef);
    ActionGuard::on(m_password, &QLineEdit::returnPressed, this, m_ctx.messages, [this] { enter(); });
    v->addWidget(m_password);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    PinKeys::addDigits(grid, m_password, m_scale);
    QPushButton* corner = nullptr;
    if (m_names) {
        // Back to the names; "VAZGEÇ" is there.
        corner = PinKeys::key(QStringLiteral("GERİ"), QStringLiteral("btnGeri"), 14, m_scale);
        ButtonRole::set(corner, ButtonRole::Navigation);
        connect(corner, &QPushButton::clicked, this, [this] {
            m_password->clear();
            // Clearing the choice and stopping the timer keeps a previous operator's countdown
            // from ticking on the hidden keypad; choose() reads the lock again.
            m_chosen = 0;
            m_lockTimer->stop();
            m_pages->setCurrentIndex(1);
        });
    } else {
        corner = PinKeys::key(QStringLiteral("VAZGEÇ"), QStringLiteral("btnVazgec"), 14, m_scale);
        ButtonRole::set(corner, ButtonRole::Destructive);
        ActionGuard::on(corner, &QPushButton::clicked, this, m_ctx.messages, [this] { cancel(); });
    }
    grid->addWidget(corner, 3, 0);
    // The right corner of the fourth row; showLock() disables it while a lock runs.
    m_enter = PinKeys::key(QStringLiteral("SİSTEME\nGİR"), QStringLiteral("btnSistemeGir"), 14, m_scale);
    ButtonRole::set(m_enter, ButtonRole::Confirm);
    ActionGuard::on(m_enter, &QPushButton::clicked, this, m_ctx.messages, [this] { enter(); });
    grid->addWidget(m_enter, 3, 2);
    v->addLayout(grid, 1);
    return page;
}

QWidget* TFormGUVENLIK::buildNames()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sayfaKullanicilar"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(boldLabel(QStringLiteral("KULLANICI SEÇİN"), 13));
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    QList<Operators::Entry> active;
    ActionGuard::run(m_ctx.messages, [&] { active = Operators(m_ctx.db).list(true); });
    // Two columns while they fit; a long staff list gets three.
    const int columns = active.size() > 10 ? 3 : 2;
    int i = 0;
    for (const Operators::Entry& e : active) {
        QPushButton* b = PinKeys::key(e.who.name, QStringLiteral("btnKullanici%1").arg(e.who.no),
                                      active.size() > 10 ? 12 : 15, m_scale);
        // Replaces key()'s 96 by 72 minimum so names get wider buttons.
        b->setMinimumSize(int(120 * m_scale), int(TouchMetrics::ButtonHeight * m_scale));
        // Number and name are captured by value because `active` is a local list, gone once
        // buildNames() returns.
        connect(b, &QPushButton::clicked, this, [this, no = e.who.no, name = e.who.name] { choose(no, name); });
        grid->addWidget(b, i / columns, i % columns);
        ++i;
    }
    v->addLayout(grid, 1);
    QPushButton* cancelKey = PinKeys::key(QStringLiteral("VAZGEÇ"), QStringLiteral("btnVazgec"), 14, m_scale);
    cancelKey->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cancelKey->setMinimumHeight(int(TouchMetrics::ButtonHeight * m_scale));
    ButtonRole::set(cancelKey, ButtonRole::Destructive);
    ActionGuard::on(cancelKey, &QPushButton::clicked, this, m_ctx.messages, [this] { cancel(); });
    v->addWidget(cancelKey);
    return page;
}

void TFormGUVENLIK::choose(qint64 no, const QString& name)
{
    // Switches to the keypad for this operator and reads the lock at once, so an operator still
    // locked sees the countdown before typing.
    m_chosen = no;
    m_prompt->setText(QStringLiteral("%1 - PIN").arg(name));
    m_password->clear();
    m_pages->setCurrentIndex(0);
    ActionGuard::run(m_ctx.messages, [&] { showLock(); });
    m_password->setFocus();
}

void TFormGUVENLIK::showLock()
{
    // Seconds left on the chosen operator's lock; with none chosen this stays 0 and the enter key
    // is enabled. While it is above 0 the timer ticks each second, for example 30 shows "Kilitli:
    // 30 saniye", then 29, and at 0 the timer stops and the key is enabled again.
    int left = 0;
    if (m_chosen > 0)
        ActionGuard::run(m_ctx.messages, [&] { left = Operators(m_ctx.db).lockSecondsLeft(m_chosen); });
    m_lock->setVisible(left > 0);
    m_lock->setText(left > 0 ? QStringLiteral("Kilitli: %1 saniye").arg(left) : QString());
    m_enter->setEnabled(left == 0);
    if (left > 0 && !m_lockTimer->isActive())
        m_lockTimer->start();
    else if (left == 0)
        m_lockTimer->stop();
}

void TFormGUVENLIK::showCentredOver(QWidget* main)
{
    // Centres over the main window when it is visible, otherwise over the screen's available area.
    QRect area = main && main->isVisible() ? main->geometry() : QRect();
    if (area.isEmpty() && screen())
        area = screen()->availableGeometry();
    // Its design size at 1024 pixels, grown with the screen.
    const int designH = int(680 * m_scale);
    // Width is 45% of the area, held between 400 and 520 scaled pixels; height is the design 680
    // scaled, cut to the area height less 40. At scale 1 over 1280×800: width min(520, max(400,
    // 576)) = 520, height min(760, 680) = 680.
    const QSize size(qMin(int(520 * m_scale), qMax(int(400 * m_scale), area.width() * 45 / 100)),
                     qMin(area.height() > 0 ? area.height() - 40 : designH, designH));
    resize(size);
    // With an empty area (no visible main window and no screen) the position is left to the window
    // system.
    if (!area.isEmpty())
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    show();
    raise();
    activateWindow();
    m_password->setFocus();
}

void TFormGUVENLIK::enter()
{
    const QString entered = m_password->text();
    if (m_chosen == 0) {
        // No operator could be read: the check of every row, as before.
        if (showOutcome(m_ctx.messages, Passwords(m_ctx.db).login(entered), [this](PasswordField f) {
                if (f == PasswordField::None)
                    return;
                if (f == PasswordField::PasswordCleared)
                    m_password->clear();
                m_password->setFocus();
            })) {
            // m_done is set before close() so closeEvent does not also emit cancelled.
            m_greeting->show();
            m_done = true;
            emit accepted();
            close();
        }
        return;
    }
    const Operators::Login result = Operators(m_ctx.db).login(m_chosen, entered);
    switch (result.kind) {
    case Operators::Login::Kind::Accepted:
        m_greeting->show();
        m_done = true;
        emit accepted();
        close();
        return;
    // An empty entry only shows the message.
    case Operators::Login::Kind::Empty: m_ctx.messages.info(result.text); break;
    case Operators::Login::Kind::Wrong:
    case Operators::Login::Kind::Inactive:
    case Operators::Login::Kind::Locked:
        // The entry is cleared and the lock read again, so the countdown and enter key follow the
        // stored lock state.
        m_password->clear();
        showLock();
        m_ctx.messages.info(result.text);
        break;
    }
    m_password->setFocus();
}

void TFormGUVENLIK::cancel()
{
    // Set before close() so cancelled is emitted once, not again by closeEvent.
    m_done = true;
    emit cancelled();
    close();
}

void TFormGUVENLIK::closeEvent(QCloseEvent* e)
{
    // Closed any other way than by a right password: the program ends, so
    // the main window is never left disabled behind nothing.
    if (!m_done) {
        m_done = true;
        emit cancelled();
    }
    QWidget::closeEvent(e);
}
