#include "SheetReader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>
#include <QXmlStreamReader>

#include <cmath>
#include <freexl.h>
#include <unzip.h>

namespace {

using Kind = SheetReadError::Kind;

const QString NotAWorkbook = QStringLiteral("Dosya bir Excel çalışma kitabı değil.");
const QString CannotOpen = QStringLiteral("Dosya açılamadı.");
const QString Damaged = QStringLiteral("Dosya bozuk veya eksik.");
const QString Protected = QStringLiteral("Dosya parola ile korunuyor.");
const QString TooLarge = QStringLiteral("Dosya açıldığında izin verilen boyutu aşıyor.");
const QString Declarations = QStringLiteral("Dosya izin verilmeyen tanımlar (DTD) içeriyor.");

// The most a sheet has (Excel's own bounds).
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

[[noreturn]] void unreadable(const QString& reason)
{
    throw SheetReadError(Kind::Unreadable, reason);
}

[[noreturn]] void noSheet(const QString& sheetName)
{
    throw SheetReadError(Kind::NoSheet, sheetName);
}

// A number cell as the operator typed it: whole numbers as digits.
QString numberText(double d)
{
    if (!std::isfinite(d))
        return QString();
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
}

QString numberText(const QString& stored)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    if (whole.match(stored).hasMatch())
        return stored;
    bool ok = false;
    const double d = stored.toDouble(&ok);
    return ok ? numberText(d) : stored;
}

// Empty rows after the last filled one dropped; no row is padded.
QList<QStringList> dropTrailingBlankRows(QList<QStringList> rows)
{
    auto blank = [](const QStringList& r) {
        for (const QString& c : r)
            if (!c.trimmed().isEmpty())
                return false;
        return true;
    };
    while (!rows.isEmpty() && blank(rows.last()))
        rows.removeLast();
    return rows;
}

// ---- .xls

struct XlsHandle {
    const void* h = nullptr;
    ~XlsHandle()
    {
        if (h)
            freexl_close(h);
    }
};

// What FreeXL would allocate for an .xls, read before FreeXL reads it: it
// sets aside room for every cell a worksheet's DIMENSION record declares
// (a 5 KB file may declare 65536 × 256 cells, some 260 MB), so the
// declared cells are summed from the file itself first.
class CompoundFile {
public:
    explicit CompoundFile(QByteArray data) : m_data(std::move(data)) {}

    // The stream of that name (top level), empty when there is none.
    // Throws (Damaged) on a structure that does not hold together.
    QByteArray stream(const QStringList& names)
    {
        if (m_data.size() < 512)
            unreadable(Damaged);
        const int shift = u16(0x1E);
        const int miniShift = u16(0x20);
        if (shift != 9 && shift != 12)
            unreadable(Damaged);
        if (miniShift != 6)
            unreadable(Damaged);
        m_sector = 1 << shift;
        readFat();
        const QByteArray directory = chain(u32(0x30), -1);
        QByteArray root;
        quint32 rootStart = 0;
        quint64 rootSize = 0;
        for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
            const int type = quint8(directory.at(at + 0x42));
            const int nameBytes = std::min<int>(qFromLittleEndian<quint16>(directory.constData() + at + 0x40), 64);
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(directory.constData() + at),
                                                    std::max(0, nameBytes / 2 - 1));
            const quint32 start = qFromLittleEndian<quint32>(directory.constData() + at + 0x74);
            const quint64 size = qFromLittleEndian<quint32>(directory.constData() + at + 0x78);
            if (type == 5) {
                rootStart = start;
                rootSize = size;
            } else if (type == 2 && names.contains(name)) {
                if (size > quint64(m_data.size()))
                    unreadable(Damaged);
                if (size >= u32(0x38)) // not in the mini stream
                    return chain(start, qint64(size));
                const QByteArray mini = chain(rootStart, qint64(rootSize));
                const QList<quint32> miniFat = table(chain(u32(0x3C), -1));
                QByteArray out;
                quint32 s = start;
                for (qint64 steps = 0; out.size() < qint64(size); ++steps) {
                    if (s >= quint32(miniFat.size()) || qint64(s + 1) * 64 > mini.size() || steps > miniFat.size())
                        unreadable(Damaged);
                    out += mini.mid(qsizetype(s) * 64, 64);
                    s = miniFat.at(s);
                }
                return out.left(qsizetype(size));
            }
        }
        return {};
    }

private:
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(m_data.constData() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(m_data.constData() + at); }

    QByteArray sector(quint32 n) const
    {
        const qint64 at = (qint64(n) + 1) * m_sector;
        if (at + m_sector > m_data.size())
            unreadable(Damaged);
        return m_data.mid(at, m_sector);
    }

    static QList<quint32> table(const QByteArray& bytes)
    {
        QList<quint32> out;
        for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4)
            out << qFromLittleEndian<quint32>(bytes.constData() + at);
        return out;
    }

    void readFat()
    {
        const quint32 fatSectors = u32(0x2C);
        QList<quint32> difat;
        for (int i = 0; i < 109; ++i)
            difat << u32(0x4C + i * 4);
        quint32 next = u32(0x44);
        for (quint32 i = 0; i < u32(0x48); ++i) {
            if (next >= 0xFFFFFFFA)
                break;
            const QList<quint32> more = table(sector(next));
            difat += more.mid(0, more.size() - 1);
            next = more.last();
            if (difat.size() > m_data.size() / 4)
                unreadable(Damaged);
        }
        QByteArray fat;
        for (quint32 i = 0; i < fatSectors && i < quint32(difat.size()); ++i)
            fat += sector(difat.at(i));
        m_fat = table(fat);
    }

    // The sectors of a chain, as many bytes as `size` (-1: to its end).
    QByteArray chain(quint32 start, qint64 size) const
    {
        QByteArray out;
        quint32 s = start;
        for (qint64 steps = 0; s < 0xFFFFFFFA && (size < 0 || out.size() < size); ++steps) {
            if (s >= quint32(m_fat.size()) || steps > m_fat.size())
                unreadable(Damaged);
            out += sector(s);
            s = m_fat.at(s);
        }
        if (size >= 0) {
            if (out.size() < size)
                unreadable(Damaged);
            out.truncate(size);
        }
        return out;
    }

    QByteArray m_data;
    int m_sector = 512;
    QList<quint32> m_fat;
};

// The cells the worksheets of a BIFF workbook stream declare (DIMENSION
// after each worksheet's BOF), summed.
qint64 declaredCells(const QByteArray& workbook)
{
    qint64 cells = 0;
    bool inWorksheet = false;
    for (qsizetype at = 0; at + 4 <= workbook.size();) {
        const quint16 type = qFromLittleEndian<quint16>(workbook.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(workbook.constData() + at + 2);
        const char* data = workbook.constData() + at + 4;
        if (at + 4 + length > workbook.size())
            break;
        if (type == 0x0809 && length >= 4) // BOF
            inWorksheet = qFromLittleEndian<quint16>(data + 2) == 0x0010;
        else if (type == 0x0200 && inWorksheet) { // DIMENSION
            if (length >= 14)
                cells += qint64(qFromLittleEndian<quint32>(data + 4)) * qFromLittleEndian<quint16>(data + 10);
            else if (length >= 10)
                cells += qint64(qFromLittleEndian<quint16>(data + 2)) * qFromLittleEndian<quint16>(data + 6);
            inWorksheet = false;
        }
        at += 4 + length;
    }
    return cells;
}

QList<QStringList> readXls(const QString& path, const QString& sheetName, int columns)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            unreadable(CannotOpen);
        if (f.size() > SheetReader::MaxXlsBytes)
            unreadable(TooLarge);
        const QByteArray workbook =
            CompoundFile(f.readAll()).stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
        if (declaredCells(workbook) > SheetReader::MaxXlsCells)
            unreadable(TooLarge);
    }
    XlsHandle x;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &x.h);
    if (rc != FREEXL_OK) {
        x.h = nullptr;
        if (rc == FREEXL_FILE_NOT_FOUND)
            unreadable(CannotOpen);
        // A password-protected .xlsx is a container holding an encrypted package.
        QFile f(path);
        if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND && f.open(QIODevice::ReadOnly)
            && f.read(SheetReader::MaxPartBytes)
                   .contains(QByteArray::fromRawData(reinterpret_cast<const char*>(u"EncryptedPackage"), 32)))
            unreadable(Protected);
        unreadable(Damaged);
    }
    unsigned int info = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        unreadable(Protected);
    unsigned int sheets = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        unreadable(Damaged);
    int index = -1;
    for (unsigned int i = 0; i < sheets && i < 0xFFFF && index < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(x.h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name
            && QString::fromUtf8(name) == sheetName)
            index = int(i);
    }
    if (index < 0)
        noSheet(sheetName);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(x.h, static_cast<unsigned short>(index)) != FREEXL_OK
        || freexl_worksheet_dimensions(x.h, &rowCount, &columnCount) != FREEXL_OK)
        unreadable(Damaged);
    const int width = std::min(int(columnCount), columns);
    if (qint64(rowCount) * width > SheetReader::MaxCells)
        unreadable(TooLarge);
    QList<QStringList> rows;
    rows.reserve(rowCount);
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (int c = 0; c < width; ++c) {
            FreeXL_CellValue v;
            QString text;
            if (freexl_get_cell_value(x.h, r, static_cast<unsigned short>(c), &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = numberText(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: text = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString(); break;
                default: break;
                }
            }
            row << text;
        }
        rows << row;
    }
    return dropTrailingBlankRows(std::move(rows));
}

// ---- .xlsx

class Zip {
public:
    explicit Zip(const QString& path) : m_z(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip()
    {
        if (m_z)
            unzClose(m_z);
    }
    bool isOpen() const { return m_z != nullptr; }

    bool has(const QString& name) { return unzLocateFile(m_z, name.toUtf8().constData(), 1) == UNZ_OK; }

    // Opens a part for reading in pieces.
    void open(const QString& name)
    {
        if (!has(name))
            unreadable(Damaged);
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_z, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            unreadable(Damaged);
        if (info.flag & 1)
            unreadable(Protected);
        if (info.uncompressed_size > quint64(SheetReader::MaxPartBytes))
            unreadable(TooLarge);
        if (unzOpenCurrentFile(m_z) != UNZ_OK)
            unreadable(Damaged);
        m_partBytes = 0;
        m_open = true;
    }

    // The next piece of the open part; empty at its end. Never past the
    // bounds, whatever the part's header declares.
    QByteArray read()
    {
        char buffer[64 * 1024];
        const int n = unzReadCurrentFile(m_z, buffer, sizeof buffer);
        if (n < 0)
            unreadable(Damaged);
        if (n == 0) {
            m_open = false;
            if (unzCloseCurrentFile(m_z) != UNZ_OK) // a CRC that does not match
                unreadable(Damaged);
            return {};
        }
        m_partBytes += n;
        m_total += n;
        if (m_partBytes > SheetReader::MaxPartBytes || m_total > SheetReader::MaxTotalBytes)
            unreadable(TooLarge);
        return QByteArray(buffer, n);
    }

    void close()
    {
        if (m_open)
            unzCloseCurrentFile(m_z);
        m_open = false;
    }

private:
    unzFile m_z;
    bool m_open = false;
    qint64 m_partBytes = 0;
    qint64 m_total = 0;
};

// One part read as XML, a piece at a time: the part is never held whole.
// No text or tag may run longer than MaxRunBytes between two angle
// brackets, so the XML reader never holds a huge token either.
class XmlPart {
public:
    XmlPart(Zip& zip, const QString& name) : m_zip(zip) { zip.open(name); }
    ~XmlPart() { m_zip.close(); }
    XmlPart(const XmlPart&) = delete;
    XmlPart& operator=(const XmlPart&) = delete;

    QXmlStreamReader& xml() { return m_x; }

    // Reads the next token; false at the end. A document type declaration
    // (entities) is refused.
    bool next()
    {
        for (;;) {
            const auto t = m_x.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                unreadable(Declarations);
            if (t == QXmlStreamReader::Invalid) {
                if (m_x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_ended) {
                    feed();
                    continue;
                }
                if (m_x.error() == QXmlStreamReader::PrematureEndOfDocumentError
                    || m_x.error() == QXmlStreamReader::NotWellFormedError
                    || m_x.error() == QXmlStreamReader::UnexpectedElementError)
                    unreadable(Damaged);
                return false;
            }
            return !m_x.atEnd();
        }
    }

    bool isStart(QLatin1StringView name) const { return m_x.isStartElement() && m_x.name() == name; }
    bool isEnd(QLatin1StringView name) const { return m_x.isEndElement() && m_x.name() == name; }

    // Skips to the end of the element the reader is on.
    void skip()
    {
        int depth = 1;
        while (depth > 0 && next()) {
            if (m_x.isStartElement())
                ++depth;
            else if (m_x.isEndElement())
                --depth;
        }
    }

    // The text below the element the reader is on, up to its end: the text
    // of every <t> (leaving out phonetic runs) when `onlyT`, else all of it.
    QString text(bool onlyT)
    {
        QString out;
        int depth = 1;
        int inT = onlyT ? 0 : 1;
        int inPhonetic = 0;
        while (depth > 0 && next()) {
            if (m_x.isStartElement()) {
                ++depth;
                if (m_x.name() == QLatin1StringView("t"))
                    ++inT;
                else if (m_x.name() == QLatin1StringView("rPh"))
                    ++inPhonetic;
            } else if (m_x.isEndElement()) {
                --depth;
                if (m_x.name() == QLatin1StringView("t") && onlyT)
                    --inT;
                else if (m_x.name() == QLatin1StringView("rPh"))
                    --inPhonetic;
            } else if (m_x.isCharacters() && inT > 0 && inPhonetic == 0) {
                out += m_x.text();
                if (out.size() > SheetReader::MaxCellChars)
                    unreadable(TooLarge);
            }
        }
        return out;
    }

private:
    void feed()
    {
        const QByteArray piece = m_zip.read();
        if (piece.isEmpty()) {
            m_ended = true;
            return;
        }
        for (const char c : piece) {
            if (c == '<' || c == '>')
                m_run = 0;
            else if (++m_run > SheetReader::MaxRunBytes)
                unreadable(TooLarge);
        }
        m_x.addData(piece);
    }

    Zip& m_zip;
    QXmlStreamReader m_x;
    bool m_ended = false;
    qint64 m_run = 0;
};

QString attribute(const QXmlStreamReader& x, QLatin1StringView name)
{
    for (const QXmlStreamAttribute& a : x.attributes())
        if (a.name() == name)
            return a.value().toString();
    return QString();
}

// The column of a reference ("B12" → 1); -1 past the last column a sheet has.
int columnOf(const QString& ref)
{
    int c = 0;
    for (QChar ch : ref) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            break;
        c = c * 26 + (ch.unicode() - 'A' + 1);
        if (c > MaxColumns)
            return -1;
    }
    return c - 1;
}

// A cell kept while the sheet is read: its text, or the shared string it
// points at (filled in once the shared strings are read).
struct KeptCell {
    int row = 0;
    int column = 0;
    int shared = -1;
    QString text;
};

QList<QStringList> readXlsx(const QString& path, const QString& sheetName, int columns)
{
    Zip zip(path);
    if (!zip.isOpen())
        unreadable(Damaged);
    if (!zip.has(QStringLiteral("xl/workbook.xml")))
        unreadable(NotAWorkbook);

    QString relId;
    {
        XmlPart x(zip, QStringLiteral("xl/workbook.xml"));
        while (x.next())
            if (x.isStart(QLatin1StringView("sheet")) && attribute(x.xml(), QLatin1StringView("name")) == sheetName) {
                relId = attribute(x.xml(), QLatin1StringView("id"));
                break;
            }
    }
    if (relId.isEmpty())
        noSheet(sheetName);

    QString target;
    {
        XmlPart x(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
        while (x.next())
            if (x.isStart(QLatin1StringView("Relationship")) && attribute(x.xml(), QLatin1StringView("Id")) == relId) {
                target = attribute(x.xml(), QLatin1StringView("Target"));
                break;
            }
    }
    if (target.isEmpty())
        unreadable(Damaged);
    target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;

    // The sheet first: only the cells of the columns asked for are kept,
    // and their rows × columns are bounded before anything is kept.
    QList<KeptCell> kept;
    QHash<int, QString> shared; // the shared strings those cells point at
    {
        XmlPart x(zip, target);
        int rowIndex = -1;
        int nextColumn = 0;
        while (x.next()) {
            if (x.isStart(QLatin1StringView("row"))) {
                bool ok = false;
                const int r = attribute(x.xml(), QLatin1StringView("r")).toInt(&ok);
                rowIndex = ok && r >= 1 && r <= MaxRows ? r - 1 : rowIndex + 1;
                if (rowIndex >= MaxRows)
                    unreadable(Damaged);
                nextColumn = 0;
            } else if (x.isStart(QLatin1StringView("c")) && rowIndex >= 0) {
                const QString ref = attribute(x.xml(), QLatin1StringView("r"));
                const QString type = attribute(x.xml(), QLatin1StringView("t"));
                const int column = ref.isEmpty() ? nextColumn : columnOf(ref);
                if (column < 0 || column >= MaxColumns)
                    unreadable(Damaged);
                nextColumn = column + 1;
                if (column >= columns) {
                    x.skip();
                    continue;
                }
                KeptCell cell{rowIndex, column, -1, QString()};
                if (type == QLatin1StringView("inlineStr")) {
                    cell.text = x.text(true);
                } else {
                    QString v;
                    int depth = 1;
                    while (depth > 0 && x.next()) {
                        if (x.isStart(QLatin1StringView("v"))) {
                            v = x.text(false);
                        } else if (x.xml().isStartElement()) {
                            ++depth;
                        } else if (x.xml().isEndElement()) {
                            --depth;
                        }
                    }
                    if (type == QLatin1StringView("s")) {
                        bool ok = false;
                        cell.shared = v.toInt(&ok);
                        if (!ok || cell.shared < 0)
                            unreadable(Damaged);
                    } else if (type == QLatin1StringView("str") || type == QLatin1StringView("e")
                               || type == QLatin1StringView("b") || type == QLatin1StringView("d")) {
                        cell.text = v;
                    } else {
                        cell.text = numberText(v.trimmed());
                    }
                }
                if (cell.shared < 0 && cell.text.isEmpty())
                    continue;
                if (qint64(rowIndex + 1) * columns > SheetReader::MaxCells || kept.size() >= SheetReader::MaxCells)
                    unreadable(TooLarge);
                if (cell.shared >= 0)
                    shared.insert(cell.shared, QString());
                kept.append(std::move(cell));
            }
        }
        if (x.xml().hasError())
            unreadable(Damaged);
    }

    if (!shared.isEmpty()) {
        if (!zip.has(QStringLiteral("xl/sharedStrings.xml")))
            unreadable(Damaged);
        XmlPart x(zip, QStringLiteral("xl/sharedStrings.xml"));
        int index = 0;
        while (x.next()) {
            if (!x.isStart(QLatin1StringView("si")))
                continue;
            const auto it = shared.find(index++);
            if (it == shared.end())
                x.skip();
            else
                *it = x.text(true);
        }
        if (x.xml().hasError())
            unreadable(Damaged);
        for (auto it = shared.cbegin(); it != shared.cend(); ++it)
            if (it.key() >= index)
                unreadable(Damaged);
    }

    QList<QStringList> rows;
    for (KeptCell& cell : kept) {
        if (cell.shared >= 0)
            cell.text = shared.value(cell.shared);
        if (rows.size() <= cell.row)
            rows.resize(cell.row + 1);
        QStringList& row = rows[cell.row];
        if (row.size() <= cell.column)
            row.resize(cell.column + 1);
        row[cell.column] = std::move(cell.text);
    }
    return dropTrailingBlankRows(std::move(rows));
}

} // namespace

QList<QStringList> SheetReader::read(const QString& path, const QString& sheetName, int columns)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        unreadable(CannotOpen);
    const QByteArray head = f.read(8);
    f.close();
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head == ole2)
        return readXls(path, sheetName, columns);
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return readXlsx(path, sheetName, columns);
    unreadable(NotAWorkbook);
}
