/*
 * Turns the statement window's date pickers into an outcome and, for the report, the range to
 * cover.
 */
#include "StatementRules.h"

#include "AccountTexts.h"

using O = Outcome<StatementRules::Field>;

O StatementRules::checkDates(const QDate& start, const QDate& end, const QDate& today)
{
    // A start after the end: the statement corrects the end.
    return DateRange::check(start, end, today, Field::End);
}

StatementRules::ReportRange StatementRules::reportRange(bool startChosen, const QDate& start, bool endChosen,
                                                        const QDate& end, const QDate& today)
{
    // When exactly one picker was touched, the refusal sends the caret to the untouched one.
    if (startChosen && !endChosen)
        return {O::refused(AccountTexts::EndMissing, Field::End), {}, {}};
    if (!startChosen && endChosen)
        return {O::refused(AccountTexts::StartMissing, Field::Start), {}, {}};
    // When neither was touched, the default ReportRange is returned; its invalid dates stand for
    // the whole history.
    if (!startChosen)
        return {};
    if (const auto r = checkDates(start, end, today); r.isRefused())
        return {r, {}, {}};
    return {O::done(), start, end};
}
