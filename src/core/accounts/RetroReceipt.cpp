/*
 * Finds and previews the receipt behind a sale or service movement. documentNo reads the document
 * number from the movement. show chooses the receipt kind from the movement's kind and reports an
 * Outcome. text turns that outcome into the operator's message, and view combines show and text
 * into the shared Outcome type the sessions return.
 */
#include "RetroReceipt.h"
#include "AccountValues.h"

#include "AccountTexts.h"
#include "data/Database.h"
#include "intake/WorkingList.h"
#include "orders/OrderReceipt.h"
#include "orders/ServiceOrder.h"
#include "report/PrintSink.h"
#include "report/ReportEngine.h"
#include "retail/SaleReceipt.h"

qint64 RetroReceipt::documentNo(const AccountMovement& m)
{
    bool ok = false;
    // SatisNo comes first: trimmed text that parses to a positive number wins, so " 1532 " gives
    // 1532.
    qint64 no = m.satisNo.trimmed().toLongLong(&ok);
    if (ok && no > 0)
        return no;
    // Otherwise the note's text before "nolu" is used: "1532 nolu ..." gives 1532. A note that
    // starts with "nolu" (at 0) or lacks it (-1) gives 0.
    const int at = m.aciklama.indexOf(QStringLiteral("nolu"));
    if (at <= 0)
        return 0;
    no = m.aciklama.left(at).trimmed().toLongLong(&ok);
    return ok && no > 0 ? no : 0;
}

RetroReceipt::Outcome RetroReceipt::show(Database& db, const SettingsStore& settings, PrintSink& sink,
                                         const AccountMovement& m)
{
    if (m.kind == AccountValues::KindSale) {
        const qint64 no = documentNo(m);
        // A number of 0 skips the lookup and ends as NotFound.
        const auto data = no ? SaleReceipt::recordedData(db, no, m.customerNo, m.customerName) : std::nullopt;
        if (!data)
            return Outcome::NotFound;
        const SaleReceipt::Target target = SaleReceipt::target(settings, sink, true);
        sink.preview(*ReportEngine::render(target.design, *data), target.printer);
        return Outcome::Shown;
    }
    if (m.kind == AccountValues::KindService) {
        // The service receipt is refused while this counter's working list holds anything.
        if (!WorkingList(db).isEmpty())
            return Outcome::IntakeInProgress;
        const qint64 no = documentNo(m);
        // ServiceOrder::byNo takes an int, so a number above INT_MAX is NotFound rather than
        // truncated.
        const auto order = no > 0 && no <= INT_MAX ? ServiceOrder::byNo(db, int(no)) : std::nullopt;
        if (!order)
            return Outcome::NotFound;
        OrderReceipt::print(db, settings, sink, *order, ServiceReceipt::Mode::Preview, 1);
        return Outcome::Shown;
    }
    return Outcome::NotSaleOrService;
}

QString RetroReceipt::text(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Shown: return QString();
    case Outcome::NotSaleOrService: return AccountTexts::RetroOnlySaleOrService;
    case Outcome::IntakeInProgress: return AccountTexts::IntakeInProgress;
    case Outcome::NotFound: return AccountTexts::RetroNotFound;
    }
    return QString();
}

::Outcome<> RetroReceipt::view(Database& db, const SettingsStore& settings, PrintSink& sink, const AccountMovement& m)
{
    const Outcome shown = show(db, settings, sink, m);
    // Shown becomes Done; every other outcome becomes a refusal with its text.
    return shown == Outcome::Shown ? ::Outcome<>::done() : ::Outcome<>::refused(text(shown));
}
