#include "ServiceReceipt.h"

#include "PrintSink.h"
#include "ReportData.h"
#include "ReportDesign.h"
#include "ReportEngine.h"
#include "settings/SettingsStore.h"

std::unique_ptr<QTextDocument> ServiceReceipt::document(Database& db, const SettingsStore& settings)
{
    const ReportDesign design =
        ReportDesign::load(QString::fromLatin1(BuiltInDesign), settings.read(Setting::FisTasarim2));
    ReportData data;
    data.addReceiptSources(db);
    return ReportEngine::render(design, data);
}

void ServiceReceipt::run(Database& db, const SettingsStore& settings, PrintSink& sink, Mode mode, int copies)
{
    const auto doc = document(db, settings);
    const QString printer = settings.read(Setting::FisYazicisi2).trimmed();
    if (mode == Mode::Print)
        sink.print(*doc, printer, qMax(1, copies));
    else
        sink.preview(*doc, printer);
}
