#pragma once

#include "common/Money.h"
#include "common/ShopError.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <utility>

// A spreadsheet could not be written; text() is the Turkish message.
class SheetError : public ShopError {
public:
    using ShopError::ShopError;
};

// A new one-sheet workbook (.xlsx): cells addressed by row and column, both
// counted from 1, holding text, numbers (amounts with two decimals and
// grouping) or date-times. Column widths are fitted to the content when the
// file is saved.
//
// In memory, every cell is kept until save() and may be written in any
// order. Streaming (for lists of any length): each row goes to a temporary
// file as soon as the next row is begun, so memory stays the same for ten or
// a million rows; rows must then come in order (the cells of one row in any
// order). Either way a sheet holds MaxRows rows: a cell beyond is refused
// with TooManyRowsText and no file is left behind.
class SheetWriter {
public:
    enum class Mode { InMemory, Streaming };
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    // The message when a list does not fit on one sheet.
    static QString tooManyRowsText(qint64 rows);

    // title: the start of the file name ("Sipariş Arama").
    explicit SheetWriter(const QString& title, Mode mode = Mode::InMemory);
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    Mode mode() const { return m_stream ? Mode::Streaming : Mode::InMemory; }

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, Money amount);
    void setNumber(int row, int column, qint64 count);
    void setDateTime(int row, int column, const QDateTime& moment);
    // Money → amount, QDateTime/QDate → date-time, whole numbers → number,
    // anything else (NULL included) → text.
    void setValue(int row, int column, const QVariant& value);

    // Saves into DataFolder::exportsDir() as "<title> yyyy-MM-dd HH.mm.ss.xlsx"
    // (stamped with Clock::now(), never overwriting another export) and
    // returns the path. Throws SheetError; a failed save leaves no file.
    // A streaming sheet is saved once.
    QString save() const;
    // Saves under an exact path. Throws SheetError.
    void saveAs(const QString& path) const;

    // The width (in characters) each used column gets, 1-based.
    std::map<int, double> columnWidths() const;

private:
    enum class Kind { Text, Amount, Count, DateTime };
    struct Cell {
        Kind kind = Kind::Text;
        QString text;
        Money amount;
        qint64 count = 0;
        QDateTime moment;
    };
    struct Stream;
    void put(int row, int column, Cell cell);
    static QString shown(const Cell& cell);
    static double widthOf(const Cell& cell);
    QString exportPath() const;

    QString m_title;
    std::map<std::pair<int, int>, Cell> m_cells;
    std::unique_ptr<Stream> m_stream; // streaming mode only
};
