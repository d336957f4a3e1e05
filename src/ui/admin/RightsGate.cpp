/*
 * Runs an action under the rights rule: at once when the current operator is allowed, otherwise
 * after a manager's PIN, writing a refusal to the record and telling the operator when the PIN
 * names no manager. The PIN keypad can be swapped through a function kept in a function-local
 * static; while that function is empty, the approval dialog is used.
 */
#include "RightsGate.h"

#include "TFormYoneticiOnayi.h"
#include "admin/IslemGunlugu.h"
#include "admin/OperatorSession.h"
#include "admin/OperatorTexts.h"
#include "admin/Operators.h"
#include "common/Messages.h"
#include "data/Database.h"
#include "AppContext.h"
#include "widgets/WindowStacking.h"

namespace {

RightsGate::PinAsker& asker()
{
    static RightsGate::PinAsker a;
    return a;
}

std::optional<QString> askPin(QWidget* parent, const QString& actionText)
{
    // A replaced asker takes over entirely and no dialog is built.
    if (asker())
        return asker()(parent);
    TFormYoneticiOnayi dialog(actionText, parent);
    if (parent)
        WindowStacking::keepAbove(&dialog, parent->window());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.pin();
}

} // namespace

void RightsGate::setPinAsker(PinAsker a)
{
    asker() = std::move(a);
}

bool RightsGate::run(AppContext& ctx, QWidget* parent, Rights::Action action, const std::function<void()>& work,
                     const QString& record)
{
    const Operator who = OperatorSession::current(ctx.db);
    if (Rights::decide(who, action) == Rights::Outcome::Allowed) {
        work();
        return true;
    }
    const std::optional<QString> pin = askPin(parent, Rights::text(action));
    if (!pin)
        return false; // given up: nothing happens
    const std::optional<Operator> manager = Operators(ctx.db).managerByPin(*pin);
    const Rights::Approval approval = manager ? Rights::Approval::Given : Rights::Approval::Declined;
    // A PIN that matches no manager becomes Declined, and the rule decides again with that
    // approval.
    if (Rights::decide(who, action, approval) != Rights::Outcome::Allowed) {
        ctx.db.transaction([&] {
            IslemGunlugu::write(ctx.db, {IslemGunlugu::ApprovalRefused, record, {}, {}, Rights::text(action), {}});
        });
        ctx.messages.info(OperatorTexts::ManagerPinWrong);
        return false;
    }
    // Lives until run() returns, so the record names the manager for everything work() writes.
    OperatorSession::Approved approved(ctx.db, *manager);
    work();
    return true;
}

// Copies whichever approver the database holds at this moment, so it names a manager only when
// built inside run()'s approved scope.
RightsGate::KeptApproval::KeptApproval(Database& db) : m_db(db), m_manager(db.approver())
{
}

OperatorSession::Approved RightsGate::KeptApproval::apply() const
{
    return OperatorSession::Approved(m_db, m_manager);
}
