/*
 * Checks a day range in a fixed order: future start, future end, then start after end. Only the
 * first problem found is reported.
 */
#include "DateRange.h"

Outcome<DateRange::Field> DateRange::check(const QDate& start, const QDate& end, const QDate& today,
                                           Field afterEndFocus)
{
    using O = Outcome<Field>;
    const QDate tomorrow = today.addDays(1);
    // Example: with today the 5th, a start on the 6th passes and the 7th is refused.
    if (start > tomorrow)
        return O::refused(StartInFuture, Field::Start);
    if (end > tomorrow)
        return O::refused(EndInFuture, Field::End);
    if (start > end)
        return O::refused(StartAfterEnd, afterEndFocus);
    return O::done();
}
