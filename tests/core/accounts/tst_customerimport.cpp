/*
 * Tests the customer spreadsheet import: reading .xls and .xlsx workbooks into name and phone
 * lines, checking those lines, writing them into the customer table, and filling the export sheet.
 * Test files come from python3 running inline scripts through ExternalTools::run, and each helper
 * turns a failed run into a fatal error. Hostile files are read in a forked child by readInChild,
 * so its peak memory can be measured and a crash shows up as text. Fixture extends TestShop to
 * insert customers directly and dump the table as comparable strings, and the database test runs
 * once per backend row.
 */
#include "ExternalTools.h"
#include "TestShop.h"
#include "accounts/CustomerImport.h"
#include "common/Clock.h"
#include "sheet/SheetReader.h"
#include "sheet/SheetWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Workbooks written by Debian's own Python writers: xlwt (.xls) and
// openpyxl (.xlsx). Rows come as JSON: strings are text cells, numbers
// number cells.
const char* const Writer = R"py(
import json, sys
plan = json.loads(sys.argv[1])
path = sys.argv[2]
if plan["format"] == "xls":
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    for name in plan["sheets"]:
        sheet = book.add_sheet(name)
        if name == plan["data"]:
            for r, row in enumerate(plan["rows"]):
                for c, v in enumerate(row):
                    if v is not None:
                        sheet.write(r, c, v)
    book.save(path)
else:
    import openpyxl
    book = openpyxl.Workbook()
    book.remove(book.active)
    for name in plan["sheets"]:
        sheet = book.create_sheet(name)
        if name == plan["data"]:
            for row in plan["rows"]:
                sheet.append(row)
    book.save(path)
)py";

// Only the sheet named in "data" gets the rows; every other name becomes an empty sheet. That
// sheet is "Sayfa1" when it is listed, otherwise the first name, so sheets must not be empty. The
// nosheet cases rely on this to put their rows in "Sheet1".
QString writeBook(const QString& path, const QString& format, const QJsonArray& rows,
                  const QStringList& sheets = {QStringLiteral("Sayfa1")})
{
    QJsonObject plan{{QStringLiteral("format"), format},
                     {QStringLiteral("sheets"), QJsonArray::fromStringList(sheets)},
                     {QStringLiteral("data"), sheets.contains(QStringLiteral("Sayfa1")) ? QStringLiteral("Sayfa1") : sheets.first()},
                     {QStringLiteral("rows"), rows}};
    bool ok = false;
    // The script gets the compact JSON plan as argv[1] and the target path as argv[2].
    ExternalTools::run(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromUtf8(Writer),
                        QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact)), path},
                       &ok);
    // qFatal stops the whole test run rather than failing one row, because no later check means
    // anything without the file.
    if (!ok)
        qFatal("python3 could not write the workbook");
    return path;
}

// A zip whose parts are pieces of text, each repeated: [[text, times], …].
QString writeRepeatedZip(const QString& path, const QJsonObject& parts)
{
    // Each piece is repeated inside the script, so a 60 MB part costs only one short text and a
    // count on the command line. ZIP_DEFLATED keeps such repetitive parts small, which
    // hostileSheets checks by requiring a file under 1 MB.
    const char* script = R"py(
import json, sys, zipfile
parts = json.loads(sys.argv[1])
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    for name, pieces in parts.items():
        z.writestr(name, "".join(text * times for text, times in pieces).encode("utf-8"))
)py";
    bool ok = false;
    ExternalTools::run(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromUtf8(script),
                        QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact)), path},
                       &ok);
    if (!ok)
        qFatal("python3 could not write the zip");
    return path;
}

// Raw zip parts: text as it is, or "ZEROS:<n>" for n zero digits.
QString writeZip(const QString& path, const QJsonObject& parts)
{
    // Turns flat text parts into the piece form writeRepeatedZip takes: "ZEROS:5" becomes [["0",
    // 5]] and any other text becomes [[text, 1]].
    QJsonObject pieces;
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const QString text = it.value().toString();
        // mid(6) drops the six-character "ZEROS:" prefix before reading the count.
        pieces.insert(it.key(), text.startsWith(QLatin1String("ZEROS:"))
                                    ? QJsonArray{QJsonArray{QStringLiteral("0"), text.mid(6).toLongLong()}}
                                    : QJsonArray{QJsonArray{text, 1}});
    }
    return writeRepeatedZip(path, pieces);
}

// A password-protected workbook made from an xlwt one in place, no record
// moving: "xls" puts the BIFF password record (XOR obfuscation) right after
// the workbook's first record, where Excel writes it, in the room of the
// three interface records xlwt writes there; "xlsx" renames the workbook
// stream "EncryptedPackage", the stream a protected .xlsx keeps its
// encrypted package in (such a file is a compound file, not a zip).
void protect(const QString& path, const QString& kind)
{
    // The asserts stop the script, leaving the file unwritten, when the bytes found differ from
    // what it expects. In the xlsx branch, the check at % 128 == 0 matches the 128-byte directory
    // entries of a compound file. The name field is 64 bytes, padded with zeros, followed by a
    // 2-byte length that counts the closing null, so "EncryptedPackage" gives 34.
    const char* script = R"py(
import sys
path, kind = sys.argv[1], sys.argv[2]
d = bytearray(open(path, "rb").read())
if kind == "xls":
    bof = d.find(bytes.fromhex("09081000"))
    at = bof + 20
    assert d[at:at + 16] == bytes.fromhex("e1000200b004c10002000000e2000000"), d[at:at + 16].hex()
    d[at:at + 16] = bytes.fromhex("2f000600" "0000" "3412" "7856" "c10002000000")
else:
    at = d.find("Workbook".encode("utf-16-le"))
    assert at > 0 and at % 128 == 0
    name = "EncryptedPackage".encode("utf-16-le") + b"\0\0"
    d[at:at + 64] = name + bytes(64 - len(name))
    d[at + 64:at + 66] = len(name).to_bytes(2, "little")
open(path, "wb").write(d)
)py";
    bool ok = false;
    ExternalTools::run(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromUtf8(script), path, kind}, &ok);
    if (!ok)
        qFatal("python3 could not protect the workbook");
}


// Reads the file in a child process: what it ended in ("error" or the
// number of lines) and the child's peak resident memory in MB.
QPair<QString, long> readInChild(const QString& path)
{
    // The pipe carries the child's one answer back to the parent, since the child's memory is not
    // shared.
    int fds[2];
    if (::pipe(fds) != 0)
        qFatal("pipe");
    // Only the child calls CustomerImport::read, so wait4 afterwards reports that read's memory
    // alone, not the test process's. _exit skips the exit handlers and static destructors copied
    // from the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const CustomerImport::Sheet s = CustomerImport::read(path);
        // The answer is the error text when there is one, otherwise the line count in decimal,
        // e.g. "99999". The data rows compare these strings directly.
        const QByteArray out = (s.error.isEmpty() ? QString::number(s.lines.size()) : s.error).toUtf8();
        [[maybe_unused]] const ssize_t n = ::write(fds[1], out.constData(), size_t(out.size()));
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // Reads until end of file, which arrives only once the child closes its write end. The parent
    // closes its own copy first; otherwise read would block forever.
    QByteArray got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    ::close(fds[0]);
    // wait4 both reaps the child and fills its resource usage. On Linux ru_maxrss is in kilobytes,
    // so dividing by 1024 gives MB.
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    // A child killed by a signal, for example when memory runs out, yields "child died". The
    // comparison then fails with readable text instead of a truncated answer.
    if (!WIFEXITED(status))
        return {QStringLiteral("child died"), usage.ru_maxrss / 1024};
    return {QString::fromUtf8(got), usage.ru_maxrss / 1024};
}

QJsonArray row(const QString& name, const QString& phone) { return QJsonArray{name, phone}; }

// A heading row followed by count customers whose phone is "0532000" plus i padded to four digits.
// i = 3000 gives "05320003000", eleven digits starting with 05, which passes every check as long
// as count stays at or below 9999.
QJsonArray sheetRows(int count)
{
    QJsonArray rows{row(QStringLiteral("ADI SOYADI"), QStringLiteral("TELEFON"))};
    for (int i = 1; i <= count; ++i)
        rows.append(row(QStringLiteral("Müşteri %1").arg(i), QStringLiteral("0532000%1").arg(i, 4, 10, QLatin1Char('0'))));
    return rows;
}

struct Fixture : TestShop {
    explicit Fixture(const QString& backend) : TestShop(backend) {}
    // Inserts straight into Musteriler, bypassing the import. The balance is parsed with a comma
    // decimal, e.g. "150,5", and the blacklist flag is stored in BabaAdi as "1" or "0".
    qint64 customer(const QString& name, const QString& phone, const char* balance = "0", bool black = false)
    {
        return db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                         {QStringLiteral("TelefonNumarasi"), phone},
                                                         {QStringLiteral("ToplamBorc"), Money::parse(QString::fromLatin1(balance))->toDb()},
                                                         {QStringLiteral("BabaAdi"), black ? QStringLiteral("1") : QStringLiteral("0")}});
    }
    // Every customer as "no|name|phone|balance|blacklist".
    QStringList customers()
    {
        // Ordering by MusteriNo keeps insertion order, so whole lists can be compared with
        // QCOMPARE.
        QSqlQuery q = db->exec(QStringLiteral("SELECT \"MusteriNo\", \"AdiSoyadi\", \"TelefonNumarasi\", \"ToplamBorc\", \"BabaAdi\" "
                                              "FROM \"Musteriler\" ORDER BY \"MusteriNo\""));
        QStringList out;
        // Balances go through Money::fromDb(...).toPlainText(), so a stored 150,5 reads back as
        // "150,5", the form the expected strings use.
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            Money::fromDb(q.value(3)).toPlainText(), q.value(4).toString());
        return out;
    }
};

} // namespace

// Each slot is a QtTest case; the slots ending in _data supply the rows that their namesake
// fetches with QFETCH.
class TestCustomerImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both formats read alike: headings skipped, columns by position, a
    // number cell as its digits, a missing column empty.
    void reading_data()
    {
        // One row per format, so every check in reading runs on both an xlwt and an openpyxl
        // workbook.
        QTest::addColumn<QString>("format");
        QTest::newRow("xls") << "xls";
        QTest::newRow("xlsx") << "xlsx";
    }
    void reading()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        // Four sheet rows: a heading, a full row with an extra third column, a row whose phone is
        // a number cell, and a row with only a name.
        const QString path = writeBook(dir.filePath(QStringLiteral("a.") + format), format,
                                       QJsonArray{QJsonArray{QStringLiteral("AD"), QStringLiteral("TEL"), QStringLiteral("NOT")},
                                                  QJsonArray{QStringLiteral("Şükrü Öztürk"), QStringLiteral("05321234567"), QStringLiteral("x")},
                                                  QJsonArray{QStringLiteral("Numara"), 5321234567LL},
                                                  QJsonArray{QStringLiteral("Tek sütun")}});
        const CustomerImport::Sheet s = CustomerImport::read(path);
        QCOMPARE(s.error, QString());
        // Three lines from four rows: the heading row is dropped.
        QCOMPARE(s.lines.size(), 3);
        QCOMPARE(s.lines[0].name, QStringLiteral("Şükrü Öztürk"));
        QCOMPARE(s.lines[0].phone, QStringLiteral("05321234567"));
        // 5321234567LL was written as a number, and it reads back as its digits without any
        // decimal part.
        QCOMPARE(s.lines[1].phone, QStringLiteral("5321234567"));
        QCOMPARE(s.lines[2].phone, QString());
        // A numeric phone has lost its leading 0: the length check says so.
        QCOMPARE(*CustomerImport::check(s.lines.mid(1, 1)),
                 QStringLiteral("Telefon Numarası 11 haneli olamayan Satırlar mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz."));
        // check returns an optional message; here the row with no phone fails the empty-phone
        // check.
        QVERIFY(CustomerImport::check(s.lines.mid(2, 1))->startsWith(QStringLiteral("Telefon Numarası Boş")));
    }

    // A workbook whose sheet lies in the compound file's regular sectors
    // (past the small-stream bound) reads whole, in both formats.
    void largerSheet_data() { reading_data(); }
    void largerSheet()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const CustomerImport::Sheet s = CustomerImport::read(writeBook(dir.filePath(QStringLiteral("a.") + format), format, sheetRows(3000)));
        QCOMPARE(s.error, QString());
        QCOMPARE(s.lines.size(), 3000);
        // The last of 3000 generated rows traces to "0532000" + "3000".
        QCOMPARE(s.lines.last().phone, QStringLiteral("05320003000"));
        QVERIFY(!CustomerImport::check(s.lines));
    }

    // The four checks in order, each failing at the fifth data row of a
    // sheet that may have more columns.
    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        const QString tail = QStringLiteral(" Satırlar mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");
        QTest::newRow("name empty") << "" << "05320000005" << QStringLiteral("Müşteri Adı Soyadı Boş") + tail;
        QTest::newRow("phone empty") << "A" << "" << QStringLiteral("Telefon Numarası Boş") + tail;
        QTest::newRow("10 digits") << "A" << "0532000000" << QStringLiteral("Telefon Numarası 11 haneli olamayan") + tail;
        QTest::newRow("not 05") << "A" << "15320000005" << QStringLiteral("Telefon Numarası 05 ile başlamayan") + tail;
    }
    // sheetRows(6) gives a heading and six customers, so rows[5] is the fifth data row; its two
    // extra cells test that columns past B are ignored. Each data row fails exactly one check: a
    // valid phone with no name, no phone, ten digits, or eleven digits not starting with 05.
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QJsonArray rows = sheetRows(6);
        rows[5] = QJsonArray{name, phone, QStringLiteral("fazla"), QStringLiteral("sütun")};
        const CustomerImport::Sheet s = CustomerImport::read(writeBook(dir.filePath(QStringLiteral("a.xls")), QStringLiteral("xls"), rows));
        QCOMPARE(s.lines.size(), 6);
        QCOMPARE(CustomerImport::check(s.lines).value_or(QString()), message);
        // The first four lines pass, so the message must come from the fifth row rather than from
        // any earlier one.
        QVERIFY(!CustomerImport::check(s.lines.mid(0, 4)));
    }

    // Files that cannot be read give one message and no rows.
    void unreadable_data()
    {
        // Every case writes to a.xls whatever the content, so the zip-based cases show the reader
        // does not go by the extension; each message carries the file name after the head.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString head = QStringLiteral("Excel dosyası okunamadı: ");
        QTest::newRow("text named .xls") << "text" << head + QStringLiteral("a.xls\nDosya bir Excel çalışma kitabı değil.");
        QTest::newRow("truncated xls") << "truncated-xls" << head + QStringLiteral("a.xls\nDosya bozuk veya eksik.");
        QTest::newRow("truncated xlsx") << "truncated-xlsx" << head + QStringLiteral("a.xls\nDosya bozuk veya eksik.");
        QTest::newRow("protected xls") << "protected-xls" << head + QStringLiteral("a.xls\nDosya parola ile korunuyor.");
        QTest::newRow("protected xlsx") << "protected-xlsx" << head + QStringLiteral("a.xls\nDosya parola ile korunuyor.");
        QTest::newRow("bomb") << "bomb" << head + QStringLiteral("a.xls\nDosya açıldığında izin verilen boyutu aşıyor.");
        QTest::newRow("entities") << "entities" << head + QStringLiteral("a.xls\nDosya izin verilmeyen tanımlar (DTD) içeriyor.");
        // The missing-sheet message has no file-name head, unlike the others.
        QTest::newRow("no Sayfa1 xls") << "nosheet-xls" << QStringLiteral("Excel dosyasında \"Sayfa1\" adında bir sayfa bulunamadı.");
        QTest::newRow("no Sayfa1 xlsx") << "nosheet-xlsx" << QStringLiteral("Excel dosyasında \"Sayfa1\" adında bir sayfa bulunamadı.");
    }
    void unreadable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.xls"));
        // Halves a 300-row workbook on disk so its structure is cut off part-way.
        auto truncate = [&](const QString& format) {
            writeBook(path, format, sheetRows(300));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 2));
        };
        // A minimal workbook naming one sheet Sayfa1 and linking it through rId1; rels maps rId1
        // to worksheets/sheet1.xml. The tests expect the sheet to be found even though the
        // relationship Type is only "x".
        const QString workbook = QStringLiteral(
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"Sayfa1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
        const QString rels = QStringLiteral(
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"x\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
        if (kind == QLatin1String("text")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("AD;TELEFON\nAli;05321234567\n");
        } else if (kind == QLatin1String("truncated-xls")) {
            truncate(QStringLiteral("xls"));
        } else if (kind == QLatin1String("truncated-xlsx")) {
            truncate(QStringLiteral("xlsx"));
        } else if (kind.startsWith(QLatin1String("protected-"))) {
            // Both protected kinds start from an xls workbook; mid(10) strips "protected-" to
            // leave "xls" or "xlsx" for protect.
            writeBook(path, QStringLiteral("xls"), sheetRows(2));
            protect(path, kind.mid(10));
        } else if (kind == QLatin1String("bomb")) {
            // The sheet part unpacks to MaxPartBytes + 1 zero digits, one byte over the limit,
            // while the deflated file stays small.
            writeZip(path, {{QStringLiteral("xl/workbook.xml"), workbook},
                            {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                            {QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("ZEROS:%1").arg(SheetReader::MaxPartBytes + 1)}});
        } else if (kind == QLatin1String("entities")) {
            // The entities are nested but small; the expected refusal speaks only of the DTD being
            // present.
            writeZip(path, {{QStringLiteral("xl/workbook.xml"), workbook},
                            {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                            {QStringLiteral("xl/worksheets/sheet1.xml"),
                             QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                            "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;</t></is></c></row>"
                                            "</sheetData></worksheet>")}});
        } else {
            // Neither "Sheet1" nor "Sayfa 1" (with a space) is exactly "Sayfa1", so writeBook
            // fills Sheet1 and the lookup by name finds nothing.
            writeBook(path, kind.endsWith(QLatin1String("xlsx")) ? QStringLiteral("xlsx") : QStringLiteral("xls"), sheetRows(2),
                      {QStringLiteral("Sheet1"), QStringLiteral("Sayfa 1")});
        }
        const CustomerImport::Sheet s = CustomerImport::read(path);
        QCOMPARE(s.error, message);
        QVERIFY(s.lines.isEmpty());
    }

    // Small files that would unpack to a great deal: only the two columns
    // the import reads are kept, rows × columns are bounded before they are
    // kept, and the child reading the file stays under 200 MB.
    void hostileSheets_data()
    {
        QTest::addColumn<QJsonArray>("sheet");   // pieces of the sheet's XML
        QTest::addColumn<QJsonArray>("strings"); // pieces of sharedStrings.xml; empty: none
        QTest::addColumn<QString>("outcome");    // the line count, or the refusal
        // A piece is [text, times], the form writeRepeatedZip expands.
        auto piece = [](const QString& text, qint64 times = 1) { return QJsonArray{text, times}; };
        // A heading row plus Ali's valid row, so a sheet that adds nothing readable yields "1".
        const QString head = QStringLiteral("<worksheet><sheetData>"
                                            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>AD</t></is></c>"
                                            "<c r=\"B1\" t=\"inlineStr\"><is><t>TEL</t></is></c></row>"
                                            "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Ali</t></is></c>"
                                            "<c r=\"B2\" t=\"inlineStr\"><is><t>05321234567</t></is></c></row>");
        const QString tail = QStringLiteral("</sheetData></worksheet>");
        // Adds one row holding a single cell at ref. The row number is ref from its first digit
        // on, e.g. "XFD3000" gives "3000", and an empty cell argument makes a blank cell.
        auto far = [&](const QString& ref, const QString& cell = QStringLiteral("<v>1</v>")) {
            const QString row = ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("[0-9]"))));
            return QJsonArray{piece(head), piece(QStringLiteral("<row r=\"%1\"><c r=\"%2\">%3</c></row>").arg(row, ref, cell)),
                              piece(tail)};
        };
        auto third = [&](const QString& row) { return QJsonArray{piece(head), piece(row), piece(tail)}; };
        const QString tooLarge = QStringLiteral("Excel dosyası okunamadı: a.xlsx\nDosya açıldığında izin verilen boyutu aşıyor.");
        // Cells beyond columns A and B are dropped, so a far column adds no line.
        QTest::newRow("one cell at XFD3000") << far(QStringLiteral("XFD3000")) << QJsonArray{} << "1";
        QTest::newRow("one cell at XFD1048576") << far(QStringLiteral("XFD1048576")) << QJsonArray{} << "1";
        // A blank cell, even on the last row, adds no line.
        QTest::newRow("a blank cell at A1048576") << far(QStringLiteral("A1048576"), QString()) << QJsonArray{} << "1";
        // A value at A100000 makes rows 2 to 100000 into 99999 lines, 100000 rows × 2 columns =
        // 200000 cells. A100001 reaches 200002 cells and is refused, as is B1048576.
        QTest::newRow("a cell at A100000: 200000 cells") << far(QStringLiteral("A100000")) << QJsonArray{} << "99999";
        QTest::newRow("a cell at A100001") << far(QStringLiteral("A100001")) << QJsonArray{} << tooLarge;
        QTest::newRow("one cell at B1048576") << far(QStringLiteral("B1048576")) << QJsonArray{} << tooLarge;
        // Refused for the single string's size, even though only index 0 is used.
        QTest::newRow("a 60 MB shared string")
            << third((QStringLiteral("<row r=\"3\"><c r=\"A3\" t=\"s\"><v>0</v></c></row>")))
            << QJsonArray{piece(QStringLiteral("<sst><si><t>")), piece(QStringLiteral("x"), 60'000'000), piece(QStringLiteral("</t></si></sst>"))}
            << tooLarge;
        // A single inline cell of 40000 letters is enough to be refused.
        QTest::newRow("a 40000-letter cell")
            << third((QStringLiteral("<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>%1</t></is></c></row>").arg(QString(40000, QLatin1Char('x')))))
            << QJsonArray{} << tooLarge;
        // Index 999999 picks the last of a million shared strings; B3 is a number cell, so the
        // count is Ali's line plus this one.
        QTest::newRow("a million shared strings, one used")
            << third((QStringLiteral("<row r=\"3\"><c r=\"A3\" t=\"s\"><v>999999</v></c><c r=\"B3\"><v>5329998877</v></c></row>")))
            << QJsonArray{piece(QStringLiteral("<sst>")), piece(QStringLiteral("<si><t>müşteri adı soyadı</t></si>"), 1'000'000), piece(QStringLiteral("</sst>"))}
            << "2";
        // A million rows whose cells lie in column C or carry no reference add no lines beyond
        // Ali's.
        QTest::newRow("a million cells beside the two columns")
            << QJsonArray{piece(head), piece(QStringLiteral("<row><c r=\"C1\"><v>12345</v></c><c><v>6789</v></c></row>"), 1'000'000), piece(tail)}
            << QJsonArray{} << "1";
    }
    void hostileSheets()
    {
        QFETCH(QJsonArray, sheet);
        QFETCH(QJsonArray, strings);
        QFETCH(QString, outcome);
        QTemporaryDir dir;
        auto whole = [](const QString& text) { return QJsonArray{QJsonArray{text, 1}}; };
        // A bare package with only the workbook, its rels and the sheet; sharedStrings.xml is
        // added only when the row gives pieces.
        QJsonObject parts{
            {QStringLiteral("xl/workbook.xml"),
             whole(QStringLiteral("<workbook xmlns:r=\"r\"><sheets><sheet name=\"Sayfa1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"))},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             whole(QStringLiteral("<Relationships><Relationship Id=\"rId1\" Type=\"x\" Target=\"worksheets/sheet1.xml\"/></Relationships>"))},
            {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}};
        if (!strings.isEmpty())
            parts.insert(QStringLiteral("xl/sharedStrings.xml"), strings);
        const QString path = writeRepeatedZip(dir.filePath(QStringLiteral("a.xlsx")), parts);
        // Confirms the file is small on disk, so any large memory use comes from unpacking.
        QVERIFY(QFileInfo(path).size() < 1024 * 1024);
        const auto [got, peakMb] = readInChild(path);
        qInfo("peak resident memory of the reading child: %ld MB", peakMb);
        QCOMPARE(got, outcome);
        // Reading in the child must stay under 200 MB at peak, whatever the outcome was.
        QVERIFY2(peakMb < 200, qPrintable(QStringLiteral("peak %1 MB").arg(peakMb)));
    }

    // An .xls declares its cells up front, and the library reading it sets
    // room aside for each: a small file declaring millions is refused
    // before that.
    void hostileXls_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("outcome");
        // xlwt rows and columns count from zero: 65535, 255 is IV65536, the far corner of an .xls
        // sheet.
        QTest::newRow("a cell at IV65536") << 65535 << 255 << QStringLiteral("Excel dosyası okunamadı: a.xls\nDosya açıldığında izin verilen boyutu aşıyor.");
        QTest::newRow("a cell at IV3001") << 3000 << 255 << QStringLiteral("1");
        // Rows 2 to 65536 give 65535 lines in the two kept columns; at IV3001 only Ali's line
        // remains.
        QTest::newRow("a cell at B65536") << 65535 << 1 << QStringLiteral("65535");
    }
    void hostileXls()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.xls"));
        bool ok = false;
        // Writes the heading, Ali's row and one 'x' cell at the given row and column.
        ExternalTools::run(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"),
                            QStringLiteral("import sys, xlwt\nb = xlwt.Workbook()\ns = b.add_sheet('Sayfa1')\n"
                                           "s.write(0, 0, 'AD'); s.write(0, 1, 'TEL'); s.write(1, 0, 'Ali'); s.write(1, 1, '05321234567')\n"
                                           "s.write(int(sys.argv[2]), int(sys.argv[3]), 'x')\nb.save(sys.argv[1])"),
                            path, QString::number(row), QString::number(column)},
                           &ok);
        QVERIFY(ok);
        // Keeps the file under 64 KB, so the declared size, not the file, is what gets refused.
        QVERIFY(QFileInfo(path).size() < 64 * 1024);
        const auto [got, peakMb] = readInChild(path);
        qInfo("peak resident memory of the reading child: %ld MB", peakMb);
        QCOMPARE(got, outcome);
        QVERIFY2(peakMb < 200, qPrintable(QStringLiteral("peak %1 MB").arg(peakMb)));
    }

    // Matching by phone (the lowest number first), names in capitals by the
    // Turkish rule, balances and blacklist untouched, new customers at balance 0.
    void import_data() { TestDatabase::addBackendRows(); }
    void import()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        // Ali is blacklisted with balance 150,5; the expected dump shows both kept after the
        // update.
        const qint64 a = f.customer(QStringLiteral("ALİ"), QStringLiteral("05320000001"), "150,5", true);
        // Two customers share a phone; the import updates only twinA, the lower MusteriNo.
        const qint64 twinA = f.customer(QStringLiteral("VELİ"), QStringLiteral("05320000002"), "3");
        const qint64 twinB = f.customer(QStringLiteral("VELİ 2"), QStringLiteral("05320000002"), "4");
        QTemporaryDir dir;
        const CustomerImport::Sheet s = CustomerImport::read(writeBook(
            dir.filePath(QStringLiteral("m.xlsx")), QStringLiteral("xlsx"),
            QJsonArray{row(QStringLiteral("AD"), QStringLiteral("TEL")), row(QStringLiteral("ali yılmaz"), QStringLiteral("05320000001")),
                       row(QStringLiteral("Veli Kaya"), QStringLiteral("05320000002"))}));
        QVERIFY(!CustomerImport::check(s.lines));
        // Both sheet lines match existing phones, giving 2 updates and no additions.
        CustomerImport::Result r = CustomerImport::import(*f.db, s.lines);
        QCOMPARE(r.updated, 2);
        QCOMPARE(r.added, 0);
        // Names are uppercased by the Turkish rule: "ali yılmaz" becomes "ALİ YILMAZ", with i
        // going to İ and ı to I.
        QCOMPARE(f.customers(), (QStringList{QStringLiteral("%1|ALİ YILMAZ|05320000001|150,5|1").arg(a),
                                             QStringLiteral("%1|VELİ KAYA|05320000002|3|0").arg(twinA),
                                             QStringLiteral("%1|VELİ 2|05320000002|4|0").arg(twinB)}));

        // Two new lines with one phone: the first is added at balance 0, and the second matches it
        // and renames it, giving one added and one updated.
        r = CustomerImport::import(*f.db, {{QStringLiteral("Yeni Kişi"), QStringLiteral("05559998877")},
                                           {QStringLiteral("Yeni Kişi 2"), QStringLiteral("05559998877")}});
        QCOMPARE(r.added, 1);
        QCOMPARE(r.updated, 1);
        QCOMPARE(f.customers().last().section(QLatin1Char('|'), 1, 3), QStringLiteral("YENİ KİŞİ 2|05559998877|0"));
        QCOMPARE(CustomerImport::resultText(r),
                 QStringLiteral("İşleminiz Başarılı bir şekilde gerçekleştirilmiştir.\nKaydedilirken Sorun Yaşanan : 0\n"
                                "Eklenen müşteri : 1, güncellenen müşteri : 1"));

        // A failure part-way leaves every customer as it was.
        const QStringList before = f.customers();
        f.db->exec(QStringLiteral("CREATE TABLE \"engel\" (x INTEGER)"));
        // A trigger raising an error on inserting the name HATA; PostgreSQL needs a separate
        // plpgsql function, while SQLite takes a WHEN clause.
        if (backend == QLatin1String("postgres")) {
            f.db->exec(QStringLiteral("CREATE FUNCTION engel() RETURNS trigger AS $$ BEGIN IF NEW.\"AdiSoyadi\" = 'HATA' THEN "
                                      "RAISE EXCEPTION 'engel'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            f.db->exec(QStringLiteral("CREATE TRIGGER engel BEFORE INSERT ON \"Musteriler\" FOR EACH ROW EXECUTE FUNCTION engel()"));
        } else {
            f.db->exec(QStringLiteral("CREATE TRIGGER engel BEFORE INSERT ON \"Musteriler\" WHEN NEW.\"AdiSoyadi\" = 'HATA' "
                                      "BEGIN SELECT RAISE(ABORT, 'engel'); END"));
        }
        // The failing line comes after one insert and one update, so the equality with before
        // shows both were undone.
        QVERIFY_THROWS_EXCEPTION(DbError, CustomerImport::import(*f.db, {{QStringLiteral("Yeni"), QStringLiteral("05001112233")},
                                                                          {QStringLiteral("ali"), QStringLiteral("05320000001")},
                                                                          {QStringLiteral("HATA"), QStringLiteral("05001112244")}}));
        QCOMPARE(f.customers(), before);
    }

    // The export: "POS", the headings, the customers, balances as numbers
    // and the total; read back by xlsx2csv.
    void exportSheet()
    {
        // The export runs on SQLite only.
        Fixture f(QStringLiteral("sqlite"));
        TempDataFolder folder;
        {
            SheetWriter empty(QStringLiteral("Müşteriler"));
            // An empty customer table is refused with the NoCustomers text rather than producing a
            // sheet.
            const Outcome<> none = CustomerImport::fillExport(*f.db, empty);
            QVERIFY(none.isRefused());
            QCOMPARE(none.text, CustomerImport::NoCustomers);
        }
        // Balances 1234,5 and -34,5 sum to 1200, shown in the total row as "1.200,00".
        f.customer(QStringLiteral("ALİ"), QStringLiteral("05320000001"), "1234,5");
        f.customer(QStringLiteral("VELİ"), QStringLiteral("05320000002"), "-34,5");
        SheetWriter sheet(QStringLiteral("Müşteriler"));
        QVERIFY(CustomerImport::fillExport(*f.db, sheet).isDone());
        const QString path = f.folder.filePath(QStringLiteral("m.xlsx"));
        sheet.saveAs(path);
        bool ok = false;
        // xlsx2csv reads the saved file back as comma-separated lines, so a failed run fails the
        // test through ok.
        const QString csv = ExternalTools::run(QStringLiteral("xlsx2csv"), {path}, &ok);
        QVERIFY(ok);
        const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Lines are: 0 the POS title, 1 the headings, 2 and 3 the customers, 4 the total.
        QCOMPARE(lines.value(0).section(QLatin1Char(','), 0, 0), QStringLiteral("POS"));
        QCOMPARE(lines.value(1), QStringLiteral("MÜŞTERİ NO,MÜŞTERİ ADI SOYADI,TELEFON NUMARASI,BAKİYE"));
        QVERIFY2(lines.value(2).startsWith(QStringLiteral("1,ALİ,05320000001,")), qPrintable(lines.value(2)));
        // The balance is a number cell: xlsx2csv shows its value, not text.
        QVERIFY2(lines.value(2).contains(QStringLiteral("1234.5")) || lines.value(2).contains(QStringLiteral("1,234.50")),
                 qPrintable(lines.value(2)));
        // The total row is matched in Turkish formatting ("1.200,00"), unlike the balance cell
        // above, whose number value xlsx2csv prints.
        QVERIFY2(lines.value(4).contains(QStringLiteral("TOPLAM :")) && lines.value(4).contains(QStringLiteral("1.200,00")),
                 qPrintable(lines.value(4)));
    }
};

// Builds main() to run every test slot of TestCustomerImport.
QTEST_MAIN(TestCustomerImport)
#include "tst_customerimport.moc"
