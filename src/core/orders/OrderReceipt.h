#pragma once

#include "report/ServiceReceipt.h"

#include <QStringList>

class Database;
class PrintSink;
class SettingsStore;
struct ServiceOrder;

// The service receipt of a saved order: the one path behind the intake's
// save, "SON FİŞİ\r\nYAZDIR" and the order windows' reprint, so the first
// print and every reprint look the same. The header goes into this
// counter's Tablo3 row and the order's lines onto this counter's working
// list, where the receipt design reads them; both are removed afterwards.
namespace OrderReceipt {

// Alan1..Alan10 of the header: name, phone, hazelnut amount, delivery
// ("dd.MM.yyyy hh:mm"), receipt number, "ALINDI"/"YOK", note, discount,
// amount (both in the amount format), moment of intake.
QStringList header(const ServiceOrder& order);

// Prints (copies copies) or previews the receipt. This counter's working
// list must be empty (an intake in progress is refused by the callers).
// Throws ReportError or DbError; the scratch rows are removed in any case.
void print(Database& db, const SettingsStore& settings, PrintSink& sink, const ServiceOrder& order,
           ServiceReceipt::Mode mode, int copies);

} // namespace OrderReceipt
