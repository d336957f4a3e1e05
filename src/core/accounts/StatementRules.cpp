#include "StatementRules.h"

#include "AccountTexts.h"

std::optional<StatementRules::Refusal> StatementRules::checkDates(const QDate& start, const QDate& end,
                                                                  const QDate& today)
{
    const QDate tomorrow = today.addDays(1);
    if (start > tomorrow)
        return Refusal{AccountTexts::StartInFuture, Refusal::Field::Start};
    if (end > tomorrow)
        return Refusal{AccountTexts::EndInFuture, Refusal::Field::End};
    if (start > end)
        return Refusal{AccountTexts::StartAfterEnd, Refusal::Field::End};
    return std::nullopt;
}

StatementRules::ReportRange StatementRules::reportRange(bool startChosen, const QDate& start, bool endChosen,
                                                        const QDate& end, const QDate& today)
{
    if (startChosen && !endChosen)
        return {Refusal{AccountTexts::EndMissing, Refusal::Field::End}, {}, {}};
    if (!startChosen && endChosen)
        return {Refusal{AccountTexts::StartMissing, Refusal::Field::Start}, {}, {}};
    if (!startChosen)
        return {};
    if (const auto r = checkDates(start, end, today))
        return {r, {}, {}};
    return {std::nullopt, start, end};
}
