/*
 * Implements the import dialog. A file is picked, read whole and checked by CustomerImport, and
 * its rows are shown in a two-column grid; only then can the load button write them. The rows live
 * in m_lines and the model only points at that list, so every change to the shown rows goes
 * through showLines, which copies them and resets the model. m_open latches after the first file
 * that passes and refuses any further file in this dialog. An import emits imported and closes the
 * window, which deletes it.
 */
#include "TFormExceldenAktar.h"

#include "common/Messages.h"
#include "AppContext.h"
#include "widgets/ActionGuard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"
#include "widgets/WindowStacking.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The sheet's rows: name and phone.
class LinesModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Holds a pointer, not a copy: the list must outlive the model or be replaced through set, and
    // null shows no rows.
    void set(const QList<CustomerImport::Line>* lines)
    {
        beginResetModel();
        m_lines = lines;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat, so a valid parent has no children; with no list set there are no
        // rows.
        return parent.isValid() || !m_lines ? 0 : int(m_lines->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only display text is given, and the row check keeps an index past the current list's end
        // from reading outside it.
        if (role != Qt::DisplayRole || !m_lines || index.row() >= m_lines->size())
            return {};
        const CustomerImport::Line& l = m_lines->at(index.row());
        // Column 0 is the name; any other column is the phone.
        return index.column() == 0 ? l.name : l.phone;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Section 0 is the name header, and every other section reads as the phone header.
        return section == 0 ? QStringLiteral("Müşteri Adı Soyadı") : QStringLiteral("Telefon Numarası");
    }

private:
    const QList<CustomerImport::Line>* m_lines = nullptr;
};

} // namespace

TFormExceldenAktar::TFormExceldenAktar(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFormExceldenAktar"));
    setWindowTitle(QStringLiteral("Excel'den Aktar"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // The scale follows the parent's screen when there is a parent; it sets both the 12-point base
    // font and the starting size.
    const double scale = TouchStyle::screenScale(parent ? parent : this);
    setStyleSheet(TouchStyle::windowSheet(qRound(12 * scale)));

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* pickCaption = new QLabel(QStringLiteral("Excel'i Seç "), this);
    TouchStyle::markLabel(pickCaption, "caption");
    auto* pick = new TouchButton(QStringLiteral("(*.xls)"), this, ButtonRole::Navigation);
    pick->setObjectName(QStringLiteral("btnDosyaSec"));
    top->addWidget(pickCaption);
    top->addWidget(pick);
    top->addStretch(1);
    m_count = new QLabel(CustomerImport::CountPrefix, this);
    m_count->setObjectName(QStringLiteral("lblToplam"));
    TouchStyle::markLabel(m_count, "total");
    top->addWidget(m_count);
    root->addLayout(top);

    auto* model = new LinesModel(this);
    m_model = model;
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    TouchStyle::setupGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // Resizes of the viewport are caught so the two columns keep their share of its width.
    m_grid->viewport()->installEventFilter(this);
    root->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* load = new TouchButton(QStringLiteral("Excel'i Veritabanına\r\nYükle / Güncelle"), this, ButtonRole::Confirm);
    load->setObjectName(QStringLiteral("btnYukle"));
    auto* help = new TouchButton(QStringLiteral("Kullanım Talimatları"), this, ButtonRole::Navigation);
    help->setObjectName(QStringLiteral("btnTalimat"));
    auto* close = new TouchButton(QStringLiteral("KAPAT"), this, ButtonRole::Destructive);
    close->setObjectName(QStringLiteral("btnKapat"));
    auto* note = new QLabel(CustomerImport::Note, this);
    TouchStyle::markLabel(note, "hint");
    note->setWordWrap(true);
    bottom->addWidget(note, 1);
    bottom->addWidget(help);
    bottom->addWidget(load);
    bottom->addWidget(close);
    root->addLayout(bottom);

    Messages& msg = ctx.messages;
    ActionGuard::on(pick, &QPushButton::clicked, this, msg, [this] { chooseFile(); });
    ActionGuard::on(load, &QPushButton::clicked, this, msg, [this] { importRows(); });
    ActionGuard::on(help, &QPushButton::clicked, this, msg, [this] { showInstructions(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The wanted size is 820 by 600 scaled, then cut to the primary screen's free area less 20 by
    // 60; e.g. scale 2 on a 1366 by 728 area gives 1640 by 1200, bounded to 1346 by 668.
    QSize size(qRound(820 * scale), qRound(600 * scale));
    if (const QScreen* s = QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(20, 60));
    resize(size);
}

int TFormExceldenAktar::rowCount() const
{
    return m_model->rowCount();
}

void TFormExceldenAktar::showLines(const QList<CustomerImport::Line>& lines)
{
    m_lines = lines;
    // m_lines is assigned first so the model points at the dialog's own list rather than at the
    // caller's argument, which may be a temporary.
    static_cast<LinesModel*>(m_model)->set(&m_lines);
}

void TFormExceldenAktar::chooseFile()
{
    // Once a file has passed, no other file may be chosen in this dialog.
    if (m_open) {
        m_ctx.messages.info(CustomerImport::ActiveFile);
        return;
    }
    // A test picker, when set, replaces the file dialog; otherwise the dialog is parented to the
    // window that WindowStacking::askingWindow returns.
    const QString path = m_picker ? m_picker()
                                  : QFileDialog::getOpenFileName(WindowStacking::askingWindow(this), QString(), QString(),
                                                                 QStringLiteral("Excel (*.xls *.xlsx)"));
    // A cancelled dialog gives an empty path, and nothing changes.
    if (path.isEmpty())
        return;
    checkFile(path);
}

bool TFormExceldenAktar::checkFile(const QString& path)
{
    if (m_open) {
        m_ctx.messages.info(CustomerImport::ActiveFile);
        return false;
    }
    // The whole file is read and checked before anything is shown or written.
    const CustomerImport::Sheet sheet = CustomerImport::read(path);
    // A read error empties the grid and resets the count label to its bare prefix.
    if (!sheet.error.isEmpty()) {
        showLines({});
        m_count->setText(CustomerImport::CountPrefix);
        m_ctx.messages.info(sheet.error);
        return false;
    }
    // The rows are shown and counted before the check runs.
    showLines(sheet.lines);
    m_count->setText(CustomerImport::CountPrefix + QString::number(sheet.lines.size()));
    // check returns a message only on failure; the grid and m_lines are then emptied through
    // showLines, so importRows will refuse.
    if (const std::optional<QString> failure = CustomerImport::check(sheet.lines)) {
        showLines({});
        m_ctx.messages.info(*failure);
        return false;
    }
    // Only a fully checked file sets m_open.
    m_open = true;
    return true;
}

void TFormExceldenAktar::importRows()
{
    // Without checked rows (none were read, or they were emptied after a failed check) nothing is
    // written.
    if (m_lines.isEmpty()) {
        m_ctx.messages.info(CustomerImport::NoRows);
        return;
    }
    // The result text is shown, imported is emitted and the window closes whatever the result
    // holds; WA_DeleteOnClose then deletes it.
    const CustomerImport::Result r = CustomerImport::import(m_ctx.db, m_lines);
    m_ctx.messages.info(CustomerImport::resultText(r));
    Q_EMIT imported();
    close();
}

void TFormExceldenAktar::showInstructions()
{
    m_ctx.messages.info(CustomerImport::instructionLines().join(QLatin1Char('\n')));
}

void TFormExceldenAktar::fitColumns()
{
    // The columns take 62.3% and 33.84% of the viewport; e.g. 1000 px gives 623 and 338, which
    // leaves 39 px unused.
    const int w = m_grid->viewport()->width();
    m_grid->setColumnWidth(0, int(w * 0.623));
    m_grid->setColumnWidth(1, int(w * 0.3384));
}

bool TFormExceldenAktar::eventFilter(QObject* watched, QEvent* event)
{
    // Only viewport resizes refit the columns; every event still goes on to the base filter.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QDialog::eventFilter(watched, event);
}
