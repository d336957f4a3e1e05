#pragma once

#include "admin/Rights.h"

#include <QString>
#include <functional>
#include <optional>

struct AppContext;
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

} // namespace RightsGate
