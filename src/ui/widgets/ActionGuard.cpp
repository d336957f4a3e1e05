/*
 * Turns a failure that escaped a guarded action into one operator message chosen by its type:
 * database errors by kind, refused postings, the shop's own errors, then anything else. Details go
 * to ErrorLog, and the messages for disk full, statement and unexpected failures end with the log
 * file's path. A damaged database is said once and ends the event loop. postingsSoFar gives run
 * its before and after count, which tells report whether the action had already committed.
 */
#include "ActionGuard.h"

#include "common/ErrorLog.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "common/ShopError.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

namespace ActionGuard {

namespace {

// Where the details are, for whoever helps the shop.
QString detailsHint()
{
    const QString log = ErrorLog::file();
    // No log file, no hint: the message then ends at the operator text.
    if (log.isEmpty())
        return QString();
    return QStringLiteral("\n\nAyrıntılar hata kaydında: %1").arg(QDir::toNativeSeparators(log));
}

// A damaged database ends the program: said once, then the event loop
// stops and nothing more reaches the file.
void endForDamage(Messages& messages, const DbError& e)
{
    // Static, so it holds across every window: a second damaged error while the program is ending
    // is silent.
    static bool ending = false;
    if (ending)
        return;
    ending = true;
    ErrorLog::write(QStringLiteral("Program bozuk veritabanı yüzünden kapanıyor"), e.text());
    messages.info(e.operatorText(), QStringLiteral("HATA"), Messages::Icon::Error);
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(DamagedExitCode); }, Qt::QueuedConnection);
}

} // namespace

quint64 postingsSoFar()
{
    return Database::commitCount();
}

void report(Messages& messages, const std::exception& failure, bool afterSaved)
{
    const auto* dbFailure = dynamic_cast<const DbError*>(&failure);
    // After a commit the operator is told the work was saved, except for a damaged database, which
    // still ends the program.
    if (afterSaved && !(dbFailure && dbFailure->kind() == DbError::Kind::Damaged)) {
        ErrorLog::write(QStringLiteral("Kaydedilen işlemin ardından hata"), dbFailure ? dbFailure->text()
                                                                                       : QString::fromLocal8Bit(failure.what()));
        messages.info(DbTexts::savedButFailed(failure), QStringLiteral("UYARI"), Messages::Icon::Warning);
        return;
    }
    if (auto* db = dbFailure) {
        // The statement and the driver's text are already in the error log.
        switch (db->kind()) {
        case DbError::Kind::Damaged:
            endForDamage(messages, *db);
            return;
        case DbError::Kind::ConnectionLost:
            messages.info(db->operatorText(), QStringLiteral("UYARI"), Messages::Icon::Warning);
            return;
        case DbError::Kind::Refused:
            messages.info(db->operatorText(), QStringLiteral("HATA"), Messages::Icon::Error);
            return;
        case DbError::Kind::DiskFull:
        case DbError::Kind::Statement:
            messages.info(db->operatorText() + detailsHint(), QStringLiteral("HATA"), Messages::Icon::Error);
            return;
        }
    }
    // A refused posting is shown as a warning with no title and is not written to the log.
    if (auto* refused = dynamic_cast<const PostingRefused*>(&failure)) {
        messages.info(refused->text(), QString(), Messages::Icon::Warning);
        return;
    }
    // A report, a spreadsheet or a settings file that failed says so itself.
    if (auto* own = dynamic_cast<const ShopError*>(&failure)) {
        ErrorLog::write(QStringLiteral("İşlem tamamlanamadı"), own->text());
        messages.info(own->operatorText(), QStringLiteral("HATA"), Messages::Icon::Error);
        return;
    }
    // Anything else: its what() text goes to the log and the operator reads only that nothing was
    // saved.
    ErrorLog::write(QStringLiteral("Beklenmeyen hata"), QString::fromLocal8Bit(failure.what()));
    messages.info(QStringLiteral("Beklenmeyen bir hata oluştu; işleminiz kaydedilmedi.") + detailsHint(),
                  QStringLiteral("HATA"), Messages::Icon::Error);
}

} // namespace ActionGuard
