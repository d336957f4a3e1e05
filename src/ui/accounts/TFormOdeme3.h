/*
 * Declares the payment window; its constructor is private, so it is made only by forCustomer for a
 * new payment or by forMovement to edit one.
 */
#pragma once

#include "MoneyMoveWindow.h"

// "PARA VERİYORUM": money handed to the customer.
class TFormOdeme3 : public MoneyMoveWindow {
    Q_OBJECT
public:
    static TFormOdeme3* forCustomer(AppContext& ctx, qint64 customerNo, QWidget* parent = nullptr);
    static TFormOdeme3* forMovement(AppContext& ctx, const AccountPostings::EditForm& edit, QWidget* parent = nullptr);

private:
    TFormOdeme3(AppContext& ctx, qint64 customerNo, const std::optional<AccountPostings::EditForm>& edit, QWidget* parent);
};
