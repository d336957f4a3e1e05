/*
 * Hands the sink a document holding only the receipt title: printed copies times with an empty
 * printer name, or previewed.
 */
#include "ServiceReceipt.h"

#include "PrintSink.h"

#include <QTextDocument>

// Stand-in until the report engine lands.
void ServiceReceipt::run(Database&, const SettingsStore&, PrintSink& sink, Mode mode, int copies)
{
    QTextDocument doc(QStringLiteral("SİPARİŞ FORMU"));
    if (mode == Mode::Print)
        sink.print(doc, QString(), copies);
    else
        sink.preview(doc, QString());
}
