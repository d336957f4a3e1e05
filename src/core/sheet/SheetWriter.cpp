/*
 * Builds a one-sheet .xlsx through libxlsxwriter in one of two ways. The in-memory writer keeps
 * each cell in m_cells, keyed by (row, column), and writes them all in saveAs(). The streaming
 * writer opens a workbook in libxlsxwriter's constant-memory mode at the first cell and writes
 * each cell as put() receives it, keeping only the running column widths. Both convert amounts,
 * counts and date-times to numbers the same way, fit column widths from the displayed text, and
 * write to a temporary file that is then renamed onto the target. save() only picks an unused name
 * in the exports folder and calls saveAs().
 */
#include "SheetWriter.h"

#include "common/Clock.h"
#include "common/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <xlsxwriter.h>

namespace {

// Formats are added per workbook and used only with the workbook that made them, so each save or
// stream calls addFormats() on its own workbook.
struct Formats {
    lxw_format* amount = nullptr;
    lxw_format* moment = nullptr;
    lxw_format* text = nullptr;
};

Formats addFormats(lxw_workbook* wb)
{
    Formats f;
    f.amount = workbook_add_format(wb);
    format_set_num_format(f.amount, "#,##0.00");
    f.moment = workbook_add_format(wb);
    format_set_num_format(f.moment, "dd.mm.yyyy hh:mm");
    f.text = workbook_add_format(wb);
    format_set_text_wrap(f.text);
    return f;
}

// Every save failure has the same shape: a fixed first line, the target path in native separators,
// then the reason on a second line.
SheetError failedAt(const QString& path, const QString& why)
{
    return SheetError(QStringLiteral("Excel dosyası kaydedilemedi: %1\n%2").arg(QDir::toNativeSeparators(path), why));
}

} // namespace

// The open workbook of a streaming sheet: written beside the exports as a
// temporary file, moved into place by save().
struct SheetWriter::Stream {
    QString temp;
    // Kept in the Stream rather than as a local, so the char pointer put into the workbook options
    // stays valid after the block that opens the workbook.
    QByteArray tmpdir;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    Formats formats;
    int row = 0; // the row being written
    // The widest display width seen so far in each 1-based column, since streamed cells are not
    // kept for columnWidths().
    std::map<int, double> widths;
    bool saved = false; // saved or discarded: no more cells

    // Also runs when a stream is dropped without saveAs(), so an unsaved workbook and its
    // temporary file are removed. After a save, wb and temp are already cleared, so nothing is
    // removed.
    ~Stream() { discard(); }
    // Drops the workbook and its file; the sheet takes no more cells.
    void discard()
    {
        if (wb)
            lxw_workbook_free(wb);
        wb = nullptr;
        if (!temp.isEmpty())
            QFile::remove(temp);
        temp.clear();
        saved = true;
    }
};

// The title is trimmed once here, so exportPath() never builds a name that starts or ends with
// spaces.
SheetWriter::SheetWriter(const QString& title, Mode mode) : m_title(title.trimmed())
{
    if (mode == Mode::Streaming)
        m_stream = std::make_unique<Stream>();
}

SheetWriter::~SheetWriter() = default;

// Numbers use Turkish grouping, so MaxRows appears as "1.048.576".
QString SheetWriter::tooManyRowsText(qint64 rows)
{
    return QStringLiteral("Liste bir Excel sayfasına sığmıyor: %1 satır gerekiyor, bir sayfa en çok %2 satır alır. "
                          "Lütfen listeyi bir arama ya da filtre ile daraltınız; dosya oluşturulmadı.")
        .arg(QLocale(QLocale::Turkish).toString(rows), QLocale(QLocale::Turkish).toString(MaxRows));
}

void SheetWriter::put(int row, int column, Cell cell)
{
    // Checked before the other bounds. Row 1048577 is reported as needing 1.048.577 rows, and a
    // streaming sheet is discarded, so every later put() or saveAs() is refused as closed.
    if (row > MaxRows) {
        // Nothing of the list stays behind.
        if (m_stream)
            m_stream->discard();
        throw SheetError(tooManyRowsText(row));
    }
    if (row < 1 || column < 1 || column > MaxColumns)
        throw SheetError(QStringLiteral("Geçersiz hücre: satır %1, sütun %2").arg(row).arg(column));
    // In memory, a second write to the same cell replaces the first, and cells may arrive in any
    // order.
    if (!m_stream) {
        m_cells[{row, column}] = std::move(cell);
        return;
    }
    Stream& s = *m_stream;
    if (s.saved)
        throw SheetError(QStringLiteral("Excel dosyası kapandı; yeni hücre yazılamaz."));
    // Repeating the current row is allowed. Only an earlier row is refused, because
    // constant-memory mode has already flushed it.
    if (row < s.row)
        throw SheetError(QStringLiteral("Excel satırları sırayla yazılır: satır %1, %2 yazıldıktan sonra geldi.")
                             .arg(row)
                             .arg(s.row));
    // The workbook is opened lazily, so a streaming writer that never receives a cell creates no
    // file.
    if (!s.wb) {
        const QDir dir(DataFolder::exportsDir());
        // The name is hidden (leading dot) and made from this object's address in hex, so two
        // writers alive at once do not share a temporary file. A leftover file with that name is
        // removed first.
        s.temp = dir.filePath(QStringLiteral(".%1.yaziliyor.xlsx").arg(QString::number(quintptr(this), 16)));
        QFile::remove(s.temp);
        s.tmpdir = QFile::encodeName(dir.path());
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = s.tmpdir.data();
        s.wb = workbook_new_opt(QFile::encodeName(s.temp).constData(), &options);
        if (!s.wb)
            throw failedAt(s.temp, QStringLiteral("Dosya oluşturulamadı."));
        s.ws = workbook_add_worksheet(s.wb, "Sayfa1");
        s.formats = addFormats(s.wb);
    }
    s.row = row;
    // Widths are measured before writing, so empty text cells and invalid date-times still count;
    // each of those counts as width 2.
    double& w = s.widths[column];
    w = qMax(w, widthOf(cell));
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    switch (cell.kind) {
    case Kind::Text:
        if (!cell.text.isEmpty())
            worksheet_write_string(s.ws, r, c, cell.text.toUtf8().constData(),
                                   cell.text.contains(QLatin1Char('\n')) ? s.formats.text : nullptr);
        break;
    case Kind::Amount:
        worksheet_write_number(s.ws, r, c, double(cell.amount.units()) / Money::Scale, s.formats.amount);
        break;
    case Kind::Count:
        worksheet_write_number(s.ws, r, c, double(cell.count), nullptr);
        break;
    case Kind::DateTime: {
        // Day count from Excel's epoch plus the fraction of the day. For 14:05 that is (50,700,000
        // + 0.5) / 86,400,000 ≈ 0.5868056; see saveAs() for why the half millisecond is added.
        const double serial = QDate(1899, 12, 30).daysTo(cell.moment.date())
                              + (cell.moment.time().msecsSinceStartOfDay() + 0.5) / 86400000.0;
        worksheet_write_number(s.ws, r, c, serial, s.formats.moment);
        break;
    }
    }
}

void SheetWriter::setText(int row, int column, const QString& text)
{
    Cell c;
    c.text = text;
    put(row, column, c);
}

void SheetWriter::setNumber(int row, int column, Money amount)
{
    Cell c;
    c.kind = Kind::Amount;
    c.amount = amount;
    put(row, column, c);
}

void SheetWriter::setNumber(int row, int column, qint64 count)
{
    Cell c;
    c.kind = Kind::Count;
    c.count = count;
    put(row, column, c);
}

void SheetWriter::setDateTime(int row, int column, const QDateTime& moment)
{
    // An invalid moment becomes an empty text cell. It still occupies its row, so it still counts
    // toward the row order and the row limit.
    if (!moment.isValid())
        return setText(row, column, QString());
    Cell c;
    c.kind = Kind::DateTime;
    c.moment = moment;
    put(row, column, c);
}

void SheetWriter::setValue(int row, int column, const QVariant& value)
{
    // Types are tested in order. Money is matched first because it is a user type; any other type,
    // including double, goes to text through toString().
    const int type = value.userType();
    if (type == qMetaTypeId<Money>())
        setNumber(row, column, value.value<Money>());
    else if (type == QMetaType::QDateTime)
        setDateTime(row, column, value.toDateTime());
    else if (type == QMetaType::QDate)
        setDateTime(row, column, value.toDate().startOfDay());
    else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
             || type == QMetaType::ULongLong)
        setNumber(row, column, value.toLongLong());
    else
        setText(row, column, value.isNull() ? QString() : value.toString());
}

QString SheetWriter::shown(const Cell& cell)
{
    switch (cell.kind) {
    case Kind::Text: return cell.text;
    case Kind::Amount: return cell.amount.toText();
    case Kind::Count: return QString::number(cell.count);
    case Kind::DateTime: return cell.moment.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    return {};
}

double SheetWriter::widthOf(const Cell& cell)
{
    // Fixed at the 16 characters of the date format plus the same 2-character margin as other
    // cells.
    if (cell.kind == Kind::DateTime)
        return 16 + 2.0; // "dd.MM.yyyy HH:mm"
    // Uses the longest line of the displayed text. For example, "ab\ncdef" gives 4 + 2 = 6, and
    // columnWidths() raises that to 8.43. Very long text is capped at 100.
    int longest = 0;
    for (const QString& line : shown(cell).split(QLatin1Char('\n')))
        longest = qMax(longest, int(line.size()));
    return qMin(100.0, longest + 2.0);
}

std::map<int, double> SheetWriter::columnWidths() const
{
    std::map<int, double> widths;
    if (m_stream) {
        widths = m_stream->widths;
    } else {
        for (const auto& [at, cell] : m_cells) {
            double& w = widths[at.second];
            w = qMax(w, widthOf(cell));
        }
    }
    // 8.43 is the floor for every used column. Columns with no cell get no entry and keep the
    // worksheet default.
    for (auto& [column, w] : widths)
        w = qMax(w, 8.43);
    return widths;
}

void SheetWriter::saveAs(const QString& path) const
{
    auto failed = [&](const QString& why) { return failedAt(path, why); };
    if (m_stream) {
        Stream& s = *m_stream;
        if (s.saved)
            throw failed(QStringLiteral("Excel dosyası kapandı; yeniden kaydedilemez."));
        // Nothing was written, so no workbook exists yet. A fresh in-memory writer with the same
        // title writes the empty sheet instead; s.saved stays false.
        if (!s.wb) // an empty sheet: the in-memory writer makes it
            return SheetWriter(m_title).saveAs(path);
        for (const auto& [column, width] : columnWidths())
            worksheet_set_column(s.ws, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);
        const lxw_error rc = workbook_close(s.wb);
        // workbook_close() frees the workbook even when it fails. Clearing wb stops discard() from
        // freeing it a second time.
        s.wb = nullptr;
        s.saved = true;
        if (rc != LXW_NO_ERROR)
            throw failed(QString::fromUtf8(lxw_strerror(rc)));
        // QFile::rename does not replace an existing file, so the target is removed first.
        QFile::remove(path);
        if (!QFile::rename(s.temp, path))
            throw failed(QStringLiteral("Dosya yerine taşınamadı."));
        // After the rename the temporary name belongs to nothing, and the destructor's discard()
        // must not remove anything under it.
        s.temp.clear();
        return;
    }
    // Written beside the target and moved into place: a failure leaves no half file.
    const QString temp = path + QStringLiteral(".yaziliyor");
    QFile::remove(temp);
    lxw_workbook* wb = workbook_new(QFile::encodeName(temp).constData());
    if (!wb)
        throw failed(QStringLiteral("Dosya oluşturulamadı."));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sayfa1");
    const Formats formats = addFormats(wb);
    lxw_format* amount = formats.amount;
    lxw_format* moment = formats.moment;
    lxw_format* text = formats.text;

    // The map is ordered by (row, column), so cells are written row by row, left to right.
    for (const auto& [at, cell] : m_cells) {
        const lxw_row_t r = lxw_row_t(at.first - 1);
        const lxw_col_t c = lxw_col_t(at.second - 1);
        switch (cell.kind) {
        case Kind::Text: {
            const QByteArray utf8 = cell.text.toUtf8();
            if (cell.text.isEmpty())
                break;
            worksheet_write_string(ws, r, c, utf8.constData(), cell.text.contains(QLatin1Char('\n')) ? text : nullptr);
            break;
        }
        case Kind::Amount:
            // The cell holds a binary floating-point number, as every spreadsheet does.
            worksheet_write_number(ws, r, c, double(cell.amount.units()) / Money::Scale, amount);
            break;
        case Kind::Count:
            worksheet_write_number(ws, r, c, double(cell.count), nullptr);
            break;
        case Kind::DateTime: {
            // Excel's serial day number. The file keeps 16 significant digits,
            // which can fall a hair short of the minute (14:04:59.99999 for
            // 14:05); half a millisecond more keeps readers that truncate on
            // the right second and changes nothing that Excel shows.
            const double serial = QDate(1899, 12, 30).daysTo(cell.moment.date())
                                  + (cell.moment.time().msecsSinceStartOfDay() + 0.5) / 86400000.0;
            worksheet_write_number(ws, r, c, serial, moment);
            break;
        }
        }
    }
    for (const auto& [column, width] : columnWidths())
        worksheet_set_column(ws, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);

    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(temp);
        throw failed(QString::fromUtf8(lxw_strerror(rc)));
    }
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw failed(QStringLiteral("Dosya yerine taşınamadı."));
    }
}

QString SheetWriter::exportPath() const
{
    // An empty title becomes "Liste". Path separators, characters Windows forbids in names and
    // control characters are replaced by "_", so the title stays one file name inside the exports
    // folder.
    QString base = m_title.isEmpty() ? QStringLiteral("Liste") : m_title;
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])"));
    base.replace(unsafe, QStringLiteral("_"));
    const QDir dir(DataFolder::exportsDir());
    const QString stamp = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString path = dir.filePath(QStringLiteral("%1 %2.xlsx").arg(base, stamp));
    // A name already taken within the same second gets " (2)", then " (3)" and so on, for example
    // "Liste <stamp> (2).xlsx".
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2 (%3).xlsx").arg(base, stamp).arg(n));
    return path;
}

QString SheetWriter::save() const
{
    const QString path = exportPath();
    saveAs(path);
    return path;
}
