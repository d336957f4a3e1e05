#include "Application.h"

#include "AppContext.h"
#include "backup/BackupAction.h"
#include "GuardedApplication.h"
#include "report/QtPrintSink.h"
#include "TMdiForm.h"
#include "backup/TFormYedektenGeriYukle.h"
#include "backup/DatabaseRestore.h"
#include "app/OlderDataFolder.h"
#include "widgets/ScreenKeyboard.h"
#include "app/SingleInstance.h"
#include "app/StartupSteps.h"
#include "backup/DatabaseBackup.h"
#include "update/UpdateTexts.h"
#include "update/UpdateTrial.h"
#include "settings/Workstation.h"
#include "common/DataFolder.h"
#include "common/ErrorLog.h"
#include "data/BackgroundCheck.h"
#include "data/Database.h"
#include "scale/Scale.h"
#include "settings/SettingsStore.h"
#include "widgets/ActionGuard.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <memory>

namespace {

// Messages on the error output, for runs without anyone at the screen.
class StderrMessages : public Messages {
public:
    void info(const QString& text, const QString& title, Icon) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title.isEmpty() ? StartupSteps::AppTitle : title),
                     qUtf8Printable(text));
        std::fflush(stderr);
    }
    bool ask(const QString& text, const QString& title) override
    {
        info(text, title, Icon::Information);
        return false;
    }
};

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// What the structural check in the background found: damage ends the
// program as damage met by any statement does; a check that could not end
// is only written down.
void tellStructureCheck(Database& db, Messages& messages, const BackgroundCheck::Finding& f)
{
    switch (f.verdict) {
    case Database::Integrity::Damaged:
        ActionGuard::run(messages, [&] { db.damageFound(f.details); });
        break;
    case Database::Integrity::Unfinished:
        ErrorLog::write(QStringLiteral("Veritabanı denetimi bitmedi (%1)").arg(db.description()), f.details);
        break;
    case Database::Integrity::Sound:
        break;
    }
}

} // namespace

void Application::applyLook()
{
    QApplication::setApplicationName(StartupSteps::AppTitle);
    // Installed from the package, the desktop's menu entry and the icon it
    // put into the icon theme belong to these windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("kalvero"));
    if (const QIcon icon = QIcon::fromTheme(QStringLiteral("kalvero")); !icon.isNull())
        QApplication::setWindowIcon(icon);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A face with every Turkish letter, large enough for the counter.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    QApplication::setFont(font);
    ScreenKeyboard::addToFileDialogs();
    loadQtTranslations();
}

bool Application::loadQtTranslations()
{
    static QTranslator* qtbase = nullptr;
    if (qtbase)
        return true;
    auto* t = new QTranslator(qApp);
    if (!t->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qtbase = t;
    return true;
}

int Application::run(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    GuardedApplication app(argc, argv);
    applyLook();

    const bool headless = qEnvironmentVariableIntValue("KALVERO_MESSAGES_TO_STDERR") == 1;
    const bool exitAfterShow = qEnvironmentVariableIntValue("KALVERO_EXIT_AFTER_SHOW") == 1;
    std::unique_ptr<Messages> messages;
    if (headless)
        messages = std::make_unique<StderrMessages>();
    else
        messages = std::make_unique<MessageBoxes>();
    app.setMessages(messages.get());

    // 1. One copy at a time, in a folder the program can write to.
    const QString dataFolder = DataFolder::root();
    SingleInstance instance(dataFolder);
    switch (instance.tryAcquire()) {
    case SingleInstance::Outcome::Acquired:
        break;
    case SingleInstance::Outcome::HeldByRunningCopy:
        messages->info(SingleInstance::InUseText, StartupSteps::AppTitle, Messages::Icon::Warning);
        return 1;
    case SingleInstance::Outcome::FolderNotWritable:
        messages->info(SingleInstance::notWritableText(dataFolder), StartupSteps::AppTitle, Messages::Icon::Error);
        return 1;
    }
    ErrorLog::setFile(dataFolder + QLatin1Char('/') + ErrorLog::DefaultName);

    // 2. The older installation's data folder moves in. No elevation is
    //    needed here: the folders belong to the user.
    const QString older = OlderDataFolder::pathFor(dataFolder);
    const OlderDataFolder::Result moved =
        OlderDataFolder::move(older, dataFolder, {SingleInstance::LockName});
    if (!moved.failed.isEmpty())
        messages->info(OlderDataFolder::failureText(moved, older), StartupSteps::AppTitle,
                       Messages::Icon::Warning);

    // 3. Settings: no other copy uses this folder (the lock above), so what
    //    a settings write killed half-way left behind can go.
    SettingsStore settings;
    settings.clearLeftovers();
    // A settings file that is there but cannot be read ends the start
    // before any database is opened or created: it may name the shop's
    // server, and nothing is written over it.
    if (const QString damaged = settings.firstUnreadableFile(); !damaged.isEmpty()) {
        ErrorLog::write(QStringLiteral("Ayar dosyası okunamıyor"), damaged);
        messages->info(SettingsStore::unreadableText(damaged), StartupSteps::AppTitle, Messages::Icon::Error);
        return 1;
    }

    // Temporary copies of backups a killed program left: no other copy of
    // the program is writing one now (the lock above).
    DatabaseBackup::removeLeftovers(DataFolder::backupsDir(), true);

    // 4. Database, main window, message loop.
    std::unique_ptr<Database> db;
    try {
        db = Database::openConfigured(settings);
        db->migrate();
        db->setWorkstation(Workstation::identity(settings));
        StartupSteps::clearWorkingList(*db);
    } catch (const SettingsError& e) {
        ErrorLog::write(QStringLiteral("Ayar yazılamadı"), e.text());
        messages->info(e.text(), StartupSteps::AppTitle, Messages::Icon::Error);
        return 1;
    } catch (const DbError& e) {
        ErrorLog::write(QStringLiteral("Veritabanı açılamadı"), e.text());
        switch (e.kind()) {
        case DbError::Kind::Damaged:
        case DbError::Kind::Refused:
            messages->info(e.operatorText(), StartupSteps::AppTitle, Messages::Icon::Error);
            return e.kind() == DbError::Kind::Damaged ? ActionGuard::DamagedExitCode : 1;
        default:
            messages->info(QStringLiteral("Veritabanı açılamadı. Program kapatılacak.\n\n"
                                          "Ayrıntılar hata kaydında: %1")
                               .arg(QDir::toNativeSeparators(ErrorLog::file())),
                           StartupSteps::AppTitle, Messages::Icon::Error);
            return 1;
        }
    }

    QtPrintSink printer(*messages);
    // The scale's line is opened once, here, and read through the event loop.
    Scale scale;
    scale.configure(ScaleSettings::read(settings));
    AppContext ctx{*db, settings, *messages, printer};
    ctx.scale = &scale;
    int code = 0;
    // Ends before the database does: stopped and waited for on the way out.
    std::unique_ptr<BackupAction::DailyWhenQuiet> dailyBackup;
    // Stopped and waited for on the way out.
    std::unique_ptr<BackgroundCheck> structureCheck;
    QString restartWith; // the program an update put in place
    bool restored = false;
    QString restoreStaged; // the checked copy a restore puts in place (SQLite)
    DatabaseRestore::RestoredBy restoredBy; // who put it back, for its entry in the restored database
    {
        std::unique_ptr<TMdiForm> mainWindow;
        if (!ActionGuard::run(*messages, [&] { mainWindow = std::make_unique<TMdiForm>(ctx); }))
            return db->isDamaged() ? ActionGuard::DamagedExitCode : 1;
        TMdiForm& main = *mainWindow;
        if (auto* boxes = dynamic_cast<MessageBoxes*>(messages.get()))
            *boxes = MessageBoxes(&main);
        QObject::connect(&main, &TMdiForm::programEnded, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        // Once the window is on the screen (not in the measuring runs that
        // end right after the first show): the structural check of the
        // whole file that opening left out, and the day's automatic backup
        // once the counter has been quiet for a few minutes.
        if (!exitAfterShow)
            QObject::connect(&main, &TMdiForm::firstShown, &main, [&] {
                if (db->dialect() == Database::Dialect::SQLite)
                    structureCheck = std::make_unique<BackgroundCheck>(
                        db->connection().databaseName(), BackgroundCheck::Depth::Quick,
                        [&](const BackgroundCheck::Finding& f) { tellStructureCheck(*db, *messages, f); });
                dailyBackup = std::make_unique<BackupAction::DailyWhenQuiet>(ctx, &main);
            }, Qt::QueuedConnection);
        // The first start after an update: the waiting old program hears
        // that the new one came up; an old program put back says why.
        QObject::connect(&main, &TMdiForm::firstShown, &main, [&] {
            UpdateTrial::confirmShown();
            if (UpdateTrial::putBackAfterFailure())
                messages->info(UpdateTexts::PutBack, StartupSteps::AppTitle, Messages::Icon::Warning);
        }, Qt::QueuedConnection);
        // After a restore: this program ends, the copy takes the database's
        // place, then the program starts again on it.
        TFormYedektenGeriYukle::setRestart([&](const QString& staged, const DatabaseRestore::RestoredBy& by) {
            restored = true;
            restoreStaged = staged;
            restoredBy = by;
            main.close();
        });
        // After an update: this program ends, then the new one starts.
        main.setRestart([&](const QString& programFile) {
            restartWith = programFile;
            main.close();
        });
        if (exitAfterShow) {
            main.setLoginOnShow(false);
            QObject::connect(&main, &TMdiForm::firstShown, &app, [&] {
                std::printf("KALVERO_SHOWN %lld %ld\n", static_cast<long long>(sinceStart.elapsed()),
                            residentKb());
                std::fflush(stdout);
                QTimer::singleShot(0, &app, [&] { main.close(); });
            });
        }
        // Borderless over the whole screen, also where no window manager
        // honours the full-screen request.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            main.setGeometry(screen->geometry());
        main.showFullScreen();
        code = app.exec();
        // The message boxes must not outlive their parent window.
        if (auto* boxes = dynamic_cast<MessageBoxes*>(messages.get()))
            *boxes = MessageBoxes(nullptr);
    }
    app.setMessages(nullptr);
    TFormYedektenGeriYukle::setRestart({});
    if (restored && !restoreStaged.isEmpty()) {
        // Every connection to the file closes first: the background work,
        // then the program's own (folding its log in).
        structureCheck.reset();
        dailyBackup.reset();
        const QString file = db->connection().databaseName();
        db.reset();
        QString reason;
        if (!DatabaseRestore::putInPlace(restoreStaged, file, &reason)) {
            ErrorLog::write(QStringLiteral("Yedek geri yüklenemedi"), reason);
            messages->info(QStringLiteral("Yedek yerine konamadı; program kullanılan veritabanıyla yeniden "
                                          "başlayacak.\n") + reason,
                           StartupSteps::AppTitle, Messages::Icon::Error);
        } else {
            // The restore's entry goes into the database put back.
            DatabaseRestore::record([&] { return Database::openSqlite(file); }, restoredBy);
        }
    }
    if (restored)
        restartWith = QCoreApplication::applicationFilePath();
    if (!restartWith.isEmpty()) {
        // The new program finds the lock free and the database closed;
        // this one waits until it has shown its main window, or puts
        // itself back and starts again.
        instance.release();
        structureCheck.reset();
        dailyBackup.reset();
        db.reset();
        QString problem;
        if (UpdateTrial::watch(restartWith, {}, UpdateTrial::WaitMs, &problem) == UpdateTrial::Outcome::NotStarted) {
            messages->info(problem, StartupSteps::AppTitle, Messages::Icon::Error);
            return 1;
        }
    }
    return code;
}
