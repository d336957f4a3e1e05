#pragma once

#include "admin/OperatorSession.h"
#include "admin/Rights.h"

#include <QString>
#include <functional>
#include <optional>

struct AppContext;
class Database;
class QWidget;

// Where a window meets the rights rule: runs the action when the logged-in
// operator may, asks for a manager's PIN on the spot when the rule says so
// (the manager does not log in), and does nothing when refused. While the
// action runs after an approval, the record of actions names the manager.
namespace RightsGate {

// Runs `action` as the rule allows; false when it did not run (the
// operator was told why).
bool run(AppContext& ctx, QWidget* parent, Rights::Action action, const std::function<void()>& work,
         const QString& record = QString());

// The keypad that asks for the manager's PIN: the typed PIN, or nothing
// when the operator gave up. Tests replace it.
using PinAsker = std::function<std::optional<QString>(QWidget* parent)>;
void setPinAsker(PinAsker asker);

// The approval a window was opened under, kept for what is saved in it
// later: made in the window's constructor (while run() holds the
// manager's approval), it names that manager on the record of every save
// made through apply(). Opened without an approval it names nobody.
class KeptApproval {
public:
    explicit KeptApproval(Database& db);
    // The record names the kept manager while the returned object lives.
    [[nodiscard]] OperatorSession::Approved apply() const;
    const Operator& manager() const { return m_manager; }

private:
    Database& m_db;
    Operator m_manager;
};

} // namespace RightsGate
