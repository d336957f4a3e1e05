/*
 * Shared touch sizing helpers. screenScale and pointSize turn the screen width into a scale and
 * scaled font sizes, and windowSheet builds a colourless size style sheet from a point size.
 * setupGrid, markLabel, markScanField and keyButton set the properties and flags that the theme
 * style sheets key on.
 */
#include "TouchStyle.h"

#include "TouchMetrics.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace TouchStyle {

double screenScale(const QWidget* w, int designWidth, ScaleLimits limits)
{
    // Falls back to the primary screen when w is null or not yet on a screen; with no screen at
    // all the design width is used, giving a scale of 1 before clamping.
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const int width = s ? s->geometry().width() : designWidth;
    // A 1920-pixel screen gives 1920/1024 = 1.875, clamped to 1.8 by default or to 1.6 with
    // CounterScale; an 800-pixel screen gives about 0.78, raised to 1.0 by default.
    return std::clamp(double(width) / designWidth, limits.least, limits.most);
}

int pointSize(double scale, int designPointSize)
{
    // Rounds to the nearest point: 10 at scale 1.5 gives 15, while 9 at 1.25 gives 11.25, rounded
    // to 11 and then raised to 12.
    return std::max(TouchMetrics::MinimumPointSize, int(designPointSize * scale + 0.5));
}

QString windowSheet(int pt)
{
    // The three arguments fill %1, %2 and %3 in order: the body size, a size two points smaller
    // but not under 10 for hints and captions, and the minimum field height in pixels.
    return QStringLiteral(
               "QWidget { font-size: %1pt; }"
               "QPushButton { padding: 4px 10px; font-weight: bold; }"
               "QLineEdit, QDateEdit, QDoubleSpinBox { min-height: %3px; padding: 2px 6px; }"
               "QGroupBox { font-weight: bold; margin-top: 1.3em; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 8px; }"
               "QLabel[role=\"hint\"] { font-size: %2pt; }"
               "QLabel[role=\"caption\"] { font-size: %2pt; }"
               "QLabel[role=\"total\"], QLabel[role=\"title\"] { font-weight: bold; }")
        .arg(pt)
        .arg(std::max(10, pt - 2))
        .arg(TouchMetrics::MinimumTarget);
}

void setupGrid(QTableView* g)
{
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    // Polishing first applies the style sheet's font, so the row height below is measured from the
    // font actually drawn: twice the line height, at least 40 pixels.
    g->ensurePolished();
    g->verticalHeader()->setDefaultSectionSize(
        std::max(TouchMetrics::MinimumTarget - 8, g->fontMetrics().height() * 2));
    g->horizontalHeader()->setHighlightSections(false);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    g->setWordWrap(false);
    g->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
}

void markLabel(QLabel* label, const char* role)
{
    label->setProperty("role", QString::fromLatin1(role));
}

void markScanField(QLineEdit* field)
{
    field->setProperty("tarama", true);
}

} // namespace TouchStyle

QPushButton* TouchStyle::keyButton(const QString& caption, const QString& objectName, ButtonRole::Role role,
                                   QWidget* parent)
{
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setMinimumHeight(TouchMetrics::ButtonHeight);
    b->setFocusPolicy(Qt::NoFocus); // a tap never takes the focus from the field being typed into
    ButtonRole::set(b, role);
    // Fixing the minimum width at the hint keeps a layout from squeezing the caption.
    b->setMinimumWidth(b->sizeHint().width());
    return b;
}
