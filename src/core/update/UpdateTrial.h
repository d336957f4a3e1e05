#pragma once

#include <QString>
#include <QStringList>

// The first start of a program an update put in place, watched by the
// program it replaced. The old program (kept beside the new one as
// UpdateDownload::keptProgramFile) starts the new one and waits until it
// has shown its main window; when that does not happen in time (the new
// program crashes, hangs or ends), the old program is put back in place of
// the new one and started, and it says that the update failed.
namespace UpdateTrial {

inline constexpr int WaitMs = 30000;

// The environment names the new program and the put-back old one read.
inline const QString MarkerVariable = QStringLiteral("KALVERO_GUNCELLEME_DENEMESI");
inline const QString FailedVariable = QStringLiteral("KALVERO_GUNCELLEME_BASARISIZ");

enum class Outcome {
    Started,    // the new program showed its main window
    PutBack,    // it did not: the old program is back in place and started
    NotStarted, // neither could be started (said in `problem`)
};

// Runs in the old program after it released the single-instance lock and
// closed the database. Blocks (up to waitMs, a local event loop).
Outcome watch(const QString& programFile, const QStringList& arguments = {}, int waitMs = WaitMs,
              QString* problem = nullptr);

// In the new program, once its main window is shown: tells the waiting old
// program (nothing when no update started it).
void confirmShown();

// In the put-back old program: whether it was put back after a failed update.
bool putBackAfterFailure();

} // namespace UpdateTrial
