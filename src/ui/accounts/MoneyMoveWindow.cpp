/*
 * Builds and runs the shared dialog for taking money from or giving money to a customer. Every
 * rule check and database write goes to the MoneyMoveSession made in the constructor. build lays
 * out the fields and wires the buttons through ActionGuard, which takes the shared Messages, and
 * loadEdit then fills the fields when an existing movement is edited. Saving runs kaydet, the
 * session's check, an optional opening-float prompt, then post, which commits, clears, emits
 * posted, offers a receipt and closes. Removal in sil runs behind the CancelMovement right.
 */
#include "MoneyMoveWindow.h"
#include "accounts/AccountValues.h"
#include "admin/RightsGate.h"

#include "cash/OpeningFloatPrompt.h"
#include "common/AmountLimits.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "widgets/ActionGuard.h"
#include "widgets/AmountEdit.h"
#include "widgets/OutcomeView.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using AccountPostings::Kind;

MoneyMoveWindow::MoneyMoveWindow(AppContext& ctx, Kind kind, qint64 customerNo,
                                 const std::optional<AccountPostings::EditForm>& edit, QWidget* parent)
    : QDialog(parent), m_ctx(ctx),
      m_session(edit ? MoneyMoveSession(ctx.db, *edit) : MoneyMoveSession(ctx.db, kind, customerNo))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kind == Kind::Collection ? QStringLiteral("PARA ALIYORUM") : QStringLiteral("PARA VERİYORUM"));
    const double scale = TouchStyle::screenScale(this);
    // The font grows with the screen scale but never drops below 12 points: at scale 1.5, 13 × 1.5
    // + 0.5 = 20 gives 20 points.
    setStyleSheet(TouchStyle::windowSheet(std::max(12, int(13 * scale + 0.5))));
    build();
    // The label exists only once build has run, so the name is set after it.
    m_customer->setText(m_session.customerName());
    if (edit)
        loadEdit(*edit);
    // The amount starts focused with its "0" selected, so the first digit typed replaces it.
    m_amount->setFocus();
    m_amount->selectAll();
}

void MoneyMoveWindow::build()
{
    const bool collection = m_session.isCollection();
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QGroupBox(collection ? QStringLiteral("ALINAN / TAHSİLAT") : QStringLiteral("VERİLEN / ÖDEME"), this);
    auto* grid = new QGridLayout(panel);
    auto caption = [&](const QString& text, int row) {
        auto* l = new QLabel(text, panel);
        TouchStyle::markLabel(l, "caption");
        grid->addWidget(l, row, 0);
    };
    caption(collection ? QStringLiteral("PARA ALDIĞINIZ KİŞİ") : QStringLiteral("PARA VERDİĞİNİZ KİŞİ"), 0);
    m_customer = new QLabel(panel);
    m_customer->setObjectName(QStringLiteral("LabelMusteriAdi"));
    TouchStyle::markLabel(m_customer, "total");
    grid->addWidget(m_customer, 0, 1);

    caption(collection ? QStringLiteral("ALDIĞINIZ PARA MİKTARI") : QStringLiteral("VERDİĞİNİZ PARA MİKTARI"), 1);
    auto* amount = new AmountEdit(panel);
    amount->setMaxWholeDigits(AmountLimits::AmountDigits);
    m_amount = amount;
    m_amount->setObjectName(QStringLiteral("EditMiktar"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setMinimumHeight(TouchField);
    m_amount->setText(QStringLiteral("0"));
    grid->addWidget(m_amount, 1, 1);

    caption(collection ? QStringLiteral("TAHSİLAT TİPİ") : QStringLiteral("ÖDEME TİPİ"), 2);
    m_type = new QComboBox(panel);
    m_type->setObjectName(QStringLiteral("ComboTip"));
    m_type->addItems(AccountPostings::types());
    // Index -1 leaves no type chosen, so form() reads an empty type until the user picks one.
    m_type->setCurrentIndex(-1);
    m_type->setMinimumHeight(TouchField);
    grid->addWidget(m_type, 2, 1);

    int row = 3;
    // Only the collection window gets the discount field; in the payment window m_discount stays
    // null, and loadEdit, form and focusField check for that.
    if (collection) {
        caption(QStringLiteral("POS SATIŞ İNDİRİMİ"), row);
        auto* discount = new AmountEdit(panel);
        discount->setMaxWholeDigits(AmountLimits::AmountDigits);
        m_discount = discount;
        m_discount->setObjectName(QStringLiteral("EditIndirim"));
        m_discount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_discount->setMinimumHeight(TouchField);
        grid->addWidget(m_discount, row++, 1);
    }
    caption(QStringLiteral("AÇIKLAMA  (NOT)"), row);
    m_note = new QLineEdit(panel);
    m_note->setObjectName(QStringLiteral("EditAciklama"));
    m_note->setMinimumHeight(TouchField);
    grid->addWidget(m_note, row, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(panel);

    auto* buttons = new QHBoxLayout;
    m_save = new TouchButton(QStringLiteral("Kaydet"), this, ButtonRole::Payment);
    m_save->setObjectName(QStringLiteral("btnKaydet"));
    m_refresh = new TouchButton(QStringLiteral("Yenile"), this, ButtonRole::Navigation);
    m_refresh->setObjectName(QStringLiteral("btnYenile"));
    m_remove = new TouchButton(QStringLiteral("Sil"), this, ButtonRole::Destructive);
    m_remove->setObjectName(QStringLiteral("btnSil"));
    auto* close = new TouchButton(QStringLiteral("KAPAT"), this, ButtonRole::Navigation);
    close->setObjectName(QStringLiteral("btnKapat"));
    // The keyboard types into the field that has the focus.
    buttons->addWidget(ScreenKeyboard::freeButton(this));
    // No button takes the focus, so a press leaves it, and with it the screen keyboard's target,
    // on the field being typed.
    for (QPushButton* b : {m_save, m_refresh, m_remove, static_cast<QPushButton*>(close)}) {
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // "Sil" only edits have; the collection window shows it instead of "Yenile".
    m_remove->setVisible(editMode());
    // Yenile is shown in new mode of both kinds and in the payment edit; only the collection edit
    // hides it.
    m_refresh->setVisible(!(editMode() && collection));

    ActionGuard::on(m_save, &QPushButton::clicked, this, m_ctx.messages, [this] { kaydet(); });
    ActionGuard::on(m_refresh, &QPushButton::clicked, this, m_ctx.messages, [this] { yenile(); });
    ActionGuard::on(m_remove, &QPushButton::clicked, this, m_ctx.messages, [this] { sil(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // An emptied amount reads "0" again.
    connect(m_amount, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            m_amount->setText(QStringLiteral("0"));
    });
    // Enter moves on to the next field.
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { m_type->setFocus(); });
    // The width grows with the screen scale but not below 560 pixels, and the height fits the
    // laid-out content.
    resize(std::max(560, int(620 * TouchStyle::screenScale(this))), sizeHint().height());
}

void MoneyMoveWindow::loadEdit(const AccountPostings::EditForm& e)
{
    m_amount->setValue(e.amount);
    // findText gives -1 when the recorded type is not among the combo's items, which leaves the
    // type empty.
    m_type->setCurrentIndex(m_type->findText(e.type));
    m_note->setText(e.note);
    if (m_discount) {
        // The recorded discount stays with the record; an edit changes the amount.
        if (e.discount.isZero())
            m_discount->clear();
        else
            m_discount->setValue(e.discount);
        // The discount field is read-only in edit mode, so form() sends back the value loaded
        // here.
        m_discount->setReadOnly(true);
    }
}

AccountPostings::Form MoneyMoveWindow::form() const
{
    // Form is filled by position: amount, type, discount (an empty AmountInput when there is no
    // discount field), note and two empty strings.
    return {m_amount->input(), m_type->currentText(), m_discount ? m_discount->input() : AmountInput(), m_note->text(),
            QString(), QString()};
}

void MoneyMoveWindow::focusField(AccountPostings::Field f)
{
    switch (f) {
    case AccountPostings::Field::Amount: m_amount->setFocus(); m_amount->selectAll(); break;
    case AccountPostings::Field::Type: m_type->setFocus(); break;
    case AccountPostings::Field::Discount:
        if (m_discount)
            m_discount->setFocus();
        break;
    case AccountPostings::Field::None: break;
    }
}

bool MoneyMoveWindow::tell(const MoneyMoveSession::Result& o)
{
    // showOutcome returns whether to go on, and its callback moves the focus to the field the
    // session's result names.
    return showOutcome(m_ctx.messages, o, [this](AccountPostings::Field f) { focusField(f); });
}

void MoneyMoveWindow::kaydet()
{
    const AccountPostings::Form f = form();
    // A refused check stops here before anything is written.
    if (!tell(m_session.check(f)))
        return;
    // The first cash posting after a day close asks for the drawer's opening float.
    if (m_session.movesNewCash(f)) {
        // post runs only from the prompt's callback, and f is copied into it, so the callback does
        // not depend on kaydet's local still existing.
        OpeningFloatPrompt::thenPost(m_ctx, this, [this, f] { post(f); });
        return;
    }
    post(f);
}

void MoneyMoveWindow::post(const AccountPostings::Form& f)
{
    // The result returned by the write is the print question, asked only after the posting is
    // done.
    const auto printAsk = m_session.post(f);
    // The posting is committed: the amount leaves the window at once, and a
    // list that cannot be refreshed does not keep it open for a second try.
    yenile();
    ActionGuard::afterSaved(m_ctx.messages, [&] { Q_EMIT posted(); });
    // The posting is committed; a printer that fails only loses the receipt.
    if (tell(printAsk))
        ActionGuard::afterSaved(m_ctx.messages, [&] { m_session.printReceipt(m_ctx.settings, m_ctx.printSink); });
    // The window closes whether or not a receipt was printed, since the posting already stands.
    close();
}

void MoneyMoveWindow::yenile()
{
    // Yenile resets amount, type and note but leaves the discount field as it is.
    m_amount->setText(QStringLiteral("0"));
    m_type->setCurrentIndex(-1);
    m_note->clear();
    m_amount->setFocus();
    m_amount->selectAll();
}

void MoneyMoveWindow::sil()
{
    RightsGate::run(m_ctx, this, Rights::Action::CancelMovement, [&] {
        // sil is public, so edit mode is checked again before the confirmation is asked.
        if (!editMode() || !tell(m_session.askRemove()))
            return;
        // The removal is committed before listeners hear posted, and removed then tells the
        // statement to close as well.
        const auto removedNotice = m_session.remove();
        ActionGuard::afterSaved(m_ctx.messages, [&] { Q_EMIT posted(); });
        tell(removedNotice);
        Q_EMIT removed();
        close();
    });
}

void MoneyMoveWindow::keyPressEvent(QKeyEvent* e)
{
    // Enter in a field moves on, it does not press a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // focusNextChild follows the tab order, in which the NoFocus buttons take no part.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
