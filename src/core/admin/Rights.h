#pragma once

#include "Operator.h"
#include "common/Money.h"

#include <QString>

// What an operator may do. A cashier sells, takes service orders, marks
// them ready and delivers them, and takes collections; the actions that move
// money back or change what is recorded need a manager: a manager does them,
// a cashier only with a manager's PIN given on the spot.
namespace Rights {

enum class Action {
    Sale,
    ServiceOrder,
    ReadyAndDeliver,
    Collection,
    Return,          // returns and exchanges
    CancelOrder,
    CancelMovement,
    DeleteCustomer,
    DeleteProduct,
    DeleteExpense,
    Discount,        // a discount above the manager's limit
    PriceChange,     // a price changed in the product record
    Settings,        // every settings window
    Backup,
    Restore,
    Operators,       // the operators window
    ActionRecord,    // the list of recorded actions
};

enum class Outcome { Allowed, NeedsManagerPin, Refused };
enum class Approval { NotAsked, Given, Declined };

bool needsManager(Action action);
// The one rule: a manager, or nobody logged in (a program without login),
// may do everything; a cashier does the counter's daily work and, for the
// rest, needs a manager's PIN: given it may, declined it may not.
Outcome decide(const Operator& who, Action action, Approval approval = Approval::NotAsked);
// A discount needs a manager when a limit is set (0: any discount is the
// cashier's) and the discount is above it.
bool discountNeedsManager(Money discount, Money limit);
// The action's name in the record of actions.
QString text(Action action);

} // namespace Rights
