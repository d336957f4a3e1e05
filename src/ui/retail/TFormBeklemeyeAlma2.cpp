/*
 * Builds the hold-slot window with one button and one amount label per HeldSales slot. It fills
 * their texts from the database through refresh. A touch passes the slot number to
 * PosSession::holdSlot. A refusal is shown and the slots are refreshed. A change closes the window
 * and then emits cartChanged with the session's notice. An unchanged result leaves the window as
 * it is.
 */
#include "TFormBeklemeyeAlma2.h"

#include "AppContext.h"
#include "retail/HeldSales.h"
#include "retail/PosSession.h"
#include "retail/RetailTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/HoldSlotParts.h"
#include "widgets/OutcomeView.h"
#include "widgets/TouchButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormBeklemeyeAlma2::TFormBeklemeyeAlma2(AppContext& ctx, PosSession& session, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_session(session)
{
    setObjectName(QStringLiteral("TFormBeklemeyeAlma2"));
    setWindowTitle(RetailTexts::HoldCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // The scale follows the screen width against a 1024-pixel design, within HoldSlotParts'
    // limits, and sizes the slot columns and the window.
    const double scale = TouchStyle::screenScale(nullptr, 1024, HoldSlotParts::ScaleLimits);

    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Slots are numbered from 1, and m_slots and m_amounts hold them at index slot − 1.
    for (int slot = 1; slot <= HeldSales::Slots; ++slot) {
        auto* amount = new QLabel(this);
        TouchButton* button = HoldSlotParts::addColumn(g, slot, RetailTexts::SlotEmpty, amount, scale, this).button;
        ActionGuard::on(button, &QPushButton::clicked, this, ctx.messages, [this, slot] { touchSlot(slot); });
        m_slots << button;
        m_amounts << amount;
    }
    v->addLayout(g);
    auto* close = HoldSlotParts::closeButton(this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(close);
    setMinimumWidth(int(520 * scale));
    // The initial read goes through ActionGuard, so a database failure is reported and the window
    // still opens with empty slots.
    ActionGuard::run(ctx.messages, [this] { refresh(); });
}

void TFormBeklemeyeAlma2::refresh()
{
    const QList<HeldSales::SlotState> states = HeldSales::states(m_ctx.db);
    // State i belongs to slot i + 1, so the lists must have at least as many entries as
    // HeldSales::states returns.
    for (int i = 0; i < states.size(); ++i) {
        const HeldSales::SlotState& s = states.at(i);
        m_slots[i]->setText(TouchButton::displayText(s.occupied ? RetailTexts::SlotTaken : RetailTexts::SlotEmpty));
        // Slots 1 and 2 write the amount right after the colon, slot 3 after a blank.
        const QString prefix = i < 2 ? QStringLiteral("Tutar :") : QStringLiteral("Tutar : ");
        m_amounts[i]->setText(s.occupied ? prefix + s.amount.toText() : QString());
    }
}

void TFormBeklemeyeAlma2::touchSlot(int slot)
{
    const PosOutcome o = m_session.holdSlot(slot);
    if (o.isRefused()) {
        // The refresh shows slot contents that may have changed since the window opened.
        showOutcome(m_ctx.messages, o.outcome);
        refresh();
        return;
    }
    if (o.kind != PosOutcome::Kind::Changed)
        return; // an empty cart into an empty slot: nothing, the window stays
    // The hold is written: the window closes before the counter redraws.
    accept();
    // afterSaved runs the emit in its guard after accept has closed the window. The notice is
    // empty when there is nothing to confirm.
    ActionGuard::afterSaved(m_ctx.messages, [&] { Q_EMIT cartChanged(o.notice); });
}
