#pragma once

#include <QTextDocument>
#include <memory>

class Database;
class SettingsStore;
class PrintSink;

// The service receipt "SİPARİŞ FORMU": header from Tablo3, lines from the
// intake working list gecici_uretim_hizmet, business data from Ureticiler.
// The design file named by FisTasarim2 (in the designs folder) replaces the
// built-in design; the printer is FisYazicisi2.
namespace ServiceReceipt {

enum class Mode { Print, Preview };

inline constexpr const char* BuiltInDesign = "siparis_formu";

// Renders and prints (copies copies, no dialog) or previews. Throws
// ReportError when the design cannot be loaded or the printer is unknown;
// nothing is printed then.
void run(Database& db, const SettingsStore& settings, PrintSink& sink, Mode mode, int copies);

// The rendered receipt, as run() would send it. Throws ReportError.
std::unique_ptr<QTextDocument> document(Database& db, const SettingsStore& settings);

} // namespace ServiceReceipt
