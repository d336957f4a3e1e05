/*
 * Builds a modal PIN dialog for a manager: a label with the action text, a password field that
 * takes digits only, and a keypad with cancel and confirm keys. The dialog checks nothing itself;
 * after exec, the caller reads the typed text through pin() and judges it.
 */
#include "TFormYoneticiOnayi.h"

#include "PinKeys.h"
#include "admin/OperatorTexts.h"
#include "widgets/ButtonRole.h"
#include "widgets/TouchStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormYoneticiOnayi::TFormYoneticiOnayi(const QString& actionText, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormYoneticiOnayi"));
    setWindowTitle(OperatorTexts::ManagerPinPrompt);
    setModal(true);
    // One screen scale sets the field height, its 22-point font and, at 80 percent, the keypad
    // size.
    const double scale = TouchStyle::screenScale(this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(8);
    auto* what = new QLabel(QStringLiteral("%1\nYönetici onayı gerekir.").arg(actionText));
    what->setObjectName(QStringLiteral("lblIslem"));
    what->setAlignment(Qt::AlignCenter);
    what->setWordWrap(true);
    TouchStyle::markLabel(what, "title");
    v->addWidget(what);
    m_pin = new QLineEdit;
    m_pin->setObjectName(QStringLiteral("edtYoneticiPin"));
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setAlignment(Qt::AlignCenter);
    m_pin->setMinimumHeight(int(52 * scale));
    m_pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pin));
    QFont ef = m_pin->font();
    ef.setPointSizeF(22 * scale);
    m_pin->setFont(ef);
    // Enter in the field accepts just like ONAYLA, with whatever digits are typed, even none.
    connect(m_pin, &QLineEdit::returnPressed, this, &QDialog::accept);
    v->addWidget(m_pin);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    PinKeys::addDigits(grid, m_pin, scale * 0.8);
    QPushButton* cancel = PinKeys::key(QStringLiteral("VAZGEÇ"), QStringLiteral("btnVazgec"), 14, scale * 0.8);
    ButtonRole::set(cancel, ButtonRole::Destructive);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(cancel, 3, 0);
    QPushButton* ok = PinKeys::key(QStringLiteral("ONAYLA"), QStringLiteral("btnOnayla"), 14, scale * 0.8);
    ButtonRole::set(ok, ButtonRole::Confirm);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 3, 2);
    v->addLayout(grid, 1);
    // The PIN field starts with the focus, so a hardware keypad types straight into it.
    m_pin->setFocus();
}

QString TFormYoneticiOnayi::pin() const
{
    return m_pin->text();
}
