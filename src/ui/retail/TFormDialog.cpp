/*
 * Builds the receipt question shown after a payment. It has bold summary lines, an optional cash
 * field with a live change line, a sale note with an on-screen keyboard, and three answer buttons.
 * Each button goes to finish, which closes the dialog with accept or reject and then emits
 * answered with the answer and the note. For a cash sale, readTendered parses the typed amount on
 * each edit and again on EVET or HAYIR. A refused amount keeps the dialog open.
 */
#include "TFormDialog.h"

#include "retail/RetailTexts.h"
#include "retail/SaleCompletion.h"
#include "widgets/ButtonRole.h"
#include "widgets/AmountEdit.h"
#include "widgets/TFormTUTARGIR.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

TFormDialog::TFormDialog(const QString& paymentLine, const QString& totalText, const QString& discountText,
                         QWidget* parent, std::optional<Money> cashTotal, Messages* messages)
    : QDialog(parent), m_cashTotal(cashTotal)
{
    setObjectName(QStringLiteral("TFormDialog"));
    setWindowTitle(QStringLiteral("FİŞ YAZDIR"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The fonts and minimum width scale with screens wider than 1024 pixels. For example, a
    // 1920-wide screen gives 1.875, and narrower screens stay at 1.0.
    const double scale = screen ? qMax(1.0, screen->geometry().width() / 1024.0) : 1.0;

    auto* v = new QVBoxLayout(this);
    // Every line is bold at points × scale and is stacked in order in the main layout.
    auto line = [&](const QString& text, const char* name, int points) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setPointSizeF(points * scale);
        f.setBold(true);
        l->setFont(f);
        v->addWidget(l);
        return l;
    };
    line(paymentLine, "Label1", 12);
    line(QStringLiteral("Toplam Tutar : ") + totalText, "Label2", 12);
    line(QStringLiteral("İndirim : ") + discountText, "Label3", 12);
    // The tendered field and change line exist only for a cash sale. Without one, readTendered
    // accepts at once and tendered stays empty.
    if (m_cashTotal) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Alınan Para"), this));
        auto* edit = new AmountEdit(this);
        edit->setObjectName(QStringLiteral("alinanPara"));
        edit->setMinimumHeight(TouchField);
        edit->setPlaceholderText(QStringLiteral("tam tutar"));
        m_tenderedEdit = edit;
        row->addWidget(edit, 1);
        // The amount keypad needs a Messages instance to report errors, so it is offered only when
        // one is given.
        if (messages) {
            auto* keypad = new TouchButton(QStringLiteral("TUTAR"), this);
            keypad->setObjectName(QStringLiteral("btnAlinanPara"));
            connect(keypad, &QPushButton::clicked, this, [this, messages] {
                TFormTUTARGIR::openForField(m_tenderedEdit, *messages, this, QStringLiteral("Alınan Para"));
            });
            row->addWidget(keypad);
        }
        v->addLayout(row);
        m_change = line(QString(), "lblParaUstu", 12);
        // The change line is refreshed on every keystroke.
        connect(edit, &QLineEdit::textChanged, this, [this] { readTendered(); });
    }
    line(QStringLiteral("Yazdırmak ister misiniz?"), "Label4", 14)->setAlignment(Qt::AlignCenter);

    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel(QStringLiteral("Satış Notu"), this));
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("satisNotu"));
    m_note->setMinimumHeight(TouchField);
    noteRow->addWidget(m_note, 1);
    auto* keyboard = new TouchButton(QStringLiteral("KLAVYE"), this);
    keyboard->setObjectName(QStringLiteral("btnKlavye"));
    connect(keyboard, &QPushButton::clicked, this, [this] {
        ScreenKeyboard::open(this, ScreenKeyboard::mode(ScreenKeyboard::DiyalogNot, m_note));
    });
    noteRow->addWidget(keyboard);
    v->addLayout(noteRow);

    auto* buttons = new QHBoxLayout;
    // Each entry gives the caption, object name, button role and answer a button reports.
    const struct {
        const char* caption;
        const char* name;
        ButtonRole::Role role;
        Answer answer;
    } all[] = {{"EVET", "btnEvet", ButtonRole::Confirm, Answer::Evet},
               {"HAYIR", "btnHayir", ButtonRole::None, Answer::Hayir},
               {"KAPAT", "btnKapat", ButtonRole::Destructive, Answer::Kapat}};
    for (const auto& b : all) {
        auto* button = new TouchButton(QString::fromUtf8(b.caption), this, b.role);
        button->setObjectName(QString::fromLatin1(b.name));
        const Answer a = b.answer;
        connect(button, &QPushButton::clicked, this, [this, a] { finish(a); });
        buttons->addWidget(button);
    }
    v->addLayout(buttons);
    setMinimumWidth(int(460 * scale));
}

QString TFormDialog::note() const
{
    return m_note->text();
}

bool TFormDialog::readTendered()
{
    if (!m_cashTotal)
        return true;
    const SaleCompletion::Tendered t = SaleCompletion::readTendered(*m_cashTotal, m_tenderedEdit->input());
    // The amount is stored even when refused. It stays empty when the field is left empty, which
    // counts as the exact amount.
    m_tendered = t.amount;
    if (!t.refusal.isEmpty())
        m_change->setText(t.refusal);
    else
        m_change->setText(t.amount ? RetailTexts::changeDue((*t.amount - *m_cashTotal).toText()) : QString());
    return t.refusal.isEmpty();
}

void TFormDialog::finish(Answer answer)
{
    // Money handed over that does not cover the sale keeps the question open.
    if (answer != Answer::Kapat && !readTendered()) {
        m_tenderedEdit->setFocus();
        return;
    }
    m_answer = answer;
    // The note is read before the dialog closes. The window deletes itself on close.
    const QString text = note();
    if (answer == Answer::Kapat)
        reject();
    else
        accept();
    // This signal follows the accepted or rejected and finished signals that accept and reject
    // emit.
    Q_EMIT answered(answer, text);
}
