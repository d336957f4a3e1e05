#pragma once

#include <QString>

// One person at the counter: a row of Kullanicilar. Row 1 is the shop's
// manager; every other row is a manager or a cashier the manager added.
struct Operator {
    enum class Role { Manager, Cashier };
    qint64 no = 0; // 0: nobody
    QString name;
    Role role = Role::Manager;

    bool known() const { return no > 0; }
    bool isManager() const { return role == Role::Manager; }
};
