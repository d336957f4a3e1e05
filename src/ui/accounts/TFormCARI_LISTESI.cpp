/*
 * Runs the customer picker: two search fields over a lazily paged grid, with pick and close
 * buttons from the shared footer. Each edit of a field runs a fresh query on the CustomerListModel
 * and selects its first row, and an empty field falls back to all customers, newest first. A pick
 * must pass Customers::pickable, and only then does the dialog accept and emit the customer. An
 * event filter fits the columns on every viewport resize and sends Down from either field into the
 * grid.
 */
#include "TFormCARI_LISTESI.h"

#include "accounts/CustomerListModel.h"
#include "common/Messages.h"
#include "common/TurkishText.h"
#include "AppContext.h"
#include "widgets/PickerParts.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/TouchStyle.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

TFormCARI_LISTESI::TFormCARI_LISTESI(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFormCARI_LISTESI"));
    setWindowTitle(QStringLiteral("Cari Listesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    // Grows with the screen, like the split dialog.
    const double scale = TouchStyle::screenScale(parent ? parent : this);
    QFont big = font();
    // The font is 13 points times the screen scale, for example 19.5 at scale 1.5.
    big.setPointSizeF(13 * scale);
    setFont(big);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("EditAdi"));
    m_name->setMinimumHeight(TouchMetrics::MinimumTarget);
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("EditTelefon"));
    m_phone->setMinimumHeight(TouchMetrics::MinimumTarget);
    top->addWidget(new QLabel(QStringLiteral("ADI SOYADI :"), this), 0, 0);
    top->addWidget(m_name, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("TELEFON :"), this), 0, 2);
    top->addWidget(m_phone, 0, 3);
    auto* clear = new TouchButton(QStringLiteral("TEMİZLE"), this, ButtonRole::Destructive);
    clear->setObjectName(QStringLiteral("btnTemizle"));
    auto* keyboard = new TouchButton(QStringLiteral("KLAVYE"), this, ButtonRole::Navigation);
    keyboard->setObjectName(QStringLiteral("btnKlavye"));
    top->addWidget(clear, 0, 4);
    top->addWidget(keyboard, 0, 5);
    top->setColumnStretch(1, 3);
    top->setColumnStretch(3, 2);
    layout->addLayout(top);

    m_model = new CustomerListModel(ctx.db, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    TouchStyle::setupGrid(m_grid);
    auto* header = m_grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);

    const auto [pick, close] = PickerParts::addFooter(layout, this);

    ActionGuard::on(m_name, &QLineEdit::textEdited, this, m_ctx.messages, [this](const QString& t) {
        // Names are kept in Turkish upper case; the text is rewritten only when it differs, and
        // the cursor is put at the end of the new text.
        const QString up = TurkishText::upper(t);
        if (up != t) {
            m_name->setText(up);
            m_name->setCursorPosition(up.size());
        }
        // textEdited comes only from user edits, so the setText above does not start this handler
        // again.
        queryName(up);
    });
    ActionGuard::on(m_name, &QLineEdit::returnPressed, this, m_ctx.messages,
                    [this] { queryName(m_name->text()); });
    ActionGuard::on(m_phone, &QLineEdit::textEdited, this, m_ctx.messages,
                    [this](const QString& t) { queryPhone(t); });
    ActionGuard::on(m_phone, &QLineEdit::returnPressed, this, m_ctx.messages,
                    [this] { queryPhone(m_phone->text()); });
    ActionGuard::on(clear, &QPushButton::clicked, this, m_ctx.messages, [this] {
        m_name->clear();
        m_phone->clear();
        // TEMİZLE lists all customers newest first, not in the order the window first opened with.
        showAll(true);
        // The re-sorted list starts without a cursor: nothing of the old
        // order can be picked by mistake.
        m_grid->setCurrentIndex(QModelIndex());
        m_grid->clearSelection();
        m_grid->scrollToTop();
    });
    ActionGuard::on(keyboard, &QPushButton::clicked, this, m_ctx.messages, [this] {
        ScreenKeyboard::open(this, ScreenKeyboard::mode(ScreenKeyboard::CariListesi, m_name, [this] {
                                 ActionGuard::run(m_ctx.messages, [this] { queryName(m_name->text()); });
                             }));
    });
    ActionGuard::on(pick, &QPushButton::clicked, this, m_ctx.messages, [this] { pickCurrent(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ActionGuard::on(m_grid, &QTableView::doubleClicked, this, m_ctx.messages,
                    [this](const QModelIndex& i) { pickRow(i.row()); });
    // Down arrow from a search field moves into the list.
    for (QLineEdit* e : {m_name, m_phone})
        e->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);

    // The first list uses Query::All, not the newest-first query that empty searches fall back to.
    showAll(false);
    const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // The size grows with the scale but stays inside the available screen, minus 16 pixels across
    // and 40 down; with no screen a 1024×768 area is assumed.
    resize(std::min(int(1000 * scale), avail.width() - 16), std::min(int(640 * scale), avail.height() - 40));
    m_name->setFocus();
}

void TFormCARI_LISTESI::showAll(bool newestFirst)
{
    m_model->setQuery(newestFirst ? CustomerListModel::Query::AllNewestFirst : CustomerListModel::Query::All);
}

void TFormCARI_LISTESI::fitColumns()
{
    // Column widths are shares of the grid's width; a title is never cut.
    const int w = m_grid->viewport()->width();
    // Percent shares of the viewport width, one per column, summing to 96.83; at 1000 pixels the
    // name column gets int(278.8) = 278 unless its title plus 16 pixels is wider.
    const double share[] = {8.05, 27.88, 14.7, 30.92, 15.28};
    const QFontMetrics fm(m_grid->horizontalHeader()->font());
    for (int c = 0; c < 5; ++c) {
        const int title = fm.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
        m_grid->setColumnWidth(c, std::max(int(w * share[c] / 100), title));
    }
}

void TFormCARI_LISTESI::queryName(const QString& text)
{
    if (text.isEmpty())
        m_model->setQuery(CustomerListModel::Query::AllNewestFirst);
    else
        m_model->setQuery(CustomerListModel::Query::Name, text);
    // The first match is selected, so SEÇ picks it without a touch on the grid.
    if (rowCount() > 0)
        m_grid->selectRow(0);
}

void TFormCARI_LISTESI::queryPhone(const QString& text)
{
    // A phone of only spaces counts as empty, and the phone is searched trimmed while names go
    // through as typed.
    if (text.trimmed().isEmpty())
        m_model->setQuery(CustomerListModel::Query::AllNewestFirst);
    else
        m_model->setQuery(CustomerListModel::Query::PhoneContains, text.trimmed());
    if (rowCount() > 0)
        m_grid->selectRow(0);
}

void TFormCARI_LISTESI::searchName(const QString& name)
{
    // A name given from outside goes through the same upper-casing as typed input before the
    // search.
    m_name->setText(TurkishText::upper(name));
    queryName(m_name->text());
}

void TFormCARI_LISTESI::searchPhone(const QString& phone)
{
    m_phone->setText(phone);
    queryPhone(phone);
}

int TFormCARI_LISTESI::rowCount() const
{
    return m_model->rowCount();
}

void TFormCARI_LISTESI::pickCurrent()
{
    const QModelIndex i = m_grid->currentIndex();
    if (i.isValid())
        pickRow(i.row());
}

void TFormCARI_LISTESI::pickRow(int row)
{
    // Rows beyond those loaded so far are ignored.
    if (row < 0 || row >= rowCount())
        return;
    // The customer is copied out of the model before the dialog is accepted and the signal sent.
    const Customer c = m_model->customer(row);
    if (!showOutcome(m_ctx.messages, Customers::pickable(c)))
        return;
    // accept runs before the signal, so the dialog is already hidden when listeners react.
    accept();
    Q_EMIT customerPicked(c);
}

bool TFormCARI_LISTESI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down
        && (watched == m_name || watched == m_phone)) {
        PickerParts::enterGrid(m_grid);
        // Returning true consumes the Down key, so the line edit does not handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
