#pragma once

#include <QString>

class QWidget;

// A short confirmation shown over a window for a moment ("Fiş No: 7000012
// kaydedildi."): it needs no tap and takes no focus, so the counter keeps
// its pace.
namespace TransientNotice {

void show(QWidget* over, const QString& text, int milliseconds = 2500);

} // namespace TransientNotice
