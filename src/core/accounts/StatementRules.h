#pragma once

#include "common/DateRange.h"
#include "common/Outcome.h"

#include <QDate>
#include <QString>

// The statement's date rules: "Tamam" and "Raporla" with their pickers.
namespace StatementRules {

// The picker a refusal sends the caret to.
using Field = DateRange::Field;

// Dates compared as whole days; tomorrow passes, the day after does not;
// the start may not be after the end. Done when the range passes.
Outcome<Field> checkDates(const QDate& start, const QDate& end, const QDate& today);

// "Raporla": which range the report covers. Neither picker touched: the
// whole history (an invalid range); one of them: its refusal; both: the
// checked range.
struct ReportRange {
    Outcome<Field> outcome;
    QDate from;
    QDate to;
};
ReportRange reportRange(bool startChosen, const QDate& start, bool endChosen, const QDate& end, const QDate& today);

} // namespace StatementRules
