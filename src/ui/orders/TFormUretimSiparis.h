#pragma once

#include "OrderListWindow.h"

// "SİPARİŞİ HAZIRLANAN MÜŞTERİLER": the orders still being prepared, newest
// intake first; every search runs as the operator types; "Tarih Filtrele"
// on the intake day.
class TFormUretimSiparis : public OrderListWindow {
    Q_OBJECT
public:
    explicit TFormUretimSiparis(AppContext& ctx, QWidget* parent = nullptr);
};
