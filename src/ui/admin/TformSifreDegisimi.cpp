/*
 * Lets the user type the old password, a new one and its confirmation, and passes them with the
 * digest read at opening to Passwords::change, with the kept approval applied. The window scales
 * its font to the screen width. On success it closes; on a failure, the outcome names a field that
 * receives the focus.
 */
#include "TformSifreDegisimi.h"

#include "admin/Passwords.h"
#include "common/Messages.h"
#include "data/Database.h"
#include "AppContext.h"
#include "widgets/ButtonRole.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchMetrics.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TformSifreDegisimi::TformSifreDegisimi(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_approval(ctx.db)
{
    setObjectName(QStringLiteral("TformSifreDegisimi"));
    setWindowTitle(QStringLiteral("GÜVENLİK - KULLANICI"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pencere", true);

    // Scaled by the screen width against the 1177-pixel design.
    const QScreen* s = QGuiApplication::primaryScreen();
    // A 1920-pixel screen gives 14 × 1.63 + 0.5, which rounds down to 23 points; an 800-pixel
    // screen would give 10, raised to the 12-point floor. Without a primary screen the scale is 1.
    const double scale = s ? s->geometry().width() / 1177.0 : 1.0;
    const int pt = qMax(12, int(14 * scale + 0.5));
    QFont f = font();
    f.setPointSize(pt);
    setFont(f);

    // The digest is read once, at opening; if the read does not complete, m_digestAtOpen keeps its
    // empty default.
    ActionGuard::run(m_ctx.messages,
                     [this] { m_digestAtOpen = Passwords(m_ctx.db).storedDigest(); });

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(12);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    auto field = [&](int row, const QString& caption, const char* name) {
        auto* label = new QLabel(caption);
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setMinimumHeight(TouchMetrics::MinimumTarget);
        edit->setMinimumWidth(260);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_old = field(0, QStringLiteral("Eski Şifre :"), "edtEskiSifre");
    m_new = field(1, QStringLiteral("Yeni Şifre :"), "edtYeniSifre");
    m_confirm = field(2, QStringLiteral("Şifre Doğrula :"), "edtSifreDogrula");
    // Enter in the confirm field submits through ActionGuard; the Tamam button calls tamam
    // directly.
    ActionGuard::on(m_confirm, &QLineEdit::returnPressed, this, m_ctx.messages, [this] { tamam(); });
    v->addLayout(grid);

    auto* note = new QLabel(PasswordTexts::defaultPasswordNote());
    note->setObjectName(QStringLiteral("lblNot"));
    note->setWordWrap(true);
    v->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto button = [&](const QString& caption, const char* name, ButtonRole::Role role) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(60);
        b->setMinimumWidth(120);
        ButtonRole::set(b, role);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* keyboard = button(QStringLiteral("Klavye"), "btnKlavye", ButtonRole::None);
    // Without focus of its own, the button leaves the focus on the field the user was typing in.
    keyboard->setFocusPolicy(Qt::NoFocus); // the keyboard types into the field that has the focus
    connect(keyboard, &QPushButton::clicked, this, [this] { ScreenKeyboard::openFree(this); });
    buttons->addStretch(1);
    connect(button(QStringLiteral("Tamam"), "btnTamam", ButtonRole::Confirm), &QPushButton::clicked,
            this, [this] { tamam(); });
    connect(button(QStringLiteral("Kapat"), "btnKapat", ButtonRole::Navigation),
            &QPushButton::clicked, this, &QWidget::close);
    v->addLayout(buttons);

    // Every control gets the scaled size itself: under a program-wide style
    // sheet a child does not always take its window's font.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(f);
    m_old->setFocus();
}

void TformSifreDegisimi::tamam()
{
    Passwords passwords(m_ctx.db);
    // The approval result is held until tamam returns, covering the change below.
    const auto approved = m_approval.apply();
    // showOutcome shows the outcome of the change and calls the lambda with the field to focus;
    // the window closes only when it returns true.
    if (showOutcome(m_ctx.messages, passwords.change(m_digestAtOpen, m_old->text(), m_new->text(), m_confirm->text()),
                    [this](PasswordField f) {
                        if (f == PasswordField::Confirm)
                            m_confirm->setFocus();
                        else if (f == PasswordField::Old)
                            m_old->setFocus();
                    }))
        close();
}
