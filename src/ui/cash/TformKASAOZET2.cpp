/*
 * Shows a period's cash summary in three tabs, sales, production and closed days, with a corner
 * button that opens the day close. Sales and production each get a column of date pickers and
 * preset buttons; recalculating sums the figures for the picked period, writes them into labels
 * looked up by object name in m_figures, marks that tab's inner lists stale and reads only the
 * visible one. The other lists are read when their tab is chosen, through reader lambdas that the
 * LazyListModel calls with a page size and an offset. The models must exist before the tabs are
 * built, and the tabs before the pickers are set.
 */
#include "TformKASAOZET2.h"
#include "CashChartPage.h"
#include "cash/CashCharts.h"

#include "TFormGunSonu.h"
#include "cash/CashTexts.h"
#include "cash/DayCloseTexts.h"
#include "common/Clock.h"
#include "AppContext.h"
#include "orders/OrderModels.h"
#include "report/PrintSink.h"
#include "report/ReportEngine.h"
#include "settings/SettingsStore.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/FitLabel.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/WindowStacking.h"

#include <QDateEdit>
#include <optional>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Page size for every list except the closed days; each reader lambda receives it as its limit.
constexpr int PageSize = 100;
// Page size of the closed-days model only.
constexpr int ClosedDaysPage = 25;

// Gives empty text for an invalid date or time, so a row without one shows a blank cell.
QString moment(const QDateTime& t, const char* format)
{
    return t.isValid() ? t.toString(QString::fromLatin1(format)) : QString();
}

// Builds a named table view over a model that this window owns; the models are parented to the
// window, not to the view.
QTableView* grid(const char* name, QAbstractItemModel* model)
{
    auto* g = new QTableView;
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(model);
    // Touch styling first, so the header setting below overrides whatever the shared grid setup
    // chose.
    TouchStyle::setupGrid(g);
    // The grids share the window with their neighbours: a stretched last
    // column would be squeezed under its amounts; it keeps its width and
    // the grid scrolls instead.
    g->horizontalHeader()->setStretchLastSection(false);
    return g;
}

// Wraps one widget in a titled group box. The box's layout reparents the widget, so the box owns
// it from here on.
QGroupBox* box(const QString& title, QWidget* content)
{
    auto* b = new QGroupBox(title);
    auto* l = new QVBoxLayout(b);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(content);
    return b;
}

// An order list: number, customer, amount, money, discount, dates, note.
const QList<OrderColumn> OrderListColumns{OrderColumn::HizmetNo, OrderColumn::MusteriAdi, OrderColumn::FindikMiktari,
                                          OrderColumn::Tutar,    OrderColumn::Indirim,    OrderColumn::Tarih,
                                          OrderColumn::VerilisTarihi, OrderColumn::SiparisNotu};

} // namespace

// The order of steps matters. Models first, because the build functions hand them to grid(). Tabs
// next, because buildPeriodColumn writes the four date-picker members. Only then dates and the
// first recalculation.
TformKASAOZET2::TformKASAOZET2(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TformKASAOZET2"));
    setWindowTitle(CashTexts::WindowTitle);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pencere", true);
    const double scale = TouchStyle::screenScale(this);
    // The base font size is 11, scaled and rounded, but never below 11. A scale of 1.5 gives
    // int(17.0) = 17; a scale of 0.8 gives int(9.3) = 9, which is raised to 11.
    setStyleSheet(TouchStyle::windowSheet(qMax(11, int(11 * scale + 0.5))));

    // Each column pairs a title with a getter on the row. Money values are turned to text here, so
    // the grid shows them already formatted.
    m_saleModel = new LazyListModel<SaleHeaderRow>(
        {{QStringLiteral("Satış No"), [](const SaleHeaderRow& r) { return QVariant(r.satisNo); }},
         {QStringLiteral("Müşteri No"), [](const SaleHeaderRow& r) { return QVariant(r.musteriNo); }},
         {QStringLiteral("Toplam Tutar"), [](const SaleHeaderRow& r) { return QVariant(r.toplamTutar.toText()); }, true},
         {QStringLiteral("İndirim"), [](const SaleHeaderRow& r) { return QVariant(r.kazanc.toText()); }, true},
         {QStringLiteral("Saat"), [](const SaleHeaderRow& r) { return QVariant(r.satisSaati); }}},
        PageSize, this);
    m_saleLineModel = new LazyListModel<SoldLineRow>(
        {{QStringLiteral("Ürün No"), [](const SoldLineRow& r) { return QVariant(r.urunNo); }},
         {QStringLiteral("Ürün Adı"), [](const SoldLineRow& r) { return QVariant(r.urunAdi); }},
         {QStringLiteral("Adet"), [](const SoldLineRow& r) { return QVariant(r.birimAdedi.toPlainText()); }, true},
         {QStringLiteral("Tutar"), [](const SoldLineRow& r) { return QVariant(r.urunSatisTutari.toText()); }, true}},
        PageSize, this);
    m_financeModel = new LazyListModel<FinanceRow>(
        {{QStringLiteral("Tarih"), [](const FinanceRow& r) { return QVariant(moment(r.tarih, "dd.MM.yyyy")); }},
         {QStringLiteral("Saat"), [](const FinanceRow& r) { return QVariant(moment(r.saat, "HH:mm")); }},
         {QStringLiteral("Müşteri Adı"), [](const FinanceRow& r) { return QVariant(r.musteriAdi); }},
         {QStringLiteral("İşlem Tipi"), [](const FinanceRow& r) { return QVariant(r.islemTipi); }},
         {QStringLiteral("Tahsilat"), [](const FinanceRow& r) { return QVariant(r.tahsilat.toText()); }, true},
         {QStringLiteral("Ödeme"), [](const FinanceRow& r) { return QVariant(r.odeme.toText()); }, true},
         {QStringLiteral("Açıklama"), [](const FinanceRow& r) { return QVariant(r.aciklama); }},
         {QStringLiteral("İndirim"), [](const FinanceRow& r) { return QVariant(r.indirim.toText()); }, true}},
        PageSize, this);
    m_returnModel = new LazyListModel<ReturnRow>(
        {{QStringLiteral("Müşteri No"), [](const ReturnRow& r) { return QVariant(r.musteriNo); }},
         {QStringLiteral("Ürün Adı"), [](const ReturnRow& r) { return QVariant(r.urunAdi); }},
         {QStringLiteral("Adet"), [](const ReturnRow& r) { return QVariant(r.alisAdedi); }, true},
         {QStringLiteral("Tutar"), [](const ReturnRow& r) { return QVariant(r.tutar.toText()); }, true}},
        PageSize, this);
    // Each of the three order grids gets its own pair of models. buildProductionTab reads g.orders
    // and g.lines, so they must exist before it runs.
    for (OrderGrid& g : m_orderGrids) {
        g.orders = new OrderTableModel(OrderListColumns, OrderTableModel::Titles::Readable, this);
        g.lines = new OrderLinesModel(this);
    }

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(6);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("sayfalar"));
    tabs->addTab(buildSalesTab(), QStringLiteral("Satış"));
    tabs->addTab(buildProductionTab(), QStringLiteral("Üretim"));
    tabs->addTab(buildClosedDaysTab(), QStringLiteral("Gün Sonları"));
    auto* dayClose = new TouchButton(DayCloseTexts::ButtonCaption, nullptr, ButtonRole::Confirm);
    dayClose->setObjectName(QStringLiteral("btnGunSonu"));
    // The corner button sits beside the tabs, so a day can be closed from any tab.
    ActionGuard::on(dayClose, &QPushButton::clicked, this, m_ctx.messages, [this] { openDayClose(); });
    tabs->setCornerWidget(dayClose, Qt::TopRightCorner);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // Index 2 is the third addTab above, "Gün Sonları". Its list is read only when the tab is
        // shown, and read again each time it is shown.
        if (tab == 2)
            ActionGuard::run(m_ctx.messages, [this] { loadClosedDays(); });
    });
    v->addWidget(tabs, 1);

    // Both tabs start on today.
    const QDate today = Clock::today();
    // The pickers exist only after the tabs are built. Setting their dates does not recalculate by
    // itself, so both tabs are recalculated explicitly below.
    for (QDateEdit* d : {m_salesFrom, m_salesTo, m_prodFrom, m_prodTo})
        d->setDate(today);
    // Sales and production are recalculated in separate guarded calls.
    ActionGuard::run(m_ctx.messages, [this] { recalculateSales(); });
    ActionGuard::run(m_ctx.messages, [this] { recalculateProduction(); });

    const QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen, a 1024×768 area is assumed.
    const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // Within the screen, its frame included.
    resize(qMin(avail.width() - 8, qRound(1280 * scale)), qMin(avail.height() - 40, qRound(860 * scale)));
}

// Builds the closed-days list with its print and close buttons. The model gets no reader here;
// loadClosedDays sets one when the tab is shown.
QWidget* TformKASAOZET2::buildClosedDaysTab()
{
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    m_closedModel = new LazyListModel<ClosedDay>(
        {{QStringLiteral("Rapor No"), [](const ClosedDay& d) { return QVariant(d.no); }},
         {QStringLiteral("Başlangıç"), [format](const ClosedDay& d) { return QVariant(d.from.toString(format)); }},
         {QStringLiteral("Bitiş"), [format](const ClosedDay& d) { return QVariant(d.to.toString(format)); }},
         {QStringLiteral("Kullanıcı"), [](const ClosedDay& d) { return QVariant(d.operatorName); }},
         {QStringLiteral("Beklenen"), [](const ClosedDay& d) { return QVariant(d.expected.toText()); }, true},
         {QStringLiteral("Sayılan"), [](const ClosedDay& d) { return QVariant(d.counted.toText()); }, true},
         {QStringLiteral("Fark"),
          [](const ClosedDay& d) {
              // The difference is shown as an amount without its sign; the word from
              // differenceWord tells the direction instead. For example, −12.50 shows as 12.50
              // followed by that word. A zero difference shows only the amount.
              const Money shown = d.difference < Money() ? -d.difference : d.difference;
              return QVariant(d.difference.isZero() ? shown.toText()
                                                    : shown.toText() + QLatin1Char(' ') + DayClose::differenceWord(d.difference));
          },
          true},
         {QStringLiteral("Durum"),
          [](const ClosedDay& d) {
              // Stays blank unless changedLater holds a value. When it does, that value is shown
              // after the "changed later" caption.
              return QVariant(d.changedLater ? DayCloseTexts::ChangedLater + QStringLiteral(": ") + d.changedLater->toText()
                                             : QString());
          }}},
        // Each listed day is summed again for its late changes: a short page.
        ClosedDaysPage, this);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabGunSonlari"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    // loadClosedDays and reprintClosedDay both read the current row through this view.
    m_closedView = grid("gridGunSonlari", m_closedModel);
    v->addWidget(m_closedView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* roll = new TouchButton(QStringLiteral("FİŞ YAZDIR"), nullptr, ButtonRole::Confirm);
    roll->setObjectName(QStringLiteral("btnGunSonuYazdir"));
    ActionGuard::on(roll, &QPushButton::clicked, this, m_ctx.messages, [this] { reprintClosedDay(false); });
    auto* a4 = new TouchButton(QStringLiteral("A4 RAPOR"), nullptr, ButtonRole::Confirm);
    a4->setObjectName(QStringLiteral("btnGunSonuA4"));
    ActionGuard::on(a4, &QPushButton::clicked, this, m_ctx.messages, [this] { reprintClosedDay(true); });
    auto* close = new TouchButton(QStringLiteral("KAPAT"), nullptr, ButtonRole::Navigation);
    close->setObjectName(QStringLiteral("btnKapatGunSonlari"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    for (TouchButton* b : {roll, a4, close}) {
        // All three buttons get the same scaled minimum width, 150 at scale 1.
        b->setMinimumWidth(qRound(150 * TouchStyle::screenScale(this)));
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    return page;
}

// Replacing the reader makes the model read from the first page again. The lambda keeps a
// reference to the context's database, so that database must outlive the model. A new DayClose is
// made for each page read.
void TformKASAOZET2::loadClosedDays()
{
    Database& db = m_ctx.db;
    m_closedModel->setReader([&db](int limit, int offset) { return DayClose(db).closedDays(limit, offset); });
    // Selects the first row so that a reprint right after loading has a day to print.
    if (m_closedModel->rowCount() > 0)
        m_closedView->selectRow(0);
}

void TformKASAOZET2::reprintClosedDay(bool a4)
{
    // With no current index, row() is −1. This relies on at() returning null for that row, which
    // leads to the prompt to choose a day.
    const ClosedDay* d = m_closedModel->at(m_closedView->currentIndex().row());
    if (!d) {
        m_ctx.messages.info(DayCloseTexts::ChooseClosedDay);
        return;
    }
    // The number of the selected closed day is handed to TFormGunSonu's static printer; a4 chooses
    // between the receipt printer and the A4 preview.
    TFormGunSonu::printReport(m_ctx, d->no, a4);
}

void TformKASAOZET2::openDayClose()
{
    // Each press creates a new close window with no parent, kept above this one.
    auto* w = new TFormGunSonu(m_ctx);
    WindowStacking::keepAbove(w, this);
    // A close changes the period's sales figures and adds a closed day, so both are read again in
    // one guarded call.
    connect(w, &TFormGunSonu::dayClosed, this, [this] {
        ActionGuard::run(m_ctx.messages, [this] {
            recalculateSales();
            loadClosedDays();
        });
    });
    w->show();
    w->raise();
}

// Registers a right-aligned figure label under its object name. Names must be unique:
// QHash::insert replaces an earlier label with the same name, and the earlier label would then
// never be updated.
QLabel* TformKASAOZET2::figure(const char* name)
{
    auto* l = new FitLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TouchStyle::markLabel(l, "total");
    l->setMinimumWidth(70);
    m_figures.insert(QString::fromLatin1(name), l);
    return l;
}

// Builds one tab's period column. from and to are references to this window's picker members, so
// they are set when the function returns. The suffix keeps object names apart between tabs, e.g.
// "btnBugunSatis" and "btnBugunUretim". sales chooses which recalculation and which print the
// buttons call.
QWidget* TformKASAOZET2::buildPeriodColumn(QDateEdit*& from, QDateEdit*& to, const QString& suffix, bool sales)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    // Captures the layout v by reference, so it may only be called while this function runs.
    auto picker = [&](const QString& caption, const QString& name) {
        auto* l = new QLabel(caption);
        TouchStyle::markLabel(l, "caption");
        v->addWidget(l);
        auto* d = new QDateEdit;
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setMinimumHeight(TouchField);
        v->addWidget(d);
        return d;
    };
    from = picker(QStringLiteral("Başlangıç"), QStringLiteral("dtBaslangic") + suffix);
    to = picker(QStringLiteral("Bitiş"), QStringLiteral("dtBitis") + suffix);
    // The choice between sales and production is made when the button is pressed, using the sales
    // flag captured at build time.
    auto recalc = [this, sales] { sales ? recalculateSales() : recalculateProduction(); };
    const struct {
        const char* caption;
        const char* name;
        CashPeriod::Preset preset;
    } presets[] = {{"Bugün", "btnBugun", CashPeriod::Preset::Bugun},
                   {"Dün", "btnDun", CashPeriod::Preset::Dun},
                   {"Bu Hafta", "btnBuHafta", CashPeriod::Preset::BuHafta},
                   {"Bu Ay", "btnBuAy", CashPeriod::Preset::BuAy},
                   {"Bu Yıl", "btnBuYil", CashPeriod::Preset::BuYil},
                   {"Tüm Zamanlar", "btnTumZamanlar", CashPeriod::Preset::TumZamanlar}};
    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    int i = 0;
    for (const auto& p : presets) {
        auto* b = new TouchButton(QString::fromUtf8(p.caption));
        b->setObjectName(QString::fromLatin1(p.name) + suffix);
        // The lambda outlives this function, so it keeps copies of the picker pointers, which are
        // already set by this point.
        QDateEdit* f = from;
        QDateEdit* t = to;
        const CashPeriod::Preset preset = p.preset;
        ActionGuard::on(b, &QPushButton::clicked, this, m_ctx.messages, [f, t, preset, recalc] {
            // The preset period is worked out at click time from the current day, so the buttons
            // keep following the date while the window stays open.
            const CashPeriod period = CashPeriod::preset(preset, Clock::today());
            f->setDate(period.from);
            t->setDate(period.to);
            recalc();
        });
        // One button per row in a single column.
        buttons->addWidget(b, i, 0);
        ++i;
    }
    v->addLayout(buttons);
    auto* between = new TouchButton(QStringLiteral("İki Tarih \r\nArası"));
    between->setObjectName(QStringLiteral("btnIkiTarihArasi") + suffix);
    // "İki Tarih Arası" only recalculates with the pickers as they are.
    ActionGuard::on(between, &QPushButton::clicked, this, m_ctx.messages, recalc);
    v->addWidget(between);
    v->addStretch(1);
    auto* report = new TouchButton(QStringLiteral("Raporla"), nullptr, ButtonRole::Confirm);
    report->setObjectName(QStringLiteral("btnRaporla") + suffix);
    ActionGuard::on(report, &QPushButton::clicked, this, m_ctx.messages,
                    [this, sales] { sales ? printSales() : printProduction(); });
    // "Raporla" and "KAPAT" side by side under each tab's buttons: the lists
    // keep the whole height and the column fits a 768-pixel screen.
    auto* last = new QHBoxLayout;
    last->setSpacing(4);
    last->addWidget(report);
    auto* close = new TouchButton(QStringLiteral("KAPAT"), nullptr, ButtonRole::Navigation);
    close->setObjectName(QStringLiteral("btnKapat") + suffix);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    last->addWidget(close);
    v->addLayout(last);
    // The column has a fixed width, 200 at scale 1, so the figures and lists take the rest of the
    // tab.
    w->setFixedWidth(qRound(200 * TouchStyle::screenScale(this)));
    return w;
}

// Lays out the sales figures in a grid, with the inner list tabs and a chart tab below it.
QWidget* TformKASAOZET2::buildSalesTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabSatis"));
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(6, 6, 6, 6);
    h->addWidget(buildPeriodColumn(m_salesFrom, m_salesTo, QStringLiteral("Satis"), true));

    auto* right = new QVBoxLayout;
    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(10);
    figures->setVerticalSpacing(2);
    auto caption = [](const QString& text) {
        auto* l = new QLabel(text);
        TouchStyle::markLabel(l, "caption");
        return l;
    };
    auto* ciroCaption = new QLabel(QStringLiteral("Toplam Ciro"));
    TouchStyle::markLabel(ciroCaption, "title");
    // The total turnover sits alone on row 0 in columns 0–1.
    figures->addWidget(ciroCaption, 0, 0);
    figures->addWidget(figure("lblToplamCiro"), 0, 1);
    const struct {
        const char* caption;
        const char* name;
    } left[] = {{"Satış Sayısı :", "lblSatisSayisi"}, {"Satış Kârı :", "lblSatisKari"},
                {"İade :", "lblIade"},                {"İndirim :", "lblIndirim"},
                {"Masraflar :", "lblMasraflar"}},
      middle[] = {{"Nakit Satış :", "lblNakitSatis"},
                  {"Kartlı Satış :", "lblKartliSatis"},
                  {"Borçlu Satış :", "lblBorcluSatis"},
                  {"İnternet Satış :", "lblInternetSatis"}};
    // The left figures fill rows 1–5 in columns 0–1; the middle ones fill rows 1–4 in columns 2–3.
    int row = 1;
    for (const auto& f : left) {
        figures->addWidget(caption(QString::fromUtf8(f.caption)), row, 0);
        figures->addWidget(figure(f.name), row++, 1);
    }
    row = 1;
    for (const auto& f : middle) {
        figures->addWidget(caption(QString::fromUtf8(f.caption)), row, 2);
        figures->addWidget(figure(f.name), row++, 3);
    }
    auto* tahsilat = new QLabel(QStringLiteral("Tahsilat\n(Aldığım)"));
    auto* odeme = new QLabel(QStringLiteral("Ödeme\n(Verdiğim)"));
    for (QLabel* l : {tahsilat, odeme}) {
        TouchStyle::markLabel(l, "title");
        l->setAlignment(Qt::AlignCenter);
    }
    // Each heading spans two columns: collections over columns 4–5, payments over 6–7.
    figures->addWidget(tahsilat, 0, 4, 1, 2);
    figures->addWidget(odeme, 0, 6, 1, 2);
    const char* kinds[] = {"Nakit :", "Kredi Kartı :", "Çek :"};
    const char* inNames[] = {"lblTahsilatNakit", "lblTahsilatKart", "lblTahsilatCek"};
    const char* outNames[] = {"lblOdemeNakit", "lblOdemeKart", "lblOdemeCek"};
    // Row i+1 holds the same kind twice, the amount collected and the amount paid, each with its
    // own caption.
    for (int i = 0; i < 3; ++i) {
        figures->addWidget(caption(QString::fromUtf8(kinds[i])), i + 1, 4);
        figures->addWidget(figure(inNames[i]), i + 1, 5);
        figures->addWidget(caption(QString::fromUtf8(kinds[i])), i + 1, 6);
        figures->addWidget(figure(outNames[i]), i + 1, 7);
    }
    right->addLayout(figures);
    auto* note = new QLabel(CashTexts::TurnoverNote);
    note->setObjectName(QStringLiteral("lblNot"));
    note->setWordWrap(true);
    TouchStyle::markLabel(note, "hint");
    right->addWidget(note);

    auto* lists = new QTabWidget;
    // Kept so that recalculateSales can load whichever inner tab is visible.
    m_salesLists = lists;
    lists->setObjectName(QStringLiteral("satisListeleri"));
    auto* sales = new QSplitter;
    m_saleView = grid("gridSatisFisleri", m_saleModel);
    sales->addWidget(box(QStringLiteral("Satış Fişleri"), m_saleView));
    sales->addWidget(box(QStringLiteral("Satış Fiş Ürünleri"), grid("gridSatisFisUrunleri", m_saleLineModel)));
    // A view creates its selection model only in setModel, so this connection must come after
    // grid().
    connect(m_saleView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ActionGuard::run(m_ctx.messages, [this] { showSaleLines(); }); });
    lists->addTab(sales, QStringLiteral("Satış Fişleri"));
    lists->addTab(grid("gridFinans", m_financeModel), QStringLiteral("Cari/Müşteri Finans"));
    lists->addTab(grid("gridIade", m_returnModel), QStringLiteral("İade Urunler"));
    // The chart tab is added fourth, at index 3. loadSalesList asks showChartTab about a tab
    // before handling list indexes 0–2.
    addChartTab(lists, true);
    connect(lists, &QTabWidget::currentChanged, this,
            [this](int tab) { ActionGuard::run(m_ctx.messages, [this, tab] { loadSalesList(tab); }); });
    right->addWidget(lists, 1);
    h->addLayout(right, 1);
    return page;
}

// Lays out the production counts and amounts, with three order grids and a chart tab below them.
QWidget* TformKASAOZET2::buildProductionTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabUretim"));
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(6, 6, 6, 6);
    h->addWidget(buildPeriodColumn(m_prodFrom, m_prodTo, QStringLiteral("Uretim"), false));

    auto* right = new QVBoxLayout;
    auto* counts = new QGridLayout;
    counts->setHorizontalSpacing(10);
    counts->setVerticalSpacing(2);
    const struct {
        const char* caption;
        const char* name;
    } countFigures[] = {{"Hazırlanan\nFiş Sayısı", "lblHazirlananFis"},
                        {"Teslim Edilecek\nFiş Sayısı", "lblTeslimEdilecekFis"},
                        {"Tamamlanmış\nFiş Sayısı", "lblTamamlanmisFis"}};
    int col = 0;
    // One column per state: the caption on row 0 and the centered count under it on row 1.
    for (const auto& f : countFigures) {
        auto* l = new QLabel(QString::fromUtf8(f.caption));
        TouchStyle::markLabel(l, "caption");
        l->setAlignment(Qt::AlignCenter);
        counts->addWidget(l, 0, col);
        QLabel* value = figure(f.name);
        value->setAlignment(Qt::AlignCenter);
        counts->addWidget(value, 1, col++);
    }
    right->addLayout(counts);
    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(10);
    figures->setVerticalSpacing(2);
    const struct {
        const char* caption;
        const char* name;
    } amounts[] = {{"Hazırlanan Fındık Miktarı :", "lblHazirlananKg"},
                   {"Teslim Edilecek Fındık Miktarı :", "lblTeslimEdilecekKg"},
                   {"Teslim Edilen Fındık Miktarı :", "lblTeslimEdilenKg"},
                   {"Verilen Toplam Fındık Miktarı :", "lblVerilenKg"},
                   {"Teslim Alırken Ödenen Tutar :", "lblTeslimAlirkenOdenen"},
                   {"Teslimde Ödenecek Tutar :", "lblTeslimdeOdenecek"},
                   {"Nakit Ödenen Toplam Tutar :", "lblNakitOdenen"},
                   {"Kart ile Ödenen Toplam Tutar :", "lblKartOdenen"},
                   {"Veresiye Toplam Tutar :", "lblVeresiye"},
                   {"İndirim Toplam Tutar :", "lblIndirimToplam"}};
    int i = 0;
    for (const auto& f : amounts) {
        auto* l = new QLabel(QString::fromUtf8(f.caption));
        TouchStyle::markLabel(l, "caption");
        // Ten amounts in two columns of five: row i % 5, columns (i / 5) * 2 and the one after it.
        // For example, i = 7 lands on row 2, columns 2 and 3.
        figures->addWidget(l, i % 5, (i / 5) * 2);
        figures->addWidget(figure(f.name), i % 5, (i / 5) * 2 + 1);
        ++i;
    }
    right->addLayout(figures);

    auto* lists = new QTabWidget;
    m_orderLists = lists;
    lists->setObjectName(QStringLiteral("uretimListeleri"));
    const struct {
        const char* title;
        const char* grid;
        const char* detail;
    } names[] = {{"Hazırlanan Fişler", "gridHazirlanan", "gridHazirlananDetay"},
                 {"Hazırlanmış Teslim Edilecek Fişler", "gridTeslimEdilecek", "gridTeslimEdilecekDetay"},
                 {"Tamamlanmış Fişler", "gridTamamlanmis", "gridTamamlanmisDetay"}};
    // Grid k, title k and list kind k in loadOrderList must stay in the same order.
    for (int k = 0; k < 3; ++k) {
        OrderGrid& g = m_orderGrids[k];
        auto* split = new QSplitter;
        g.view = grid(names[k].grid, g.orders);
        g.detail = grid(names[k].detail, g.lines);
        split->addWidget(g.view);
        split->addWidget(g.detail);
        // The lines get room for their name and two amounts.
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        // k is captured by value, so each grid's row change shows the lines of its own grid.
        connect(g.view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, k] { ActionGuard::run(m_ctx.messages, [this, k] { showOrderLines(m_orderGrids[k]); }); });
        lists->addTab(split, QString::fromUtf8(names[k].title));
    }
    addChartTab(lists, false);
    connect(lists, &QTabWidget::currentChanged, this,
            [this](int tab) { ActionGuard::run(m_ctx.messages, [this, tab] { loadOrderList(tab); }); });
    right->addWidget(lists, 1);
    h->addLayout(right, 1);
    return page;
}

// The period as the pickers stand now. It may differ from m_salesShown, the period the shown
// figures were summed over.
CashPeriod TformKASAOZET2::salesPeriod() const
{
    return {m_salesFrom->date(), m_salesTo->date()};
}

CashPeriod TformKASAOZET2::productionPeriod() const
{
    return {m_prodFrom->date(), m_prodTo->date()};
}

// Sums the sales figures for the picked period and writes them into the labels. It then marks
// every inner list stale and reads only the visible one.
void TformKASAOZET2::recalculateSales()
{
    const CashPeriod p = salesPeriod();
    Database& db = m_ctx.db;
    // With the chart in sight, the figures and the chart read the period once.
    std::optional<ColumnChart> chart;
    if (chartInSight(true)) {
        SalesWithChart both = CashCharts::salesWithFigures(db, p);
        m_sales = both.figures;
        chart = std::move(both.chart);
    } else {
        m_sales = CashSummary::sales(db, p);
    }
    // The period is remembered with the figures, so a later print uses both even if the pickers
    // have changed since.
    m_salesShown = p;
    const SalesFigures& s = m_sales;
    const QList<QPair<const char*, QString>> shown{
        {"lblToplamCiro", s.turnover().toText()},      {"lblSatisSayisi", QString::number(s.saleCount)},
        {"lblSatisKari", s.profit().toText()},         {"lblIade", s.returns.toText()},
        {"lblIndirim", s.discount().toText()},         {"lblMasraflar", s.expenses.toText()},
        {"lblNakitSatis", s.cashSales.toText()},       {"lblKartliSatis", s.cardSales.toText()},
        {"lblBorcluSatis", s.creditSales.toText()},    {"lblInternetSatis", s.internetSales.toText()},
        {"lblTahsilatNakit", s.collectedCash.toText()}, {"lblTahsilatKart", s.collectedCard.toText()},
        {"lblTahsilatCek", s.collectedCheque.toText()}, {"lblOdemeNakit", s.paidCash.toText()},
        {"lblOdemeKart", s.paidCard.toText()},         {"lblOdemeCek", s.paidCheque.toText()}};
    // value() returns null for a name that figure() never registered, and the result is used
    // without a check. Every name in this list must match a label built in buildSalesTab.
    for (const auto& [name, text] : shown)
        m_figures.value(QString::fromLatin1(name))->setText(text);

    // Every list now belongs to an older period. Only the visible one is read at once; the others
    // are read when their tab is shown.
    for (bool& stale : m_salesListStale)
        stale = true;
    periodChanged(true);
    if (chart)
        setChart(true, *chart);
    loadSalesList(m_salesLists->currentIndex());
}

// Reads list tab 0–2 of the sales tab if it is stale. A repeated switch to a list that is already
// read does nothing.
void TformKASAOZET2::loadSalesList(int tab)
{
    if (showChartTab(tab, true))
        return;
    if (tab < 0 || tab > 2 || !m_salesListStale[tab])
        return;
    // The flag is cleared before the reader is set.
    m_salesListStale[tab] = false;
    Database& db = m_ctx.db;
    const CashPeriod p = listPeriod(true);
    switch (tab) {
    case 0:
        // The reader captures the period by value, so later pages of this list stay on the period
        // it was opened with.
        m_saleModel->setReader([&db, p](int limit, int offset) { return CashSummary::salePage(db, p, limit, offset); });
        if (m_saleModel->rowCount() > 0)
            m_saleView->selectRow(0);
        // With an empty list no current-row change fires, so this explicit call is what clears the
        // previous sale's lines.
        showSaleLines();
        break;
    case 1:
        m_financeModel->setReader(
            [&db, p](int limit, int offset) { return CashSummary::financePage(db, p, limit, offset); });
        break;
    default:
        m_returnModel->setReader(
            [&db, p](int limit, int offset) { return CashSummary::returnPage(db, p, limit, offset); });
        break;
    }
}

// Shows the lines of the current sale.
void TformKASAOZET2::showSaleLines()
{
    // No sale in the period: no lines (never every line).
    const QModelIndex current = m_saleView->selectionModel()->currentIndex();
    // With no current sale, −1 is passed. This relies on at() returning null for it, and the lines
    // are cleared.
    const SaleHeaderRow* sale = m_saleModel->at(current.isValid() ? current.row() : -1);
    if (!sale) {
        m_saleLineModel->clear();
        return;
    }
    // All lines of the sale are read in one query. The reader then cuts pages from that copy:
    // offset 100 and limit 100 on 130 lines gives 30 rows, and a page past the end gives none.
    const QList<SoldLineRow> lines = CashSummary::saleLines(m_ctx.db, sale->satisNo);
    m_saleLineModel->setReader([lines](int limit, int offset) { return lines.mid(offset, limit); });
}

// The production counterpart of recalculateSales: figures for the picked period, all order lists
// marked stale, and the visible one read.
void TformKASAOZET2::recalculateProduction()
{
    const CashPeriod p = productionPeriod();
    Database& db = m_ctx.db;
    std::optional<ColumnChart> chart;
    if (chartInSight(false)) {
        ProductionWithChart both = CashCharts::productionWithFigures(db, p);
        m_production = both.figures;
        chart = std::move(both.chart);
    } else {
        m_production = CashSummary::production(db, p);
    }
    m_productionShown = p;
    const ProductionFigures& f = m_production;
    const QList<QPair<const char*, QString>> shown{
        {"lblHazirlananFis", QString::number(f.waitingCount)},
        {"lblTeslimEdilecekFis", QString::number(f.readyCount)},
        {"lblTamamlanmisFis", QString::number(f.deliveredCount)},
        {"lblHazirlananKg", f.waitingKg.toText()},
        {"lblTeslimEdilecekKg", f.readyKg.toText()},
        {"lblTeslimEdilenKg", f.deliveredKg.toText()},
        {"lblVerilenKg", f.totalKg().toText()},
        {"lblTeslimAlirkenOdenen", f.paidAtIntake.toText()},
        {"lblTeslimdeOdenecek", f.dueAtDelivery.toText()},
        {"lblNakitOdenen", f.paidCash.toText()},
        {"lblKartOdenen", f.paidCard.toText()},
        {"lblVeresiye", f.paidCredit.toText()},
        {"lblIndirimToplam", f.paidDiscount.toText()}};
    // As with the sales figures, every name here must have been registered by buildProductionTab,
    // since the label is used without a null check.
    for (const auto& [name, text] : shown)
        m_figures.value(QString::fromLatin1(name))->setText(text);

    for (bool& stale : m_orderListStale)
        stale = true;
    periodChanged(false);
    if (chart)
        setChart(false, *chart);
    loadOrderList(m_orderLists->currentIndex());
}

// Reads order list tab 0–2 if it is stale. The selection and the lines panel are refreshed with
// it.
void TformKASAOZET2::loadOrderList(int tab)
{
    if (showChartTab(tab, false))
        return;
    if (tab < 0 || tab > 2 || !m_orderListStale[tab])
        return;
    m_orderListStale[tab] = false;
    // Tab index to list kind, in the same order as the grids built in buildProductionTab.
    const CashSummary::OrderList lists[] = {CashSummary::OrderList::Hazirlanan, CashSummary::OrderList::TeslimEdilecek,
                                            CashSummary::OrderList::Tamamlanmis};
    Database& db = m_ctx.db;
    const CashPeriod p = listPeriod(false);
    OrderGrid& g = m_orderGrids[tab];
    const CashSummary::OrderList list = lists[tab];
    g.orders->setReader(
        [&db, list, p](int limit, int offset) { return CashSummary::orderPage(db, list, p, limit, offset); });
    // Selecting the first row gives the lines panel an order to show. With an empty list, the call
    // below clears it.
    if (g.orders->rowCount() > 0)
        g.view->selectRow(0);
    showOrderLines(g);
}

// Fills a grid's lines panel from its current order, or empties it when there is none.
void TformKASAOZET2::showOrderLines(OrderGrid& g)
{
    const QModelIndex current = g.view->selectionModel()->currentIndex();
    const ServiceOrder* o = g.orders->at(current.isValid() ? current.row() : -1);
    if (!o) {
        g.lines->setLines({});
        return;
    }
    g.lines->setLines(CashSummary::orderLines(m_ctx.db, o->hizmetNo));
}

// Looks up the built-in design by name and prints with the overload below.
void TformKASAOZET2::print(const QString& design, const ReportData& figures)
{
    print(ReportDesign::builtIn(design), figures);
}

void TformKASAOZET2::print(const ReportDesign& design, const ReportData& figures)
{
    const auto doc = ReportEngine::render(design, figures);
    // Renders the design with the figures and previews it for the printer named in the FisYazicisi
    // setting.
    m_ctx.printSink.preview(*doc, m_ctx.settings.read(Setting::FisYazicisi));
}

void TformKASAOZET2::printSales()
{
    // The chart page decides between the A4 design with charts and the built-in sales design. Both
    // use the last summed figures and their period, not the pickers as they stand.
    if (m_salesChart->printWithCharts())
        print(CashCharts::a4Design(CashSummary::SalesDesign), CashCharts::salesReport(m_ctx.db, m_sales, m_salesShown));
    else
        print(CashSummary::SalesDesign, CashSummary::salesReport(m_ctx.db, m_sales, m_salesShown));
}

void TformKASAOZET2::printProduction()
{
    // Same choice as printSales, for the production figures and their period.
    if (m_productionChart->printWithCharts())
        print(CashCharts::a4Design(CashSummary::ProductionDesign),
              CashCharts::productionReport(m_ctx.db, m_production, m_productionShown));
    else
        print(CashSummary::ProductionDesign, CashSummary::productionReport(m_ctx.db, m_production, m_productionShown));
}
