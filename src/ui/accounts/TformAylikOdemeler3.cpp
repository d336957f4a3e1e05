/*
 * Builds the finance list: a searchable customer grid, the current customer's balance and
 * movements, a quick add/edit form, and buttons for collection, payment, statement, reports,
 * spreadsheets and deletion. Every change of the current customer goes through currentChanged,
 * which refreshes the balance and reloads the movement grid only when the customer number differs
 * from m_shownNo; setting m_shownNo to -1 first forces that reload. Child windows open through
 * openChild, which disables this window until the child is destroyed and then reloads everything.
 * Session results are shown through tell, and callers branch on the boolean it returns.
 */
#include "TformAylikOdemeler3.h"
#include "admin/RightsGate.h"

#include "accounts/CustomerListModel.h"
#include "TFormCariHesapEkstresi3.h"
#include "TFormExcelSec.h"
#include "TFormOdeme3.h"
#include "TFormTahsilat3.h"
#include "accounts/AccountTexts.h"
#include "accounts/MovementListModel.h"
#include "common/Phone.h"
#include "common/TurkishText.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/FitLabel.h"
#include "widgets/PressAndHold.h"
#include "widgets/ScreenKeyboard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMenu.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TransientNotice.h"
#include "widgets/WindowStacking.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The selected row light blue; a blacklisted row stays grey even when selected.
class RowColours : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The selection is drawn light blue with black text, but a row whose model gives a background
    // colour drops its selected state, so that colour stays visible when it is selected.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->palette.setColor(QPalette::Highlight, QColor(81, 168, 255));
        option->palette.setColor(QPalette::HighlightedText, Qt::black);
        if (index.data(Qt::BackgroundRole).isValid())
            option->state &= ~QStyle::State_Selected;
    }
};

} // namespace

// The full list is loaded and its first row made current before currentChanged fills in the
// balance and movements; with an empty list currentChanged still runs and clears them.
TformAylikOdemeler3::TformAylikOdemeler3(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx), m_session(ctx.db)
{
    setObjectName(QStringLiteral("TformAylikOdemeler3"));
    setWindowTitle(QStringLiteral("FİNANS"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(TouchStyle::windowSheet(TouchStyle::pointSize(TouchStyle::screenScale(this, 1147), 9)));
    build();
    m_customerModel->setQuery(CustomerListModel::Query::All);
    if (m_customerModel->rowCount() > 0)
        m_customers->selectRow(0);
    currentChanged();
}

void TformAylikOdemeler3::build()
{
    auto* layout = new QVBoxLayout(this);
    auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        TouchStyle::markLabel(l, "caption");
        return l;
    };
    auto button = [this](const QString& text, const char* name, ButtonRole::Role role) {
        auto* b = new TouchButton(text, this, role);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    // Search.
    auto* search = new QHBoxLayout;
    m_searchName = new QLineEdit(this);
    m_searchName->setObjectName(QStringLiteral("EditCariAdi"));
    m_searchPhone = new QLineEdit(this);
    m_searchPhone->setObjectName(QStringLiteral("EditCariTel"));
    for (QLineEdit* e : {m_searchName, m_searchPhone})
        e->setMinimumHeight(TouchField);
    auto* temizleBtn = button(QStringLiteral("Temizle"), "btnTemizle", ButtonRole::Destructive);
    search->addWidget(caption(QStringLiteral("Cari Adı :")));
    search->addWidget(m_searchName, 3);
    search->addWidget(caption(QStringLiteral("Cari Tel :")));
    search->addWidget(m_searchPhone, 2);
    search->addWidget(temizleBtn);
    layout->addLayout(search);

    // Customers, balance with the quick add group, the action buttons.
    auto* middle = new QHBoxLayout;
    m_customerModel = new CustomerListModel(m_ctx.db, this, CustomerListModel::Layout::FinanceList);
    m_customers = new QTableView(this);
    m_customers->setObjectName(QStringLiteral("DBGridCariler"));
    m_customers->setModel(m_customerModel);
    TouchStyle::setupGrid(m_customers);
    m_customers->setItemDelegate(new RowColours(m_customers));
    m_customers->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_customers->setContextMenuPolicy(Qt::CustomContextMenu);
    m_customers->viewport()->installEventFilter(this);
    middle->addWidget(m_customers, 5);

    auto* centre = new QVBoxLayout;
    auto* balanceBox = new QHBoxLayout;
    auto* balanceTitle = new QLabel(QStringLiteral("Seçili Cari\nTOPLAM BORÇ\n(Bakiye)"), this);
    TouchStyle::markLabel(balanceTitle, "caption");
    balanceTitle->setAlignment(Qt::AlignCenter);
    m_balance = new FitLabel(QString(), this);
    m_balance->setObjectName(QStringLiteral("LabelBakiye"));
    TouchStyle::markLabel(m_balance, "total");
    m_balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balanceBox->addWidget(balanceTitle);
    balanceBox->addWidget(m_balance, 1);
    centre->addLayout(balanceBox);

    auto* quick = new QGroupBox(QStringLiteral("Hızlı Cari/Müşteri Ekle"), this);
    auto* qg = new QGridLayout(quick);
    qg->setContentsMargins(4, 4, 4, 4);
    // Each field puts its caption in column 0 and spans its editor over columns 1 to 3, the same
    // columns as the three buttons in row 4.
    auto field = [&](const QString& text, const char* name, int row) {
        auto* l = new QLabel(text, quick);
        TouchStyle::markLabel(l, "caption");
        qg->addWidget(l, row, 0);
        auto* e = new QLineEdit(quick);
        e->setObjectName(QLatin1String(name));
        e->setMinimumHeight(TouchField);
        qg->addWidget(e, row, 1, 1, 3);
        return e;
    };
    m_name = field(QStringLiteral("Cari Adı :"), "EditYeniCariAdi", 0);
    m_phone = field(QStringLiteral("Telefon :"), "EditYeniTelefon", 1);
    m_phone->setText(Phone::EmptyField);
    // The phone field starts with Phone::EmptyField and holds at most 11 characters.
    m_phone->setMaxLength(11);
    m_address = field(QStringLiteral("Adres :"), "EditYeniAdres", 2);
    m_note = field(QStringLiteral("NOT :"), "EditYeniNot", 3);
    auto* yeniBtn = button(QStringLiteral("Yeni Cari"), "btnYeniCari", ButtonRole::Navigation);
    m_save = button(QStringLiteral("Kaydet"), "btnKaydet", ButtonRole::Confirm);
    auto* klavyeBtn = button(QStringLiteral("Klavye"), "btnKlavye", ButtonRole::Navigation);
    qg->addWidget(yeniBtn, 4, 1);
    qg->addWidget(m_save, 4, 2);
    qg->addWidget(klavyeBtn, 4, 3);
    qg->setColumnStretch(1, 1);
    qg->setColumnStretch(2, 1);
    qg->setColumnStretch(3, 1);
    centre->addWidget(quick);
    middle->addLayout(centre, 4);

    auto* actions = new QGridLayout;
    auto* tahsilatBtn = button(QStringLiteral("TAHSİLAT\r\n(AL)"), "btnTahsilat", ButtonRole::Payment);
    auto* odemeBtn = button(QStringLiteral("ÖDEME\r\n(VER)"), "btnOdeme", ButtonRole::Payment);
    auto* ekstreBtn = button(QStringLiteral("CARİ EKSTRE\r\n(DETAY)"), "btnCariEkstre", ButtonRole::Navigation);
    auto* satisBtn = button(QStringLiteral("CARİ\r\nSATIŞ\r\nRAPORU"), "btnSatisRaporu", ButtonRole::Navigation);
    auto* finansBtn = button(QStringLiteral("CARİ \r\nTAHSİLAT/ÖDEME\r\nRAPORU"), "btnTahsilatOdemeRaporu", ButtonRole::Navigation);
    auto* excelBtn = button(QStringLiteral("EXCEL"), "btnExcel", ButtonRole::Navigation);
    auto* silBtn = button(QStringLiteral("CARİ SİL"), "btnCariSil", ButtonRole::Destructive);
    auto* kapatBtn = button(QStringLiteral("KAPAT"), "btnKapat", ButtonRole::Navigation);
    const QList<QPushButton*> order{tahsilatBtn, odemeBtn, ekstreBtn, satisBtn, finansBtn, excelBtn, silBtn, kapatBtn};
    // The eight buttons fill two columns: index i goes to row i/2, column i%2, so KAPAT (index 7)
    // lands at row 3, column 1.
    for (int i = 0; i < order.size(); ++i)
        actions->addWidget(order[i], i / 2, i % 2);
    middle->addLayout(actions, 3);
    layout->addLayout(middle, 5);

    // Movements.
    m_movementModel = new MovementListModel(m_ctx.db, MovementListModel::Layout::FinanceList, this);
    m_movements = new QTableView(this);
    m_movements->setObjectName(QStringLiteral("DBGridHareketler"));
    m_movements->setModel(m_movementModel);
    TouchStyle::setupGrid(m_movements);
    m_movements->setItemDelegate(new RowColours(m_movements));
    m_movements->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_movements->setContextMenuPolicy(Qt::CustomContextMenu);
    m_movements->viewport()->installEventFilter(this);
    layout->addWidget(m_movements, 4);

    auto* note = new QLabel(AccountTexts::Note, this);
    note->setWordWrap(true);
    TouchStyle::markLabel(note, "hint");
    layout->addWidget(note);

    // Handlers.
    Messages& msg = m_ctx.messages;
    // The text is forced to Turkish upper case. The rewrite re-enters this handler, so the search
    // runs once, on the upper-cased text.
    ActionGuard::on(m_searchName, &QLineEdit::textChanged, this, msg, [this](const QString& t) {
        const QString up = TurkishText::upper(t);
        if (up != t) {
            m_searchName->setText(up); // runs this handler again with the upper-cased text
            m_searchName->end(false);
            return;
        }
        // Only the user's own typing searches, because currentChanged writes the chosen name here
        // while the field has no focus; a blank entry leaves the list as it is.
        if (m_searchName->hasFocus() && !up.trimmed().isEmpty()) {
            m_customerModel->setQuery(CustomerListModel::Query::Name, up);
            if (m_customerModel->rowCount() > 0)
                m_customers->selectRow(0);
            currentChanged();
        }
    });
    ActionGuard::on(m_searchPhone, &QLineEdit::textChanged, this, msg, [this](const QString& t) {
        // The focus test keeps text set by code from searching; unlike the name field, an empty
        // phone text still runs the query.
        if (!m_searchPhone->hasFocus())
            return;
        m_customerModel->setQuery(CustomerListModel::Query::PhoneContainsByPhone, t);
        if (m_customerModel->rowCount() > 0)
            m_customers->selectRow(0);
        currentChanged();
    });
    ActionGuard::on(temizleBtn, &QPushButton::clicked, this, msg, [this] { temizle(); });
    // Moving between rows in the grid triggers the same refresh as a search does.
    ActionGuard::on(m_customers->selectionModel(), &QItemSelectionModel::currentRowChanged, this, msg,
                    [this] { currentChanged(); });
    ActionGuard::on(m_customers, &QTableView::doubleClicked, this, msg, [this] { ekstre(); });
    connect(m_customers, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { customerMenuAt(p); });
    connect(m_movements, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { movementMenuAt(p); });
    // Press and hold opens the same menus as a right click, for touch screens.
    PressAndHold::install(m_customers->viewport(), [this](const QPoint& p) { customerMenuAt(p); });
    PressAndHold::install(m_movements->viewport(), [this](const QPoint& p) { movementMenuAt(p); });

    ActionGuard::on(yeniBtn, &QPushButton::clicked, this, msg, [this] { yeniCari(); });
    ActionGuard::on(m_save, &QPushButton::clicked, this, msg, [this] { kaydet(); });
    connect(klavyeBtn, &QPushButton::clicked, this, [this] { ScreenKeyboard::openFree(this); });
    ActionGuard::on(tahsilatBtn, &QPushButton::clicked, this, msg, [this] { tahsilat(); });
    ActionGuard::on(odemeBtn, &QPushButton::clicked, this, msg, [this] { odeme(); });
    ActionGuard::on(ekstreBtn, &QPushButton::clicked, this, msg, [this] { ekstre(); });
    ActionGuard::on(satisBtn, &QPushButton::clicked, this, msg, [this] { satisRaporu(); });
    ActionGuard::on(finansBtn, &QPushButton::clicked, this, msg, [this] { tahsilatOdemeRaporu(); });
    // The spreadsheet chooser: export, or import followed by a fresh list.
    ActionGuard::on(excelBtn, &QPushButton::clicked, this, msg, [this] {
        // The import callback may run after this list is gone, so it holds a QPointer and reloads
        // only while the list still exists.
        openCustomerSpreadsheets(m_ctx, this, [self = QPointer<TformAylikOdemeler3>(this)] {
            if (self)
                self->refreshAll();
        });
    });
    ActionGuard::on(silBtn, &QPushButton::clicked, this, msg, [this] { cariSil(); });
    connect(kapatBtn, &QPushButton::clicked, this, &QDialog::close);

    // With no screen, a 1024 by 768 area is assumed; the window takes that area less 16 by 40.
    const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(avail.width() - 16, avail.height() - 40);
}

void TformAylikOdemeler3::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Columns are fitted once the dialog is shown, when the viewports have their real widths.
    fitColumns();
}

bool TformAylikOdemeler3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize
        && (watched == m_customers->viewport() || watched == m_movements->viewport()))
        fitColumns();
    return QDialog::eventFilter(watched, event);
}

void TformAylikOdemeler3::fitColumns()
{
    // The customer grid's two columns take 62.3% and 30.84% of its viewport width.
    const int cw = m_customers->viewport()->width();
    m_customers->setColumnWidth(0, int(cw * 62.3 / 100));
    m_customers->setColumnWidth(1, int(cw * 30.84 / 100));
    const int mw = m_movements->viewport()->width();
    // Each movement column gets its share of the viewport but never less than its header text plus
    // 16 px; e.g. at 1000 px column 0 gets 192 unless its title is wider.
    const double share[] = {19.29, 16.56, 20.07, 13.45, 12.67, 13.25};
    const QFontMetrics fm(m_movements->horizontalHeader()->font());
    for (int c = 0; c < 6; ++c) {
        const int title = fm.horizontalAdvance(m_movementModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
        m_movements->setColumnWidth(c, std::max(int(mw * share[c] / 100), title));
    }
}

std::optional<Customer> TformAylikOdemeler3::current() const
{
    const QModelIndex i = m_customers->currentIndex();
    // With no current index, or a row past the model's count, there is no customer.
    if (!i.isValid() || i.row() >= m_customerModel->rowCount())
        return std::nullopt;
    return m_customerModel->customer(i.row());
}

void TformAylikOdemeler3::selectCustomer(qint64 no)
{
    // A number that is not in the list leaves the selection as it is, but currentChanged still
    // refreshes.
    const int row = m_customerModel->rowOf(no);
    if (row >= 0)
        m_customers->selectRow(row);
    currentChanged();
}

void TformAylikOdemeler3::currentChanged()
{
    const auto c = current();
    // The name field shows the chosen customer unless the user is typing in it, and the blocker
    // keeps this write from starting a new search.
    if (c && !m_searchName->hasFocus()) {
        const QSignalBlocker block(m_searchName);
        m_searchName->setText(c->name);
    }
    refreshBalance();
    // No customer maps to 0, so an empty list still gets a movement query, for number 0.
    const qint64 no = c ? c->no : 0;
    if (no != m_shownNo) {
        m_shownNo = no;
        m_movementModel->setQuery({no, {}, {}, true});
    }
}

void TformAylikOdemeler3::refreshBalance()
{
    const auto c = current();
    // No customer, or one the session no longer finds, leaves the balance label empty.
    const auto fresh = c ? m_session.fresh(c->no) : std::nullopt;
    m_balance->setText(fresh ? fresh->balance.toText() : QString());
}

void TformAylikOdemeler3::refreshAll()
{
    // The current customer is taken before the reload and found again by number afterwards; -1
    // makes the movements reload even when it is the same customer.
    const auto c = current();
    m_customerModel->reload();
    m_shownNo = -1;
    if (c)
        selectCustomer(c->no);
    else
        currentChanged();
}

void TformAylikOdemeler3::temizle()
{
    {
        // Signals are blocked while clearing so the text handlers don't run searches of their own;
        // the inner scope ends the blocking before the list is reset.
        const QSignalBlocker b1(m_searchName), b2(m_searchPhone);
        m_searchName->clear();
        m_searchPhone->clear();
    }
    m_customerModel->setQuery(CustomerListModel::Query::All);
    if (m_customerModel->rowCount() > 0)
        m_customers->selectRow(0);
    currentChanged();
}

std::optional<Customer> TformAylikOdemeler3::needCustomer()
{
    // An empty list gives no customer even if the view still holds an index, and tell shows
    // whatever FinanceSession reports for that case.
    const auto c = m_customerModel->rowCount() > 0 ? current() : std::nullopt;
    tell(FinanceSession::needCustomer(c));
    return c;
}

void TformAylikOdemeler3::openChild(QWidget* w)
{
    // This window stays disabled until the child is destroyed; then it is enabled again and
    // reloaded, so anything the child changed appears here.
    setEnabled(false);
    connect(w, &QObject::destroyed, this, [this] {
        setEnabled(true);
        refreshAll();
    });
    WindowStacking::keepAbove(w, this);
    w->show();
    w->raise();
    w->activateWindow();
}

void TformAylikOdemeler3::tahsilat()
{
    const auto c = needCustomer();
    if (!c)
        return;
    // While an earlier collection window still exists, it is raised and no second one opens.
    if (m_collection) {
        m_collection->raise();
        return;
    }
    auto* w = TFormTahsilat3::forCustomer(m_ctx, c->no);
    m_collection = w;
    openChild(w);
}

void TformAylikOdemeler3::odeme()
{
    const auto c = needCustomer();
    if (!c)
        return;
    if (m_payment) {
        m_payment->raise();
        return;
    }
    auto* w = TFormOdeme3::forCustomer(m_ctx, c->no);
    m_payment = w;
    openChild(w);
}

void TformAylikOdemeler3::ekstre()
{
    const auto c = needCustomer();
    if (!c)
        return;
    if (m_statement) {
        m_statement->raise();
        return;
    }
    auto* w = new TFormCariHesapEkstresi3(m_ctx, c->no);
    m_statement = w;
    openChild(w);
}

void TformAylikOdemeler3::satisRaporu()
{
    const auto c = needCustomer();
    if (!c)
        return;
    // The report goes to the context's print sink, and its outcome is shown.
    tell(m_session.salesReport(*c, m_ctx.printSink));
}

void TformAylikOdemeler3::tahsilatOdemeRaporu()
{
    const auto c = needCustomer();
    if (!c)
        return;
    tell(m_session.financeReport(*c, m_ctx.printSink));
}

void TformAylikOdemeler3::cariSil()
{
    // The deletion body runs only through RightsGate for the DeleteCustomer right.
    RightsGate::run(m_ctx, this, Rights::Action::DeleteCustomer, [&] {
        const auto c = needCustomer();
        if (!c)
            return;
        // The result of askRemove is either a refusal or a question. tell shows it and returns the
        // answer: a refusal ends here, a no keeps the customer and a yes removes it.
        const auto ask = m_session.askRemove(*c);
        const bool yes = tell(ask);
        if (ask.isRefused())
            return;
        if (yes) {
            m_session.remove(*c);
            TransientNotice::show(this, QStringLiteral("%1 silindi.").arg(c->name));
            m_customerModel->reload();
            if (m_customerModel->rowCount() > 0)
                m_customers->selectRow(0);
            // -1 makes the movement grid reload for whichever customer is now first.
            m_shownNo = -1;
            currentChanged();
        }
        // After any answer other than a refusal, focus goes back to the name search.
        m_searchName->setFocus();
    });
}

void TformAylikOdemeler3::yeniCari()
{
    m_name->clear();
    m_address->clear();
    m_note->clear();
    m_phone->setText(Phone::EmptyField);
    m_save->setText(QStringLiteral("Kaydet"));
    // An m_editingNo of 0 means the next Kaydet adds a new customer.
    m_editingNo = 0;
    m_name->setFocus();
}

void TformAylikOdemeler3::cariDuzenle()
{
    const auto c = current();
    if (!c)
        return;
    // The form is filled from a fresh read of the customer and falls back to the list's copy; a
    // nonzero m_editingNo turns Kaydet into an update.
    const auto fresh = m_session.fresh(c->no).value_or(*c);
    m_name->setText(fresh.name);
    m_phone->setText(fresh.phone);
    m_address->setText(fresh.address);
    m_note->setText(fresh.note);
    m_editingNo = fresh.no;
    m_save->setText(QStringLiteral("Güncelle"));
}

void TformAylikOdemeler3::kaydet()
{
    refreshBalance();
    const Customers::CustomerForm form{m_name->text(), m_phone->text(), m_address->text(), m_note->text()};
    // When tell returns false the save did not go through, and the form keeps what was typed.
    if (!tell(m_session.save(m_editingNo, form)))
        return;
    // An update reloads the list and stays on the same customer; an add goes on to select the new
    // one.
    if (m_editingNo) {
        refreshAll();
        return;
    }
    TransientNotice::show(this, QStringLiteral("%1 eklendi.").arg(form.name));
    m_customerModel->reload();
    m_shownNo = -1;
    // The new customer is found by the number the session gives for its last add, and -1 makes
    // sure that customer's movements load.
    selectCustomer(m_session.addedNo());
}

void TformAylikOdemeler3::setBlacklisted(bool on)
{
    const auto c = current();
    if (!c)
        return;
    // The user has to confirm the blacklist change before it is written.
    if (!tell(FinanceSession::askBlacklist(on)))
        return;
    m_session.setBlacklisted(*c, on);
    refreshAll();
}

void TformAylikOdemeler3::retroReceipt(int row)
{
    // Rows outside the movement model are ignored.
    if (row < 0 || row >= m_movementModel->rowCount())
        return;
    tell(m_session.retroReceipt(m_ctx.settings, m_ctx.printSink, m_movementModel->movement(row)));
}

bool TformAylikOdemeler3::tell(const FinanceSession::Result& o)
{
    // A result that points at the phone field moves focus there; for any other field the focus
    // stays where it is.
    return showOutcome(m_ctx.messages, o, [this](FinanceField f) {
        if (f == FinanceField::Phone)
            m_phone->setFocus();
    });
}

void TformAylikOdemeler3::customerMenuAt(const QPoint& viewportPos)
{
    const QModelIndex i = m_customers->indexAt(viewportPos);
    if (!i.isValid())
        return;
    // The row under the press becomes current first, so every menu action works on that customer.
    m_customers->selectRow(i.row());
    TouchMenu menu(this);
    QAction* on = menu.addAction(QStringLiteral("Kara Listeye Al"));
    QAction* off = menu.addAction(QStringLiteral("Kara Listeden Çıkar"));
    QAction* edit = menu.addAction(QStringLiteral("Cari Düzenle"));
    QAction* chosen = menu.exec(m_customers->viewport()->mapToGlobal(viewportPos));
    // A dismissed menu returns null, which matches none of the actions, so nothing runs.
    ActionGuard::run(m_ctx.messages, [&] {
        if (chosen == on)
            setBlacklisted(true);
        else if (chosen == off)
            setBlacklisted(false);
        else if (chosen == edit)
            cariDuzenle();
    });
}

void TformAylikOdemeler3::movementMenuAt(const QPoint& viewportPos)
{
    const QModelIndex i = m_movements->indexAt(viewportPos);
    if (!i.isValid())
        return;
    // The pressed row is selected, and its index is kept so the reprint uses that movement.
    m_movements->selectRow(i.row());
    TouchMenu menu(this);
    QAction* retro = menu.addAction(QStringLiteral("Fiş'i Tekrar Yazdır"));
    if (menu.exec(m_movements->viewport()->mapToGlobal(viewportPos)) == retro)
        ActionGuard::run(m_ctx.messages, [&] { retroReceipt(i.row()); });
}
