#pragma once

#include "common/DateRange.h"
#include "common/Money.h"
#include "report/Chart.h"
#include "report/TimeBuckets.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// "ÜRÜN/STOK HAREKET": a product's stock movements and its sales figures
// over all time or a range of days, at the product's current prices.
namespace MovementReport {

struct Range {
    QDate start, end; // both days included
};

// The date checks of "GÖSTER" in order; done when the range may be shown.
Outcome<DateRange::Field> checkRange(const Range& range, const QDate& today);

struct Movement {
    qint64 no = 0;
    QDate day;
    Money in, out, balance;
};

struct Figures {
    Money sold;      // Q: quantity sold
    Money turnover;  // S × Q
    Money profit;    // (S − A) × Q
    Money price;     // S
    Money cost;      // A
    QString ratio;   // "50%"; empty when the cost is 0
    Money in, out;   // Σ Giris, Σ Cikis of the movements shown
    Money remaining; // the stock
};

// The header: the product found by its barcode.
struct Header {
    qint64 productNo = 0;
    QString name;
    Money stock;
    Money price2;
};
std::optional<Header> header(Database& db, const QString& barcode);

// The quantity sold: each sale line of the product counted once when a sale
// of its number lies in the range (no range: any sale), in one query.
Money quantitySold(Database& db, qint64 productNo, const std::optional<Range>& range);
Figures figures(Database& db, qint64 productNo, const std::optional<Range>& range);

// The movements shown, oldest first: `limit` from `offset` on.
QList<Movement> movements(Database& db, qint64 productNo, const std::optional<Range>& range, int limit, int offset);

// The pictures: the quantity sold per month (the figure's own statement,
// grouped by month in the database) and the stock at each month's end (the
// stock now, less the movements after that day, summed per month). The
// months run over the range, or without one from the product's first
// movement or sale to `today`.
struct Charts {
    TimeBuckets months;
    Chart::Series sold;
    Chart::Series stock;
};
Charts charts(Database& db, qint64 productNo, const std::optional<Range>& range, const QDate& today);

// The integer part of (price − cost) / cost × 100 followed by "%", exact;
// empty when the cost is 0.
QString profitRatio(Money price, Money cost);

} // namespace MovementReport
