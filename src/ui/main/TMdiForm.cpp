/*
 * Builds and runs the main window: a top bar, a menu bar of buttons and drop-down menus, a totals
 * strip, the intake panel and a row of load cells. Menu captions are keys into openers registered
 * with setOpener; entries without an opener stay disabled, and openWindow runs an opener under
 * ActionGuard. The constructor runs create(); the first show runs the update check, then the
 * login. Secondary windows are tracked in m_windows, closed on hand-over and deleted with the main
 * window. An idle timer hands over the counter after the configured minutes without input.
 */
#include "TMdiForm.h"

#include "AppContext.h"
#include "Themes.h"
#include "WindowOpeners.h"
#include "admin/OperatorSession.h"
#include "admin/OperatorTexts.h"
#include "admin/TFormGUVENLIK.h"
#include "app/StartupSteps.h"
#include "common/Messages.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "intake/IntakePanel.h"
#include "intake/LoadPanel.h"
#include "settings/SettingsStore.h"
#include "sms/Connectivity.h"
#include "update/TFormUpdate.h"
#include "widgets/ActionGuard.h"
#include "widgets/ButtonRole.h"
#include "widgets/FitLabel.h"
#include "widgets/OutcomeView.h"
#include "widgets/TouchMetrics.h"
#include "widgets/WindowStacking.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A coloured bar across the window.
QHBoxLayout* barLayout(QFrame* bar, const char* name, int margin, int spacing)
{
    bar->setObjectName(QString::fromLatin1(name));
    // Auto-fill paints the bar's own background across its width. Top and bottom margins are fixed
    // at 4 px; the top bar overrides them afterwards.
    bar->setAutoFillBackground(true);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(margin, 4, margin, 4);
    h->setSpacing(spacing);
    return h;
}

// Captions are kept as the system writes them ("\r\n" between two lines).
QString shown(const QString& caption)
{
    QString s = caption;
    // A two-line caption such as "Masraf\r\nGider" becomes one line break for the button text. The
    // unchanged caption stays in m_entries as the opener key.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// Point sizes are given for a 1024-pixel-wide screen; the window enlarges
// them on a wide screen (TMdiForm::applyScale).
void setPt(QWidget* w, int pt, bool bold = false)
{
    QFont f = w->font();
    f.setPointSize(pt);
    f.setBold(bold);
    w->setFont(f);
    // applyScale multiplies the base size kept in "tabanPt". A widget sized without setPt keeps
    // its font at every width.
    w->setProperty("tabanPt", pt);
}

// These captions double as keys into m_openers, so an opener must be registered under exactly the
// same text, including the "&&" of the security entry.
const QString LogoEntry = QStringLiteral("LOGO");
const QString Exit = QStringLiteral("Çıkış");
const QString Orders = QStringLiteral("Siparişler");
const QString Reports = QStringLiteral("Raporlar");
const QString SettingsMenu = QStringLiteral("Ayarlar");

const QStringList OrdersEntries{QStringLiteral("Sipariş Hazırlanan Müşteriler"),
                                QStringLiteral("Siparişi Tamamlanan Müşteriler"),
                                QStringLiteral("İptal Edilen Siparişler/Fişler")};
const QStringList ReportsEntries{QStringLiteral("Stok Envanter Raporu"),
                                 QStringLiteral("Müşteriler Raporu"),
                                 QStringLiteral("Siparişler Raporu")};
const QStringList SettingsEntries{QStringLiteral("Genel Ayarlar"),
                                  QStringLiteral("Fiş Tasarım Dizayn"),
                                  QStringLiteral("SMS Ayarları"),
                                  QStringLiteral("Yapılacak İşlem Ekle Sil"),
                                  QStringLiteral("İşlem Şablon Ayarları"),
                                  QStringLiteral("Veritabanı yedekle"),
                                  QStringLiteral("Yedekten Geri Yükle"),
                                  QStringLiteral("Güvenlik && Şifre")};

} // namespace

// m_startup is built from the database and settings before the body runs, because create() and the
// bars read from it.
TMdiForm::TMdiForm(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_startup(ctx.db, ctx.settings)
{
    setObjectName(QStringLiteral("TMdiForm"));
    setWindowTitle(StartupSteps::AppTitle);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);

    auto* root = new QVBoxLayout(this);
    // The window fills the screen: its size follows the screen, never its
    // contents. A layout pass that briefly asks for more (a row of buttons
    // while some show and others hide) must not widen it past the screen,
    // which would also end its full-screen state until a restart.
    root->setSizeConstraint(QLayout::SetNoConstraint);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildTopBar());
    root->addWidget(buildMenuBar());

    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 4, 6, 6);
    body->setSpacing(4);
    body->addWidget(buildStrip());
    // The frame of the intake panel; the panel keeps the program's font.
    auto* intakeFrame = new QFrame;
    intakeFrame->setObjectName(QStringLiteral("grpUretimHizmet"));
    intakeFrame->setProperty("kutu", QStringLiteral("true"));
    auto* intakeLayout = new QVBoxLayout(intakeFrame);
    intakeLayout->setContentsMargins(4, 2, 4, 4);
    intakeLayout->setSpacing(2);
    auto* intakeTitle = new QLabel(QStringLiteral("ÜRETİM HİZMET"));
    intakeTitle->setObjectName(QStringLiteral("lblUretimHizmet"));
    intakeTitle->setProperty("baslik", true);
    setPt(intakeTitle, 11, true);
    intakeLayout->addWidget(intakeTitle);
    m_intake = new IntakePanel(m_ctx, this);
    intakeLayout->addWidget(m_intake, 1);
    body->addWidget(intakeFrame, 1);
    body->addWidget(buildLoadPanel());
    root->addLayout(body, 1);

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    // Each timeout flips the warning label's visibility, so the label blinks while a warning is
    // set. setCustomerWarning is what starts and stops the timer.
    m_timer2->setInterval(1247);
    connect(m_timer2, &QTimer::timeout, this,
            [this] { m_cariUyari->setHidden(!m_cariUyari->isHidden()); });

    // The intake panel drives the load cells, the warning and the customer totals through these
    // signals. Its navigation requests go through openWindow under ActionGuard.
    connect(m_intake, &IntakePanel::loadPanelRefreshNeeded, this, &TMdiForm::LoadPanelRefresh);
    connect(m_intake, &IntakePanel::customerWarning, this, &TMdiForm::setCustomerWarning);
    connect(m_intake, &IntakePanel::customerTotals, this, &TMdiForm::setCustomerTotals);
    ActionGuard::on(m_intake, &IntakePanel::navigate, this, m_ctx.messages,
                    [this](const QString& c) { openWindow(c); });

    // Exit is registered here, and installWindowOpeners adds the rest. refreshOpenerStates runs
    // after create(), so only entries that now have an opener end up enabled.
    setOpener(Exit, [this] { close(); });
    installWindowOpeners(*this);
    create();
    refreshOpenerStates();
}

TMdiForm::~TMdiForm()
{
    // Set first, so that closeEvent, the idle timeout and the update window's destroyed handler do
    // nothing more while the windows below are being deleted.
    m_closing = true;
    // The login and the tracked windows have no parent, so they are deleted here. A QPointer is
    // null for a window that already deleted itself on close, so no window is deleted twice.
    if (m_login)
        delete m_login.data();
    for (const QPointer<QWidget>& w : std::as_const(m_windows))
        if (w)
            delete w.data();
}

void TMdiForm::showWindow(QWidget* window, bool disablesMain)
{
    // Not a child widget: disabling the main window would disable it too.
    // The main window still owns it and deletes it at the latest with itself.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Transient for the main window: the window manager keeps it in front.
    WindowStacking::keepAbove(window, this);
    // With its title bar and borders inside the screen, at every size.
    WindowStacking::keepInsideScreen(window);
    // Dropping the nulls left by windows already gone keeps the list from growing with every
    // window opened.
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    if (disablesMain) {
        // The main window takes no input while such a window lives.
        setEnabled(false);
        // Not under an open login (a hand-over closes the windows left open).
        connect(window, &QObject::destroyed, this, [this] {
            if (!m_login)
                setEnabled(true);
        });
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// Called once, from the constructor, after the bars and panels exist, because the steps write into
// m_businessName, m_intake and m_themes. Steps 1, 3 and 4 run without ActionGuard; applyTheme
// catches its own failures. Each later step has its own guard, and LoadPanelRefresh guards itself.
void TMdiForm::create()
{
    // 1. The older settings key.
    m_startup.migrateOlderSettings();
    // 2. The update check runs once the window is shown (showEvent): its
    //    request and questions need the event loop.
    // 3. Amounts are written the Turkish way, without a currency symbol
    //    (Money::toText); dates and numbers follow the Turkish locale.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // 4. Theme.
    applyTheme();
    // 5. Operation buttons.
    ActionGuard::run(m_ctx.messages, [&] { m_intake->buildOperationButtons(); });
    // 6. Business name, delivery pickers. Each step that fails is told and
    //    the window is built on without it.
    ActionGuard::run(m_ctx.messages, [&] { m_businessName->setText(m_startup.businessName()); });
    // A failure here skips only the delivery pickers; the caption migration and the later steps
    // still run.
    ActionGuard::run(m_ctx.messages, [&] { m_intake->resetDeliveryPickers(); });
    // 7. The one-time caption migration.
    ActionGuard::run(m_ctx.messages, [&] { m_startup.migrateCaptionRecord(); });
    // 8. Template captions.
    ActionGuard::run(m_ctx.messages, [&] { m_intake->captionTemplateButtons(); });
    // 9. Load panel.
    LoadPanelRefresh();
    // 10. Order-note row.
    ActionGuard::run(m_ctx.messages, [&] { m_intake->applyOrderNoteSetting(); });
}

// Returns the update window when one is shown, otherwise null. showEvent uses a non-null result to
// hold the login until that window is destroyed.
QWidget* TMdiForm::checkForUpdate()
{
    // Whatever goes wrong here is swallowed: start-up goes on.
    try {
        // When m_programFile is empty, the running executable's path is used.
        const QString program = m_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : m_programFile;
        // A connectivity placed in the context is used in preference to the system one.
        Connectivity& network = m_ctx.connectivity ? *m_ctx.connectivity : Connectivity::system();
        const Outcome<> offer = m_startup.checkForUpdate(program, m_downloadFolder, network);
        // Stops unless showOutcome returns true, the outcome is a question and the session holds a
        // plan.
        if (!showOutcome(m_ctx.messages, offer) || !offer.isQuestion() || !m_startup.plan())
            return nullptr;
        const StartupSession::UpdatePlan& plan = *m_startup.plan();
        TFormUpdate* window = nullptr;
        // A package plan gives the window plan.saveAs as its target. Otherwise the window gets the
        // program path and a callback that passes a file to m_restart when one is set.
        if (plan.package) {
            window = new TFormUpdate(plan.url, plan.published, plan.saveAs);
        } else {
            window = new TFormUpdate(plan.url, plan.published, program, [this](const QString& file) {
                if (m_restart)
                    m_restart(file);
            });
        }
        // The main window is disabled while the update runs. start() is called only after the
        // window is on screen.
        showWindow(window, true);
        window->start();
        return window;
    } catch (...) {
        return nullptr;
    }
}

// An exception while choosing the theme applies no theme. The picker then shows whatever
// Themes::current() reports.
void TMdiForm::applyTheme()
{
    try {
        const QString theme = m_startup.themeToUse();
        Themes::apply(theme); // an unknown name leaves the program plain
    } catch (...) {
        Themes::apply(QString());
    }
    const QString current = Themes::current();
    // An empty name selects index 0, the no-theme entry. A name missing from the list gives -1
    // from findData, which also falls back to 0.
    const int i = current.isEmpty() ? 0 : m_themes->findData(current);
    m_themes->setCurrentIndex(i < 0 ? 0 : i);
}

QWidget* TMdiForm::buildTopBar()
{
    auto* bar = new QFrame;
    QHBoxLayout* h = barLayout(bar, "ustBar", 10, 12);
    h->setContentsMargins(10, 0, 10, 0); // the theme selector is a finger high in the bar's 48 px

    m_businessName = new FitLabel; // a long name never widens the window
    m_businessName->setObjectName(QStringLiteral("lblUreticiAdi"));
    m_businessName->setCursor(Qt::PointingHandCursor);
    // The filter catches releases on the business name; see eventFilter.
    m_businessName->installEventFilter(this);
    setPt(m_businessName, 18, true);
    h->addWidget(m_businessName);

    m_cariUyari = new QLabel;
    m_cariUyari->setObjectName(QStringLiteral("cariUyari"));
    m_cariUyari->setAlignment(Qt::AlignCenter);
    m_cariUyari->setMinimumHeight(40);
    m_cariUyari->setWordWrap(true);
    setPt(m_cariUyari, 14, true);
    QSizePolicy sp = m_cariUyari->sizePolicy();
    sp.setHorizontalPolicy(QSizePolicy::Expanding);
    // Keeping its size while hidden stops the operator label and the theme picker from shifting
    // each time the blinking warning hides.
    sp.setRetainSizeWhenHidden(true);
    m_cariUyari->setSizePolicy(sp);
    m_cariUyari->hide();
    h->addWidget(m_cariUyari, 1);

    // Who works at the counter, and the hand-over.
    m_operatorName = new QLabel;
    m_operatorName->setObjectName(QStringLiteral("lblKullanici"));
    setPt(m_operatorName, 12, true);
    h->addWidget(m_operatorName);
    auto* change = new QPushButton(OperatorTexts::ChangeOperator);
    change->setObjectName(QStringLiteral("btnKullaniciDegistir"));
    change->setMinimumHeight(TouchMetrics::MinimumTarget);
    change->setFocusPolicy(Qt::NoFocus);
    setPt(change, 11, true);
    ButtonRole::set(change, ButtonRole::Navigation);
    ActionGuard::on(change, &QPushButton::clicked, this, m_ctx.messages, [this] { changeOperator(); });
    h->addWidget(change);

    auto* temaLabel = new QLabel(QStringLiteral("TEMA :"));
    setPt(temaLabel, 12, true);
    h->addWidget(temaLabel);
    m_themes = new QComboBox;
    m_themes->setObjectName(QStringLiteral("comboTema"));
    // The no-theme entry carries no data, and themeChosen stores "0" for it.
    m_themes->addItem(Themes::NoThemeEntry);
    // Shown without the stored suffix; the item keeps the stored name.
    for (const QString& name : Themes::names())
        m_themes->addItem(Themes::displayName(name), name);
    m_themes->setMinimumHeight(TouchMetrics::MinimumTarget);
    m_themes->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setPt(m_themes, 12);
    // activated is emitted only on the user's choice, so applyTheme's setCurrentIndex never stores
    // anything.
    ActionGuard::on(m_themes, &QComboBox::activated, this, m_ctx.messages, [this](int i) { themeChosen(i); });
    h->addWidget(m_themes);
    return bar;
}

// Index 0 (and -1) store "0"; any other index stores the item's data, which is the stored theme
// name rather than the text shown. The look currently on screen is not changed.
void TMdiForm::themeChosen(int index)
{
    // Stored now, used at the next start.
    m_ctx.settings.write(Setting::TEMA, index <= 0 ? QStringLiteral("0") : m_themes->itemData(index).toString());
}

QPushButton* TMdiForm::barButton(const QString& caption, const char* name)
{
    auto* b = new QPushButton(shown(caption));
    b->setObjectName(QString::fromLatin1(name));
    // 58 is the base height. applyScale raises it with the window width, which is why every bar
    // button is kept in m_barButtons.
    b->setMinimumHeight(58);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setPt(b, 12, true);
    ButtonRole::set(b, ButtonRole::Navigation);
    m_barButtons << b;
    return b;
}

QPushButton* TMdiForm::menuButton(const QString& caption, const char* name)
{
    QPushButton* b = barButton(caption, name);
    // Buttons and menu actions share m_entries, so refreshOpenerStates can enable either kind by
    // caption.
    m_entries.append({caption, b});
    ActionGuard::on(b, &QPushButton::clicked, this, m_ctx.messages, [this, caption] { openWindow(caption); });
    return b;
}

QMenu* TMdiForm::dropDown(QPushButton* button, const QStringList& entries)
{
    // The menu is parented to its button, so it is deleted with the button and inside findChildren
    // for scaling.
    auto* menu = new QMenu(button);
    setPt(menu, 14);
    for (const QString& e : entries) {
        QAction* a = menu->addAction(e);
        m_entries.append({e, a});
        ActionGuard::on(a, &QAction::triggered, this, m_ctx.messages, [this, e] { openWindow(e); });
    }
    // With a menu set, a click pops the menu up. The drop-down button itself is not an entry and
    // has no opener.
    button->setMenu(menu);
    return menu;
}

QWidget* TMdiForm::buildMenuBar()
{
    auto* bar = new QFrame;
    QHBoxLayout* h = barLayout(bar, "menuBar", 6, 4);

    // The logo is an entry under the caption "LOGO". Clearing its text afterwards leaves that key
    // unchanged.
    QPushButton* logo = menuButton(LogoEntry, "btnLogo");
    logo->setText(QString());
    logo->setIcon(QIcon(Themes::logoResource()));
    logo->setIconSize(QSize(48, 48));
    logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    logo->setMinimumWidth(72);
    logo->setToolTip(StartupSteps::AppTitle);
    h->addWidget(logo);

    struct Top {
        const char* caption;
        const char* name;
    };
    // Captions containing "\r\n" stay as keys in that form; shown() only changes the text on the
    // button.
    const Top tops[] = {{"Cari/Müşteri", "btnCariMusteri"}, {"Ürün/Stok", "btnUrunStok"},
                        {"Masraf\r\nGider", "btnMasrafGider"}, {"Hızlı Satış\r\nPOS", "btnHizliSatis"},
                        {"Extre\r\nÖzet", "btnExtreOzet"}};
    for (const Top& t : tops)
        h->addWidget(menuButton(QString::fromUtf8(t.caption), t.name));

    struct Drop {
        QString caption;
        const char* name;
        const QStringList* entries;
    };
    const Drop drops[] = {{Orders, "btnSiparisler", &OrdersEntries},
                          {Reports, "btnRaporlar", &ReportsEntries},
                          {SettingsMenu, "btnAyarlar", &SettingsEntries}};
    for (const Drop& d : drops) {
        QPushButton* b = barButton(d.caption, d.name);
        QMenu* menu = dropDown(b, *d.entries);
        // Comparing pointers picks out the settings menu, so addSettingsEntry can later append to
        // it.
        if (d.entries == &SettingsEntries)
            m_settingsMenu = menu;
        h->addWidget(b);
    }

    // Exit's opener is registered in the constructor and closes the main window.
    QPushButton* exit = menuButton(Exit, "btnCikis");
    ButtonRole::set(exit, ButtonRole::Destructive);
    h->addWidget(exit);
    return bar;
}

QWidget* TMdiForm::buildStrip()
{
    auto* strip = new QWidget;
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);

    auto* today = new QFrame;
    today->setProperty("kutu", QStringLiteral("true"));
    auto* th = new QHBoxLayout(today);
    th->setContentsMargins(10, 2, 10, 2);
    auto* caption = new QLabel(QStringLiteral("Bugün Verilen Fındık Miktarı"));
    setPt(caption, 12, true);
    th->addWidget(caption);
    // Shows "0,00" until LoadPanelRefresh writes the day's figure.
    m_todayIntake = new FitLabel(QStringLiteral("0,00"));
    m_todayIntake->setObjectName(QStringLiteral("Label14"));
    m_todayIntake->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_todayIntake->setMinimumWidth(120);
    setPt(m_todayIntake, 16, true);
    th->addWidget(m_todayIntake);
    auto* kg = new QLabel(QStringLiteral("kg"));
    setPt(kg, 12);
    th->addWidget(kg);
    h->addWidget(today);

    m_customerTotals = new QGroupBox(QStringLiteral("Müşteri Detay Toplam"));
    m_customerTotals->setObjectName(QStringLiteral("panelMusteriDetayToplam"));
    setPt(m_customerTotals, 11, true);
    auto* ch = new QHBoxLayout(m_customerTotals);
    ch->setContentsMargins(10, 0, 10, 2);
    auto* receiptsCaption = new QLabel(QStringLiteral("Fiş Sayısı :"));
    m_receipts = new QLabel;
    m_receipts->setObjectName(QStringLiteral("lblMusteriFisSayisi"));
    auto* hazelnutCaption = new QLabel(QStringLiteral("Fındık Miktarı :"));
    m_customerHazelnut = new QLabel;
    m_customerHazelnut->setObjectName(QStringLiteral("lblMusteriFindikMiktari"));
    // The figures are bold and their captions are not, all at a base of 12 pt.
    for (QLabel* l : {receiptsCaption, m_receipts, hazelnutCaption, m_customerHazelnut})
        setPt(l, 12, l == m_receipts || l == m_customerHazelnut);
    ch->addWidget(receiptsCaption);
    ch->addWidget(m_receipts);
    ch->addSpacing(16);
    ch->addWidget(hazelnutCaption);
    ch->addWidget(m_customerHazelnut);
    QSizePolicy sp = m_customerTotals->sizePolicy();
    // Retained size keeps the strip's layout steady when the totals box is hidden and shown.
    sp.setRetainSizeWhenHidden(true);
    m_customerTotals->setSizePolicy(sp);
    m_customerTotals->hide();
    h->addWidget(m_customerTotals);
    h->addStretch(1);
    return strip;
}

QWidget* TMdiForm::buildLoadPanel()
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("panelYuk"));
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    auto* title = new QLabel(shown(QStringLiteral("Teslim / Hazırlanmış\r\nFındık Miktarı")));
    title->setObjectName(QStringLiteral("lblYukBaslik"));
    title->setAlignment(Qt::AlignCenter);
    title->setProperty("kutu", QStringLiteral("true"));
    setPt(title, 11, true);
    h->addWidget(title);

    m_cellGrid = new QGridLayout;
    m_cellGrid->setSpacing(4);
    for (int i = 1; i <= LoadPanel::DayCount; ++i) {
        auto* cell = new QFrame;
        // The first cell is marked "bugun" so the style can set today's cell apart from the
        // others.
        cell->setProperty("kutu", i == 1 ? QStringLiteral("bugun") : QStringLiteral("true"));
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(2, 2, 2, 2);
        v->setSpacing(0);
        // Figures shrink rather than widen the panel.
        auto* date = new FitLabel;
        // Object names rise with the day number. For example, the third cell's date label is
        // Label203 and its amount label is Label103.
        date->setObjectName(QStringLiteral("Label%1").arg(200 + i));
        date->setAlignment(Qt::AlignCenter);
        setPt(date, 9);
        auto* amount = new FitLabel;
        amount->setObjectName(QStringLiteral("Label%1").arg(100 + i));
        amount->setAlignment(Qt::AlignCenter);
        setPt(amount, 11, true);
        // The figures take the cell's height left under the date: a busy
        // day's figures go onto two lines ("3.000,00 /" over "1.070,00").
        amount->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        v->addWidget(date);
        v->addWidget(amount, 1);
        m_cells << cell;
        m_dateLabels << date;
        m_amountLabels << amount;
    }
    h->addLayout(m_cellGrid, 1);
    // The cells are only created here; layoutLoadCells places them in the grid.
    layoutLoadCells();
    return panel;
}

// columns is fixed at 12. Only the first call, which finds m_cellColumns different, places the
// cells; every later call from resizeEvent returns at once.
void TMdiForm::layoutLoadCells()
{
    // Twelve across: one row leaves the intake panel its height on a
    // 1024x768 screen; the figures shrink to the cells.
    const int columns = 12;
    if (columns == m_cellColumns)
        return;
    m_cellColumns = columns;
    for (QFrame* c : m_cells)
        m_cellGrid->removeWidget(c);
    // Cell i goes to row i / 12 and column i % 12. For example, index 11 is the last of row 0, and
    // index 12 would start row 1.
    for (int i = 0; i < m_cells.size(); ++i)
        m_cellGrid->addWidget(m_cells[i], i / columns, i % columns);
    // Every column below the fixed 12 gets stretch 1, so the cells share the width evenly.
    for (int c = 0; c < 12; ++c)
        m_cellGrid->setColumnStretch(c, c < columns ? 1 : 0);
}

// The figures are read before any label is set, so a failing read leaves every label as it was.
void TMdiForm::LoadPanelRefresh()
{
    ActionGuard::run(m_ctx.messages, [&] {
        const LoadPanel::Figures f = m_startup.loadFigures();
        m_todayIntake->setText(f.todayIntake.toText());
        // Bounded by both lists: extra days are ignored, and surplus cells keep their earlier
        // text.
        for (int i = 0; i < f.days.size() && i < m_amountLabels.size(); ++i) {
            m_amountLabels[i]->setText(f.days[i].amountText());
            m_dateLabels[i]->setText(f.days[i].dateText());
        }
    });
}

void TMdiForm::setCustomerWarning(const QString& note)
{
    // A blank or whitespace-only note stops the blinking and hides the label. A new note restarts
    // the timer, so the label shows first and then toggles.
    if (note.trimmed().isEmpty()) {
        m_timer2->stop();
        m_cariUyari->clear();
        m_cariUyari->hide();
        return;
    }
    m_cariUyari->setText(note);
    m_cariUyari->show();
    m_timer2->start();
}

void TMdiForm::setBusinessName(const QString& name)
{
    m_businessName->setText(name);
}

// The figures are written even while the box is hidden, so they are already current when it is
// next shown.
void TMdiForm::setCustomerTotals(bool visible, int receipts, Money hazelnut)
{
    m_receipts->setText(QString::number(receipts));
    m_customerHazelnut->setText(hazelnut.toText());
    m_customerTotals->setVisible(visible);
}

// insert replaces any opener already registered under the caption. The refresh enables the
// matching entry at once.
void TMdiForm::setOpener(const QString& caption, Opener open)
{
    m_openers.insert(caption, std::move(open));
    refreshOpenerStates();
}

bool TMdiForm::hasOpener(const QString& caption) const
{
    return m_openers.contains(caption);
}

// Returns false when the caption has no opener. Returns true once the opener has run, even if it
// failed under the guard.
bool TMdiForm::openWindow(const QString& caption)
{
    const auto it = m_openers.constFind(caption);
    if (it == m_openers.constEnd())
        return false;
    // A window that fails while it opens is told about and not shown.
    ActionGuard::run(m_ctx.messages, *it);
    return true;
}

// Captions in build order: the logo, the top buttons, each drop-down's entries, then Exit.
// Drop-down buttons and entries added through addSettingsEntry are not listed.
QStringList TMdiForm::menuCaptions() const
{
    QStringList out;
    for (const auto& [caption, object] : m_entries)
        out << caption;
    return out;
}

// Intake panel buttons that carry a "gezinme" property name a caption and are enabled by the same
// lookup. Buttons without the property are left as they are.
void TMdiForm::refreshOpenerStates()
{
    // Entries whose window is not there yet stay visible but disabled.
    for (const auto& [caption, object] : m_entries) {
        const bool on = m_openers.contains(caption);
        if (auto* b = qobject_cast<QPushButton*>(object))
            b->setEnabled(on);
        else if (auto* a = qobject_cast<QAction*>(object))
            a->setEnabled(on);
    }
    // The intake panel's navigation buttons follow the same rule.
    if (m_intake)
        for (QPushButton* b : m_intake->findChildren<QPushButton*>())
            if (const QVariant c = b->property("gezinme"); c.isValid())
                b->setEnabled(m_openers.contains(c.toString()));
}

void TMdiForm::openLogin()
{
    // Only one login exists at a time. The main window stays disabled until it is accepted, and
    // cancelling it closes the program.
    if (m_login)
        return;
    QString banner;
    // A database error leaves the banner empty.
    try {
        banner = m_startup.businessName();
    } catch (const DbError&) {
        // the program's title stands in
    }
    auto* login = new TFormGUVENLIK(m_ctx, banner);
    m_login = login;
    setEnabled(false);
    connect(login, &TFormGUVENLIK::accepted, this, [this] {
        m_login = nullptr; // closing: a hand-over may open the next one at once
        setEnabled(true);
        showOperator();
        // The idle wait starts only after a successful login.
        restartIdleTimer();
    });
    connect(login, &TFormGUVENLIK::cancelled, this, [this] { close(); });
    WindowStacking::keepAbove(login, this);
    login->showCentredOver(this);
}

void TMdiForm::changeOperator()
{
    if (m_login)
        return;
    // The operator is logged out and the name cleared before the windows close. A disabling
    // window's destroyed handler then finds a login open and leaves the main window disabled.
    m_startup.logOut();
    showOperator();
    // The windows the operator left open close with the hand-over.
    for (const QPointer<QWidget>& w : std::as_const(m_windows))
        if (w)
            w->close();
    openLogin();
}

void TMdiForm::addSettingsEntry(const QString& caption, const char* name, Opener open)
{
    // Does nothing before buildMenuBar has created the settings menu.
    if (!m_settingsMenu)
        return;
    // The separator goes in only before the first added entry. For example, with eight built
    // entries the first call sees 8 actions and adds it; the next sees 10 and does not.
    if (m_settingsMenu->actions().size() == SettingsEntries.size())
        m_settingsMenu->addSeparator();
    QAction* a = m_settingsMenu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    // These entries are not in m_entries, so refreshOpenerStates never disables them.
    ActionGuard::on(a, &QAction::triggered, this, m_ctx.messages, [open = std::move(open)] { open(); });
}

void TMdiForm::showOperator()
{
    const Operator who = m_startup.currentOperator();
    // An unknown operator shows an empty name.
    m_operatorName->setText(who.known() ? who.name : QString());
}

void TMdiForm::restartIdleTimer()
{
    int minutes = 0;
    // A failing read is reported and leaves minutes at 0. A blank, non-numeric, zero or negative
    // setting also means no lock.
    ActionGuard::run(m_ctx.messages, [&] { minutes = m_ctx.settings.read(Setting::BostaKilitDakika).trimmed().toInt(); });
    if (minutes <= 0) {
        if (m_idle)
            m_idle->stop();
        return;
    }
    // The timer and the application-wide filter are created only once; later calls only restart
    // the timer.
    if (!m_idle) {
        m_idle = new QTimer(this);
        m_idle->setObjectName(QStringLiteral("BostaKilit"));
        m_idle->setSingleShot(true);
        connect(m_idle, &QTimer::timeout, this, [this] {
            // Fires once per wait. It hands over only when the window is not closing, no login is
            // open and an operator is logged in.
            if (!m_closing && !m_login && m_startup.currentOperator().known())
                ActionGuard::run(m_ctx.messages, [this] { changeOperator(); });
        });
        // Every touch, click or key anywhere in the program starts the wait again.
        qApp->installEventFilter(this);
    }
    // For example, a setting of 5 gives 5 * 60 * 1000 = 300000 ms.
    m_idle->start(minutes * 60 * 1000);
}

void TMdiForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Runs once. The work waits for a zero timer so that the window is painted and the event loop
    // is running before the update check's request and questions.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    QTimer::singleShot(0, this, [this] {
        // The update check first; while its window is open the login waits.
        QWidget* update = checkForUpdate();
        // With an update window open, the login waits for that window's destruction and is skipped
        // if the program is closing by then. firstShown is emitted right away in both cases, not
        // after the login.
        if (update && m_loginOnShow)
            connect(update, &QObject::destroyed, this, [this] {
                if (!m_closing)
                    openLogin();
            });
        else if (m_loginOnShow)
            openLogin();
        emit firstShown();
    });
}

void TMdiForm::closeEvent(QCloseEvent* e)
{
    if (!m_closing) {
        // Guarded by m_closing, so a second close event neither clears the list again nor emits
        // programEnded twice.
        m_closing = true;
        // An unfinished intake does not survive a restart; held intakes do.
        // A damaged database is not written to, not even for this.
        if (!m_ctx.db.isDamaged())
            ActionGuard::run(m_ctx.messages, [&] { m_startup.clearWorkingList(); });
        if (m_login)
            m_login->close();
        emit programEnded();
    }
    QWidget::closeEvent(e);
}

void TMdiForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Fonts are scaled first; layoutLoadCells then returns at once, since the column count never
    // changes.
    applyScale();
    layoutLoadCells();
}

void TMdiForm::applyScale()
{
    // 1.0 up to 1280 pixels, growing to 1.3 at 1920 and beyond.
    const double scale = qBound(1.0, 1.0 + (width() - 1280) * 0.3 / 640.0, 1.3);
    // An unchanged scale skips the pass over every descendant.
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    const QList<QWidget*> own = findChildren<QWidget*>();
    for (QWidget* w : own) {
        const QVariant base = w->property("tabanPt");
        if (!base.isValid())
            continue;
        QFont f = w->font();
        // For example, a 12 pt base at scale 1.15 gives 13.8, which rounds to 14.
        f.setPointSize(qRound(base.toInt() * scale));
        w->setFont(f);
    }
    // Bar buttons grow with the fonts, for example 58 * 1.3 = 75.4, which rounds to 75 px.
    for (QPushButton* b : std::as_const(m_barButtons))
        b->setMinimumHeight(qRound(58 * scale));
}

// Installed on the business name, and on the whole application once an idle lock exists, so it
// then sees every event in the program.
bool TMdiForm::eventFilter(QObject* watched, QEvent* e)
{
    // Only presses, keys and touch starts restart a running wait, with the interval last set.
    // Mouse moves do not, and a stopped timer stays stopped.
    if (m_idle && m_idle->isActive()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            m_idle->start();
            break;
        default: break;
        }
    }
    if (watched == m_businessName && e->type() == QEvent::MouseButtonRelease) {
        m_ctx.messages.info(QStringLiteral("EskiVersiyon"));
        // The release is consumed after the message, so the label does nothing else with it.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
