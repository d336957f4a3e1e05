#include "StatementRules.h"

#include "AccountTexts.h"

using O = Outcome<StatementRules::Field>;

O StatementRules::checkDates(const QDate& start, const QDate& end, const QDate& today)
{
    const QDate tomorrow = today.addDays(1);
    if (start > tomorrow)
        return O::refused(AccountTexts::StartInFuture, Field::Start);
    if (end > tomorrow)
        return O::refused(AccountTexts::EndInFuture, Field::End);
    if (start > end)
        return O::refused(AccountTexts::StartAfterEnd, Field::End);
    return O::done();
}

StatementRules::ReportRange StatementRules::reportRange(bool startChosen, const QDate& start, bool endChosen,
                                                        const QDate& end, const QDate& today)
{
    if (startChosen && !endChosen)
        return {O::refused(AccountTexts::EndMissing, Field::End), {}, {}};
    if (!startChosen && endChosen)
        return {O::refused(AccountTexts::StartMissing, Field::Start), {}, {}};
    if (!startChosen)
        return {};
    if (const auto r = checkDates(start, end, today); r.isRefused())
        return {r, {}, {}};
    return {O::done(), start, end};
}
