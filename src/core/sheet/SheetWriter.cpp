#include "SheetWriter.h"

#include "common/Clock.h"
#include "common/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

SheetWriter::SheetWriter(const QString& title) : m_title(title.trimmed()) {}

void SheetWriter::put(int row, int column, Cell cell)
{
    if (row < 1 || column < 1 || row > 1048576 || column > 16384)
        throw SheetError(QStringLiteral("Geçersiz hücre: satır %1, sütun %2").arg(row).arg(column));
    m_cells[{row, column}] = std::move(cell);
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
    if (!moment.isValid())
        return setText(row, column, QString());
    Cell c;
    c.kind = Kind::DateTime;
    c.moment = moment;
    put(row, column, c);
}

void SheetWriter::setValue(int row, int column, const QVariant& value)
{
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

std::map<int, double> SheetWriter::columnWidths() const
{
    std::map<int, double> widths;
    for (const auto& [at, cell] : m_cells) {
        int longest = 0;
        for (const QString& line : shown(cell).split(QLatin1Char('\n')))
            longest = qMax(longest, int(line.size()));
        double& w = widths[at.second];
        w = qMax(w, qMin(100.0, longest + 2.0));
    }
    for (auto& [column, w] : widths)
        w = qMax(w, 8.43);
    return widths;
}

void SheetWriter::saveAs(const QString& path) const
{
    auto failed = [&](const QString& why) {
        return SheetError(QStringLiteral("Excel dosyası kaydedilemedi: %1\n%2").arg(QDir::toNativeSeparators(path), why));
    };
    // Written beside the target and moved into place: a failure leaves no half file.
    const QString temp = path + QStringLiteral(".yaziliyor");
    QFile::remove(temp);
    lxw_workbook* wb = workbook_new(QFile::encodeName(temp).constData());
    if (!wb)
        throw failed(QStringLiteral("Dosya oluşturulamadı."));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sayfa1");
    lxw_format* amount = workbook_add_format(wb);
    format_set_num_format(amount, "#,##0.00");
    lxw_format* moment = workbook_add_format(wb);
    format_set_num_format(moment, "dd.mm.yyyy hh:mm");
    lxw_format* text = workbook_add_format(wb);
    format_set_text_wrap(text);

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

QString SheetWriter::save() const
{
    QString base = m_title.isEmpty() ? QStringLiteral("Liste") : m_title;
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])"));
    base.replace(unsafe, QStringLiteral("_"));
    const QDir dir(DataFolder::exportsDir());
    const QString stamp = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString path = dir.filePath(QStringLiteral("%1 %2.xlsx").arg(base, stamp));
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2 (%3).xlsx").arg(base, stamp).arg(n));
    saveAs(path);
    return path;
}
