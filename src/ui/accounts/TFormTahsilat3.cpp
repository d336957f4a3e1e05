/*
 * The collection window is a MoneyMoveWindow fixed to the collection kind. forCustomer starts a
 * new collection with no edit, and forMovement edits one and takes the customer from that
 * movement.
 */
#include "TFormTahsilat3.h"

TFormTahsilat3::TFormTahsilat3(AppContext& ctx, qint64 customerNo, const std::optional<AccountPostings::EditForm>& edit, QWidget* parent)
    : MoneyMoveWindow(ctx, AccountPostings::Kind::Collection, customerNo, edit, parent)
{
    setObjectName(QStringLiteral("TFormTahsilat3"));
}

TFormTahsilat3* TFormTahsilat3::forCustomer(AppContext& ctx, qint64 customerNo, QWidget* parent)
{
    return new TFormTahsilat3(ctx, customerNo, std::nullopt, parent);
}

TFormTahsilat3* TFormTahsilat3::forMovement(AppContext& ctx, const AccountPostings::EditForm& edit, QWidget* parent)
{
    return new TFormTahsilat3(ctx, edit.movement.customerNo, edit, parent);
}
