/*
 * Shows recorded actions read through IslemGunlugu in a read-only table, filtered by a date range
 * and two combo boxes whose first entry means no filter. The constructor builds the filter row,
 * the grid, and the print, sheet and close buttons, then fills the combos from the database and
 * lists once. list, print and exportSheet each rebuild the same Filter from the current widgets
 * through filterOf. The grid, the preview and the sheet therefore follow what the filters show at
 * the moment of the click, not the last listed state. The file opener is either supplied by the
 * caller or made and owned by the form.
 */
#include "TFormIslemGunlugu.h"

#include "admin/IslemGunlugu.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "report/ReportDesign.h"
#include "sheet/FileOpener.h"
#include "sheet/SheetExport.h"
#include "sheet/SheetWriter.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/OutcomeView.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The first item of both combo boxes; filterOf recognises it by index 0, not by this text.
const QString Everyone = QStringLiteral("Tümü");

// Builds a named button at touch height with a 100-pixel minimum width and the given role; the
// caller lays it out and wires it.
QPushButton* touchButton(const QString& text, const char* name, ButtonRole::Role role)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(TouchMetrics::ButtonHeight);
    b->setMinimumWidth(100);
    ButtonRole::set(b, role);
    return b;
}

} // namespace

TFormIslemGunlugu::TFormIslemGunlugu(AppContext& ctx, FileOpener* opener, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_opener(opener)
{
    // With no opener given, the form makes and owns a DesktopFileOpener, so m_opener is never null
    // after construction and exportSheet can dereference it.
    if (!m_opener) {
        m_ownOpener = std::make_unique<DesktopFileOpener>();
        m_opener = m_ownOpener.get();
    }
    setObjectName(QStringLiteral("TFormIslemGunlugu"));
    setWindowTitle(QStringLiteral("İŞLEM GÜNLÜĞÜ"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pencere", true);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(8);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(6);
    auto date = [&](const char* name, const QDate& d) {
        auto* e = new QDateEdit(d);
        e->setObjectName(QString::fromLatin1(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setMinimumHeight(TouchField);
        e->setMinimumWidth(160);
        return e;
    };
    // The range opens on the last seven days, from a week before today up to today.
    m_from = date("dtBaslangic", Clock::today().addDays(-7));
    m_to = date("dtBitis", Clock::today());
    m_operator = new QComboBox;
    m_operator->setObjectName(QStringLiteral("cmbKullanici"));
    m_operator->setMinimumHeight(TouchField);
    m_operator->setMinimumWidth(140);
    m_action = new QComboBox;
    m_action->setObjectName(QStringLiteral("cmbIslem"));
    m_action->setMinimumHeight(TouchField);
    m_action->setMinimumWidth(160);
    for (QWidget* w : {static_cast<QWidget*>(new QLabel(QStringLiteral("Tarih :"))), static_cast<QWidget*>(m_from),
                       static_cast<QWidget*>(m_to), static_cast<QWidget*>(new QLabel(QStringLiteral("Kullanıcı :"))),
                       static_cast<QWidget*>(m_operator), static_cast<QWidget*>(new QLabel(QStringLiteral("İşlem :"))),
                       static_cast<QWidget*>(m_action)})
        filters->addWidget(w);
    filters->addStretch(1);
    QPushButton* show = touchButton(QStringLiteral("LİSTELE"), "btnListele", ButtonRole::Confirm);
    // Listing goes through ActionGuard with the message sink, as printing and sheet export do;
    // closing is a plain connect.
    ActionGuard::on(show, &QPushButton::clicked, this, m_ctx.messages, [this] { list(); });
    filters->addWidget(show);
    v->addLayout(filters);

    // The column count and the headers come from the same captions list, so the grid has one
    // column per caption.
    m_grid = new QTableWidget(0, IslemGunlugu::captions().size());
    m_grid->setObjectName(QStringLiteral("gridIslemler"));
    m_grid->setHorizontalHeaderLabels(IslemGunlugu::captions());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(TouchField);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* printButton = touchButton(QStringLiteral("YAZDIR"), "btnYazdir", ButtonRole::Navigation);
    ActionGuard::on(printButton, &QPushButton::clicked, this, m_ctx.messages, [this] { print(); });
    QPushButton* excel = touchButton(QStringLiteral("EXCEL"), "btnExcel", ButtonRole::Navigation);
    ActionGuard::on(excel, &QPushButton::clicked, this, m_ctx.messages, [this] { exportSheet(); });
    QPushButton* closeButton = touchButton(QStringLiteral("KAPAT"), "btnKapat", ButtonRole::Navigation);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(printButton);
    buttons->addWidget(excel);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    v->addLayout(buttons);
    // Most of the screen: the list is the window's point.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Three quarters of the free area, at least 1000 by 640 but never more than 20 and 60
        // pixels short of the area; a 1920 by 1040 area gives 1440 by 780, and a 1280 by 984 area
        // gives 1000 by 738.
        resize(std::min(area.width() - 20, std::max(1000, area.width() * 3 / 4)),
               std::min(area.height() - 60, std::max(640, area.height() * 3 / 4)));
    }

    // Everyone is added first so it stays at index 0, ahead of the names and actions read from the
    // database; the first listing runs in the same ActionGuard call.
    ActionGuard::run(m_ctx.messages, [&] {
        m_operator->addItem(Everyone);
        m_operator->addItems(IslemGunlugu::operatorNames(m_ctx.db));
        m_action->addItem(Everyone);
        m_action->addItems(IslemGunlugu::actions(m_ctx.db));
        list();
    });
}

TFormIslemGunlugu::~TFormIslemGunlugu() = default;

namespace {

// Index 0 is Everyone and becomes an empty string; any other choice passes its text. The dates go
// as they stand, with no check that from precedes to.
IslemGunlugu::Filter filterOf(QDateEdit* from, QDateEdit* to, QComboBox* who, QComboBox* what)
{
    return {from->date(), to->date(), who->currentIndex() > 0 ? who->currentText() : QString(),
            what->currentIndex() > 0 ? what->currentText() : QString()};
}

} // namespace

void TFormIslemGunlugu::list()
{
    const QList<IslemGunlugu::Row> rows = IslemGunlugu::read(m_ctx.db, filterOf(m_from, m_to, m_operator, m_action));
    // Setting the row count to the result first drops rows left from an earlier, longer list;
    // setItem then replaces each cell's item.
    m_grid->setRowCount(int(rows.size()));
    int r = 0;
    for (const IslemGunlugu::Row& row : rows) {
        // The cell order must match IslemGunlugu::captions. The workstation is cut to its first 8
        // characters, and a missing before or after value shows as an empty cell.
        const QStringList cells{row.moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                row.operatorName,
                                row.approverName,
                                row.workstation.left(8),
                                row.action,
                                row.record,
                                row.before ? row.before->toText() : QString(),
                                row.after ? row.after->toText() : QString(),
                                row.text};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 6 and 7 hold the before and after values and are right-aligned.
            if (c == 6 || c == 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
        ++r;
    }
    // Column widths follow the new contents after every listing.
    m_grid->resizeColumnsToContents();
}

void TFormIslemGunlugu::print()
{
    // The report is built from the current filter widgets, whatever the grid last listed, and
    // shown in the print sink's preview.
    const auto doc = IslemGunlugu::report(m_ctx.db, filterOf(m_from, m_to, m_operator, m_action));
    m_ctx.printSink.preview(*doc, QString());
}

void TFormIslemGunlugu::exportSheet()
{
    SheetWriter sheet(QStringLiteral("İşlem Günlüğü"));
    // The sheet is filled from the same filter and handed to SheetExport::saveAndOpen with
    // m_opener; the outcome it returns is shown through the message sink.
    IslemGunlugu::writeSheet(m_ctx.db, filterOf(m_from, m_to, m_operator, m_action), sheet);
    showOutcome(m_ctx.messages, SheetExport::saveAndOpen(sheet, *m_opener).outcome);
}
