/*
 * Decides what an operator may do: needsManager splits the four counter actions from the rest,
 * decide combines that split with who is logged in and the approval given, and text gives each
 * action the name the record of actions stores. No state is kept. A cashier on a manager action
 * gets NeedsManagerPin with NotAsked, and the same call with Given or Declined turns it into
 * Allowed or Refused.
 */
#include "Rights.h"

bool Rights::needsManager(Action action)
{
    // Only the four daily counter actions are listed; any other value falls to default and needs a
    // manager.
    switch (action) {
    case Action::Sale:
    case Action::ServiceOrder:
    case Action::ReadyAndDeliver:
    case Action::Collection: return false;
    default: return true;
    }
}

Rights::Outcome Rights::decide(const Operator& who, Action action, Approval approval)
{
    // Checked before the approval, so an unknown operator (no login), a manager, or a counter
    // action is Allowed even when approval is Declined.
    if (!who.known() || who.isManager() || !needsManager(action))
        return Outcome::Allowed;
    // Only a cashier on a manager action gets here; NotAsked breaks out of the switch and ends in
    // NeedsManagerPin.
    switch (approval) {
    case Approval::Given: return Outcome::Allowed;
    case Approval::Declined: return Outcome::Refused;
    case Approval::NotAsked: break;
    }
    return Outcome::NeedsManagerPin;
}

bool Rights::discountNeedsManager(Money discount, Money limit)
{
    // A limit that is not above Money() (the header's 0) means no limit. For example, a discount
    // of 500 with limit 0 gives false; with limit 200 it gives true, and a discount of exactly 200
    // gives false.
    return limit > Money() && discount > limit;
}

QString Rights::text(Action action)
{
    // Every Action has a case here. The empty string after the switch is reached only by a value
    // outside the enumerators, such as one cast from an int.
    switch (action) {
    case Action::Sale: return QStringLiteral("Satış");
    case Action::ServiceOrder: return QStringLiteral("Sipariş");
    case Action::ReadyAndDeliver: return QStringLiteral("Hazır/Teslim");
    case Action::Collection: return QStringLiteral("Tahsilat");
    case Action::Return: return QStringLiteral("İade");
    case Action::CancelOrder: return QStringLiteral("Sipariş İptali");
    case Action::CancelMovement: return QStringLiteral("Hareket İptali");
    case Action::DeleteCustomer: return QStringLiteral("Müşteri Silme");
    case Action::DeleteProduct: return QStringLiteral("Ürün Silme");
    case Action::DeleteExpense: return QStringLiteral("Masraf Silme");
    case Action::Discount: return QStringLiteral("İndirim");
    case Action::PriceChange: return QStringLiteral("Fiyat Değişikliği");
    case Action::Settings: return QStringLiteral("Ayar Değişikliği");
    case Action::Backup: return QStringLiteral("Yedekleme");
    case Action::Restore: return QStringLiteral("Geri Yükleme");
    case Action::Operators: return QStringLiteral("Kullanıcılar");
    case Action::ActionRecord: return QStringLiteral("İşlem Günlüğü");
    }
    return QString();
}
