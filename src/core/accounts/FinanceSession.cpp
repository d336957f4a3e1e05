/*
 * Carries the finance window's customer actions to Customers, AccountReports and RetroReceipt and
 * turns their answers into Result values the window shows: done, refused with a message (and
 * sometimes a field), a notice or a question. Deletion and blacklisting come in two calls:
 * askRemove or askBlacklist only returns the question, and remove or setBlacklisted then makes the
 * change. save clears addedNo first, so it holds a number only after a new customer was added.
 */
#include "FinanceSession.h"

#include "AccountReports.h"
#include "AccountTexts.h"
#include "RetroReceipt.h"
#include "report/PrintSink.h"

std::optional<Customer> FinanceSession::fresh(qint64 no) const
{
    return Customers::byNumber(m_db, no);
}

FinanceSession::Result FinanceSession::needCustomer(const std::optional<Customer>& c)
{
    return c ? Result::done() : Result::refused(AccountTexts::NoCustomer);
}

FinanceSession::Result FinanceSession::salesReport(const Customer& c, PrintSink& sink)
{
    // The sales report is looked up by customer number and name, while the finance report below is
    // given only the name.
    const auto report = AccountReports::salesData(m_db, c.no, c.name);
    if (!report)
        return Result::refused(AccountTexts::NoSales);
    sink.preview(*AccountReports::sales(*report), QString());
    return Result::done();
}

FinanceSession::Result FinanceSession::financeReport(const Customer& c, PrintSink& sink)
{
    const auto report = AccountReports::financeData(m_db, c.name);
    if (!report)
        return Result::refused(AccountTexts::noFinance(c.name));
    sink.preview(*AccountReports::finance(*report), QString());
    return Result::done();
}

FinanceSession::Result FinanceSession::askRemove(const Customer& c) const
{
    // The balance is read as it is now; Customers::remove checks it again inside its transaction,
    // so a balance that appears after the question still refuses the deletion.
    if (Customers::hasBalance(m_db, c.no))
        return Result::refused(AccountTexts::DeleteRefused);
    return Result::question(AccountTexts::DeleteAsk, AccountTexts::CustomerListTitle);
}

void FinanceSession::remove(const Customer& c)
{
    Customers::remove(m_db, c.no);
}

FinanceSession::Result FinanceSession::save(qint64 editingNo, const Customers::CustomerForm& form)
{
    m_addedNo = 0;
    // The phone is checked before either branch, so both an edit and an add are refused with the
    // caret sent to the phone field.
    if (const auto r = Customers::phoneRefusal(form.phone))
        return Result::refused(*r, FinanceField::Phone);
    if (editingNo) {
        Customers::update(m_db, editingNo, form);
        return Result::notice(AccountTexts::Updated);
    }
    m_addedNo = Customers::add(m_db, form);
    return Result::done();
}

FinanceSession::Result FinanceSession::askBlacklist(bool on)
{
    return Result::question(on ? AccountTexts::BlacklistAsk : AccountTexts::UnblacklistAsk, AccountTexts::BlacklistTitle);
}

void FinanceSession::setBlacklisted(const Customer& c, bool on)
{
    Customers::setBlacklisted(m_db, c.no, on);
}

FinanceSession::Result FinanceSession::retroReceipt(const SettingsStore& settings, PrintSink& sink,
                                                    const AccountMovement& m)
{
    // withField turns RetroReceipt's field-less outcome into this window's Result type.
    return RetroReceipt::view(m_db, settings, sink, m).withField<FinanceField>();
}
