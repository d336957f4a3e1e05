#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A spreadsheet could not be read. kind() tells an unreadable file (text()
// is the reason, in Turkish) from a file without the sheet asked for.
class SheetReadError : public std::runtime_error {
public:
    enum class Kind { Unreadable, NoSheet };
    SheetReadError(Kind kind, const QString& text) : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text) {}
    Kind kind() const { return m_kind; }
    const QString& text() const { return m_text; }

private:
    Kind m_kind;
    QString m_text;
};

// Reads one sheet of a workbook, ".xls" (BIFF, through FreeXL) or ".xlsx"
// (Office Open XML), told apart by the file's content, not its name. Every
// cell comes as text: a whole number as its digits ("5321234567"), other
// numbers in the shortest exact form, an empty cell as "". Rows keep the
// sheet's order; the rows are as wide as the widest row of the sheet.
namespace SheetReader {

// Throws SheetReadError.
QList<QStringList> read(const QString& path, const QString& sheetName);

// Bounds on what an .xlsx may unpack to: one part, and all parts read.
inline constexpr qint64 MaxPartBytes = 64LL * 1024 * 1024;
inline constexpr qint64 MaxTotalBytes = 256LL * 1024 * 1024;

} // namespace SheetReader
