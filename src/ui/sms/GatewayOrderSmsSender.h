#pragma once

#include "orders/OrderSmsSender.h"

#include <QObject>

struct AppContext;
class QWidget;

// The order windows' messages through the SMS gateway client: ready
// template A for the memo, the ready and received messages, the busy cursor
// while a request runs.
class GatewayOrderSmsSender : public QObject, public OrderSmsSender {
    Q_OBJECT
public:
    GatewayOrderSmsSender(AppContext& ctx, QWidget* owner);

    bool active() override;
    QString readyMemoText(const OrderSmsFacts& order) override;
    bool sendReady(const QString& phone, const QString& text) override;
    bool sendReadyAgain(const OrderSmsFacts& order) override;
    bool sendReadyFromSearch(const OrderSmsFacts& order) override;
    bool sendReceivedAgain(const OrderSmsFacts& order) override;

private:
    template <class F>
    bool withClient(F&& f);

    AppContext& m_ctx;
    QWidget* m_owner;
};
