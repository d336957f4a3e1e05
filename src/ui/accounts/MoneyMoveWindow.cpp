#include "MoneyMoveWindow.h"
#include "accounts/AccountValues.h"
#include "admin/RightsGate.h"

#include "accounts/AccountReports.h"
#include "accounts/AccountTexts.h"
#include "accounts/Customers.h"
#include "cash/OpeningFloatPrompt.h"
#include "common/AmountLimits.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "widgets/ActionGuard.h"
#include "widgets/AmountEdit.h"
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
    : QDialog(parent), m_ctx(ctx), m_kind(kind), m_customerNo(customerNo),
      m_movementNo(edit ? edit->movement.no : 0)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kind == Kind::Collection ? QStringLiteral("PARA ALIYORUM") : QStringLiteral("PARA VERİYORUM"));
    const double scale = TouchStyle::screenScale(this);
    setStyleSheet(TouchStyle::windowSheet(std::max(12, int(13 * scale + 0.5))));
    build();
    if (edit)
        loadEdit(*edit);
    else if (const auto c = Customers::byNumber(ctx.db, customerNo))
        m_customer->setText(c->name);
    m_amount->setFocus();
    m_amount->selectAll();
}

void MoneyMoveWindow::build()
{
    const bool collection = m_kind == Kind::Collection;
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
    m_type->setCurrentIndex(-1);
    m_type->setMinimumHeight(TouchField);
    grid->addWidget(m_type, 2, 1);

    int row = 3;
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
    for (QPushButton* b : {m_save, m_refresh, m_remove, static_cast<QPushButton*>(close)}) {
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // "Sil" only edits have; the collection window shows it instead of "Yenile".
    m_remove->setVisible(editMode());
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
    resize(std::max(560, int(620 * TouchStyle::screenScale(this))), sizeHint().height());
}

void MoneyMoveWindow::loadEdit(const AccountPostings::EditForm& e)
{
    m_customer->setText(e.movement.customerName);
    m_amount->setText(e.amount);
    m_type->setCurrentIndex(m_type->findText(e.type));
    m_note->setText(e.note);
    if (m_discount) {
        // The recorded discount stays with the record; an edit changes the amount.
        m_discount->setText(e.discount);
        m_discount->setReadOnly(true);
    }
}

AccountPostings::Form MoneyMoveWindow::form() const
{
    return {m_amount->text(), m_type->currentText(), m_discount ? m_discount->text() : QString(), m_note->text(),
            QString(), QString()};
}

void MoneyMoveWindow::focusField(AccountPostings::Refusal::Field f)
{
    switch (f) {
    case AccountPostings::Refusal::Field::Amount: m_amount->setFocus(); m_amount->selectAll(); break;
    case AccountPostings::Refusal::Field::Type: m_type->setFocus(); break;
    case AccountPostings::Refusal::Field::Discount:
        if (m_discount)
            m_discount->setFocus();
        break;
    }
}

void MoneyMoveWindow::kaydet()
{
    const AccountPostings::Form f = form();
    if (const auto r = AccountPostings::check(m_kind, f)) {
        m_ctx.messages.info(r->text);
        focusField(r->field);
        return;
    }
    // The first cash posting after a day close asks for the drawer's opening float.
    if (!editMode() && f.type == AccountValues::TypeCash) {
        OpeningFloatPrompt::thenPost(m_ctx, this, [this, f] { post(f); });
        return;
    }
    post(f);
}

void MoneyMoveWindow::post(const AccountPostings::Form& f)
{
    const bool collection = m_kind == Kind::Collection;
    if (editMode()) {
        const auto p = AccountPostings::postEdit(m_ctx.db, m_movementNo, f);
        afterPosting(p, collection ? AccountTexts::CollectionUpdated : AccountTexts::PaymentUpdated);
    } else {
        const auto p = AccountPostings::postNew(m_ctx.db, m_kind, m_customerNo, f);
        afterPosting(p, collection ? AccountTexts::CollectionAdded : AccountTexts::PaymentAdded);
    }
}

void MoneyMoveWindow::afterPosting(const AccountPostings::Posted& p, const QString& question)
{
    // The posting is committed: the amount leaves the window at once, and a
    // list that cannot be refreshed does not keep it open for a second try.
    yenile();
    ActionGuard::afterSaved(m_ctx.messages, [&] { Q_EMIT posted(); });
    // The posting is committed; a printer that fails only loses the receipt.
    if (m_ctx.messages.ask(AccountTexts::newBalance(p.customerName, p.balanceAfter.toText()) + question,
                           m_kind == Kind::Collection ? AccountTexts::CollectionTitle : AccountTexts::PaymentTitle)) {
        ActionGuard::afterSaved(m_ctx.messages,
                                [&] { AccountReports::printReceipt(m_ctx.db, m_ctx.settings, m_ctx.printSink, p); });
    }
    close();
}

void MoneyMoveWindow::yenile()
{
    m_amount->setText(QStringLiteral("0"));
    m_type->setCurrentIndex(-1);
    m_note->clear();
    m_amount->setFocus();
    m_amount->selectAll();
}

void MoneyMoveWindow::sil()
{
    RightsGate::run(m_ctx, this, Rights::Action::CancelMovement, [&] {
        if (!editMode())
            return;
        if (!m_ctx.messages.ask(AccountTexts::DeleteAsk, AccountTexts::StatementTitle))
            return;
        AccountPostings::remove(m_ctx.db, m_movementNo);
        ActionGuard::afterSaved(m_ctx.messages, [&] { Q_EMIT posted(); });
        m_ctx.messages.info(AccountTexts::Removed);
        Q_EMIT removed();
        close();
    });
}

void MoneyMoveWindow::keyPressEvent(QKeyEvent* e)
{
    // Enter in a field moves on, it does not press a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
