#pragma once

#include "common/Money.h"

#include <QWidget>

struct AppContext;

// The "ÜRETİM HİZMET" panel of the main window: customer, hazelnut amount,
// operation lines, payment buttons, delivery appointment.
class IntakePanel : public QWidget {
    Q_OBJECT
public:
    IntakePanel(AppContext& ctx, QWidget* parent = nullptr);

    // Main-window creation steps.
    void buildOperationButtons();  // one button per catalogue operation, "[Sira] ASC"
    void resetDeliveryPickers();   // delivery date today, time now
    void captionTemplateButtons(); // "ŞABLON\r\nN" or the template's name
    void applyOrderNoteSetting();  // order-note row only when Ureticiler.SiparisNotu = 1

    // "HİZMET\r\nİPTAL": empties the working list and every field, then asks
    // for the load refresh.
    void resetIntake();

Q_SIGNALS:
    // The main window's load panel must be recomputed.
    void loadPanelRefreshNeeded();
    // Show the note of the chosen customer in the red banner and blink it;
    // an empty note hides the banner and stops the blink.
    void customerWarning(const QString& note);
    // "Müşteri Detay Toplam": shown with the chosen customer's receipt count
    // and hazelnut total, or hidden.
    void customerTotals(bool visible, int receipts, Money hazelnut);
    // A navigation button of the panel: "SİPARİŞ\r\nARAMA", "GELEN\r\nFINDIK",
    // "HAZIR\r\nTESLİM", "MÜŞTERİ LİSTESİ", "KLAVYE" (the caption is passed).
    void navigate(const QString& caption);

private:
    AppContext& m_ctx;
};
