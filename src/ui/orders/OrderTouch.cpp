/*
 * Stateless helpers that build the widgets the touch-sized order windows share: captioned line
 * edits and date fields, grids in group boxes on a splitter, the four total labels and their
 * texts. They also size and centre windows and fit grid columns. Each function creates its widgets
 * with the given parent and returns them for the caller to wire up. The field helpers add a
 * caption-over-field vertical box to the caller's row layout.
 */
#include "OrderTouch.h"

#include "common/Clock.h"
#include "common/NumberEntry.h"
#include "common/TurkishText.h"
#include "orders/ServiceOrder.h"
#include "widgets/ButtonRole.h"
#include "widgets/FitLabel.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QLabel* OrderTouch::caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    TouchStyle::markLabel(l, "caption");
    return l;
}

QLineEdit* OrderTouch::labelledField(QBoxLayout* row, const QString& label, const QString& name, int stretch,
                                      int minHeight, QWidget* parent, QLineEdit* field)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(0);
    box->addWidget(caption(label, parent));
    // A field passed in by the caller, such as an AmountEdit, is only named, sized and placed.
    // Otherwise a plain QLineEdit is created.
    auto* e = field ? field : new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(minHeight);
    box->addWidget(e);
    row->addLayout(box, stretch);
    return e;
}

QDateEdit* OrderTouch::labelledDate(QBoxLayout* row, const QString& label, const QString& name, double scale,
                                    QWidget* parent)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(0);
    box->addWidget(caption(label, parent));
    auto* d = new QDateEdit(Clock::today(), parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumHeight(TouchField);
    // The width follows the screen scale, capped at 1.3 and floored at 200 px. At scale 1.0 the
    // result is 190, raised to 200; at scale 1.5 it is 190 × 1.3 = 247.
    d->setMinimumWidth(std::max(200, int(190 * std::min(scale, 1.3))));
    box->addWidget(d);
    row->addLayout(box);
    return d;
}

void OrderTouch::keepUpperCase(QLineEdit* field)
{
    // The text is compared first so an already upper-case text is left untouched. Setting it in
    // code does not emit textEdited again, so the handler that calls this does not loop. The
    // cursor is then put at the end without a selection.
    const QString up = TurkishText::upper(field->text());
    if (up != field->text()) {
        field->setText(up);
        field->end(false);
    }
}

QTableView* OrderTouch::addGroupedGrid(QSplitter* split, const QString& title, const QString& gridName)
{
    auto* box = new QGroupBox(title, split);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(2, 2, 2, 2);
    auto* grid = new QTableView(box);
    grid->setObjectName(gridName);
    TouchStyle::setupGrid(grid);
    l->addWidget(grid);
    return grid;
}

QTableView* OrderTouch::addLinesGrid(QSplitter* split, QAbstractItemModel* lines)
{
    QTableView* grid = addGroupedGrid(split, QStringLiteral("Fiş İçeriği"), QStringLiteral("GridFisIcerigi"));
    grid->setModel(lines);
    // The first column (the line name) takes the free width. Turning off last-section stretch
    // keeps the two figure columns at their own widths.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->horizontalHeader()->setStretchLastSection(false);
    return grid;
}

OrderTouch::TotalLabels OrderTouch::makeTotalLabels(QWidget* parent)
{
    TotalLabels t{};
    // The loop runs over the addresses of the four members, so each gets the same shrinking label
    // and style. The object names are set one by one below.
    for (QLabel** l : {&t.count, &t.findik, &t.unpaid, &t.paid}) {
        *l = new FitLabel(QString(), parent); // shrinks on a narrow screen
        TouchStyle::markLabel(*l, "total");
    }
    t.count->setObjectName(QStringLiteral("LabelFisSayisi"));
    t.findik->setObjectName(QStringLiteral("LabelFindikMiktari"));
    t.unpaid->setObjectName(QStringLiteral("LabelOdenmeyen"));
    t.paid->setObjectName(QStringLiteral("LabelOdenen"));
    return t;
}

void OrderTouch::showTotals(const TotalLabels& labels, const OrderTotals& t)
{
    labels.count->setText(QStringLiteral("Fiş Sayısı : %1").arg(t.count));
    labels.findik->setText(QStringLiteral("Fındık Miktarı : ") + t.findikMiktari.toText());
    labels.unpaid->setText(QStringLiteral("Ödenmeyen Toplam Tutar : ") + t.unpaid.toText());
    labels.paid->setText(QStringLiteral("Ödenen Toplam Tutar : ") + t.paid.toText());
}

void OrderTouch::placeCentred(QWidget* w, const QSize& size, bool fixed)
{
    const QScreen* s = w->screen();
    // Without a screen, a 1024×768 area at the origin is assumed.
    const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // The size is clamped to the free area less 16 px across and 40 px down. For example, 1180×760
    // asked on a 1024×728 area gives 1008×688.
    const QSize want(std::min(avail.width() - 16, size.width()), std::min(avail.height() - 40, size.height()));
    if (fixed)
        w->setFixedSize(want);
    else
        w->resize(want);
    // Subtracting half the size from the centre of the free area gives the top-left corner that
    // centres the window.
    w->move(avail.center() - QPoint(want.width() / 2, want.height() / 2));
}

void OrderTouch::fitColumns(QTableView* grid, int filling, int note)
{
    QHeaderView* h = grid->horizontalHeader();
    // Every column takes its content width, measured over the first FittedRows rows only.
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    h->setResizeContentsPrecision(FittedRows);
    // The note column wins: when both are given, only the note stretches and the filling column
    // stays at its content width.
    if (note >= 0)
        h->setSectionResizeMode(note, QHeaderView::Stretch);
    else if (filling >= 0)
        h->setSectionResizeMode(filling, QHeaderView::Stretch);
}

QValidator::State OrderTouch::DigitsValidator::validate(QString& input, int&) const
{
    // The validator never returns Intermediate, so the line edit rejects any keystroke that would
    // leave text NumberEntry does not accept as a count.
    return NumberEntry::isValidText(NumberEntry::Kind::Count, input) ? Acceptable : Invalid;
}
