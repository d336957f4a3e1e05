/*
 * Builds the movement report dialog: a hidden barcode field whose Enter looks up a product's
 * header, a choice between all records and a date range, a movement grid in tabs beside nine
 * result labels, and a progress bar. The product found is kept in m_productNo, and showFigures
 * reads nothing while it is 0. showFigures checks the range, fills the grid and the labels, keeps
 * the range for the charts and marks them stale; the charts are read only when their tab is shown.
 * Every wired action runs through ActionGuard, so a thrown failure is reported and the dialog
 * stays open.
 */
#include "TformUrunlereGoreS2.h"

#include "stock/StockMovementListModel.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Tone.h"
#include "AppContext.h"
#include "stock/StockTexts.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Caption and object name of each result label; the order must match the texts array in
// showFigures, which fills m_results by the same position.
const char* const ResultCaptions[][2] = {
    {"Adet başı kar oranı :", "lblKarOrani"},  {"Satış Fiyatı :", "lblSatisFiyati"},
    {"Alış Fiyatı :", "lblAlisFiyati"},        {"Toplam Satış Adedi :", "lblSatisAdedi"},
    {"Toplam Ciro :", "lblCiro"},              {"Toplam Kar :", "lblKar"},
    {"Toplam Giriş Miktarı :", "lblGiris"},    {"Toplam Çıkış Miktarı :", "lblCikis"},
    {"(Bakiye) Kalan Miktar :", "lblKalan"},
};

} // namespace

TformUrunlereGoreS2::TformUrunlereGoreS2(AppContext& ctx, Tone& tone, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_tone(tone)
{
    setObjectName(QStringLiteral("TformUrunlereGoreS2"));
    setWindowTitle(StockTexts::ReportCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // Measured against the parent when there is one, else against the dialog itself; the same
    // scale sets the style sheet's base size and the starting size below.
    const double scale = TouchStyle::screenScale(parent ? parent : this);
    setStyleSheet(TouchStyle::windowSheet(qRound(12 * scale)));

    auto* root = new QVBoxLayout(this);
    // Never shown: openFor fills it and its returnPressed runs barcodeEnter.
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(QStringLiteral("EditBarkod"));
    m_barcode->hide();

    auto* top = new QHBoxLayout;
    auto* info = new QGroupBox(QStringLiteral("STOK BİLGİLERİ"), this);
    auto* form = new QFormLayout(info);
    m_name = value("lblUrunAdi");
    m_stock = value("lblStokMiktari");
    m_price2 = value("lblFiyat2");
    form->addRow(QStringLiteral("Ürün Adı :"), m_name);
    form->addRow(QStringLiteral("Stok Miktarı :"), m_stock);
    form->addRow(QStringLiteral("2. Fiyat :"), m_price2);
    top->addWidget(info, 3);

    auto* choice = new QGroupBox(this);
    auto* cg = new QGridLayout(choice);
    m_all = new QRadioButton(QStringLiteral("Tüm Kayıtlar"), choice);
    m_all->setObjectName(QStringLiteral("rbTumKayitlar"));
    m_range = new QRadioButton(QStringLiteral("Zaman Aralığı"), choice);
    m_range->setObjectName(QStringLiteral("rbZamanAraligi"));
    // All time is the default, which is why both date edits start disabled; the range they hold
    // starts at the 30 days up to today.
    m_all->setChecked(true);
    m_start = new QDateEdit(Clock::today().addDays(-30), choice);
    m_start->setObjectName(QStringLiteral("dtBaslangic"));
    m_end = new QDateEdit(Clock::today(), choice);
    m_end->setObjectName(QStringLiteral("dtBitis"));
    for (QDateEdit* d : {m_start, m_end}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setEnabled(false);
        d->setMinimumHeight(TouchMetrics::MinimumTarget);
    }
    cg->addWidget(m_all, 0, 0);
    cg->addWidget(m_range, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Başlangıç"), choice), 1, 0);
    cg->addWidget(m_start, 1, 1);
    cg->addWidget(new QLabel(QStringLiteral("Bitiş"), choice), 2, 0);
    cg->addWidget(m_end, 2, 1);
    top->addWidget(choice, 3);

    auto* buttons = new QVBoxLayout;
    auto* show = new TouchButton(QStringLiteral("GÖSTER"), this, ButtonRole::Confirm);
    show->setObjectName(QStringLiteral("btnGoster"));
    auto* close = new TouchButton(QStringLiteral("KAPAT"), this, ButtonRole::Destructive);
    close->setObjectName(QStringLiteral("btnKapat"));
    buttons->addWidget(show);
    buttons->addWidget(close);
    top->addLayout(buttons, 1);
    root->addLayout(top);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // A 0..1 range at 0 draws an idle, empty bar; showFigures switches to 0..0 (busy) while it
    // reads and restores this state afterwards.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    root->addWidget(m_progress);

    auto* body = new QHBoxLayout;
    // m_grid must exist before buildTabs below, which puts it in the first tab.
    m_model = new StockMovementListModel(ctx.db, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    TouchStyle::setupGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    body->addWidget(buildTabs(), 3);

    auto* results = new QGroupBox(QStringLiteral("STOK HAREKET"), this);
    auto* rf = new QFormLayout(results);
    // Each label is appended to m_results in caption order, so m_results ends with nine labels.
    for (const auto& r : ResultCaptions) {
        QLabel* l = value(r[1]);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TouchStyle::markLabel(l, "total");
        rf->addRow(QString::fromUtf8(r[0]), l);
        m_results << l;
    }
    body->addWidget(results, 2);
    root->addLayout(body, 1);

    Messages& msg = ctx.messages;
    ActionGuard::on(m_barcode, &QLineEdit::returnPressed, this, msg, [this] { barcodeEnter(); });
    // toggled fires on both check and uncheck, so the date edits follow the mode, and figures
    // shown for the other mode are blanked.
    ActionGuard::on(m_range, &QRadioButton::toggled, this, msg, [this](bool on) { setRangeMode(on); });
    ActionGuard::on(show, &QPushButton::clicked, this, msg, [this] { showFigures(); });
    // Not guarded: reject only closes, and WA_DeleteOnClose then deletes the dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // 1000×640 scaled, capped by the primary screen's free area less 20×60; at scale 1.5 this is
    // 1500×960, which on a 1366×728 free area becomes 1346×668.
    QSize size(qRound(1000 * scale), qRound(640 * scale));
    if (const QScreen* s = QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(20, 60));
    resize(size);
}

QLabel* TformUrunlereGoreS2::value(const char* name)
{
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(120);
    return l;
}

void TformUrunlereGoreS2::openFor(const QString& barcode)
{
    m_barcode->setText(barcode);
    // Guarded here because openFor is called directly rather than through a wired signal, so a
    // database failure in the lookup is reported instead of reaching the caller.
    ActionGuard::run(m_ctx.messages, [this] { barcodeEnter(); });
}

void TformUrunlereGoreS2::barcodeEnter()
{
    const std::optional<MovementReport::Header> h = MovementReport::header(m_ctx.db, m_barcode->text());
    // Cleared whether or not the barcode is found, so the next Enter starts from an empty field.
    m_barcode->clear();
    if (!h) {
        // An unknown barcode leaves the earlier product, its labels and m_productNo as they were.
        m_tone.play(472, 571);
        m_ctx.messages.info(StockTexts::NotRegistered);
        return;
    }
    m_productNo = h->productNo;
    m_name->setText(h->name);
    m_stock->setText(h->stock.toText());
    m_price2->setText(h->price2.toText());
}

void TformUrunlereGoreS2::setRangeMode(bool range)
{
    m_start->setEnabled(range);
    m_end->setEnabled(range);
    blankResults();
}

void TformUrunlereGoreS2::blankResults()
{
    for (QLabel* l : m_results)
        l->clear();
}

void TformUrunlereGoreS2::showFigures()
{
    std::optional<MovementReport::Range> range;
    // The range is checked only in range mode; on a failed check showOutcome reports it, focus
    // moves to the date edit it names, and nothing is read.
    if (m_range->isChecked()) {
        const MovementReport::Range r{m_start->date(), m_end->date()};
        const auto checked = MovementReport::checkRange(r, Clock::today());
        if (!showOutcome(m_ctx.messages, checked,
                         [this](DateRange::Field f) { (f == DateRange::Field::End ? m_end : m_start)->setFocus(); }))
            return;
        range = r;
    }
    // With no product loaded nothing is read, though a bad range above has already been reported.
    if (m_productNo == 0)
        return;
    // Kept for showCharts, and marked stale so the next chart display reads again for this product
    // and range.
    m_chartRange = range;
    m_chartsStale = true;
    m_progress->setRange(0, 0); // busy while the figures are read
    // The destructor restores the idle bar however the reads below end, including by a throw that
    // ActionGuard catches higher up.
    const struct Reset {
        QProgressBar* bar;
        ~Reset()
        {
            bar->setRange(0, 1);
            bar->setValue(0);
        }
    } reset{m_progress};
    m_model->show(m_productNo, range);
    const MovementReport::Figures f = MovementReport::figures(m_ctx.db, m_productNo, range);
    // Same order as ResultCaptions; ratio is already text.
    const QString texts[] = {f.ratio,          f.price.toText(),  f.cost.toText(),
                             f.sold.toText(),  f.turnover.toText(), f.profit.toText(),
                             f.in.toText(),    f.out.toText(),    f.remaining.toText()};
    for (int i = 0; i < m_results.size(); ++i)
        m_results[i]->setText(texts[i]);
    // Reads the charts now only if their tab is the current one.
    showCharts();
}
