/*
 * Configures the shared order list window for orders at the Waiting stage, with five columns led
 * by the intake date and the date filter on intake, leaving the other shape fields at their
 * defaults.
 */
#include "TFormUretimSiparis.h"

namespace {

OrderListShape shape()
{
    OrderListShape s;
    s.objectName = QStringLiteral("TFormUretimSiparis");
    s.title = QStringLiteral("SİPARİŞİ HAZIRLANAN MÜŞTERİLER");
    s.stage = OrderStage::Waiting;
    s.columns = {OrderColumn::VerilisTarihi, OrderColumn::HizmetNo, OrderColumn::MusteriAdi,
                 OrderColumn::MusteriTelefon, OrderColumn::Tutar};
    s.dateField = OrderSelection::DateField::Intake;
    return s;
}

} // namespace

TFormUretimSiparis::TFormUretimSiparis(AppContext& ctx, QWidget* parent) : OrderListWindow(ctx, shape(), parent) {}
