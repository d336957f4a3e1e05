#include "OrderReceipt.h"

#include "OrderTexts.h"
#include "ServiceOrder.h"
#include "data/Database.h"

namespace {
const QString WorkingList = QStringLiteral("gecici_uretim_hizmet");
const QString ReceiptHeader = QStringLiteral("Tablo3");

QString moment(const QDateTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}
} // namespace

QList<qint64> OrderReceipt::fill(Database& db, const ServiceOrder& o)
{
    db.remove(ReceiptHeader);
    db.insert(ReceiptHeader, {{QStringLiteral("Alan1"), o.musteriAdi},
                              {QStringLiteral("Alan2"), o.musteriTelefon},
                              {QStringLiteral("Alan3"), o.findikMiktari.toText()},
                              {QStringLiteral("Alan4"), moment(o.teslimatTarihi)},
                              {QStringLiteral("Alan5"), QString::number(o.hizmetNo)},
                              {QStringLiteral("Alan6"), o.paid() ? OrderTexts::Alindi : OrderTexts::Yok},
                              {QStringLiteral("Alan7"), o.siparisNotu},
                              {QStringLiteral("Alan8"), o.indirim.toText()},
                              {QStringLiteral("Alan9"), o.tutar.toText()},
                              {QStringLiteral("Alan10"), moment(o.verilisTarihi)}});
    QList<qint64> lines;
    for (const ServiceOrderLine& l : ServiceOrderLine::of(db, o.hizmetNo))
        lines << db.insert(WorkingList, {{QStringLiteral("IslemAdi"), l.islemAdi},
                                         {QStringLiteral("miktar"), l.miktar.toDb()},
                                         {QStringLiteral("fiyat"), l.fiyat.toDb()},
                                         {QStringLiteral("tutar"), l.tutar.toDb()}});
    return lines;
}

void OrderReceipt::clear(Database& db, const QList<qint64>& lines)
{
    db.remove(ReceiptHeader);
    for (qint64 id : lines)
        db.remove(WorkingList, QStringLiteral("\"ID\"=?"), {id});
}
