#pragma once

#include <QString>

// Opens a saved file with the desktop's program for its type.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // False when no program could be started for the file.
    virtual bool open(const QString& path) = 0;
};

// The desktop's default program (QDesktopServices; on Linux the XDG default
// for the file's type must exist).
class DesktopFileOpener : public FileOpener {
public:
    bool open(const QString& path) override;
};
