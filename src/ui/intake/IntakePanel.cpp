#include "IntakePanel.h"

#include "main/AppContext.h"

IntakePanel::IntakePanel(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("panelUretimHizmet"));
}

void IntakePanel::buildOperationButtons() {}
void IntakePanel::resetDeliveryPickers() {}
void IntakePanel::captionTemplateButtons() {}
void IntakePanel::applyOrderNoteSetting() {}
void IntakePanel::resetIntake() { Q_EMIT loadPanelRefreshNeeded(); }
