/*
 * Builds the day-close window: read-only figures for the open period, and count fields for notes,
 * coins or a typed total. load fetches the open period from DayClose and fills every figure. Each
 * edit recomputes the counted sum and its difference from the expected cash. closeDay closes the
 * span that load captured with the typed count; on a stale result it reloads, and on success it
 * emits dayClosed, prints the roll report and closes the window. printReport can also send the
 * same report to an A4 preview.
 */
#include "TFormGunSonu.h"

#include "cash/DayCloseTexts.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "report/PrintSink.h"
#include "report/ReportDesign.h"
#include "report/ReportEngine.h"
#include "settings/SettingsStore.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/FitLabel.h"
#include "widgets/AmountEdit.h"
#include "widgets/NumberEdit.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchMetrics.h"
#include "widgets/TouchStyle.h"
#include "widgets/TransientNotice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Each label gets a style role: "caption" by default, "title" for the emphasized rows.
QLabel* caption(const QString& text, const char* role = "caption")
{
    auto* l = new QLabel(text);
    TouchStyle::markLabel(l, role);
    return l;
}

// Works for any edit that has setMaxWholeDigits (here AmountEdit and NumberEdit) and returns the
// same pointer so it can go straight into addWidget.
template <class E>
E* countingField(E* e, const QString& name, int wholeDigits)
{
    e->setObjectName(name);
    e->setMaxWholeDigits(wholeDigits);
    e->setMinimumHeight(TouchField);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

AmountEdit* amountField(const QString& name)
{
    return countingField(new AmountEdit, name, AmountLimits::AmountDigits);
}

} // namespace

TFormGunSonu::TFormGunSonu(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFormGunSonu"));
    setWindowTitle(DayCloseTexts::Title);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("pencere", true);
    const double scale = TouchStyle::screenScale(this);
    // The font is 12 times the scale, rounded half up and never below 12. A scale of 1.25 gives
    // int(15.5) = 15; a scale of 0.8 gives 10, which is raised to 12.
    setStyleSheet(TouchStyle::windowSheet(qMax(12, int(12 * scale + 0.5))));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(6);
    m_span = caption(QString(), "title");
    m_span->setObjectName(QStringLiteral("lblDonem"));
    m_span->setWordWrap(true);
    v->addWidget(m_span);

    auto* h = new QHBoxLayout;
    h->setSpacing(10);
    // The drawer: what should be in it.
    auto* drawer = new QGroupBox(QStringLiteral("Kasadaki Nakit"));
    auto* dg = new QGridLayout(drawer);
    dg->setVerticalSpacing(2);
    // The names are the keys in m_figures that setFigure looks up, so a name changed here must
    // also change in load, or that label stays blank.
    const struct {
        const char* caption;
        const char* name;
    } cash[] = {{"Açılış Tutarı :", "lblAcilis"},        {"Nakit Satış :", "lblNakitSatis"},
                {"Nakit İade :", "lblNakitIade"},       {"Nakit Tahsilat :", "lblTahsilatNakit"},
                {"Nakit Ödeme :", "lblOdemeNakit"},     {"Nakit Masraf :", "lblNakitMasraf"},
                {"Hizmet Nakit :", "lblHizmetNakit"},   {"Sonradan Değişen :", "lblSonradan"}},
      beside[] = {{"Toplam Ciro :", "lblCiro"},            {"Kartlı Satış :", "lblKartliSatis"},
                  {"Borçlu Satış :", "lblBorcluSatis"},    {"İnternet Satış :", "lblInternetSatis"},
                  {"Kart Tahsilat :", "lblTahsilatKart"},  {"Çek Tahsilat :", "lblTahsilatCek"},
                  {"Kart Ödeme :", "lblOdemeKart"},        {"Hizmet Kart :", "lblHizmetKart"},
                  {"Hizmet Veresiye :", "lblHizmetBorc"},  {"Masraflar :", "lblMasraflar"}};
    int row = 0;
    for (const auto& c : cash) {
        dg->addWidget(caption(QString::fromUtf8(c.caption)), row, 0);
        dg->addWidget(figure(c.name), row++, 1);
    }
    dg->addWidget(caption(QStringLiteral("BEKLENEN NAKİT :"), "title"), row, 0);
    dg->addWidget(figure("lblBeklenen"), row++, 1);
    // The "vurgu" property lets the style sheet emphasize the expected cash. value() gives null
    // for an unknown key, so this name must match the one given to figure.
    m_figures.value(QStringLiteral("lblBeklenen"))->setProperty("vurgu", true);
    dg->setRowStretch(row, 1);
    h->addWidget(drawer, 1);

    auto* other = new QGroupBox(QStringLiteral("Kasaya Girmeyenler"));
    auto* og = new QGridLayout(other);
    og->setVerticalSpacing(2);
    row = 0;
    for (const auto& c : beside) {
        og->addWidget(caption(QString::fromUtf8(c.caption)), row, 0);
        og->addWidget(figure(c.name), row++, 1);
    }
    og->addWidget(caption(QStringLiteral("Satış Sayısı :")), row, 0);
    // The sale count is not Money, so it is built here rather than through figure, but it is
    // stored in the same map so load can find it.
    auto* count = new FitLabel;
    count->setObjectName(QStringLiteral("lblSatisSayisi"));
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TouchStyle::markLabel(count, "total");
    m_figures.insert(count->objectName(), count);
    og->addWidget(count, row++, 1);
    og->setRowStretch(row, 1);
    h->addWidget(other, 1);

    // The count.
    auto* counting = new QGroupBox(QStringLiteral("Sayım"));
    auto* cg = new QGridLayout(counting);
    cg->setVerticalSpacing(3);
    cg->addWidget(caption(QStringLiteral("Sayılan Toplam :")), 0, 0);
    m_total = amountField(QStringLiteral("EditSayilanToplam"));
    cg->addWidget(m_total, 0, 1, 1, 3);
    int i = 0;
    // Notes go two per row from row 1: index i takes row 1 + i/2 and columns (i%2)*2 and the one
    // after. For example, i=3 lands in row 2, columns 2 and 3.
    for (int note : DrawerCount::notes()) {
        auto* e = countingField(new NumberEdit(NumberEntry::Kind::Count), QStringLiteral("EditAdet%1").arg(note), 6);
        m_pieces.insert(note, e);
        const int r = 1 + i / 2;
        const int c = (i % 2) * 2;
        cg->addWidget(caption(QStringLiteral("%1 TL x").arg(note)), r, c);
        cg->addWidget(e, r, c + 1);
        ++i;
    }
    // With an odd note count, the coins take the free right slot of the last note row; otherwise
    // they start a new row. With 5 notes, coinRow is 4 and the coins go to row 3, columns 2 and 3.
    // With 6 notes they go to row 4, columns 0 and 1.
    const int coinRow = 1 + (i + 1) / 2;
    cg->addWidget(caption(QStringLiteral("Madeni :")), coinRow - (i % 2 ? 1 : 0), i % 2 ? 2 : 0);
    m_coins = amountField(QStringLiteral("EditMadeni"));
    cg->addWidget(m_coins, coinRow - (i % 2 ? 1 : 0), i % 2 ? 3 : 1);
    cg->addWidget(caption(QStringLiteral("Sayılan :"), "title"), coinRow + 1, 0);
    m_counted = new FitLabel;
    m_counted->setObjectName(QStringLiteral("lblSayilan"));
    m_counted->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TouchStyle::markLabel(m_counted, "total");
    cg->addWidget(m_counted, coinRow + 1, 1, 1, 3);
    cg->addWidget(caption(QStringLiteral("Fark :"), "title"), coinRow + 2, 0);
    m_difference = new FitLabel;
    m_difference->setObjectName(QStringLiteral("lblFark"));
    m_difference->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TouchStyle::markLabel(m_difference, "total");
    cg->addWidget(m_difference, coinRow + 2, 1, 1, 3);
    cg->addWidget(caption(QStringLiteral("Not :")), coinRow + 3, 0);
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("EditNot"));
    m_note->setMinimumHeight(TouchField);
    m_note->setMaxLength(255);
    cg->addWidget(m_note, coinRow + 3, 1, 1, 3);
    cg->setRowStretch(coinRow + 4, 1);
    h->addWidget(counting, 1);
    v->addLayout(h, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons are created without a parent; adding them to the layout reparents them to the
    // window.
    auto* closeDay = new TouchButton(DayCloseTexts::CloseButton, nullptr, ButtonRole::Confirm);
    closeDay->setObjectName(QStringLiteral("btnGunuKapat"));
    closeDay->setMinimumWidth(qRound(200 * scale));
    // this-> is needed because inside the lambda the name closeDay would find the local button,
    // which is not captured.
    ActionGuard::on(closeDay, &QPushButton::clicked, this, m_ctx.messages, [this] { this->closeDay(); });
    auto* exit = new TouchButton(QStringLiteral("KAPAT"), nullptr, ButtonRole::Navigation);
    exit->setObjectName(QStringLiteral("btnKapat"));
    exit->setMinimumWidth(qRound(140 * scale));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(closeDay);
    buttons->addWidget(exit);
    v->addLayout(buttons);

    // Every count field re-runs recount on each change, so the counted and difference labels
    // follow the typing.
    for (QLineEdit* e : {static_cast<QLineEdit*>(m_total), static_cast<QLineEdit*>(m_coins)})
        connect(e, &QLineEdit::textChanged, this, [this] { recount(); });
    for (NumberEdit* e : m_pieces)
        connect(e, &QLineEdit::textChanged, this, [this] { recount(); });

    // This runs only after every field exists, because load ends in recount, which reads the count
    // fields and m_open.
    ActionGuard::run(m_ctx.messages, [this] { load(); });

    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024x768 area is assumed. The window is 1000x620 times the
    // scale, shrunk to leave 8 and 40 pixels of the available width and height. At scale 1.0, an
    // 800x600 area gives 792x560.
    const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(qMin(avail.width() - 8, qRound(1000 * scale)), qMin(avail.height() - 40, qRound(620 * scale)));
}

// Registers each label in m_figures under its object name, the key that setFigure and load use.
QLabel* TFormGunSonu::figure(const char* name)
{
    auto* l = new FitLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TouchStyle::markLabel(l, "total");
    l->setMinimumWidth(80);
    m_figures.insert(QString::fromLatin1(name), l);
    return l;
}

void TFormGunSonu::setFigure(const char* name, Money value)
{
    // An unknown name is ignored, so a mistyped name leaves its label blank instead of failing.
    if (QLabel* l = m_figures.value(QString::fromLatin1(name)))
        l->setText(value.toText());
}

void TFormGunSonu::load()
{
    // m_open keeps the span and the figures. closeDay later closes exactly this span, and recount
    // compares against its expected cash.
    m_open = DayClose(m_ctx.db).open();
    const DayFigures& f = m_open.figures;
    const SalesFigures& s = f.sales;
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    m_span->setText(QStringLiteral("Dönem: %1 - %2").arg(m_open.span.from.toString(format), m_open.span.to.toString(format)));
    setFigure("lblAcilis", f.openingFloat);
    setFigure("lblNakitSatis", f.cashSales());
    setFigure("lblNakitIade", f.returnHandedBack);
    setFigure("lblTahsilatNakit", s.collectedCash);
    setFigure("lblOdemeNakit", s.paidCash);
    setFigure("lblNakitMasraf", f.expensesCash);
    setFigure("lblHizmetNakit", f.orderCash);
    setFigure("lblSonradan", f.lateChanges);
    setFigure("lblBeklenen", f.expectedCash());
    setFigure("lblCiro", s.turnover());
    setFigure("lblKartliSatis", s.cardSales);
    setFigure("lblBorcluSatis", s.creditSales);
    setFigure("lblInternetSatis", s.internetSales);
    setFigure("lblTahsilatKart", s.collectedCard);
    setFigure("lblTahsilatCek", s.collectedCheque);
    setFigure("lblOdemeKart", s.paidCard);
    setFigure("lblHizmetKart", f.orderCard);
    setFigure("lblHizmetBorc", f.orderCredit);
    setFigure("lblMasraflar", s.expenses);
    m_figures.value(QStringLiteral("lblSatisSayisi"))->setText(QString::number(s.saleCount));
    recount();
}

// Copies each note field's raw text keyed by note value. DrawerCount::fromFields turns these, the
// total and the coins into a count, or an empty optional, which closeDay treats as not a number.
std::optional<DrawerCount> TFormGunSonu::typedCount() const
{
    QMap<int, QString> pieces;
    for (auto it = m_pieces.cbegin(); it != m_pieces.cend(); ++it)
        pieces.insert(it.key(), it.value()->text());
    return DrawerCount::fromFields(m_total->input(), pieces, m_coins->input());
}

void TFormGunSonu::recount()
{
    const auto count = typedCount();
    // Counting by pieces replaces the typed total.
    m_total->setEnabled(!count || !count->byPieces());
    // If the input is unreadable, or nothing is typed (no pieces and no total), both labels are
    // blanked rather than showing a difference from zero.
    if (!count || (!count->byPieces() && !count->total)) {
        m_counted->setText(QString());
        m_difference->setText(QString());
        return;
    }
    const Money counted = count->sum();
    const Money diff = counted - m_open.figures.expectedCash();
    m_counted->setText(counted.toText());
    // The difference is shown as an absolute value followed by DayClose's word for its sign.
    // Counted 950 against expected 1000 gives -50, shown as 50 with the word for a negative
    // difference; a zero difference shows with no word.
    const Money shown = diff < Money() ? -diff : diff;
    m_difference->setText(diff.isZero() ? shown.toText() : shown.toText() + QLatin1Char(' ') + DayClose::differenceWord(diff));
}

void TFormGunSonu::closeDay()
{
    const auto count = typedCount();
    // Unreadable count fields stop the close before anything is written.
    if (!count) {
        m_ctx.messages.info(AmountText::NotANumber);
        return;
    }
    const DayClose::Closed c =
        DayClose(m_ctx.db).close(m_open.span, *count, m_note->text().trimmed(), DayClose::operatorName(m_ctx.db));
    // Stale means the period no longer matches what load saw. The message is shown and the figures
    // are reloaded, so the user counts against fresh figures while the window stays open.
    if (c.kind == DayClose::Closed::Kind::Stale) {
        m_ctx.messages.info(c.message);
        load();
        return;
    }
    // Any other result that is not Closed only shows its message, and the typed count stays in the
    // fields.
    if (c.kind != DayClose::Closed::Kind::Closed) {
        m_ctx.messages.info(c.message);
        return;
    }
    // Closed: whatever follows is said as closed.
    Q_EMIT dayClosed(c.no);
    // The notice is shown over the parent, because this window closes right after.
    QWidget* over = parentWidget() ? parentWidget() : this;
    // Only a ReportError is caught here; it reports the day as closed but not printed. The window
    // closes in both cases.
    try {
        printReport(m_ctx, c.no);
        TransientNotice::show(over, c.message);
    } catch (const ReportError& e) {
        m_ctx.messages.info(DayCloseTexts::closedButNotPrinted(c.no, e.text()));
    }
    close();
}

// Uses no member of the window, so a past close can be printed by its number. a4 switches from
// roll printing to an A4 preview of the same data and design.
void TFormGunSonu::printReport(AppContext& ctx, qint64 no, bool a4)
{
    const ReportData data = DayClose(ctx.db).report(no);
    ReportDesign design = ReportDesign::load(DayCloseTexts::RollDesign, ctx.settings.read(Setting::GunSonuTasarim));
    if (a4) {
        // The same report on an A4 page, into the preview (print or PDF there).
        design.setPaper(ReportDesign::Paper::A4Portrait);
        design.setMarginMm(15);
        ctx.printSink.preview(*ReportEngine::render(design, data), QString());
        return;
    }
    ctx.printSink.print(*ReportEngine::render(design, data), ctx.settings.read(Setting::FisYazicisi), 1);
}
