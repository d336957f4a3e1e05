/*
 * Watches the first start of a replaced program from the old one through a marker file whose path
 * travels in the environment: the new program writes it once its window is shown. When the marker
 * does not appear in time, or the new process ends, the new process is killed, the kept old file
 * is renamed back and started with a failure flag that putBackAfterFailure reads.
 */
#include "UpdateTrial.h"

#include "UpdateDownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace UpdateTrial {

Outcome watch(const QString& programFile, const QStringList& arguments, int waitMs, QString* problem)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("gosterildi"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(MarkerVariable, marker);
    // Removed so the new program never takes itself for a put-back one.
    env.remove(FailedVariable);
    program.setProcessEnvironment(env);
    program.setProgram(programFile);
    program.setArguments(arguments);
    // The new program outlives this one once it came up.
    qint64 pid = 0;
    // With no valid temporary folder nothing is started and the old program is put back at once.
    const bool started = dir.isValid() && program.startDetached(&pid);
    QElapsedTimer clock;
    clock.start();
    while (started && !QFileInfo::exists(marker) && clock.elapsed() < waitMs) {
        // A program that ended is not coming up.
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            break;
        // Each round spends at most 50 ms on events plus a 50 ms sleep, so with 30000 ms there are
        // at most about 300 checks.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(50);
    }
    if (started && QFileInfo::exists(marker))
        return Outcome::Started;
    // A program still running without a marker is killed so it does not run beside the put-back
    // one.
    if (started)
        ::kill(pid_t(pid), SIGKILL);

    // Back to the program that worked: its second name goes over the new one.
    const QString kept = UpdateDownload::keptProgramFile(programFile);
    // One rename puts the kept name over the new file; on failure the new file stays and nothing
    // is started.
    if (std::rename(QFile::encodeName(kept).constData(), QFile::encodeName(programFile).constData()) != 0) {
        if (problem)
            *problem = QStringLiteral("Eski program geri konamadı: %1").arg(QDir::toNativeSeparators(kept));
        return Outcome::NotStarted;
    }
    QProcess old;
    QProcessEnvironment oldEnv = QProcessEnvironment::systemEnvironment();
    // Without the marker the old program's confirmShown does nothing; the failed flag makes its
    // putBackAfterFailure return true.
    oldEnv.remove(MarkerVariable);
    oldEnv.insert(FailedVariable, QStringLiteral("1"));
    old.setProcessEnvironment(oldEnv);
    old.setProgram(programFile);
    old.setArguments(arguments);
    if (!old.startDetached()) {
        if (problem)
            *problem = QStringLiteral("Eski program başlatılamadı: %1").arg(QDir::toNativeSeparators(programFile));
        return Outcome::NotStarted;
    }
    return Outcome::PutBack;
}

void confirmShown()
{
    // Empty when watch did not start this program.
    const QString marker = qEnvironmentVariable(qPrintable(MarkerVariable));
    if (marker.isEmpty())
        return;
    QFile f(marker);
    if (f.open(QIODevice::WriteOnly))
        f.write("1");
    // Unset so a second call writes nothing and programs this one starts do not inherit it.
    qunsetenv(qPrintable(MarkerVariable));
}

bool putBackAfterFailure()
{
    // Only the value 1 counts; an absent or non-numeric value reads as 0, and unsetting makes a
    // later call return false.
    const bool failed = qEnvironmentVariableIntValue(qPrintable(FailedVariable)) == 1;
    qunsetenv(qPrintable(FailedVariable));
    return failed;
}

} // namespace UpdateTrial
