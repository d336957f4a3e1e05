/*
 * Drives a collection or payment window through AccountPostings. The constructor picks the mode: a
 * customer number starts a new posting, an EditForm starts edit mode and brings the movement's
 * number and name. check validates a form, post writes it and keeps the Posted result, and
 * printReceipt prints from that kept result, so it prints nothing before a post. remove acts only
 * in edit mode.
 */
#include "MoneyMoveSession.h"

#include "AccountReports.h"
#include "AccountValues.h"
#include "AccountTexts.h"
#include "Customers.h"

MoneyMoveSession::MoneyMoveSession(Database& db, AccountPostings::Kind kind, qint64 customerNo)
    : m_db(db), m_kind(kind), m_customerNo(customerNo)
{
    // An unknown number leaves the name empty; the posting still uses m_customerNo.
    if (const auto c = Customers::byNumber(db, customerNo))
        m_customerName = c->name;
}

MoneyMoveSession::MoneyMoveSession(Database& db, const AccountPostings::EditForm& edit)
    : m_db(db), m_kind(edit.kind), m_customerNo(edit.movement.customerNo), m_edit(edit),
      m_customerName(edit.movement.customerName)
{
}

MoneyMoveSession::Result MoneyMoveSession::check(const AccountPostings::Form& form) const
{
    return AccountPostings::check(m_kind, form);
}

bool MoneyMoveSession::movesNewCash(const AccountPostings::Form& form) const
{
    // An edit never counts here, whatever its type.
    return !editMode() && form.type == AccountValues::TypeCash;
}

MoneyMoveSession::Result MoneyMoveSession::post(const AccountPostings::Form& form)
{
    const bool collection = isCollection();
    QString done;
    if (m_edit) {
        m_posted = AccountPostings::postEdit(m_db, m_edit->movement.no, form);
        done = collection ? AccountTexts::CollectionUpdated : AccountTexts::PaymentUpdated;
    } else {
        m_posted = AccountPostings::postNew(m_db, m_kind, m_customerNo, form);
        done = collection ? AccountTexts::CollectionAdded : AccountTexts::PaymentAdded;
    }
    // The message uses the balance the posting transaction left, not the one the window showed
    // before it.
    return Result::question(AccountTexts::newBalance(m_posted->customerName, m_posted->balanceAfter.toText()) + done,
                            collection ? AccountTexts::CollectionTitle : AccountTexts::PaymentTitle);
}

void MoneyMoveSession::printReceipt(const SettingsStore& settings, PrintSink& sink) const
{
    if (m_posted)
        AccountReports::printReceipt(m_db, settings, sink, *m_posted);
}

MoneyMoveSession::Result MoneyMoveSession::askRemove() const
{
    return Result::question(AccountTexts::DeleteAsk, AccountTexts::StatementTitle);
}

MoneyMoveSession::Result MoneyMoveSession::remove()
{
    // Without edit mode there is no movement to remove: Done, and nothing changes.
    if (!m_edit)
        return Result::done();
    AccountPostings::remove(m_db, m_edit->movement.no);
    return Result::notice(AccountTexts::Removed);
}
