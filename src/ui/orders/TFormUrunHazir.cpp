/*
 * The "ÜRÜN HAZIR" window for waiting orders, built on OrderFollowUpWindow. It adds an SMS memo
 * with two ready buttons, a payment panel that takes the SMS controls' place, and choices for
 * marking a scanned receipt ready automatically. The SMS radio choice is read from settings on
 * opening and written back on close or done, while the auto-ready box is written as soon as it is
 * clicked. Marking ready, cancelling and resending go through OrderLifecycle after a confirmation
 * via askThenRun. A successful change is followed by loadPanelRefreshNeeded and a fresh list.
 */
#include "TFormUrunHazir.h"
#include "admin/RightsGate.h"

#include "widgets/TransientNotice.h"

#include "OrderTouch.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/AmountEdit.h"
#include "orders/OrderSmsSender.h"
#include "orders/OrderTexts.h"
#include "settings/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormUrunHazir::TFormUrunHazir(AppContext& ctx, OrderSmsSender* sms, QWidget* parent)
    : OrderFollowUpWindow(ctx, sms, OrderStage::Waiting, QStringLiteral("TFormUrunHazir"),
                          QStringLiteral("ÜRÜN HAZIR"), parent)
{
    // The common parts come first, so the SMS controls and payment panel added below land under
    // them in m_main.
    buildCommon(false);

    // SMS controls: memo, the two "HAZIR" buttons, "KAPAT".
    m_smsControls = new QWidget(this);
    auto* sl = new QHBoxLayout(m_smsControls);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* memoBox = new QVBoxLayout;
    memoBox->setSpacing(0);
    memoBox->addWidget(OrderTouch::caption(QStringLiteral("SMS İçeriği"), m_smsControls));
    m_memo = new QPlainTextEdit(m_smsControls);
    m_memo->setObjectName(QStringLiteral("MemoSMS"));
    m_memo->setFixedHeight(64);
    memoBox->addWidget(m_memo);
    sl->addLayout(memoBox, 3);
    m_btnHazirSms = TouchStyle::keyButton(QStringLiteral("HAZIR\r\nSMS GÖNDER"), QStringLiteral("ButonHazirSMSGonder"),
                                          ButtonRole::Payment, m_smsControls);
    m_btnHazirSmsYok = TouchStyle::keyButton(QStringLiteral("HAZIR\r\nSMS GÖNDERME"),
                                             QStringLiteral("ButonHazirSMSGonderme"), ButtonRole::Payment,
                                             m_smsControls);
    m_btnKapat = TouchStyle::keyButton(QStringLiteral("KAPAT"), QStringLiteral("ButonKapat"),
                                       ButtonRole::Navigation, m_smsControls);
    for (auto* b : {m_btnHazirSms, m_btnHazirSmsYok, m_btnKapat}) {
        // Each button gets its own text width plus 16 px so its two-line caption is not clipped
        // when the row shrinks.
        b->setMinimumWidth(b->sizeHint().width() + 16);
        sl->addWidget(b, 1, Qt::AlignBottom);
    }
    m_main->addWidget(m_smsControls);

    // Payment panel, shown by "Ödeme Al".
    m_paymentPanel = new QWidget(this);
    m_paymentPanel->setObjectName(QStringLiteral("PanelOdeme"));
    auto* pl = new QHBoxLayout(m_paymentPanel);
    pl->setContentsMargins(0, 0, 0, 0);
    // The payment controls take the stretch, and İPTAL keeps its width.
    pl->addWidget(buildPaymentControls(), 1);
    m_btnIptal = TouchStyle::keyButton(QStringLiteral("İPTAL"), QStringLiteral("ButonIptal"),
                                       ButtonRole::Destructive, m_paymentPanel);
    m_btnIptal->setMinimumWidth(int(110 * m_scale));
    pl->addWidget(m_btnIptal, 0, Qt::AlignBottom);
    m_main->addWidget(m_paymentPanel);
    // The panel stays hidden until odemeAl. showPaymentPanel swaps it with the SMS controls.
    m_paymentPanel->hide();

    // Auto-ready on a scanned receipt number.
    m_hazirSmsVar = new QRadioButton(
        QStringLiteral("Fiş No; Barkod Okuyucu ve Enter sonrası hazırken SMS Gönder"), this);
    m_hazirSmsYok = new QRadioButton(
        QStringLiteral("Fiş No; Barkod Okuyucu ve Enter sonrası hazırken SMS Gönderme"), this);
    m_hazirSmsVar->setObjectName(QStringLiteral("HazirSMSVar"));
    m_hazirSmsYok->setObjectName(QStringLiteral("HazirSMSYok"));
    // The group makes the two radios exclusive, but it allows both to stay unchecked, which is the
    // state when the stored value is neither "1" nor "0".
    auto* group = new QButtonGroup(this);
    group->addButton(m_hazirSmsVar);
    group->addButton(m_hazirSmsYok);
    m_autoReady = new QCheckBox(
        QStringLiteral("Fiş No'da Enter yada Barkod Okuyucu ile Hazır olduğunu belirtip; ÜRÜN TESLİM'e aktar"), this);
    m_autoReady->setObjectName(QStringLiteral("CheckFisNoEnter"));
    m_main->addWidget(m_hazirSmsVar);
    m_main->addWidget(m_hazirSmsYok);
    m_main->addWidget(m_autoReady);
    addHints(QStringLiteral(
        "NOT: Fiş ile ilgili detaylar için, İşleme Ait Fişler'e Sağ tıklayın ya da Dokunmatik için Basılı tutun "
        "ve Sağa kaydırın Sipariş Notunu Görün."));

    addMenuAction(QStringLiteral("Fişi İptal Et"), QStringLiteral("MenuFisiIptalEt"),
                  static_cast<void (OrderFollowUpWindow::*)()>(&TFormUrunHazir::cancelOrder));
    addMenuAction(QStringLiteral("Ödeme Al"), QStringLiteral("MenuOdemeAl"),
                  static_cast<void (OrderFollowUpWindow::*)()>(&TFormUrunHazir::odemeAl));
    addMenuAction(QStringLiteral("Tekrar SMS Gönder(Alım)"), QStringLiteral("MenuTekrarSMSAlim"),
                  static_cast<void (OrderFollowUpWindow::*)()>(&TFormUrunHazir::resendReceived));

    ActionGuard::on(m_btnHazirSms, &QPushButton::clicked, this, m_ctx.messages, [this] { markReady(true); });
    ActionGuard::on(m_btnHazirSmsYok, &QPushButton::clicked, this, m_ctx.messages,
                    [this] { markReady(false); });
    connect(m_btnKapat, &QPushButton::clicked, this, &QWidget::close);
    ActionGuard::on(m_btnIptal, &QPushButton::clicked, this, m_ctx.messages,
                    [this] { showPaymentPanel(false); });
    ActionGuard::on(m_autoReady, &QCheckBox::clicked, this, m_ctx.messages, [this](bool on) {
        // On is stored as "1" and off as "2"; opening checks only for "1".
        m_ctx.settings.write(Setting::HazirFisNoEnter, on ? QStringLiteral("1") : QStringLiteral("2"));
        focusReceiptNo();
    });

    // Opening: today's dates, the waiting orders, the stored choices.
    const QString smsVar = m_ctx.settings.read(Setting::HazirSMSVar);
    // "1" checks the SMS radio and "0" the no-SMS one. Any other stored value leaves both
    // unchecked, so autoReadySms gives NotChosen.
    m_hazirSmsVar->setChecked(smsVar == QLatin1String("1"));
    m_hazirSmsYok->setChecked(smsVar == QLatin1String("0"));
    m_autoReady->setChecked(m_ctx.settings.read(Setting::HazirFisNoEnter) == QLatin1String("1"));
    setSelection(OrderSelection::all(m_stage));
    fitToScreen();
}

OrderLifecycle::AutoReadySms TFormUrunHazir::autoReadySms() const
{
    // With neither radio checked the result is NotChosen, and autoReady receives that as well.
    if (m_hazirSmsVar->isChecked())
        return OrderLifecycle::AutoReadySms::Send;
    if (m_hazirSmsYok->isChecked())
        return OrderLifecycle::AutoReadySms::DontSend;
    return OrderLifecycle::AutoReadySms::NotChosen;
}

void TFormUrunHazir::runSearch(OrderSelection::Search kind, const QString& text)
{
    // Any kind other than ReceiptNo or Name is searched as a phone.
    OrderSelection s = kind == OrderSelection::Search::ReceiptNo ? OrderSelection::byReceiptNo(m_stage, text)
                       : kind == OrderSelection::Search::Name    ? OrderSelection::byName(m_stage, text)
                                                                 : OrderSelection::byPhone(m_stage, text);
    // found is used only to test for a match and to take the first order.
    const QList<ServiceOrder> found = s.orders(m_ctx.db, 1);
    // For receipt and phone searches, no match keeps the current list and clears the memo. A name
    // search replaces the list even when it finds nothing.
    if (found.isEmpty() && kind != OrderSelection::Search::Name) {
        // Nothing found: the list stays as it was.
        m_memo->clear();
        return;
    }
    setSelection(s);
    // A name match fills the payment figures from the first order found.
    if (kind == OrderSelection::Search::Name && !found.isEmpty())
        showPaymentFor(found.first());
    // Auto-ready runs only on receipt searches with the box checked, using the typed text.
    // Afterwards the fields are cleared and focus returns for the next scan, whatever the outcome.
    if (kind == OrderSelection::Search::ReceiptNo && m_autoReady->isChecked()) {
        const auto r = m_life.autoReady(text, autoReadySms());
        // Only a successful outcome refreshes the load panel and announces r.marked.
        if (showOutcome(m_ctx.messages, r.outcome)) {
            Q_EMIT loadPanelRefreshNeeded();
            TransientNotice::show(this, OrderTexts::readyNotice(r.marked));
        }
        temizle();
        focusReceiptNo();
    }
}

void TFormUrunHazir::onTemizle()
{
    // Clearing also hides the payment panel, which resets m_payOrderNo.
    m_memo->clear();
    showPaymentPanel(false);
}

void TFormUrunHazir::onCurrentChanged(bool)
{
    const ServiceOrder* o = currentOrder();
    // When SMS is not active the memo is disabled and keeps whatever text it had.
    const bool active = m_life.smsActive();
    m_memo->setEnabled(active);
    if (active)
        m_memo->setPlainText(o ? m_sms->readyMemoText(OrderLifecycle::smsFacts(*o)) : QString());
}

void TFormUrunHazir::markReady(bool withSms)
{
    const ServiceOrder* o = currentOrder();
    if (!o)
        return;
    // The number and memo text are copied first, so the confirmed action uses the values shown at
    // the click.
    const int no = o->hizmetNo;
    const QString text = m_memo->toPlainText();
    // Only a confirmed, successful change leads to the notice, the refresh signal, the reload and
    // the recomputed totals.
    if (askThenRun(m_ctx.messages, [&](bool yes) { return m_life.markReady(no, withSms, text, yes); })) {
        TransientNotice::show(this, OrderTexts::readyNotice(no));
        Q_EMIT loadPanelRefreshNeeded();
        reload();
        showTotals(m_selection);
    }
    focusReceiptNo();
}

void TFormUrunHazir::showPaymentPanel(bool shown)
{
    m_smsControls->setVisible(!shown);
    m_hazirSmsVar->setVisible(!shown);
    m_hazirSmsYok->setVisible(!shown);
    m_paymentPanel->setVisible(shown);
    if (!shown)
        m_payOrderNo = 0;
}

void TFormUrunHazir::odemeAl()
{
    const ServiceOrder* o = currentOrder();
    if (!o)
        return;
    // The lines are shown before the paid check, so a paid order still shows its lines.
    showLinesOfCurrent();
    if (o->paid()) {
        showPaymentPanel(false);
        m_ctx.messages.info(OrderTexts::AlreadyPaid);
        return;
    }
    showPaymentFor(*o);
    showPaymentPanel(true);
    m_indirim->setFocus();
}

void TFormUrunHazir::cancelOrder()
{
    // The whole cancel runs inside the rights check, and the current order is read only after
    // access is granted.
    RightsGate::run(m_ctx, this, Rights::Action::CancelOrder, [&] {
        const ServiceOrder* o = currentOrder();
        if (!o)
            return;
        const int no = o->hizmetNo;
        // afterChange runs only when the cancel was confirmed and succeeded.
        if (askThenRun(m_ctx.messages, [&](bool yes) { return m_life.cancel(no, yes); }))
            afterChange();
    });
}

void TFormUrunHazir::resendReceived()
{
    if (const ServiceOrder* o = currentOrder()) {
        const int no = o->hizmetNo;
        askThenRun(m_ctx.messages, [&](bool yes) { return m_life.resendReceived(no, yes); });
    }
    focusReceiptNo();
}

void TFormUrunHazir::saveChoices()
{
    // Runs while the window closes: a setting that cannot be written is
    // told, and the window closes all the same.
    ActionGuard::run(m_ctx.messages, [&] {
        if (m_hazirSmsVar->isChecked())
            m_ctx.settings.write(Setting::HazirSMSVar, QStringLiteral("1"));
        else if (m_hazirSmsYok->isChecked())
            m_ctx.settings.write(Setting::HazirSMSVar, QStringLiteral("0"));
    });
}

void TFormUrunHazir::closeEvent(QCloseEvent* event)
{
    // The choices are saved before the base class handles the close.
    saveChoices();
    OrderFollowUpWindow::closeEvent(event);
}

void TFormUrunHazir::done(int result)
{
    // Saving here covers a dialog ended through done, which hides the window without a close
    // event. When both paths run, the same values are written twice.
    saveChoices();
    OrderFollowUpWindow::done(result);
}
