/*
 * The payment window is a MoneyMoveWindow fixed to the payment kind and is built only through its
 * two factories.
 */
#include "TFormOdeme3.h"

TFormOdeme3::TFormOdeme3(AppContext& ctx, qint64 customerNo, const std::optional<AccountPostings::EditForm>& edit, QWidget* parent)
    : MoneyMoveWindow(ctx, AccountPostings::Kind::Payment, customerNo, edit, parent)
{
    setObjectName(QStringLiteral("TFormOdeme3"));
}

TFormOdeme3* TFormOdeme3::forCustomer(AppContext& ctx, qint64 customerNo, QWidget* parent)
{
    return new TFormOdeme3(ctx, customerNo, std::nullopt, parent);
}

// The customer number is taken from the movement being edited.
TFormOdeme3* TFormOdeme3::forMovement(AppContext& ctx, const AccountPostings::EditForm& edit, QWidget* parent)
{
    return new TFormOdeme3(ctx, edit.movement.customerNo, edit, parent);
}
