/*
 * Checks the report designer window. Template edits must reach the live preview, and the paper
 * combo must rewrite the design's paper tag. Saving must write into the designs folder and ask
 * before overwriting, and broken templates must show an error and be neither saved nor opened.
 * Each test builds a ReportDesigner with ScriptedMessages, which records the messages shown and
 * returns scripted answers, and drives its child widgets by object name. touchSizes checks that
 * the buttons suit touch use and can save screenshots.
 */
#include "TestDatabase.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/ScriptedMessages.h"
#include "report/ReportDesigner.h"
#include "report/ReportPageView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TestReportDesigner : public QObject {
    Q_OBJECT
private:
    // Held for the whole run as the tests' temporary data folder.
    TempDataFolder m_folder;

    // Replaces every occurrence of from with to in the editor's whole text, after checking that
    // from is there, so each edit lands on text the design is known to hold.
    static void type(QPlainTextEdit* editor, const QString& from, const QString& to)
    {
        QString text = editor->toPlainText();
        QVERIFY(text.contains(from));
        text.replace(from, to);
        editor->setPlainText(text);
    }

private Q_SLOTS:
    // A fixed clock keeps anything time-stamped in the preview the same on each run.
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 15, 30))); }

    void editsShowLiveAndSaveIntoTheDesignsFolder()
    {
        ScriptedMessages messages;
        ReportDesigner w(messages, QStringLiteral("siparis_formu"));
        auto* editor = w.findChild<QPlainTextEdit*>(QStringLiteral("editSablon"));
        auto* paper = w.findChild<QComboBox*>(QStringLiteral("comboKagit"));
        QVERIFY(editor->toPlainText().contains(QStringLiteral("SİPARİŞ FORMU")));
        QCOMPARE(paper->currentText(), QStringLiteral("80 mm rulo"));
        QCOMPARE(w.preview()->pageCount(), 1);
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("editDosyaAdi"))->text(), QStringLiteral("siparis_formu"));

        // An edit shows in the preview after a short pause, on sample data.
        const QSize before = w.preview()->shownPageSize();
        // Adding an EAN-13 barcode under the title must grow the shown page by more than 40 pixels
        // once the delayed refresh runs; QTRY_VERIFY waits for it.
        type(editor, QStringLiteral("SİPARİŞ FORMU</span>"),
             QStringLiteral("SİPARİŞ FORMU</span><br>{{#ean13}}869123456789{{/ean13}}"));
        QTRY_VERIFY(w.preview()->shownPageSize().height() > before.height() + 40);
        QVERIFY(w.errorText().isEmpty());

        // Choosing another paper rewrites the design's paper tag.
        paper->setCurrentIndex(paper->findText(QStringLiteral("A4 dikey")));
        // Choosing A4 rewrites the meta tag in the text; the later switch to 72 mm roll is what
        // the saved file must carry.
        QVERIFY(editor->toPlainText().contains(QStringLiteral("<meta name=\"kagit\" content=\"a4\">")));
        paper->setCurrentIndex(paper->findText(QStringLiteral("72 mm rulo")));

        w.findChild<QLineEdit*>(QStringLiteral("editDosyaAdi"))->setText(QStringLiteral("benim fişim"));
        // The name gets .html added and is saved in the designs folder, and the confirmation names
        // the full path.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
        const QString path = QDir(DataFolder::designsDir()).filePath(QStringLiteral("benim fişim.html"));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Tasarım kaydedildi: %1").arg(path)});
        const ReportDesign saved = ReportDesign::fromFile(QStringLiteral("benim fişim.html"));
        QCOMPARE(saved.paper(), ReportDesign::Paper::Roll72);
        QVERIFY(saved.text().contains(QStringLiteral("{{#ean13}}869123456789{{/ean13}}")));
        // The settings lists and the designer's own list find it.
        QVERIFY(ReportDesign::savedFiles().contains(QStringLiteral("benim fişim.html")));
        // After saving, the designer's own design list selects the new file.
        QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("comboTasarim"))->currentText(), QStringLiteral("benim fişim.html"));

        // Saving again over it asks first; "No" keeps the file as it was.
        messages.clear();
        // The next question gets the answer No.
        messages.answer(false);
        type(editor, QStringLiteral("869123456789"), QStringLiteral("400638133393"));
        // An empty result means nothing was saved: exactly one message, a question, was shown, and
        // the file still holds the old digits.
        QVERIFY(w.save().isEmpty());
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY(messages.shown().first().question);
        QVERIFY(ReportDesign::fromFile(path).text().contains(QStringLiteral("869123456789")));
    }

    void brokenTemplateShowsWhyAndIsNotSaved()
    {
        ScriptedMessages messages;
        ReportDesigner w(messages, QStringLiteral("siparis_formu"));
        auto* editor = w.findChild<QPlainTextEdit*>(QStringLiteral("editSablon"));
        // Removing the closing TABLO3 tag leaves its section open, which is a template error.
        type(editor, QStringLiteral("{{/TABLO3}}"), QString()); // an open section left unclosed
        w.refreshPreview();
        QVERIFY2(w.errorText().contains(QStringLiteral("Şablonda hatalı")), qPrintable(w.errorText()));
        // Removing the opening tag as well makes the template valid again, and the barcode section
        // then holds the literal text ABC instead of a field.
        type(editor, QStringLiteral("{{#TABLO3}}"), QString());
        type(editor, QStringLiteral("{{Alan5}}{{/barkod128}}"), QStringLiteral("ABC{{/barkod128}}"));
        w.refreshPreview();
        QVERIFY(w.errorText().isEmpty());
        // An EAN-13 section holding only two digits must give an error that names EAN-13.
        type(editor, QStringLiteral("</span><br>"), QStringLiteral("</span><br>{{#ean13}}12{{/ean13}}"));
        w.refreshPreview();
        QVERIFY2(w.errorText().contains(QStringLiteral("EAN-13")), qPrintable(w.errorText()));

        // A design with an unclosed section is refused under a new name: empty result, an
        // explaining message, and no file written.
        editor->setPlainText(QStringLiteral("<html><body>{{#L}}</body></html>"));
        w.findChild<QLineEdit*>(QStringLiteral("editDosyaAdi"))->setText(QStringLiteral("bozuk"));
        QVERIFY(w.save().isEmpty());
        QVERIFY(messages.last().startsWith(QStringLiteral("Tasarım kaydedilmedi: şablon hatalı.")));
        QVERIFY(!QFile::exists(QDir(DataFolder::designsDir()).filePath(QStringLiteral("bozuk.html"))));

        messages.clear();
        // An empty file name gives only the request for a name.
        w.findChild<QLineEdit*>(QStringLiteral("editDosyaAdi"))->clear();
        QVERIFY(w.save().isEmpty());
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Lütfen tasarım için bir dosya adı yazınız.")});
    }

    void openingABrokenFileTellsTheOperator()
    {
        // A broken design written straight into the designs folder.
        QFile f(QDir(DataFolder::designsDir()).filePath(QStringLiteral("eski.html")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html>{{#TABLO3}}</html>");
        f.close();
        ScriptedMessages messages;
        ReportDesigner w(messages, QStringLiteral("siparis_formu"));
        // Opening it fails, and the message names the file's full path.
        QVERIFY(!w.openDesign(QStringLiteral("eski.html")));
        QVERIFY(messages.last().startsWith(QStringLiteral("Tasarım dosyası yüklenemedi: ") + f.fileName()));
        // The design that was open stays.
        QVERIFY(w.findChild<QPlainTextEdit*>(QStringLiteral("editSablon"))->toPlainText().contains(QStringLiteral("SİPARİŞ FORMU")));
    }

    void touchSizes()
    {
        ScriptedMessages messages;
        ReportDesigner w(messages, QStringLiteral("siparisler_raporu"));
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // After the window is shown at 1024 by 768, every button must be at least 56 pixels high
        // with a font of 12 points or more.
        for (auto* b : w.findChildren<QPushButton*>()) {
            QVERIFY2(b->height() >= 56, qPrintable(b->objectName()));
            QVERIFY(b->font().pointSize() >= 12);
        }
        const QString shots = qEnvironmentVariable("KALVERO_SCREENSHOTS");
        // Screenshots at two sizes are saved only when KALVERO_SCREENSHOTS names a folder.
        if (!shots.isEmpty()) {
            QTest::qWait(50);
            w.grab().save(shots + QStringLiteral("/tasarim-1024.png"));
            w.resize(1920, 1080);
            QTest::qWait(50);
            w.grab().save(shots + QStringLiteral("/tasarim-1920.png"));
        }
    }
};

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
