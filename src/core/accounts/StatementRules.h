#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The statement's date rules: "Tamam" and "Raporla" with their pickers.
namespace StatementRules {

struct Refusal {
    enum class Field { Start, End };
    QString text;
    Field field = Field::Start;
};

// Dates compared as whole days; tomorrow passes, the day after does not;
// the start may not be after the end.
std::optional<Refusal> checkDates(const QDate& start, const QDate& end, const QDate& today);

// "Raporla": which range the report covers. Neither picker touched: the
// whole history (an invalid range); one of them: its refusal; both: the
// checked range.
struct ReportRange {
    std::optional<Refusal> refusal;
    QDate from;
    QDate to;
};
ReportRange reportRange(bool startChosen, const QDate& start, bool endChosen, const QDate& end, const QDate& today);

} // namespace StatementRules
