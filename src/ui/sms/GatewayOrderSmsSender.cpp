/*
 * Sends the order windows' SMS messages through an SMS client built on the shop's database,
 * settings and connectivity. Every send goes through withClient. It sets up a busy indicator for
 * the window in front, lets one OrderSms call use the client, shows what the gateway said and
 * turns the result into true or false. active() and readyMemoText() read the SMS account from the
 * database again on each call, so a saved settings change applies to the next message.
 */
#include "GatewayOrderSmsSender.h"

#include "SmsBusyIndicator.h"
#include "AppContext.h"
#include "sms/Connectivity.h"
#include "sms/OrderSms.h"
#include "sms/SmsAccount.h"
#include "sms/SmsClient.h"
#include "sms/SmsTemplates.h"
#include "widgets/OutcomeView.h"
#include "widgets/WindowStacking.h"

#include <QWidget>

GatewayOrderSmsSender::GatewayOrderSmsSender(AppContext& ctx, QWidget* owner)
    : QObject(owner), m_ctx(ctx), m_owner(owner)
{
}

template <class F>
bool GatewayOrderSmsSender::withClient(F&& f)
{
    // The wait window belongs to the window that sends (an order window).
    SmsBusyIndicator busy(WindowStacking::askingWindow(m_owner));
    // When the context has no connectivity of its own, the system's is used.
    SmsClient client(m_ctx.db, m_ctx.settings, m_ctx.connectivity ? *m_ctx.connectivity : Connectivity::system(),
                     &busy);
    const SmsResult sent = f(client);
    showOutcome(m_ctx.messages, sent.said);
    // The outcome is shown whether or not the send failed; only the return value tells the caller
    // which.
    return !sent.failed();
}

bool GatewayOrderSmsSender::active()
{
    return SmsAccount::read(m_ctx.db).sendingOn();
}

QString GatewayOrderSmsSender::readyMemoText(const OrderSmsFacts& order)
{
    return SmsTemplates::readyA(SmsAccount::read(m_ctx.db), order.musteriAdi, QString::number(order.hizmetNo));
}

bool GatewayOrderSmsSender::sendReady(const QString& phone, const QString& text)
{
    return withClient([&](SmsClient& c) { return OrderSms::sendReady(c, phone, text); });
}

bool GatewayOrderSmsSender::sendReadyAgain(const OrderSmsFacts& order)
{
    // This and sendReadyFromSearch differ only in the ReadyFrom value given to the template.
    return withClient([&](SmsClient& c) {
        return OrderSms::resendReady(c, order.musteriTelefon, order.musteriAdi, QString::number(order.hizmetNo),
                                     SmsTemplates::ReadyFrom::Delivery);
    });
}

bool GatewayOrderSmsSender::sendReadyFromSearch(const OrderSmsFacts& order)
{
    return withClient([&](SmsClient& c) {
        return OrderSms::resendReady(c, order.musteriTelefon, order.musteriAdi, QString::number(order.hizmetNo),
                                     SmsTemplates::ReadyFrom::Search);
    });
}

bool GatewayOrderSmsSender::sendReceivedAgain(const OrderSmsFacts& order)
{
    return withClient([&](SmsClient& c) {
        // Unlike the ready resends, the received message also carries the amount and the delivery
        // date from the order.
        return OrderSms::resendReceived(c, order.musteriTelefon, order.musteriAdi, order.findikMiktari,
                                        order.teslimatTarihi);
    });
}
