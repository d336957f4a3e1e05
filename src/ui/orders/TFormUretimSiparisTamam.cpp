/*
 * Configures the shared order list window for Completed orders, with the change date first and as
 * the date filter. The receipt number and name are searched only on Enter, the name word by word
 * and shown in upper case as typed.
 */
#include "TFormUretimSiparisTamam.h"

namespace {

OrderListShape shape()
{
    OrderListShape s;
    s.objectName = QStringLiteral("TFormUretimSiparisTamam");
    s.title = QStringLiteral("SİPARİŞİ TAMAMLANAN MÜŞTERİLER");
    s.stage = OrderStage::Completed;
    s.columns = {OrderColumn::Tarih, OrderColumn::HizmetNo, OrderColumn::MusteriAdi, OrderColumn::MusteriTelefon,
                 OrderColumn::Tutar};
    s.dateField = OrderSelection::DateField::Change;
    s.liveReceiptNo = false;
    s.liveName = false;
    s.nameSearch = OrderSelection::Search::NameWords;
    s.upperCaseName = true;
    return s;
}

} // namespace

TFormUretimSiparisTamam::TFormUretimSiparisTamam(AppContext& ctx, QWidget* parent)
    : OrderListWindow(ctx, shape(), parent)
{
}
