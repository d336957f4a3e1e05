/*
 * The order search dialog. It builds three search fields, rows of amount and date filters, the
 * order grid and a row of actions, and it keeps a single OrderSelection in m_selection.
 * setSelection is the only path to the grid: it stores the selection, hands it with the database
 * to the model and selects the first row. An Enter search starts a fresh selection over all
 * stages, while the amount and date buttons derive a new one from the current selection. Export
 * and report read the orders of m_selection again, and SMS goes through the OrderLifecycle member
 * built from the same database and sender.
 */
#include "TFormSiparisArama.h"

#include "OrderTouch.h"
#include "common/AmountLimits.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "orders/OrderSearch.h"
#include "orders/OrderTexts.h"
#include "report/PrintSink.h"
#include "sheet/FileOpener.h"
#include "sheet/SheetExport.h"
#include "sheet/SheetWriter.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/AmountEdit.h"
#include "widgets/BusyCursor.h"
#include "widgets/OutcomeView.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// This is the screen width the layout was sized for; screenScale measures the real screen against
// it.
constexpr int DesignWidth = 1024;

} // namespace

TFormSiparisArama::TFormSiparisArama(AppContext& ctx, OrderSmsSender* sms, FileOpener* opener, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_opener(opener), m_life(ctx.db, sms)
{
    // Without an injected opener the dialog owns a desktop one. m_ownOpener keeps it alive for as
    // long as m_opener points at it.
    if (!m_opener) {
        m_ownOpener = std::make_unique<DesktopFileOpener>();
        m_opener = m_ownOpener.get();
    }
    setObjectName(QStringLiteral("TFormSiparisArama"));
    setWindowTitle(QStringLiteral("SİPARİŞ ARAMA"));
    // A resizable tool window.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // The parent's screen is measured when there is a parent, because this dialog is not shown
    // yet.
    m_scale = TouchStyle::screenScale(parent ? parent : this, DesignWidth, OrderTouch::ScaleLimits);
    // The font scale is capped at 1.5, with 12 pt as the floor.
    setStyleSheet(TouchStyle::windowSheet(TouchStyle::pointSize(std::min(m_scale, 1.5), 12)));
    // build must come first: setSelection uses m_model and m_grid, and fitToScreen uses m_scale.
    build();
    setSelection(OrderSelection::all(OrderStage::All));
    fitToScreen();
}

TFormSiparisArama::~TFormSiparisArama() = default;

void TFormSiparisArama::build()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 8, 10, 8);
    main->setSpacing(6);

    // The lambda fixes the height and parent, so the search fields differ only by caption, name
    // and stretch. The name field gets a stretch of 4 against 2 for the others.
    auto labelled = [&](QBoxLayout* row, const QString& label, const QString& name, int stretch) {
        return OrderTouch::labelledField(row, label, name, stretch, TouchField, this);
    };

    // Searches (Enter).
    auto* searches = new QHBoxLayout;
    m_fisNo = labelled(searches, QStringLiteral("Fiş No"), QStringLiteral("EditFisNo"), 2);
    m_musteriAdi = labelled(searches, QStringLiteral("Müşteri Adı Soyadı"), QStringLiteral("EditMusteriAdi"), 4);
    m_telefon = labelled(searches, QStringLiteral("Telefon"), QStringLiteral("EditTelefon"), 2);
    // The receipt number and phone fields accept digits only.
    m_fisNo->setValidator(new OrderTouch::DigitsValidator(m_fisNo));
    m_telefon->setValidator(new OrderTouch::DigitsValidator(m_telefon));
    main->addLayout(searches);

    // Filters of the current list: amounts, then dates.
    auto* amounts = new QHBoxLayout;
    m_baslangic = new AmountEdit(this);
    m_bitis = new AmountEdit(this);
    // The AmountEdits are created here and passed in, so the helper only captions, names and sizes
    // them. Stretch 0 keeps them at their width.
    OrderTouch::labelledField(amounts, QStringLiteral("Başlangıç"), QStringLiteral("EditBaslangic"), 0, TouchField, this,
                              m_baslangic);
    OrderTouch::labelledField(amounts, QStringLiteral("Bitiş"), QStringLiteral("EditBitis"), 0, TouchField, this, m_bitis);
    for (AmountEdit* e : {m_baslangic, m_bitis}) {
        e->setMaxWholeDigits(AmountLimits::AmountDigits);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The maximum width follows the screen scale: 150 px at 1.0, 180 px at 1.2.
        e->setMaximumWidth(int(150 * m_scale));
    }
    auto* miktarAra = TouchStyle::keyButton(QStringLiteral("Miktar Ara"), QStringLiteral("ButonMiktarAra"),
                                            ButtonRole::Navigation, this);
    auto* tutarAra = TouchStyle::keyButton(QStringLiteral("Tutar Ara"), QStringLiteral("ButonTutarAra"),
                                           ButtonRole::Navigation, this);
    auto* temizle = TouchStyle::keyButton(QStringLiteral("Filtrlemeyi Temizle"), QStringLiteral("ButonFiltreTemizle"),
                                          ButtonRole::Navigation, this);
    // The buttons are bottom-aligned so they line up with the fields, not with the captions above
    // them.
    amounts->addWidget(miktarAra, 0, Qt::AlignBottom);
    amounts->addWidget(tutarAra, 0, Qt::AlignBottom);
    amounts->addStretch(1);
    amounts->addWidget(temizle, 0, Qt::AlignBottom);
    main->addLayout(amounts);

    auto* dates = new QHBoxLayout;
    m_tarihBas = OrderTouch::labelledDate(dates, QStringLiteral("Başlangıç"), QStringLiteral("DateBaslangic"), m_scale,
                                          this);
    m_tarihBit = OrderTouch::labelledDate(dates, QStringLiteral("Bitiş"), QStringLiteral("DateBitis"), m_scale, this);
    auto* teslimatAra = TouchStyle::keyButton(QStringLiteral("Telimat Tarihi Ara"),
                                              QStringLiteral("ButonTeslimatTarihiAra"), ButtonRole::Navigation, this);
    auto* verilisAra = TouchStyle::keyButton(QStringLiteral("Veriliş Tarihi Ara"), QStringLiteral("ButonVerilisTarihiAra"),
                                             ButtonRole::Navigation, this);
    dates->addWidget(teslimatAra, 0, Qt::AlignBottom);
    dates->addWidget(verilisAra, 0, Qt::AlignBottom);
    dates->addStretch(1);
    main->addLayout(dates);

    // The list.
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GridSiparisler"));
    TouchStyle::setupGrid(m_grid);
    // The columns are listed in display order, and the indices given to fitColumns below count in
    // this order.
    m_model = new OrderTableModel({OrderColumn::HizmetNo, OrderColumn::MusteriAdi, OrderColumn::MusteriTelefon,
                                   OrderColumn::FindikMiktari, OrderColumn::TeslimatTarihi,
                                   OrderColumn::VerilisTarihi, OrderColumn::Tutar, OrderColumn::SiparisNotu},
                                  OrderTableModel::Titles::Named, this);
    m_grid->setModel(m_model);
    // Index 1 is the customer name and 7 the note. Because a note column is given, only the note
    // stretches and the name keeps its content width.
    OrderTouch::fitColumns(m_grid, 1, 7); // the name before the note
    main->addWidget(m_grid, 1);

    // Actions.
    auto* actions = new QHBoxLayout;
    // "\r\n" puts the caption on two lines.
    auto* sms = TouchStyle::keyButton(QStringLiteral("SEÇİLİ\r\nSMS GÖNDER"), QStringLiteral("ButonSeciliSMS"),
                                      ButtonRole::Payment, this);
    auto* excel = TouchStyle::keyButton(QStringLiteral("EXCEL'E\r\nAKTAR"), QStringLiteral("ButonExcel"),
                                        ButtonRole::Navigation, this);
    auto* rapor = TouchStyle::keyButton(QStringLiteral("RAPOR\r\nÇIKTISI"), QStringLiteral("ButonRapor"),
                                        ButtonRole::Navigation, this);
    m_btnTopluSms = TouchStyle::keyButton(QStringLiteral("FİŞ NO'YA GÖRE\r\nTOPLU SMS GÖNDER"),
                                          QStringLiteral("ButonTopluSMS"), ButtonRole::Payment, this);
    // The button stays disabled until setBulkSmsOpener supplies a callable.
    m_btnTopluSms->setEnabled(false);
    auto* kapat = TouchStyle::keyButton(QStringLiteral("KAPAT"), QStringLiteral("ButonKapat"),
                                        ButtonRole::Navigation, this);
    for (QPushButton* b : {sms, excel, rapor, m_btnTopluSms})
        actions->addWidget(b, 1);
    actions->addWidget(kapat, 1);
    main->addLayout(actions);

    // Handlers.
    const QList<QPair<QLineEdit*, OrderSelection::Search>> fields{{m_fisNo, OrderSelection::Search::ReceiptNo},
                                                                 {m_musteriAdi, OrderSelection::Search::Name},
                                                                 {m_telefon, OrderSelection::Search::Phone}};
    // Each field is bound to its search kind. The lambdas copy edit and kind through
    // init-captures, because structured bindings cannot be captured directly.
    for (const auto& [edit, kind] : fields) {
        ActionGuard::on(edit, &QLineEdit::returnPressed, this, m_ctx.messages,
                        [this, edit = edit, kind = kind] { search(edit, kind); });
        ActionGuard::on(edit, &QLineEdit::textEdited, this, m_ctx.messages, [this, edit = edit] {
            // Only the name field is forced to upper case.
            if (edit == m_musteriAdi)
                OrderTouch::keepUpperCase(edit);
            // Emptying the field shows the whole list again.
            if (edit->text().trimmed().isEmpty()) {
                // The whole list comes back and focus stays in the field being typed in.
                clearFilter();
                edit->setFocus();
            }
        });
    }
    // false derives the selection with withAmounts (quantity), and true with withTutar (amount).
    ActionGuard::on(miktarAra, &QPushButton::clicked, this, m_ctx.messages, [this] { filterBy(false); });
    ActionGuard::on(tutarAra, &QPushButton::clicked, this, m_ctx.messages, [this] { filterBy(true); });
    ActionGuard::on(teslimatAra, &QPushButton::clicked, this, m_ctx.messages, [this] {
        // Both date buttons read the same two date edits; only the date field differs, Delivery
        // here and Intake below.
        setSelection(m_selection.withDates(OrderSelection::DateField::Delivery, m_tarihBas->date(),
                                           m_tarihBit->date()));
    });
    ActionGuard::on(verilisAra, &QPushButton::clicked, this, m_ctx.messages, [this] {
        setSelection(m_selection.withDates(OrderSelection::DateField::Intake, m_tarihBas->date(), m_tarihBit->date()));
    });
    ActionGuard::on(temizle, &QPushButton::clicked, this, m_ctx.messages, [this] { clearFilter(); });
    ActionGuard::on(sms, &QPushButton::clicked, this, m_ctx.messages, [this] { sendSelected(); });
    ActionGuard::on(excel, &QPushButton::clicked, this, m_ctx.messages, [this] { exportSheet(); });
    ActionGuard::on(rapor, &QPushButton::clicked, this, m_ctx.messages, [this] { showReport(); });
    // The callable is checked again at click time, since it may be empty.
    ActionGuard::on(m_btnTopluSms, &QPushButton::clicked, this, m_ctx.messages, [this] {
        if (m_bulkSms)
            m_bulkSms(this);
    });
    // Closing is connected directly, without ActionGuard.
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);
}

void TFormSiparisArama::fitToScreen()
{
    // The 1180×760 design size grows with the scale up to 1.4; scale 1.2 asks for 1416×912.
    // placeCentred then clamps it to the screen, and the window stays resizable.
    OrderTouch::placeCentred(this, QSize(int(1180 * std::min(m_scale, 1.4)), int(760 * std::min(m_scale, 1.4))), false);
}

void TFormSiparisArama::setBulkSmsOpener(std::function<void(QWidget*)> open)
{
    m_bulkSms = std::move(open);
    // The button is enabled only while a non-empty callable is held; passing an empty function
    // disables it again.
    m_btnTopluSms->setEnabled(bool(m_bulkSms));
}

const ServiceOrder* TFormSiparisArama::currentOrder() const
{
    // With no current index the row is -1, so at() returns null.
    return m_model->at(m_grid->currentIndex().row());
}

QList<int> TFormSiparisArama::listedNumbers() const
{
    return m_model->numbers();
}

void TFormSiparisArama::setSelection(const OrderSelection& s)
{
    m_selection = s;
    m_model->setSelection(m_ctx.db, s);
    // The first row becomes current only when the selection found orders.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void TFormSiparisArama::search(QLineEdit* field, OrderSelection::Search kind)
{
    // Enter in an empty field (or one of blanks) only keeps the focus.
    if (field->text().trimmed().isEmpty()) {
        field->setFocus();
        return;
    }
    setSelection(OrderSelection::bySearch(OrderStage::All, kind, field->text()));
}

void TFormSiparisArama::clearFilter()
{
    setSelection(OrderSelection::all(OrderStage::All));
}

void TFormSiparisArama::filterBy(bool tutar)
{
    // range returns either a Range or a refusal text.
    const auto r = OrderSearch::range(m_baslangic->value(), m_bitis->value());
    if (const QString* refusal = std::get_if<QString>(&r)) {
        // The list stays as it is.
        m_ctx.messages.info(*refusal, QString(), Messages::Icon::Warning);
        m_baslangic->setFocus();
        return;
    }
    // std::get cannot fail here, because the refusal alternative was handled above.
    const auto& range = std::get<OrderSearch::Range>(r);
    // Filters derive from m_selection, so they narrow the current search; a new filter replaces
    // the previous one rather than adding to it.
    setSelection(tutar ? m_selection.withTutar(range.from, range.to) : m_selection.withAmounts(range.from, range.to));
}

void TFormSiparisArama::sendSelected()
{
    if (const ServiceOrder* o = currentOrder()) {
        // The lambda captures by reference, so the number is copied into a local that outlives the
        // askThenRun call.
        const int n = o->hizmetNo;
        askThenRun(m_ctx.messages, [&](bool yes) { return m_life.sendReadyFromSearch(n, yes); });
    }
    // Focus returns to the receipt number field whether or not an order was current.
    m_fisNo->setFocus();
}

void TFormSiparisArama::exportSheet()
{
    // An empty list gives a message instead of an empty spreadsheet.
    if (m_model->rowCount() == 0) {
        m_ctx.messages.info(OrderTexts::NothingToExport);
        return;
    }
    SheetWriter sheet(QStringLiteral("Sipariş Arama"), SheetWriter::Mode::Streaming);
    {
        // The busy cursor covers only the database read, so it is gone before the file is saved
        // and opened.
        BusyCursor busy(this);
        OrderSearch::writeSheet(m_ctx.db, m_selection, sheet);
    }
    showOutcome(m_ctx.messages, SheetExport::saveAndOpen(sheet, *m_opener).outcome);
}

void TFormSiparisArama::showReport()
{
    std::unique_ptr<QTextDocument> doc;
    {
        // The busy cursor covers only building the report, so it is restored before the preview
        // opens.
        BusyCursor busy(this);
        doc = OrderSearch::report(m_ctx.db, m_selection);
    }
    m_ctx.printSink.preview(*doc, QString());
}
