/*
 * Tests spreadsheet export. A SheetWriter collects cells, either in memory or streamed row by row.
 * Its save() writes an .xlsx into DataFolder's exports folder, named after the sheet title and the
 * clock time. SheetExport::saveAndOpen saves the sheet and then hands the path to a FileOpener.
 * Saved files are checked by converting them to CSV with the xlsx2csv tool, so the assertions
 * compare numbers and dates as that tool prints them. Tests that need an empty or blocked exports
 * folder create their own TempDataFolder before writing.
 */
#include "ExternalTools.h"
#include "TestDatabase.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "sheet/FileOpener.h"
#include "sheet/SheetExport.h"
#include "sheet/SheetWriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

class FakeOpener : public FileOpener {
public:
    explicit FakeOpener(bool works) : m_works(works) {}
    bool open(const QString& path) override
    {
        opened << path;
        return m_works;
    }
    QStringList opened;

private:
    bool m_works;
};

// Runs xlsx2csv on the file and splits its output into rows on newlines and into fields on commas,
// dropping empty lines. A failed run only warns, so the caller then fails on its row count. A cell
// holding a comma would come back as two fields, so the cells written here contain none.
QList<QStringList> readBack(const QString& xlsx)
{
    bool ok = false;
    const QString csv = ExternalTools::run(QStringLiteral("xlsx2csv"), {xlsx}, &ok);
    if (!ok)
        qWarning("xlsx2csv failed on %s", qPrintable(xlsx));
    QList<QStringList> rows;
    for (const QString& line : csv.split(QLatin1Char('\n')))
        if (!line.isEmpty())
            rows << line.split(QLatin1Char(','));
    return rows;
}

} // namespace

class TestSheetWriter : public QObject {
    Q_OBJECT
private:
    TempDataFolder m_folder;

private Q_SLOTS:
    // Every save() takes its file name from this fixed moment, which is why the expected names
    // below end in that date and time written as yyyy-MM-dd hh.mm.ss.
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 15, 30))); }

    void cellsReadBackWithTheirKinds()
    {
        SheetWriter sheet(QStringLiteral("Sipariş Arama"));
        sheet.setText(1, 1, QStringLiteral("Müşteri Adı"));
        sheet.setText(1, 2, QStringLiteral("Tutar"));
        sheet.setText(1, 3, QStringLiteral("Tarih"));
        sheet.setText(1, 4, QStringLiteral("Adet"));
        sheet.setValue(2, 1, QStringLiteral("ŞÜKRÜ ÖZGÜR"));
        // Money::parse reads the comma as the decimal separator and dots as thousands separators,
        // so this amount is 1234.5. The result is dereferenced on the assumption that parsing
        // succeeded.
        sheet.setValue(2, 2, QVariant::fromValue(*Money::parse(QStringLiteral("1.234,5"))));
        sheet.setValue(2, 3, QDateTime(QDate(2026, 3, 1), QTime(14, 5)));
        sheet.setValue(2, 4, 42);
        sheet.setValue(3, 1, QStringLiteral("05321112233")); // a phone stays text
        sheet.setValue(3, 2, QVariant::fromValue(*Money::parse(QStringLiteral("-0,5"))));
        sheet.setValue(3, 3, QDate(2025, 12, 31));
        const QString path = sheet.save();
        // The name is the sheet title, a space and the clock time, inside the exports folder. No
        // file with the ".yaziliyor" suffix may remain beside it once save() returns.
        QCOMPARE(path, QDir(DataFolder::exportsDir()).filePath(QStringLiteral("Sipariş Arama 2026-03-12 09.15.30.xlsx")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".yaziliyor")));

        const auto rows = readBack(path);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QStringList{"Müşteri Adı", "Tutar", "Tarih", "Adet"}));
        // Numbers come back as numbers (not the amount text), date-times as
        // dates that the reader formats with the cell format.
        QCOMPARE(rows[1], (QStringList{"ŞÜKRÜ ÖZGÜR", "1234.5", "01.03.2026 14:05", "42"}));
        // Only three fields are compared because row 3 has no count cell. A date without a time
        // reads back with 00:00.
        QCOMPARE(rows[2].mid(0, 3), (QStringList{"05321112233", "-0.5", "31.12.2025 00:00"}));

        // A second export in the same second keeps the first one.
        const QString second = sheet.save();
        // Saving again within the same fixed second appends " (2)" before the extension instead of
        // replacing the first file.
        QVERIFY(second.endsWith(QStringLiteral("09.15.30 (2).xlsx")));
        QVERIFY(QFile::exists(path));
    }

    // Streaming: the same cells come back; the memory a row took is given
    // back when the next row begins, so rows come in order.
    void streamingWritesRowsInOrder()
    {
        // In streaming mode the cells of the current row may arrive in any column order, but once
        // a later row begins, earlier rows are closed to writing.
        SheetWriter sheet(QStringLiteral("Akış"), SheetWriter::Mode::Streaming);
        QCOMPARE(sheet.mode(), SheetWriter::Mode::Streaming);
        sheet.setText(1, 2, QStringLiteral("Tutar"));
        sheet.setText(1, 1, QStringLiteral("Müşteri Adı")); // any column order within a row
        for (int r = 2; r <= 2001; ++r) {
            sheet.setValue(r, 1, QStringLiteral("ŞÜKRÜ %1").arg(r));
            sheet.setNumber(r, 2, Money::fromInt(r));
            sheet.setDateTime(r, 3, QDateTime(QDate(2026, 3, 1), QTime(14, 5)));
        }
        // Row 5 was passed long ago, so writing to it throws SheetError rather than reordering the
        // stream.
        QVERIFY_THROWS_EXCEPTION(SheetError, sheet.setText(5, 1, QStringLiteral("geri")));
        // Widths are known before save(). The header "Müşteri Adı" has 11 characters, plus a
        // margin of 2, giving 13.
        QCOMPARE(sheet.columnWidths().at(1), 13.0); // "Müşteri Adı" and a margin
        const QString path = sheet.save();
        // Hidden files are listed too, so no temporary file of the write survives under any name
        // containing "yaziliyor".
        QCOMPARE(QDir(DataFolder::exportsDir()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("yaziliyor")),
                 QStringList());
        const auto rows = readBack(path);
        QCOMPARE(rows.size(), 2001);
        // Row 1 has no third cell, but the other rows reach column 3, so it reads back with an
        // empty third field.
        QCOMPARE(rows[0], (QStringList{"Müşteri Adı", "Tutar", ""}));
        // rows[2000] is sheet row 2001, the last one the loop wrote. Its amount came from
        // Money::fromInt(2001) and reads back as the plain number.
        QCOMPARE(rows[2000], (QStringList{"ŞÜKRÜ 2001", "2001", "01.03.2026 14:05"}));
        QVERIFY(QFile::remove(path));
    }

    // Beyond a sheet's last row: the message, and no file (in either mode).
    void beyondTheLastRowLeavesNoFile_data()
    {
        QTest::addColumn<bool>("streaming");
        QTest::newRow("in memory") << false;
        QTest::newRow("streaming") << true;
    }
    // Writing at MaxRows is accepted. One row past it throws with the text from tooManyRowsText,
    // and that text must contain the limit written with dot separators.
    void beyondTheLastRowLeavesNoFile()
    {
        QFETCH(bool, streaming);
        TempDataFolder other;
        const QDir exports(DataFolder::exportsDir());
        {
            SheetWriter sheet(QStringLiteral("Büyük"), streaming ? SheetWriter::Mode::Streaming : SheetWriter::Mode::InMemory);
            sheet.setText(1, 1, QStringLiteral("başlık"));
            sheet.setText(SheetWriter::MaxRows, 1, QStringLiteral("son satır"));
            try {
                sheet.setText(SheetWriter::MaxRows + 1, 1, QStringLiteral("fazla"));
                QFAIL("a row beyond the sheet was taken");
            } catch (const SheetError& e) {
                QCOMPARE(e.text(), SheetWriter::tooManyRowsText(SheetWriter::MaxRows + 1));
                QVERIFY2(e.text().contains(QStringLiteral("1.048.576")), qPrintable(e.text()));
            }
            // In streaming mode save() must also throw after the overflow. In memory mode the
            // writer is simply destroyed without saving.
            if (streaming)
                QVERIFY_THROWS_EXCEPTION(SheetError, sheet.save());
        }
        // Neither mode may leave any file, finished or temporary, in the exports folder of the
        // TempDataFolder made at the top of this test.
        QCOMPARE(exports.entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void columnsFitTheirContent()
    {
        SheetWriter sheet(QStringLiteral("x"));
        sheet.setText(1, 1, QStringLiteral("Ad"));
        sheet.setText(2, 1, QStringLiteral("ABDULLAH KARADENİZLİOĞLU"));
        sheet.setNumber(1, 3, *Money::parse(QStringLiteral("1234567,5")));
        const auto w = sheet.columnWidths();
        QCOMPARE(w.at(1), 26.0);            // the longest text and a margin
        QCOMPARE(w.at(3), 14.0);            // "1.234.567,50" as shown
        QVERIFY(w.find(2) == w.end());      // an unused column keeps Excel's width
    }

    void badCellAddressIsRefused()
    {
        SheetWriter sheet(QStringLiteral("x"));
        // Rows and columns count from 1, so 0 in either is refused.
        QVERIFY_THROWS_EXCEPTION(SheetError, sheet.setText(0, 1, QStringLiteral("a")));
        QVERIFY_THROWS_EXCEPTION(SheetError, sheet.setText(1, 0, QStringLiteral("a")));
    }

    void savedFileIsOpenedOrNamed()
    {
        SheetWriter sheet(QStringLiteral("Ekstre"));
        sheet.setText(1, 1, QStringLiteral("a"));
        FakeOpener works(true);
        // With a working opener, the path that the save produced is passed to it exactly once, and
        // the outcome is done with nothing to show.
        const SheetExport::Saved first = SheetExport::saveAndOpen(sheet, works);
        QCOMPARE(works.opened, QStringList{first.path});
        QVERIFY(first.outcome.isDone());

        FakeOpener none(false);
        // When no program opens the file, the file still stays on disk. The outcome is a warning
        // notice whose text names the path in the platform's separators, so the user can find the
        // file by hand.
        const SheetExport::Saved second = SheetExport::saveAndOpen(sheet, none);
        QVERIFY(second.outcome.isNotice());
        QCOMPARE(second.outcome.text, SheetExport::noProgramText(second.path));
        QCOMPARE(second.outcome.icon, Messages::Icon::Warning);
        QVERIFY(second.outcome.text.contains(QDir::toNativeSeparators(second.path)));
        QVERIFY(QFile::exists(second.path));
    }

    void unwritableFolderLeavesNothing()
    {
        // A fresh data folder, so that a plain file can sit where the exports folder would be
        // created.
        TempDataFolder other;
        // The exports folder's place is taken by a file.
        QFile blocker(other.path() + QStringLiteral("/disa_aktarim"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SheetWriter sheet(QStringLiteral("Liste"));
        sheet.setText(1, 1, QStringLiteral("a"));
        FakeOpener opener(true);
        try {
            // saveAndOpen must throw its save error before it calls the opener. Afterwards the
            // folder holds only the blocking file.
            SheetExport::saveAndOpen(sheet, opener);
            QFAIL("saved into a file");
        } catch (const SheetError& e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("Excel dosyası kaydedilemedi: ")), qPrintable(e.text()));
        }
        QVERIFY(opener.opened.isEmpty());
        QCOMPARE(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("disa_aktarim")});
    }
};

QTEST_GUILESS_MAIN(TestSheetWriter)
#include "tst_sheetwriter.moc"
