/*
 * Reads the three support targets from row 1 of the quick-button headings table, each trimmed;
 * without that row all three stay empty.
 */
#include "SupportLinks.h"

#include "data/Database.h"
#include "data/TableNames.h"

SupportLinks SupportLinks::read(Database& db)
{
    SupportLinks s;
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"ANYDESK_KONUM\", \"WHATSAPP_ILETISIM\", \"GOOGLE_DEGERLENDIR\" "
                                         "FROM %1 WHERE \"no\"=1").arg(Database::q(TableNames::QuickButtonHeadings)));
    if (q.next()) {
        s.remoteSupport = q.value(0).toString().trimmed();
        s.chat = q.value(1).toString().trimmed();
        s.review = q.value(2).toString().trimmed();
    }
    return s;
}
