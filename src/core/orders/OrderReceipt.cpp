/*
 * Prints a saved order's service receipt by staging its data in scratch tables that the receipt
 * design reads. fill() writes one header row of Alan columns and one working-list row per order
 * line, each tagged with this counter's workstation. ServiceReceipt::run prints from those rows,
 * and clear() deletes them again whether the run succeeds or throws. Every delete and insert is
 * limited by, or carries, db.workstation(), so the rows of other counters are not touched.
 */
#include "OrderReceipt.h"

#include "OrderTexts.h"
#include "ServiceOrder.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "report/ServiceReceipt.h"

namespace {

// Condition on the quoted workstation column; every use binds db.workstation() to its placeholder.
const QString Mine = Database::q(TableNames::WorkstationColumn) + QStringLiteral("=?");

// Removes this counter's receipt header and working-list rows.
void clear(Database& db)
{
    // Both deletes run in one transaction, so the header and the lines go together.
    db.transaction([&] {
        db.remove(TableNames::ReceiptHeader, Mine, {db.workstation()});
        db.remove(TableNames::WorkingList, Mine, {db.workstation()});
    });
}

void fill(Database& db, const ServiceOrder& o)
{
    // The old header of this counter is deleted before the new one is inserted; the working list
    // is only added to here.
    db.transaction([&] {
        db.remove(TableNames::ReceiptHeader, Mine, {db.workstation()});
        Row header;
        const QStringList alan = OrderReceipt::header(o);
        for (int i = 0; i < alan.size(); ++i)
            header.append({QStringLiteral("Alan%1").arg(i + 1), alan[i]});
        header.append({TableNames::WorkstationColumn, db.workstation()});
        db.insert(TableNames::ReceiptHeader, header);
        for (const ServiceOrderLine& l : ServiceOrderLine::of(db, o.hizmetNo))
            db.insert(TableNames::WorkingList, {{QStringLiteral("IslemAdi"), l.islemAdi},
                                                {QStringLiteral("miktar"), l.miktar.toDb()},
                                                {QStringLiteral("fiyat"), l.fiyat.toDb()},
                                                {QStringLiteral("tutar"), l.tutar.toDb()},
                                                {TableNames::WorkstationColumn, db.workstation()}});
    });
}

} // namespace

QStringList OrderReceipt::header(const ServiceOrder& o)
{
    // An unset moment prints as an empty field rather than as the text of an invalid date.
    auto moment = [](const QDateTime& t, const char* format) {
        return t.isValid() ? t.toString(QString::fromLatin1(format)) : QString();
    };
    return {o.musteriAdi,
            o.musteriTelefon,
            o.findikMiktari.toText(),
            moment(o.teslimatTarihi, "dd.MM.yyyy HH:mm"),
            QString::number(o.hizmetNo),
            o.paid() ? OrderTexts::Alindi : OrderTexts::Yok,
            o.siparisNotu,
            o.indirim.toText(),
            o.tutar.toText(),
            moment(o.verilisTarihi, "dd.MM.yyyy HH:mm:ss")};
}

void OrderReceipt::print(Database& db, const SettingsStore& settings, PrintSink& sink, const ServiceOrder& o,
                         ServiceReceipt::Mode mode, int copies)
{
    fill(db, o);
    try {
        ServiceReceipt::run(db, settings, sink, mode, copies);
    } catch (...) {
        clear(db);
        throw;
    }
    clear(db);
}
