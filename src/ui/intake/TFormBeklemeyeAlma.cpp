/*
 * An always-on-top window that shows each hold slot of the panel's session as a button with a
 * number label and an amount label, plus the panel's total. A touch on any of the three goes to
 * the panel's touchHoldSlot, and the outcome decides whether the window repaints or closes. The
 * window reads state only through the panel's session and total text. Closing it asks the panel to
 * refresh its own hold button, and each action runs under ActionGuard with the context's messages.
 */
#include "TFormBeklemeyeAlma.h"

#include "IntakePanel.h"
#include "intake/IntakeTexts.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/HoldSlotParts.h"
#include "widgets/FitLabel.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

TFormBeklemeyeAlma::TFormBeklemeyeAlma(AppContext& ctx, IntakePanel& panel, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_ctx(ctx), m_panel(panel)
{
    setObjectName(QStringLiteral("TFormBeklemeyeAlma"));
    setWindowTitle(IntakeTexts::HoldCaption);
    // The scale only widens each slot button from its base of 150 pixels.
    const double scale = TouchStyle::screenScale(nullptr, 1024, HoldSlotParts::ScaleLimits);

    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(12);
    for (int slot = 1; slot <= HeldIntakes::Slots; ++slot) {
        auto* amount = new FitLabel(QString(), this);
        amount->setMinimumHeight(TouchMetrics::ButtonHeight);
        const auto [number, button] = HoldSlotParts::addColumn(g, slot, IntakeTexts::SlotFree, amount, scale, this);
        button->setMinimumWidth(int(150 * scale));
        // Both labels carry their slot in the "bolme" property, so that eventFilter can send a
        // release on them to the same touchSlot as the button.
        for (QLabel* l : {number, static_cast<QLabel*>(amount)}) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
            l->setProperty("bolme", slot);
        }
        ActionGuard::on(button, &QPushButton::clicked, this, ctx.messages, [this, slot] { touchSlot(slot); });
        m_slots << button;
        m_numbers << number;
        m_amounts << amount;
    }
    v->addLayout(g);

    auto* totalRow = new QHBoxLayout;
    auto* totalCaption = new QLabel(QStringLiteral("TOPLAM :"), this);
    TouchStyle::markLabel(totalCaption, "caption");
    m_total = new FitLabel(panel.totalText(), this);
    m_total->setObjectName(QStringLiteral("labelToplamTutar"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TouchStyle::markLabel(m_total, "total");
    totalRow->addWidget(totalCaption);
    totalRow->addWidget(m_total, 1);
    v->addLayout(totalRow);

    auto* close = HoldSlotParts::closeButton(this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    v->addWidget(close);
    // The slots are filled here, before the first show.
    ActionGuard::run(ctx.messages, [this] { refresh(); });
}

void TFormBeklemeyeAlma::refresh()
{
    const QList<HeldIntakes::SlotState> states = m_panel.session().holdSlots();
    // Bounded by both lists, so a state without a button, or a button without a state, is skipped.
    for (int i = 0; i < states.size() && i < m_slots.size(); ++i) {
        const HeldIntakes::SlotState& s = states.at(i);
        m_slots[i]->setText(TouchButton::displayText(s.occupied ? IntakeTexts::SlotHeld : IntakeTexts::SlotFree));
        // slotAmount takes the 1-based slot number: index 0 is slot 1.
        m_amounts[i]->setText(s.occupied ? IntakeTexts::slotAmount(i + 1, s.amount.toText()) : QString());
    }
    m_total->setText(m_panel.totalText());
}

void TFormBeklemeyeAlma::touchSlot(int slot)
{
    const SlotOutcome o = m_panel.touchHoldSlot(slot);
    switch (o.kind) {
    case SlotOutcome::Kind::Nothing: return; // an empty list: the window stays
    // A refusal keeps the window open and re-reads the slots.
    case SlotOutcome::Kind::Refused: refresh(); return;
    case SlotOutcome::Kind::Held:
    // Closing runs closeEvent, which refreshes the panel's hold button.
    case SlotOutcome::Kind::Resumed: close(); return;
    }
}

bool TFormBeklemeyeAlma::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const QVariant slot = watched->property("bolme");
        if (slot.isValid()) {
            // The slot is captured by reference, which holds because the run happens at once.
            // Returning true keeps the label from handling the release further.
            ActionGuard::run(m_ctx.messages, [&] { touchSlot(slot.toInt()); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormBeklemeyeAlma::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred over the window that opened it.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    // With no parent, the screen's available area is used, or a 1024×768 area at the origin when
    // there is no screen.
    const QRect area = over ? over->geometry()
                            : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    // Example: area (0,0,1024,768) has centre (511,383), and a 400×300 window has local centre
    // (199,149), so the top-left goes to (312,234).
    move(area.center() - rect().center());
}

void TFormBeklemeyeAlma::closeEvent(QCloseEvent* event)
{
    // The main window's button follows the slots.
    ActionGuard::run(m_ctx.messages, [this] { m_panel.refreshHoldButton(); });
    QWidget::closeEvent(event);
}
