/*
 * The "ÜRÜN TESLİM" window for orders at the Ready stage: the constructor adds a payment panel
 * with the hand-back and close buttons, the auto-SMS check box and a re-send menu item to the
 * shared controls, then selects every order of the stage. Searches, row changes and clearing all
 * pass through follow(), which shows the hand-back button for a paid order or for no order, and
 * the payment amounts for an unpaid one. A receipt-number search with the check box on re-sends
 * the "ready" SMS for the first match, then empties the search so the next scan starts fresh.
 */
#include "TFormUrunTeslim.h"

#include "orders/OrderTexts.h"
#include "widgets/TransientNotice.h"

#include "orders/OrderModels.h"
#include "OrderTouch.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormUrunTeslim::TFormUrunTeslim(AppContext& ctx, OrderSmsSender* sms, QWidget* parent)
    : OrderFollowUpWindow(ctx, sms, OrderStage::Ready, QStringLiteral("TFormUrunTeslim"),
                          QStringLiteral("ÜRÜN TESLİM"), parent)
{
    buildCommon(true);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelOdeme"));
    auto* pl = new QHBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(buildPaymentControls(), 1);
    m_btnTeslimEt = TouchStyle::keyButton(QStringLiteral("ÖDEMESİ ALINMIŞ ÜRÜNÜ TESLİM ET"), QStringLiteral("ButonTeslimEt"),
                                          ButtonRole::Payment, panel);
    m_btnTeslimEt->setMinimumHeight(72);
    pl->addWidget(m_btnTeslimEt, 1);
    m_btnKapat = TouchStyle::keyButton(QStringLiteral("KAPAT"), QStringLiteral("ButonKapat"),
                                       ButtonRole::Navigation, panel);
    // The close button's minimum width grows with the window's scale factor, e.g. 180 px at a
    // scale of 1.5.
    m_btnKapat->setMinimumWidth(int(120 * m_scale));
    pl->addWidget(m_btnKapat, 0, Qt::AlignBottom);
    m_main->addWidget(panel);

    m_autoSms = new QCheckBox(QStringLiteral("Fiş No'da Enter yada Barkod Okuyucu ile Hazır SMS gönder."), this);
    m_autoSms->setObjectName(QStringLiteral("CheckFisNoEnter"));
    m_main->addWidget(m_autoSms);
    addHints(QStringLiteral(
        "NOT: Fiş'i Terar Yazdırmak için, İşleme Ait Fişler'e Sağ tıklayın ya da Dokunmatik için Basılı tutun "
        "ve Sağa kaydırın Sipariş Notunu Görün."));

    // The static_cast turns the derived-class member pointer into a pointer to an
    // OrderFollowUpWindow member, the type addMenuAction takes; the call still reaches this
    // class's resendReady.
    addMenuAction(QStringLiteral("Tekrar SMS Gönder(Hazır)"), QStringLiteral("MenuTekrarSMSHazir"),
                  static_cast<void (OrderFollowUpWindow::*)()>(&TFormUrunTeslim::resendReady));

    ActionGuard::on(m_btnTeslimEt, &QPushButton::clicked, this, m_ctx.messages, [this] { deliver(); });
    connect(m_btnKapat, &QPushButton::clicked, this, &QWidget::close);
    ActionGuard::on(m_autoSms, &QCheckBox::clicked, this, m_ctx.messages, [this] { focusReceiptNo(); });

    // The list starts with all orders of the stage, and the controls are set for whichever row
    // starts out current.
    setSelection(OrderSelection::all(m_stage));
    follow(currentOrder());
    fitToScreen();
}

void TFormUrunTeslim::runSearch(OrderSelection::Search kind, const QString& text)
{
    const OrderSelection s = kind == OrderSelection::Search::ReceiptNo ? OrderSelection::byReceiptNo(m_stage, text)
                             : kind == OrderSelection::Search::Name    ? OrderSelection::byName(m_stage, text)
                                                                       : OrderSelection::byPhone(m_stage, text);
    setSelection(s);
    // The first row of the new selection; a null result is handled as no match, which clears the
    // payment controls.
    const ServiceOrder* first = m_model->at(0);
    if (first) {
        showPaymentFor(*first);
    } else {
        clearPayment();
    }
    // Name and phone searches stop here; only a receipt-number search moves the followed order and
    // can send the automatic SMS.
    if (kind != OrderSelection::Search::ReceiptNo)
        return;
    follow(first);
    if (first && m_autoSms->isChecked()) {
        const int n = first->hizmetNo;
        // The operator's answer from askThenRun is handed to resendReady as yes.
        askThenRun(m_ctx.messages, [&](bool yes) { return m_life.resendReady(n, yes); });
        temizle();
        // After the SMS the list is reselected with an empty receipt number and the receipt field
        // gets focus, ready for the next scan.
        setSelection(OrderSelection::byReceiptNo(m_stage, QString()));
        focusReceiptNo();
    }
}

void TFormUrunTeslim::onTemizle()
{
    clearPayment();
    follow(nullptr);
}

void TFormUrunTeslim::onCurrentChanged(bool byOperator)
{
    // The highlighted row is the order the buttons act on, from the start.
    const ServiceOrder* o = currentOrder();
    // Only a row the operator picks is copied into the receipt field, so deliver() acts on it;
    // rows that change for other reasons leave the typed number alone.
    if (byOperator && o)
        m_fisNo->setText(QString::number(o->hizmetNo));
    follow(o);
}

void TFormUrunTeslim::follow(const ServiceOrder* o)
{
    // An unpaid order hides the hand-back button and shows its amounts. A paid order, or none,
    // shows the button and sets m_payOrderNo to 0, so no payment is tied to an order.
    const bool pay = o && !o->paid();
    m_btnTeslimEt->setVisible(!pay);
    m_paymentAmounts->setVisible(pay);
    if (pay)
        showPaymentFor(*o);
    else
        m_payOrderNo = 0;
}

void TFormUrunTeslim::deliver()
{
    // A typed or scanned number; otherwise the highlighted order.
    QString no = m_fisNo->text().trimmed();
    // A blank field falls back to the highlighted order's number; with no highlighted row,
    // deliverPaid receives empty text.
    if (no.isEmpty())
        if (const ServiceOrder* o = currentOrder())
            no = QString::number(o->hizmetNo);
    // When askThenRun reports success, a notice shows the number converted to an integer ("1234"
    // gives 1234) and afterChange runs; otherwise focus returns to the receipt field.
    if (askThenRun(m_ctx.messages, [&](bool yes) { return m_life.deliverPaid(no, yes); })) {
        TransientNotice::show(this, OrderTexts::deliveredNotice(no.toInt()));
        afterChange();
    } else {
        focusReceiptNo();
    }
}

void TFormUrunTeslim::resendReady()
{
    if (const ServiceOrder* o = currentOrder()) {
        const int n = o->hizmetNo;
        askThenRun(m_ctx.messages, [&](bool yes) { return m_life.resendReady(n, yes); });
    }
    // The receipt field gets focus back even when no row is highlighted and nothing was sent.
    focusReceiptNo();
}
