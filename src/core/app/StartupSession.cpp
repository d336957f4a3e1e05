/*
 * Gives the main window one object for its start-up, hand-over and update steps. Most methods
 * forward to StartupSteps, LoadPanel or OperatorSession with the stored database and settings.
 * checkForUpdate keeps its offer in m_plan for plan() to read. m_plan is cleared at the start of
 * each check, so a plan exists only after the latest check ended in an offer.
 */
#include "StartupSession.h"

#include "StartupSteps.h"
#include "admin/IslemGunlugu.h"
#include "common/Clock.h"
#include "data/Database.h"
#include "sms/Connectivity.h"
#include "update/UpdateCheck.h"
#include "update/UpdateInstall.h"
#include "update/UpdateTexts.h"

void StartupSession::migrateOlderSettings()
{
    StartupSteps::migrateOlderSettings(m_settings);
}

QString StartupSession::themeToUse()
{
    return StartupSteps::themeToUse(m_settings);
}

QString StartupSession::businessName()
{
    return StartupSteps::businessName(m_db);
}

void StartupSession::migrateCaptionRecord()
{
    StartupSteps::migrateCaptionRecord(m_db, m_settings);
}

void StartupSession::clearWorkingList()
{
    StartupSteps::clearWorkingList(m_db);
}

LoadPanel::Figures StartupSession::loadFigures()
{
    return LoadPanel::compute(m_db, Clock::today());
}

Operator StartupSession::currentOperator()
{
    return OperatorSession::current(m_db);
}

void StartupSession::logOut()
{
    // The logout is recorded only for a known operator, in its own transaction, before the session
    // ends; the session is ended either way.
    const Operator who = OperatorSession::current(m_db);
    if (who.known())
        m_db.transaction([&] { IslemGunlugu::write(m_db, {IslemGunlugu::Logout, who.name, {}, {}, {}, {}}); });
    OperatorSession::end(m_db);
}

Outcome<> StartupSession::checkForUpdate(const QString& programFile, const QString& downloadFolder,
                                         Connectivity& network)
{
    // Cleared first, so a check that ends with no offer, a refusal or an early return leaves
    // plan() empty rather than holding the previous offer.
    m_plan.reset();
    const UpdateInstall::Kind install = UpdateInstall::of(programFile);
    UpdateRequest request = UpdateRequest::forThisMachine(m_settings);
    request.installKind = UpdateInstall::requestKind(install);
    // With no update address configured there is nothing to ask; this is reported as Done, not as
    // an error.
    if (request.baseAddress.isEmpty())
        return Outcome<>::done();
    // Only the Disconnected state skips the check; any other state lets the request go out.
    if (network.state() == Connectivity::State::Disconnected)
        return Outcome<>::done();
    const UpdateAnswer answer = UpdateCheck::ask(request, UpdateTexts::CurrentVersion);
    // A refusal carries the server's message as it is. Any answer other than Newer (up to date, no
    // answer) is Done.
    if (answer.kind == UpdateAnswer::Kind::Refused)
        return Outcome<>::refused(answer.message);
    if (answer.kind != UpdateAnswer::Kind::Newer)
        return Outcome<>::done();
    UpdatePlan plan;
    plan.url = answer.downloadUrl;
    // The file the signed answer vouches for, and nothing else.
    plan.published = {answer.size, answer.sha256};
    // The program file's install kind chooses between saving a package and replacing the program;
    // saveAs is filled only for a package.
    plan.package = install == UpdateInstall::Kind::Package;
    if (plan.package)
        plan.saveAs = {downloadFolder.isEmpty() ? UpdateInstall::downloadFolder() : downloadFolder,
                       UpdateInstall::packageFileName(answer.version)};
    m_plan = plan;
    // m_plan is set before the question is returned, so the caller can start plan() when the
    // answer is "Evet". The text names the version and address for a package, and is the fixed
    // offer otherwise.
    return Outcome<>::question(plan.package ? UpdateTexts::packageOffer(answer.version, answer.downloadUrl.toString())
                                            : UpdateTexts::Offer,
                               UpdateTexts::OfferTitle);
}
