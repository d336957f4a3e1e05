/*
 * Backs the statement window for one customer. m_query starts as the customer's whole history by
 * number and changes only through narrow, and fillSheet writes whatever m_query holds. report
 * builds its own query from the pickers and chart takes its own range, so neither changes the
 * list. Cancelling follows the same ask-then-act order: askCancel first, then cancel.
 */
#include "StatementSession.h"

#include "AccountReports.h"
#include "AccountTexts.h"
#include "Customers.h"
#include "RetroReceipt.h"
#include "common/Clock.h"
#include "report/PrintSink.h"

StatementSession::StatementSession(Database& db, qint64 customerNo)
    : m_db(db), m_customerNo(customerNo), m_query{customerNo, {}, {}, false}
{
    // The name is read once and used as the report's title; an unknown number leaves it empty.
    if (const auto c = Customers::byNumber(db, customerNo))
        m_customerName = c->name;
}

StatementSession::Result StatementSession::narrow(const QDate& from, const QDate& to)
{
    // The dates are checked before any database read.
    if (const auto r = StatementRules::checkDates(from, to, Clock::today()); r.isRefused())
        return r;
    // The refusal is for a customer with no movement at all, whatever the range.
    if (!AccountMovement::any(m_db, m_customerNo))
        return Result::refused(AccountTexts::NoMovementEver);
    // The last field is byMoment: the statement keeps its day order.
    m_query = {m_customerNo, from, to, false};
    return Result::done();
}

StatementSession::Result StatementSession::report(bool startChosen, const QDate& start, bool endChosen,
                                                  const QDate& end, PrintSink& sink)
{
    const auto range = StatementRules::reportRange(startChosen, start, endChosen, end, Clock::today());
    if (range.outcome.isRefused())
        return range.outcome;
    // The query is made by customer number. With untouched pickers its dates are invalid, which
    // covers the whole history.
    sink.previewPages(*AccountReports::statement(m_db, m_customerName, {m_customerNo, range.from, range.to, false}),
                      QString());
    return Result::done();
}

StatementChart StatementSession::chart(const QDate& from, const QDate& to) const
{
    return StatementChart::of(m_db, m_customerNo, from, to);
}

StatementSession::Result StatementSession::fillSheet(SheetWriter& sheet)
{
    // Row by row into the file: a long history is never held whole.
    if (AccountReports::fillStatementSheet(sheet, m_db, m_query) == 0)
        return Result::refused(AccountTexts::NoData);
    return Result::done();
}

AccountPostings::EditForm StatementSession::editForm(qint64 movementNo)
{
    return AccountPostings::editForm(m_db, movementNo);
}

StatementSession::Result StatementSession::askCancel(const AccountMovement& m) const
{
    // Only kinds that kindOf maps to a posting kind, which are collections and payments, may be
    // cancelled.
    if (!AccountPostings::kindOf(m.kind))
        return Result::refused(AccountTexts::CancelOnlyCollectionPayment);
    return Result::question(AccountTexts::DeleteAsk, AccountTexts::StatementTitle);
}

StatementSession::Result StatementSession::cancel(const AccountMovement& m)
{
    // Nothing is checked here, so askCancel must have accepted the movement.
    AccountPostings::cancel(m_db, m.no);
    return Result::notice(AccountTexts::Removed);
}

StatementSession::Result StatementSession::retroReceipt(const SettingsStore& settings, PrintSink& sink,
                                                        const AccountMovement& m)
{
    return RetroReceipt::view(m_db, settings, sink, m).withField<Field>();
}
