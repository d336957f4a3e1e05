/*
 * Tests the expense store against one fixed day, 15 June 2026. It covers totals for today, the
 * last 30 days, a date range and all time, as well as paging and deletion that happens only after
 * a yes answer. It also checks the refusal text and focus for bad names and amounts, the
 * date-range checks, and the printed expense list with its footer. Rows come either through
 * Expenses::save or from add, which writes straight into MasrafGiderler and can date a row ahead.
 */
#include "AnsweredOutcome.h"
#include "common/DateRange.h"
#include "TestDatabase.h"
#include "cash/CashTexts.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "expenses/Expenses.h"
#include "report/ReportEngine.h"

#include <QTest>

namespace {
const QDate Today(2026, 6, 15);
}

class TestExpenses : public QObject {
    Q_OBJECT
    TempDataFolder m_folder;

    // The amount is parsed and dereferenced directly, so only valid amounts may be passed.
    void add(Database& db, const QDate& day, const char* amount, const char* name = "KİRA")
    {
        db.insert(QStringLiteral("MasrafGiderler"), {{QStringLiteral("Tarih"), Database::toDb(day)},
                                                    {QStringLiteral("GiderAdi"), QString::fromUtf8(name)},
                                                    {QStringLiteral("Miktar"), Money::parse(QString::fromUtf8(amount))->toDb()}});
    }

private Q_SLOTS:
    void totals_data() { TestDatabase::addBackendRows(); }
    void totals()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        ScriptedMessages messages;
        Expenses e(*db);
        const ExpenseOutcome saved =
            e.save(QStringLiteral("ELEKTRİK"), QStringLiteral("Haziran"), AmountInput::of(Money::fromInt(150)), Today);
        QVERIFY(saved.isNotice());
        QCOMPARE(saved.text, CashTexts::ExpenseSaved);
        // Worked totals: today holds 150. last30Days gives 150 + 30 + 1000 = 1180, so the day 30
        // back and the future row count but the day 31 back does not. The range from 31 days back
        // to today gives 150 + 30 + 31 = 211, without the future row. All time gives 1211.
        add(*db, Today.addDays(-30), "30");
        add(*db, Today.addDays(-31), "31");
        add(*db, Today.addDays(1), "1000"); // dated ahead by hand: "no upper bound"
        QCOMPARE(e.total(ExpenseFilter::today(Today)).toText(), QStringLiteral("150,00"));
        QCOMPARE(e.total(ExpenseFilter::last30Days(Today)).toText(), QStringLiteral("1.180,00"));
        QCOMPARE(e.total(ExpenseFilter::range(Today.addDays(-31), Today)).toText(), QStringLiteral("211,00"));
        QCOMPARE(e.total(ExpenseFilter::all()).toText(), QStringLiteral("1.211,00"));
        const QList<Expense> rows = e.page(ExpenseFilter::all(), 2, 0);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].miktar.toText(), QStringLiteral("1.000,00")); // newest entry first
        QCOMPARE(e.page(ExpenseFilter::today(Today), 10, 0).first().giderAdi, QStringLiteral("ELEKTRİK"));

        // Delete after the question; "No" keeps the row.
        const qint64 key = rows[0].kimlik;
        // Runs remove with the scripted answer through TestKit::answered and returns whether a row
        // was deleted.
        auto remove = [&](qint64 k) { return TestKit::answered(messages, [&](bool yes) { return e.remove(k, yes); }); };
        messages.answer(false);
        QVERIFY(!remove(key));
        messages.answer(true);
        // The yes deletes the 1000 row, leaving 211.
        QVERIFY(remove(key));
        QCOMPARE(e.total(ExpenseFilter::all()).toText(), QStringLiteral("211,00"));
        QVERIFY(!remove(0)); // nothing chosen: no question, nothing deleted
        // Two questions, one per answered remove; the call with key 0 asked none.
        QCOMPARE(messages.shown().size(), 2);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("message");
        // Focus is carried as an int column, and the test casts the outcome's field the same way
        // before comparing.
        const int amountField = int(ExpenseField::Amount);
        QTest::newRow("no amount") << "KİRA" << "" << amountField << CashTexts::AmountEmpty;
        QTest::newRow("blanks only") << "KİRA" << "  " << amountField << CashTexts::AmountEmpty;
        QTest::newRow("no name") << " " << "10" << int(ExpenseField::Name) << CashTexts::NameEmpty;
        const QString invalid = AmountText::NotANumber;
        // Ten digits, a thousands dot, two commas, five decimals and a minus sign are each refused
        // with the same not-a-number text.
        QTest::newRow("10 digits") << "KİRA" << "1234567890" << amountField << invalid;
        QTest::newRow("dots") << "KİRA" << "1.250" << amountField << invalid;
        QTest::newRow("two commas") << "KİRA" << "1,2,3" << amountField << invalid;
        QTest::newRow("five decimals") << "KİRA" << "1,23456" << amountField << invalid;
        QTest::newRow("a minus") << "KİRA" << "-5" << amountField << invalid;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(int, focus);
        QFETCH(QString, message);
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        // The amount as the window's field hands it over.
        const ExpenseOutcome o =
            Expenses(*db).save(name, QString(), AmountInput::fromField(amount, AmountLimits::AmountDigits), Today);
        QVERIFY(o.isRefused());
        QCOMPARE(int(o.focus), focus);
        QCOMPARE(o.text, message);
        // A refusal must write no row at all.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"MasrafGiderler\"")).toInt(), 0);
    }

    void rangeChecks_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("message");
        // Offsets are days from Today: a range ending tomorrow passes, a start or end two days
        // ahead is refused, and a start after the end is refused.
        QTest::newRow("tomorrow is fine") << 1 << 1 << QString();
        QTest::newRow("start ahead") << 2 << 2 << DateRange::StartInFuture;
        QTest::newRow("end ahead") << 0 << 2 << DateRange::EndInFuture;
        QTest::newRow("start after end") << 0 << -1 << DateRange::StartAfterEnd;
    }
    void rangeChecks()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, message);
        const ExpenseOutcome o = Expenses::checkRange(Today.addDays(from), Today.addDays(to), Today);
        // The range counts as done exactly when no message is expected.
        QCOMPARE(o.isDone(), message.isEmpty());
        QCOMPARE(o.text, message);
    }

    void printout()
    {
        QTemporaryDir dir;
        auto db = TestDatabase::open(QStringLiteral("sqlite"), dir.path());
        add(*db, Today, "150", "ELEKTRİK");
        add(*db, Today.addDays(-3), "40", "SU");
        // The clock is fixed so the footer's print time is known, then reset right after
        // rendering.
        Clock::setFixed(QDateTime(Today, QTime(9, 45)));
        Expenses e(*db);
        // Only today's filter is used, so the SU row from three days back must be left out.
        const auto doc = ReportEngine::render(ReportDesign::builtIn(CashTexts::ExpenseListDesign),
                                              e.report(ExpenseFilter::today(Today)));
        Clock::setFixed({});
        const QString text = doc->toPlainText();
        for (const char* part : {"GİDERLER LİSTESİ", "GİDER", "TARİH", "GİDERİN NE OLDUĞU", "GİDER NOTU", "TUTAR",
                                 "ELEKTRİK", "15.06.2026", "TOPLAM TUTAR:", "150,00"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        QVERIFY(!text.contains(QStringLiteral("SU")));
        // Page footer: print date and time, "* " and the page number.
        QCOMPARE(ReportEngine::footerText(*doc, 0).simplified(), QStringLiteral("15.06.2026 09:45 * 1"));
    }
};

QTEST_MAIN(TestExpenses)
#include "tst_expenses.moc"
