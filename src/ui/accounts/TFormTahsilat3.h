#pragma once

#include "MoneyMoveWindow.h"

// "PARA ALIYORUM": money received from the customer, with an optional discount.
class TFormTahsilat3 : public MoneyMoveWindow {
    Q_OBJECT
public:
    // New collection for the customer.
    static TFormTahsilat3* forCustomer(AppContext& ctx, qint64 customerNo, QWidget* parent = nullptr);
    // Edit of the statement's movement.
    static TFormTahsilat3* forMovement(AppContext& ctx, const AccountPostings::EditForm& edit, QWidget* parent = nullptr);

private:
    TFormTahsilat3(AppContext& ctx, qint64 customerNo, const std::optional<AccountPostings::EditForm>& edit, QWidget* parent);
};
