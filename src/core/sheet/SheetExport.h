#pragma once

#include <QString>

class SheetWriter;
class FileOpener;
class Messages;

// The end of every list export: save the workbook in the exports folder and
// show it in the spreadsheet program.
namespace SheetExport {

// Saves and opens the workbook; returns the saved path. With no program to
// open it, tells the operator where the file was saved (the file stays).
// Throws SheetError when the file cannot be written.
QString saveAndOpen(const SheetWriter& sheet, FileOpener& opener, Messages& messages);

QString noProgramText(const QString& path);

} // namespace SheetExport
