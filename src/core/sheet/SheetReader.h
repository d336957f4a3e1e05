#pragma once

#include "common/ShopError.h"

#include <QList>
#include <QString>
#include <QStringList>

// A spreadsheet could not be read. kind() tells an unreadable file (text()
// is the reason, in Turkish) from a file without the sheet asked for.
class SheetReadError : public ShopError {
public:
    enum class Kind { Unreadable, NoSheet };
    SheetReadError(Kind kind, const QString& text) : ShopError(text), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Reads one sheet of a workbook, ".xls" (BIFF, through FreeXL) or ".xlsx"
// (Office Open XML), told apart by the file's content, not its name. Every
// cell comes as text: a whole number as its digits ("5321234567"), other
// numbers in the shortest exact form, an empty cell as "". Rows keep the
// sheet's order, up to the last row with a filled cell.
//
// Only the first `columns` columns are read; a row holds its cells up to
// its last filled one among them (a shorter row is not padded). Whatever a
// file declares, what it would take in memory is bounded before it is
// taken: more than MaxCells rows × columns, a part or a cell past its
// bound, is refused as too large ("Dosya açıldığında izin verilen boyutu
// aşıyor."). An .xlsx part is read a piece at a time, never whole.
namespace SheetReader {

// Throws SheetReadError.
QList<QStringList> read(const QString& path, const QString& sheetName, int columns);

// Bounds on what an .xlsx may unpack to: one part, and all parts read.
inline constexpr qint64 MaxPartBytes = 64LL * 1024 * 1024;
inline constexpr qint64 MaxTotalBytes = 256LL * 1024 * 1024;
// Rows × columns read, counted from the last row with a filled cell.
inline constexpr qint64 MaxCells = 200000;
// An .xls: the file, and the cells its worksheets declare (the library
// reading it sets aside room for each before reading any).
inline constexpr qint64 MaxXlsBytes = 32LL * 1024 * 1024;
inline constexpr qint64 MaxXlsCells = 6000000;
// Excel's own bound on the text of one cell.
inline constexpr qsizetype MaxCellChars = 32767;
// The longest run of an .xlsx part's XML between two angle brackets (a
// text or a tag): far above the longest cell, far below a memory hazard.
inline constexpr qint64 MaxRunBytes = 1024 * 1024;

} // namespace SheetReader
