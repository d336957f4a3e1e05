#pragma once

#include "OrderListWindow.h"

// "İPTAL EDİLEN FİŞLER": the cancelled orders with every field, the latest
// cancelled first, and their lines. The name is searched on Enter (word by
// word, Turkish letters folded), the receipt number and the phone as the
// operator types; "Tarih Filtrele" on the day of cancelling.
class TFormUretimiptal : public OrderListWindow {
    Q_OBJECT
public:
    explicit TFormUretimiptal(AppContext& ctx, QWidget* parent = nullptr);
};
