#pragma once

#include "Outcome.h"

#include <QDate>
#include <QString>

// The one check of a range of days a list or report is asked for, with its
// texts: the start and the end may not lie in the future (tomorrow still
// passes: a day's postings reach past midnight), and the start may not be
// after the end. Days compare as whole days.
namespace DateRange {

enum class Field { None, Start, End };

inline const QString StartInFuture =
    QStringLiteral("Başlangıç Tarihi Gelecek bir tarih olamaz. Lütfen düzeltip tekrar deneyiniz.");
inline const QString EndInFuture =
    QStringLiteral("Bitiş Tarihi Gelecek bir tarih olamaz. Lütfen düzeltip tekrar deneyiniz .");
inline const QString StartAfterEnd =
    QStringLiteral("Başlangıç Tarihi Bitiş tarihinden sonra olamaz. Lütfen düzeltip tekrar deneyiniz .");

// Done when the range may be shown; else refused with the field to correct.
// A start after the end sends the caret to `afterEndFocus` (the statement
// corrects the end, the other windows the start).
Outcome<Field> check(const QDate& start, const QDate& end, const QDate& today,
                     Field afterEndFocus = Field::Start);

} // namespace DateRange
