/*
 * Asks DayClose whether an opening float is needed; if not, post runs at once. Otherwise a keypad
 * opens prefilled with 0, and its delivered amount is recorded under ActionGuard before post runs.
 */
#include "OpeningFloatPrompt.h"

#include "cash/DayClose.h"
#include "cash/DayCloseTexts.h"
#include "common/AmountText.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/TFormTUTARGIR.h"
#include "widgets/TransientNotice.h"

void OpeningFloatPrompt::thenPost(AppContext& ctx, QWidget* over, const std::function<void()>& post)
{
    if (!DayClose(ctx.db).needsFloat()) {
        post();
        return;
    }
    auto* pad = new TFormTUTARGIR(TFormTUTARGIR::Mode::Other, ctx.messages, over);
    pad->setObjectName(QStringLiteral("TFormKasaAcilis"));
    pad->setWhat(DayCloseTexts::FloatQuestion);
    // The 0 is selected so that the first digit typed replaces it.
    pad->entry()->setText(QStringLiteral("0"));
    pad->entry()->selectAll();
    pad->setAttribute(Qt::WA_DeleteOnClose);
    // over is the connection's context, so the handler is dropped if over is destroyed. ctx is
    // captured by reference and must outlive the pad.
    QObject::connect(pad, &TFormTUTARGIR::delivered, over, [&ctx, over, post](Money amount) {
        ActionGuard::run(ctx.messages, [&] {
            DayClose d(ctx.db);
            switch (d.recordFloat(amount, DayClose::operatorName(ctx.db))) {
            // An invalid amount shows a message and returns without posting. AlreadyRecorded posts
            // without a notice.
            case DayClose::FloatSaved::Invalid: ctx.messages.info(AmountText::NotANumber); return;
            case DayClose::FloatSaved::Saved:
                TransientNotice::show(over, DayCloseTexts::floatRecorded(amount.toText()));
                break;
            case DayClose::FloatSaved::AlreadyRecorded: break;
            }
            post();
        });
    });
    pad->open();
}
