#pragma once

#include <QString>

// How the running program was installed decides how it is updated.
//
// In a folder of the user's own (a copy unpacked or built there) the update
// puts the new program in place of the running one (UpdateDownload). From
// the Debian package the program lies in a system folder (/usr/bin) that
// belongs to the package manager: the update never writes there. It says
// that a new version exists and where the package is, and when asked it
// downloads the package into the user's download folder, to be installed
// like any other.
namespace UpdateInstall {

enum class Kind {
    OwnFolder, // the program's folder is the user's: replaced in place
    Package,   // a system folder: the new package is downloaded for the user
};

// A program under /usr (the package manager's) or in a folder the user does
// not own or cannot write counts as installed from the package; so does
// one whose folder cannot be read. Root running /usr/bin/kalvero too: a
// file the package manager owns is never replaced behind its back.
Kind of(const QString& programFile);

// What the version request says about the install ("paket=deb" under a
// package install: the server answers with the package instead of the
// program).
QString requestKind(Kind kind);

// The user's download folder (XDG_DOWNLOAD_DIR, "İndirilenler" on a
// Turkish desktop); the home folder when there is none.
QString downloadFolder();

// kalvero_<version>_amd64.deb, the package's own name.
QString packageFileName(const QString& version);

// Whether the file is a Debian package: an ar archive whose first member is
// debian-binary.
bool isDebianPackage(const QString& file);

} // namespace UpdateInstall
