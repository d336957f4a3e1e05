#pragma once

#include "Database.h"
#include "TableNames.h"

// The counter and the moment a posting's money went through a drawer: the
// two fields every drawer posting row carries (TableNames::drawerPostingTables).
namespace DrawerStamp {

inline void add(Row& row, const Database& db, const QDateTime& moment)
{
    row.append({TableNames::WorkstationColumn, db.workstation()});
    row.append({TableNames::DrawerMomentColumn, Database::toDb(moment)});
}

} // namespace DrawerStamp
