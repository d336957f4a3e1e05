#pragma once

#include <QString>
#include <QStringList>

// The data folder of an older installation sits beside ours with "DORVEN"
// in front of its name (…/DORVENKALVERO beside …/KALVERO). At start its
// files are moved into our folder, replacing files of the same name, and the
// older folder is deleted.
namespace OlderDataFolder {

// The older folder for a data folder.
QString pathFor(const QString& dataFolder);

struct Result {
    bool found = false;     // the older folder existed
    int moved = 0;          // files moved in
    QStringList failed;     // files that could not be moved (the older folder is kept then)
    bool removed = false;   // the older folder is gone
};

// Moves the files lying directly in `older` into `dataFolder` (created when
// missing; a file of the same name is replaced), and folders inside it whole
// when our folder has none of that name, then deletes `older`. When anything
// cannot be moved the older folder is kept, so nothing is lost. Files named
// in `keep` (the running program's own lock) are left out.
Result move(const QString& older, const QString& dataFolder, const QStringList& keep = {});

// The operator's message when some files stayed behind.
QString failureText(const Result& r, const QString& older);

} // namespace OlderDataFolder
