#pragma once

#include "common/Outcome.h"

#include <QString>

class SheetWriter;
class FileOpener;

// The end of every list export: save the workbook in the exports folder and
// show it in the spreadsheet program.
namespace SheetExport {

struct Saved {
    QString path;
    // Done when the spreadsheet program shows it; with no program to open
    // it, a notice says where the file was saved (the file stays).
    Outcome<> outcome;
};

// Saves and opens the workbook.
// Throws SheetError when the file cannot be written.
Saved saveAndOpen(const SheetWriter& sheet, FileOpener& opener);

QString noProgramText(const QString& path);

} // namespace SheetExport
