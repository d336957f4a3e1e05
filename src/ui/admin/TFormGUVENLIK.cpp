#include "TFormGUVENLIK.h"

#include "admin/Passwords.h"
#include "app/StartupSteps.h"
#include "data/Database.h"
#include "main/AppContext.h"
#include "common/Messages.h"
#include "widgets/ButtonRole.h"
#include "widgets/ActionGuard.h"
#include "widgets/TouchStyle.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPushButton* key(const QString& text, const QString& name, int pt, double scale)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setMinimumSize(int(96 * scale), int(72 * scale));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setPointSizeF(pt * scale);
    f.setBold(true);
    b->setFont(f);
    return b;
}

} // namespace

TFormGUVENLIK::TFormGUVENLIK(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFormGUVENLIK"));
    setWindowTitle(StartupSteps::AppTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pencere", true);
    m_scale = TouchStyle::screenScale(this); // grows with the screen, like the split dialog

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
    try {
        banner->setText(StartupSteps::businessName(m_ctx.db));
    } catch (const DbError&) {
        banner->setText(StartupSteps::AppTitle);
    }
    v->addWidget(banner);

    m_greeting = new QLabel(QStringLiteral("HOŞGELDİN ADMİN"));
    m_greeting->setObjectName(QStringLiteral("lblHosgeldin"));
    m_greeting->setAlignment(Qt::AlignCenter);
    m_greeting->hide();
    v->addWidget(m_greeting);

    auto* prompt = new QLabel(QStringLiteral("ŞİFRE"));
    prompt->setAlignment(Qt::AlignCenter);
    QFont pf = prompt->font();
    pf.setPointSize(13);
    pf.setBold(true);
    prompt->setFont(pf);
    v->addWidget(prompt);

    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("edtSifre"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAlignment(Qt::AlignCenter);
    m_password->setMinimumHeight(int(52 * m_scale));
    m_password->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_password));
    QFont ef = m_password->font();
    ef.setPointSizeF(22 * m_scale);
    m_password->setFont(ef);
    ActionGuard::on(m_password, &QLineEdit::returnPressed, this, m_ctx.messages, [this] { enter(); });
    v->addWidget(m_password);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    for (int d = 1; d <= 9; ++d) {
        QPushButton* b = key(QString::number(d), QStringLiteral("btn%1").arg(d), 20, m_scale);
        connect(b, &QPushButton::clicked, this, [this, d] { m_password->insert(QString::number(d)); });
        grid->addWidget(b, (d - 1) / 3, (d - 1) % 3);
    }
    QPushButton* cancel = key(QStringLiteral("VAZGEÇ"), QStringLiteral("btnVazgec"), 14, m_scale);
    ButtonRole::set(cancel, ButtonRole::Destructive);
    ActionGuard::on(cancel, &QPushButton::clicked, this, m_ctx.messages, [this] {
        m_done = true;
        emit cancelled();
        close();
    });
    grid->addWidget(cancel, 3, 0);
    QPushButton* zero = key(QStringLiteral("0"), QStringLiteral("btn0"), 20, m_scale);
    connect(zero, &QPushButton::clicked, this, [this] { m_password->insert(QStringLiteral("0")); });
    grid->addWidget(zero, 3, 1);
    QPushButton* enterKey = key(QStringLiteral("SİSTEME\nGİR"), QStringLiteral("btnSistemeGir"), 14, m_scale);
    ButtonRole::set(enterKey, ButtonRole::Confirm);
    ActionGuard::on(enterKey, &QPushButton::clicked, this, m_ctx.messages, [this] { enter(); });
    grid->addWidget(enterKey, 3, 2);
    v->addLayout(grid, 1);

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

    m_password->setFocus();
}

void TFormGUVENLIK::showCentredOver(QWidget* main)
{
    QRect area = main && main->isVisible() ? main->geometry() : QRect();
    if (area.isEmpty() && screen())
        area = screen()->availableGeometry();
    // Its design size at 1024 pixels, grown with the screen.
    const int designH = int(680 * m_scale);
    const QSize size(qMin(int(520 * m_scale), qMax(int(400 * m_scale), area.width() * 45 / 100)),
                     qMin(area.height() > 0 ? area.height() - 40 : designH, designH));
    resize(size);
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
    Passwords passwords(m_ctx.db, m_ctx.messages);
    Passwords::Login result = passwords.login(entered);
    switch (result) {
    case Passwords::Login::Accepted:
        m_greeting->show();
        m_done = true;
        emit accepted();
        close();
        break;
    case Passwords::Login::Wrong:
        m_password->clear();
        break;
    case Passwords::Login::Empty:
    case Passwords::Login::NoUsers:
        break;
    }
    m_password->setFocus();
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
