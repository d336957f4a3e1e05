#include "SupportLinks.h"

#include "data/Database.h"

SupportLinks SupportLinks::read(Database& db)
{
    SupportLinks s;
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"ANYDESK_KONUM\", \"WHATSAPP_ILETISIM\", \"GOOGLE_DEGERLENDIR\" "
                                         "FROM \"PLUBASLIKTUSLARI\" WHERE \"no\"=1"));
    if (q.next()) {
        s.remoteSupport = q.value(0).toString().trimmed();
        s.chat = q.value(1).toString().trimmed();
        s.review = q.value(2).toString().trimmed();
    }
    return s;
}
