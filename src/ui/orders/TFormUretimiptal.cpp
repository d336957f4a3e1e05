/*
 * Configures the shared order list window for Cancelled orders, with the model's cancelled columns
 * under readable titles and the cancel date as the filter. The name is searched word by word on
 * Enter and shown in upper case, and the design width is 1024.
 */
#include "TFormUretimiptal.h"

namespace {

OrderListShape shape()
{
    OrderListShape s;
    s.objectName = QStringLiteral("TFormUretimiptal");
    s.title = QStringLiteral("İPTAL EDİLEN FİŞLER");
    s.stage = OrderStage::Cancelled;
    s.columns = OrderTableModel::cancelledColumns();
    s.titles = OrderTableModel::Titles::Readable;
    s.dateField = OrderSelection::DateField::Cancel;
    s.liveName = false;
    s.nameSearch = OrderSelection::Search::NameWords;
    s.upperCaseName = true;
    s.designWidth = 1024;
    return s;
}

} // namespace

TFormUretimiptal::TFormUretimiptal(AppContext& ctx, QWidget* parent) : OrderListWindow(ctx, shape(), parent) {}
