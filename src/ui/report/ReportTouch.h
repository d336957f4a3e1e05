#pragma once

#include "widgets/TouchMetrics.h"

#include <QFont>
#include <QPushButton>
#include <QString>

// Touch-counter sizes for the report windows: targets a touch button high,
// 12 pt text.
namespace ReportTouch {

inline constexpr int TargetHeight = TouchMetrics::ButtonHeight;

inline void apply(QWidget* w, int minHeight = TargetHeight)
{
    QFont f = w->font();
    f.setPointSize(12);
    w->setFont(f);
    w->setMinimumHeight(minHeight);
}

inline QPushButton* button(const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    apply(b);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setMinimumWidth(96);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace ReportTouch
