#pragma once

#include "OrderListWindow.h"

// "SİPARİŞİ TAMAMLANAN MÜŞTERİLER": the delivered orders, latest delivery
// first. The receipt number and the name are searched on Enter (the name
// word by word, Turkish letters folded), the phone as the operator types;
// "Tarih Filtrele" on the day of delivery.
class TFormUretimSiparisTamam : public OrderListWindow {
    Q_OBJECT
public:
    explicit TFormUretimSiparisTamam(AppContext& ctx, QWidget* parent = nullptr);
};
