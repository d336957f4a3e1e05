#pragma once

#include "report/Chart.h"
#include "report/TimeBuckets.h"

class Database;

// The statement's picture: the customer's balance at the end of each day
// (week, month) of the range, with the days of collections and of sales
// marked. The balance is the stored balance now less what the movements
// after each column moved it by (Σ Borc − Alacak, summed per column in the
// database), so it ends where the finance list stands today.
struct StatementChart {
    TimeBuckets buckets;
    Chart::Series balance;
    Chart::Series collections; // Σ Alacak of the collections per column
    Chart::Series sales;       // Σ Borc of the sales and service orders per column

    static StatementChart of(Database& db, qint64 customerNo, const QDate& from, const QDate& to);
};
