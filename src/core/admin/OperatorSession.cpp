/*
 * Keeps the logged-in operator and the approving manager on the Database connection; begin and end
 * clear the approver, and Approved sets one only for its lifetime.
 */
#include "OperatorSession.h"

#include "OperatorTexts.h"
#include "data/Database.h"

Operator OperatorSession::current(const Database& db)
{
    return db.loggedInOperator();
}

QString OperatorSession::roleText(const Operator& who)
{
    if (!who.known())
        return QString();
    return who.isManager() ? OperatorTexts::ManagerRole : OperatorTexts::CashierRole;
}

void OperatorSession::begin(Database& db, const Operator& who)
{
    db.setOperator(who);
    db.setApprover(Operator());
}

void OperatorSession::end(Database& db)
{
    db.setOperator(Operator());
    db.setApprover(Operator());
}

// Saves the approver already set so the destructor restores it; nested approvals unwind in order.
OperatorSession::Approved::Approved(Database& db, const Operator& manager) : m_db(db), m_before(db.approver())
{
    m_db.setApprover(manager);
}

OperatorSession::Approved::~Approved()
{
    m_db.setApprover(m_before);
}
