#include "SheetReader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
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

// Rows padded to the widest; empty rows after the last filled one dropped.
QList<QStringList> tidy(QList<QStringList> rows)
{
    auto blank = [](const QStringList& r) {
        for (const QString& c : r)
            if (!c.trimmed().isEmpty())
                return false;
        return true;
    };
    while (!rows.isEmpty() && blank(rows.last()))
        rows.removeLast();
    qsizetype width = 0;
    for (const QStringList& r : rows)
        width = std::max(width, r.size());
    for (QStringList& r : rows)
        while (r.size() < width)
            r << QString();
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

QList<QStringList> readXls(const QString& path, const QString& sheetName)
{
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
    QList<QStringList> rows;
    rows.reserve(rowCount);
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue v;
            QString text;
            if (freexl_get_cell_value(x.h, r, c, &v) == FREEXL_OK) {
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
    return tidy(rows);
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

    // A part unpacked, never past the bounds whatever its header declares.
    QByteArray part(const QString& name)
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
        QByteArray out;
        char buffer[64 * 1024];
        for (;;) {
            const int n = unzReadCurrentFile(m_z, buffer, sizeof buffer);
            if (n < 0) {
                unzCloseCurrentFile(m_z);
                unreadable(Damaged);
            }
            if (n == 0)
                break;
            m_total += n;
            if (out.size() + n > SheetReader::MaxPartBytes || m_total > SheetReader::MaxTotalBytes) {
                unzCloseCurrentFile(m_z);
                unreadable(TooLarge);
            }
            out.append(buffer, n);
        }
        if (unzCloseCurrentFile(m_z) != UNZ_OK) // a CRC that does not match
            unreadable(Damaged);
        return out;
    }

private:
    unzFile m_z;
    qint64 m_total = 0;
};

// Reads the next token; a document type declaration (entities) is refused.
bool next(QXmlStreamReader& x)
{
    const auto t = x.readNext();
    if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
        unreadable(Declarations);
    if (t == QXmlStreamReader::Invalid) {
        if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError || x.error() == QXmlStreamReader::NotWellFormedError
            || x.error() == QXmlStreamReader::UnexpectedElementError)
            unreadable(Damaged);
        return false;
    }
    return !x.atEnd();
}

QString attribute(const QXmlStreamReader& x, QLatin1StringView name)
{
    for (const QXmlStreamAttribute& a : x.attributes())
        if (a.name() == name)
            return a.value().toString();
    return QString();
}

// Text of the element the reader is on, gathering every <t> below it.
QString gatherText(QXmlStreamReader& x, QLatin1StringView end)
{
    QString text;
    bool inPhonetic = false;
    while (next(x)) {
        if (x.isStartElement() && x.name() == QLatin1StringView("rPh"))
            inPhonetic = true;
        else if (x.isEndElement() && x.name() == QLatin1StringView("rPh"))
            inPhonetic = false;
        else if (x.isStartElement() && x.name() == QLatin1StringView("t") && !inPhonetic)
            text += x.readElementText();
        else if (x.isEndElement() && x.name() == end)
            break;
    }
    return text;
}

int columnOf(const QString& ref)
{
    int c = 0;
    for (QChar ch : ref) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            break;
        c = c * 26 + (ch.unicode() - 'A' + 1);
        if (c > 16384)
            return -1;
    }
    return c - 1;
}

QList<QStringList> readXlsx(const QString& path, const QString& sheetName)
{
    Zip zip(path);
    if (!zip.isOpen())
        unreadable(Damaged);
    if (!zip.has(QStringLiteral("xl/workbook.xml")))
        unreadable(NotAWorkbook);

    QString relId;
    {
        QXmlStreamReader x(zip.part(QStringLiteral("xl/workbook.xml")));
        while (next(x))
            if (x.isStartElement() && x.name() == QLatin1StringView("sheet")
                && attribute(x, QLatin1StringView("name")) == sheetName) {
                relId = attribute(x, QLatin1StringView("id"));
                break;
            }
    }
    if (relId.isEmpty())
        noSheet(sheetName);

    QString target;
    {
        QXmlStreamReader x(zip.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (next(x))
            if (x.isStartElement() && x.name() == QLatin1StringView("Relationship")
                && attribute(x, QLatin1StringView("Id")) == relId) {
                target = attribute(x, QLatin1StringView("Target"));
                break;
            }
    }
    if (target.isEmpty())
        unreadable(Damaged);
    target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;

    QStringList shared;
    if (zip.has(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(zip.part(QStringLiteral("xl/sharedStrings.xml")));
        while (next(x))
            if (x.isStartElement() && x.name() == QLatin1StringView("si"))
                shared << gatherText(x, QLatin1StringView("si"));
    }

    QList<QStringList> rows;
    QXmlStreamReader x(zip.part(target));
    int rowIndex = -1;
    while (next(x)) {
        if (x.isStartElement() && x.name() == QLatin1StringView("row")) {
            bool ok = false;
            const int r = attribute(x, QLatin1StringView("r")).toInt(&ok);
            rowIndex = ok && r >= 1 && r <= 1048576 ? r - 1 : rowIndex + 1;
            if (rowIndex > 1048575)
                unreadable(Damaged);
            while (rows.size() <= rowIndex)
                rows << QStringList();
        } else if (x.isStartElement() && x.name() == QLatin1StringView("c") && rowIndex >= 0) {
            const QString ref = attribute(x, QLatin1StringView("r"));
            const QString type = attribute(x, QLatin1StringView("t"));
            QStringList& row = rows[rowIndex];
            int column = ref.isEmpty() ? int(row.size()) : columnOf(ref);
            if (column < 0)
                unreadable(Damaged);
            QString value;
            if (type == QLatin1StringView("inlineStr")) {
                value = gatherText(x, QLatin1StringView("c"));
            } else {
                QString v;
                while (next(x)) {
                    if (x.isStartElement() && x.name() == QLatin1StringView("v"))
                        v = x.readElementText();
                    else if (x.isEndElement() && x.name() == QLatin1StringView("c"))
                        break;
                }
                if (type == QLatin1StringView("s")) {
                    bool ok = false;
                    const int i = v.toInt(&ok);
                    if (!ok || i < 0 || i >= shared.size())
                        unreadable(Damaged);
                    value = shared.at(i);
                } else if (type == QLatin1StringView("str") || type == QLatin1StringView("e")
                           || type == QLatin1StringView("b") || type == QLatin1StringView("d")) {
                    value = v;
                } else {
                    value = numberText(v.trimmed());
                }
            }
            while (row.size() <= column)
                row << QString();
            row[column] = value;
        }
    }
    if (x.hasError())
        unreadable(Damaged);
    return tidy(rows);
}

} // namespace

QList<QStringList> SheetReader::read(const QString& path, const QString& sheetName)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        unreadable(CannotOpen);
    const QByteArray head = f.read(8);
    f.close();
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head == ole2)
        return readXls(path, sheetName);
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return readXlsx(path, sheetName);
    unreadable(NotAWorkbook);
}
