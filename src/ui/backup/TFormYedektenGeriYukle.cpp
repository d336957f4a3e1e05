/*
 * Builds the restore window: a read-only grid of the copies that DatabaseRestore::copies reports
 * for the database, and a button that restores the selected one. The constructor lays out the grid
 * and fills it at once, and fill keeps m_paths in step with the grid rows so that a row index
 * picks its path. restoreSelected asks for confirmation and has DatabaseRestore::prepare check the
 * copy on a worker under a wait cursor. It then either points the settings at the new PostgreSQL
 * server and records the restore there, or reports where the current database was kept. Last, it
 * calls the hook given to setRestart with the staged copy.
 */
#include "TFormYedektenGeriYukle.h"

#include "AppContext.h"
#include "BackupAction.h"
#include "admin/OperatorSession.h"
#include "backup/DatabaseRestore.h"
#include "common/Messages.h"
#include "data/Database.h"
#include "settings/SettingsStore.h"
#include "widgets/ActionGuard.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The hook is a function-local static, so one hook is shared by every window and exists before
// first use. It stays empty until setRestart is called; restoreSelected then still returns true
// but restarts nothing.
TFormYedektenGeriYukle::Restart& restartHook()
{
    static TFormYedektenGeriYukle::Restart hook;
    return hook;
}

} // namespace

// Replaces the hook for all later restores; passing an empty function turns the restart off.
void TFormYedektenGeriYukle::setRestart(Restart restart)
{
    restartHook() = std::move(restart);
}

TFormYedektenGeriYukle::TFormYedektenGeriYukle(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_approval(ctx.db), m_grid(new QTableWidget(this))
{
    setObjectName(QStringLiteral("TFormYedektenGeriYukle"));
    setWindowTitle(DatabaseRestore::MenuText);
    // The dialog is deleted when it closes, so a caller must not keep its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The base font is 13 scaled by the factor of the parent's screen, or of the dialog's own when
    // there is no parent. For example, a scale of 1.5 gives 19.5, which qRound makes 20.
    setStyleSheet(TouchStyle::windowSheet(qRound(13 * TouchStyle::screenScale(parent ? parent : this))));

    auto* v = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Geri yüklenecek yedeği seçiniz. Seçilen yedekten sonra girilen "
                                           "kayıtlar geri yüklemeyle kaybolur; kullanılan veritabanı önce "
                                           "ayrıca yedeklenir."),
                            this);
    hint->setWordWrap(true);
    TouchStyle::markLabel(hint, "hint");
    v->addWidget(hint);
    m_grid->setObjectName(QStringLiteral("gridYedekler"));
    // fill writes these four columns in order: date, size, check state and native path.
    m_grid->setColumnCount(4);
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Tarih"), QStringLiteral("Boyut"), QStringLiteral("Denetim"), QStringLiteral("Dosya")});
    // The grid is read-only with single selection, so currentRow names at most one copy.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    TouchStyle::setupGrid(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(m_grid, 1);

    auto* h = new QHBoxLayout;
    auto* restore = new TouchButton(QStringLiteral("GERİ YÜKLE"), this, ButtonRole::Confirm);
    restore->setObjectName(QStringLiteral("btnGeriYukle"));
    auto* close = new TouchButton(QStringLiteral("KAPAT"), this, ButtonRole::Destructive);
    close->setObjectName(QStringLiteral("btnKapat"));
    h->addStretch(1);
    h->addWidget(restore);
    h->addWidget(close);
    v->addLayout(h);
    // The bool that restoreSelected returns is not used on this path; only tests or other callers
    // read it.
    ActionGuard::on(restore, &QPushButton::clicked, this, ctx.messages, [this] { restoreSelected(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 560);
    // fill runs only here, so the list reflects the backups folder as it was when the window
    // opened.
    fill();
}

void TFormYedektenGeriYukle::fill()
{
    // The order of the returned list decides the grid order, and row 0 is pre-selected, so the
    // copy listed first is the default choice.
    const QList<DatabaseRestore::Copy> copies = DatabaseRestore::copies(m_ctx.db);
    m_grid->setRowCount(int(copies.size()));
    // The list is cleared and refilled in the same loop, so m_paths[row] always matches the grid
    // row that restoreSelected reads.
    m_paths.clear();
    for (int row = 0; row < copies.size(); ++row) {
        const DatabaseRestore::Copy& c = copies[row];
        m_paths << c.path;
        auto* size = new QTableWidgetItem(DatabaseRestore::sizeText(c.size));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // restoreSelected quotes this cell's text in its confirmation question.
        m_grid->setItem(row, 0, new QTableWidgetItem(c.made.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        m_grid->setItem(row, 1, size);
        m_grid->setItem(row, 2, new QTableWidgetItem(c.verified ? QStringLiteral("doğrulandı")
                                                                : QStringLiteral("doğrulanmadı")));
        // Native separators are for display only; m_paths keeps each path as returned.
        m_grid->setItem(row, 3, new QTableWidgetItem(QDir::toNativeSeparators(c.path)));
    }
    // Pre-selecting the first row lets GERİ YÜKLE work without a touch. With no copies nothing is
    // selected, and restoreSelected says that no copy was found.
    if (!copies.isEmpty())
        m_grid->selectRow(0);
}

// Counts the rows fill loaded, not the files on disk now.
int TFormYedektenGeriYukle::copyCount() const
{
    return int(m_paths.size());
}

bool TFormYedektenGeriYukle::restoreSelected()
{
    // currentRow is -1 when no row is current. The bound check against m_paths also guards a grid
    // and list that are out of step.
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_paths.size()) {
        // An empty list says no copy exists; otherwise the user is asked to pick a row.
        m_ctx.messages.info(m_paths.isEmpty() ? QStringLiteral("Geri yüklenecek yedek bulunamadı.")
                                              : QStringLiteral("Lütfen geri yüklenecek yedeği seçiniz."),
                            DatabaseRestore::MenuText, Messages::Icon::Warning);
        return false;
    }
    const QString copy = m_paths[row];
    // Declining the question returns false with nothing changed.
    if (!m_ctx.messages.ask(QStringLiteral("%1 tarihli yedek geri yüklenecek:\n%2\n\nBu yedekten sonra girilen "
                                           "kayıtlar kaybolur; kullanılan veritabanı önce ayrıca yedeklenir. "
                                           "Program yeniden başlayacak. Devam edilsin mi?")
                                .arg(m_grid->item(row, 0)->text(), QDir::toNativeSeparators(copy)),
                            DatabaseRestore::MenuText))
        return false;
    DatabaseRestore::Prepared p;
    {
        // The local guard's destructor restores the cursor when the block ends, also if prepare
        // throws, so the wait cursor cannot stay stuck.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restoreCursor;
        // prepare gets the current time and onWorker's runner, which shows the checking notice
        // while the copy is checked off the GUI thread.
        p = DatabaseRestore::prepare(m_ctx.db, copy, QDateTime::currentDateTime(),
                                     BackupAction::onWorker(this, QStringLiteral("Yedek denetleniyor, lütfen bekleyiniz...")));
    }
    // A failed check changes nothing and shows prepare's reason.
    if (!p.ok) {
        m_ctx.messages.info(p.reason, DatabaseRestore::MenuText, Messages::Icon::Warning);
        return false;
    }
    // by carries the copy, the current operator, the approving manager and the workstation. It
    // goes both to record and to the restart hook.
    const DatabaseRestore::RestoredBy by{copy, OperatorSession::current(m_ctx.db), m_approval.manager(),
                                         m_ctx.db.workstation()};
    if (!p.newServer.isEmpty()) {
        // PostgreSQL: the counter turns to the restored database only now
        // that it has loaded whole; the restore's entry goes into it.
        m_ctx.settings.write(Setting::VeritabaniSunucusu, p.newServer);
        // record gets a function that opens the new server, so the restore's entry is written into
        // the restored database rather than the current one.
        DatabaseRestore::record([&] { return Database::openPostgres(p.newServer); }, by);
        // The database name shown is the URL path without its leading slash; a server URL ending
        // in /kasa2 shows kasa2.
        m_ctx.messages.info(QStringLiteral("Yedek yeni bir veritabanına yüklendi: %1\nProgram yeniden başlatılıp bu "
                                           "veritabanıyla açılacak. Önceki veritabanı (%2) olduğu gibi duruyor. "
                                           "Diğer kasaların VeritabaniSunucusu ayarını da yeni veritabanına "
                                           "çevirin.")
                                .arg(QUrl(p.newServer).path().mid(1), p.keptCurrent),
                            DatabaseRestore::MenuText);
    } else {
        m_ctx.messages.info(QStringLiteral("Yedek denetlendi; program yeniden başlatılıp bu yedekle açılacak.\n"
                                           "Kullanılan veritabanının yedeği: %1")
                                .arg(QDir::toNativeSeparators(p.keptCurrent)),
                            DatabaseRestore::MenuText);
    }
    // The hook runs only after the settings write and the record, so a restart on PostgreSQL
    // already finds the new server in the settings.
    if (restartHook())
        restartHook()(p.staged, by);
    return true;
}
