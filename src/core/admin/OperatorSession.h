#pragma once

#include "Operator.h"

class Database;

// Who is logged in at this counter. The one way for any part of the
// program to ask: OperatorSession::current(db). The login sets it, "Kullanıcı
// Değiştir" ends it; a program that never logged anyone in (tools, tests)
// answers "nobody", and the postings then leave their user fields empty.
namespace OperatorSession {

Operator current(const Database& db);
// The role's stored text ("Yönetici" / "Kasiyer"); empty for nobody.
QString roleText(const Operator& who);
void begin(Database& db, const Operator& who);
void end(Database& db);

// A manager approved the action under way on the spot: for the life of
// this object the record of actions names that manager beside the
// operator.
class Approved {
public:
    Approved(Database& db, const Operator& manager);
    ~Approved();
    Approved(const Approved&) = delete;
    Approved& operator=(const Approved&) = delete;

private:
    Database& m_db;
    Operator m_before;
};

} // namespace OperatorSession
