#include "OrderTestSupport.h"
#include "TestDatabase.h"
#include "cash/CashSummary.h"
#include "data/NameSearch.h"
#include "orders/ServiceOrder.h"

#include <QTest>
#include <map>

using namespace OrderTest;

namespace {

const QDate March1(2026, 3, 1);

QDateTime at(const QDate& d, int h, int min, int s = 0) { return QDateTime(d, QTime(h, min, s)); }

// An order as the order lists meet it; `tarih` is its last change (the
// delivery of a completed order).
void add(Database& db, int no, const QString& name, const char* tutar, int paid, int hazir, int teslimat,
         const QDateTime& verilis, const QDateTime& tarih = {})
{
    OrderFixture f{.no = no, .tutar = m(tutar), .paraAlindi = paid, .hazir = hazir, .teslimat = teslimat,
                   .name = name, .findik = m(tutar) * m("0,1"), .verilis = verilis};
    addOrder(db, f);
    if (tarih.isValid())
        db.update(QStringLiteral("uretim_hizmet"), {{QStringLiteral("Tarih"), Database::toDb(tarih)}},
                  QStringLiteral("\"HizmetNo\"=?"), {no});
}

// A cancelled order with its lines, as the cancel posting leaves it.
void addCancelled(Database& db, int no, const QString& name, const char* tutar, int paid, const QDate& day)
{
    const Money t = m(tutar);
    db.insert(QStringLiteral("uretim_hizmet_iptal"),
              {{QStringLiteral("HizmetNo"), no},
               {QStringLiteral("MusteriAdi"), name},
               {QStringLiteral("MusteriTelefon"), QStringLiteral("05321234567")},
               {QStringLiteral("FindikMiktari"), (t * m("0,1")).toDb()},
               {QStringLiteral("Tutar"), t.toDb()},
               {QStringLiteral("ParaAlindi"), paid},
               {QStringLiteral("Hazir"), 0},
               {QStringLiteral("Teslimat"), 0},
               {QStringLiteral("VerilisTarihi"), Database::toDb(at(day.addDays(-1), 9, 0))},
               {QStringLiteral("İptal_Tarihi"), Database::toDb(day)}});
    db.insert(QStringLiteral("uretim_hizmette_islemler_iptal"),
              {{QStringLiteral("HizmetNo"), no},
               {QStringLiteral("IslemAdi"), QStringLiteral("KIRMA")},
               {QStringLiteral("miktar"), (t * m("0,1")).toDb()},
               {QStringLiteral("tutar"), t.toDb()}});
}

// One fixture for every list: waiting, ready, completed and cancelled
// orders with the names and times the searches and filters tell apart.
void fixture(Database& db)
{
    // Waiting: taken in at the first and last second of 1 March, and the next midnight.
    add(db, 112, QStringLiteral("ISMAIL YILMAZ"), "100", 0, 0, 0, at(March1, 0, 0));
    add(db, 120, QStringLiteral("İsmail Şen"), "200", 1, 0, 0, at(March1, 23, 59, 59));
    add(db, 130, QStringLiteral("ISMET ALİ"), "300", 0, 0, 0, at(March1.addDays(1), 0, 0));
    // Ready: in the search over all orders only.
    add(db, 600, QStringLiteral("100% FINDIK_[A]"), "10", 0, 1, 0, at(March1, 8, 0));
    // Completed, by the time of delivery.
    add(db, 412, QStringLiteral("ISMAIL KARA"), "40", 0, 1, 1, at(March1, 8, 0), at(March1, 0, 0));
    add(db, 512, QStringLiteral("İsmail Öztürk"), "50", 1, 1, 1, at(March1, 8, 0), at(March1, 23, 59, 59));
    add(db, 520, QStringLiteral("ISMET DOĞAN"), "60", 0, 1, 1, at(March1, 8, 0), at(March1.addDays(1), 0, 0));
    add(db, 530, QStringLiteral("ŞEN ALİ"), "70", 1, 1, 1, at(March1, 8, 0), at(March1.addDays(-1), 23, 59, 59));
    // Cancelled.
    addCancelled(db, 712, QStringLiteral("ISMAIL ÇETİN"), "80", 0, March1);
    addCancelled(db, 1120, QStringLiteral("ALİ ŞEN"), "90", 1, March1.addDays(1));
    addCancelled(db, 800, QStringLiteral("İSMET"), "5", 0, March1.addDays(-1));
}

QString numbers(const QList<ServiceOrder>& orders)
{
    QStringList out;
    for (const auto& o : orders)
        out << QString::number(o.hizmetNo);
    return out.join(QLatin1Char(' '));
}

QString totals(const OrderTotals& t)
{
    return QStringLiteral("%1|%2|%3|%4").arg(t.count).arg(t.findikMiktari.toText(), t.unpaid.toText(), t.paid.toText());
}

// The list windows' selections by the name of an action.
OrderSelection selection(const QString& list, const QString& action, const QString& text)
{
    const OrderStage stage = list == QLatin1String("hazirlanan") ? OrderStage::Waiting
                             : list == QLatin1String("tamamlanan") ? OrderStage::Completed
                             : list == QLatin1String("iptal")      ? OrderStage::Cancelled
                                                                   : OrderStage::All;
    OrderSelection base = OrderSelection::all(stage);
    if (stage == OrderStage::Waiting)
        base = base.newestFirst();
    const auto dateField = stage == OrderStage::Waiting     ? OrderSelection::DateField::Intake
                           : stage == OrderStage::Completed ? OrderSelection::DateField::Change
                                                            : OrderSelection::DateField::Cancel;
    if (action == QLatin1String("base"))
        return base;
    if (action == QLatin1String("dates"))
        return base.withDates(dateField, March1, March1);
    if (action == QLatin1String("fisNo"))
        return OrderSelection::byReceiptNo(stage, text);
    if (action == QLatin1String("words"))
        return OrderSelection::byNameWords(stage, text);
    if (action == QLatin1String("name"))
        return OrderSelection::byName(stage, text);
    return OrderSelection::byPhone(stage, text);
}

// Every field of an order record, as text.
QString record(const ServiceOrder& o)
{
    auto t = [](const QDateTime& d) { return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("-"); };
    return QStringList{QString::number(o.islemID), QString::number(o.hizmetNo), QString::number(o.musteriNo),
                       o.musteriAdi, o.musteriTelefon, o.findikMiktari.toText(), o.tutar.toText(),
                       o.indirim.toText(), o.nakit.toText(), o.kart.toText(), o.borc.toText(),
                       QString::number(o.paraAlindi), QString::number(o.hazir), QString::number(o.teslimat),
                       o.islemTipi, t(o.verilisTarihi), t(o.tarih), t(o.teslimatTarihi), t(o.tamamlamaTarihi),
                       o.kullaniciAdi, QString::number(o.sms), o.siparisNotu, t(o.iptalTarihi)}
        .join(QLatin1Char('|'));
}

// The records every reader of orders decodes from the fixture.
QStringList decoded(Database& db)
{
    QStringList out;
    for (OrderStage stage : {OrderStage::All, OrderStage::Cancelled, OrderStage::Completed})
        for (const ServiceOrder& o : OrderSelection::all(stage).orders(db))
            out << record(o);
    OrderSelection::all(OrderStage::Waiting).forEach(db, [&](const ServiceOrder& o) { out << record(o); });
    out << record(*ServiceOrder::byNo(db, 112));
    const CashPeriod december{QDate(2026, 12, 1), QDate(2026, 12, 31)};
    for (const ServiceOrder& o : CashSummary::orderPage(db, CashSummary::OrderList::Tamamlanmis, december, 10, 0))
        out << record(o);
    return out;
}

// The table made again with one more column at `position` (-1: last), its
// rows kept: what a later version's migration may leave behind.
void addColumnAt(Database& db, const QString& table, int position)
{
    QStringList select;
    for (const QString& c : db.columns(table))
        select << Database::q(c);
    select.insert(position < 0 ? select.size() : position, QStringLiteral("'eklenen' AS \"EkAlan\""));
    const QString old = Database::q(table + QStringLiteral("_eski"));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Database::q(table), old));
    db.exec(QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3")
                .arg(Database::q(table), select.join(QLatin1Char(',')), old));
    db.exec(QStringLiteral("DROP TABLE %1").arg(old));
}

} // namespace

class TestOrderLists : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The fixture once per backend: the lists only read it.
    std::map<QString, std::unique_ptr<Database>> m_fixtures;

    Database& fixtureOn(const QString& backend)
    {
        auto& db = m_fixtures[backend];
        if (!db) {
            db = TestDatabase::open(backend, m_dir.path());
            fixture(*db);
        }
        return *db;
    }

private Q_SLOTS:
    // The rule without a database: words and folded letters.
    void nameRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("two words") << "ALİ ŞEN" << "ali|sen";
        QTest::newRow("blanks around and between") << "  İSMAİL   KAYA " << "ismail|kaya";
        QTest::newRow("every class") << "ıiIİ oOöÖ uUüÜ cCçÇ gGğĞ sSşŞ" << "iiii|oooo|uuuu|cccc|gggg|ssss";
        QTest::newRow("other letters: case only") << "ABÂ xyz" << "abÂ|xyz";
        QTest::newRow("signs stay") << "%_[ 'A'" << "%_[|'a'";
        QTest::newRow("only blanks") << "   " << "";
        QTest::newRow("empty") << "" << "";
    }
    void nameRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, words);
        QStringList folded;
        for (const QString& w : NameSearch::words(text))
            folded << NameSearch::fold(w);
        QCOMPARE(folded.join(QLatin1Char('|')), words);
    }

    // (list, action) → receipt numbers in list order and the totals over the
    // same rows, on every database.
    void lists_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("sums"); // count|kg|unpaid|paid
        const QList<QStringList> cases{
            // Newest intake first; the ready order is not waiting.
            {"hazirlanan", "base", "", "130 120 112", "3|60,00|400,00|200,00"},
            // A day is [00:00:00, 23:59:59]: both ends in, the next midnight out.
            {"hazirlanan", "dates", "", "120 112", "2|30,00|100,00|200,00"},
            // 12 finds 112 and 120; the unpaid sum counts the unpaid match only.
            {"hazirlanan", "fisNo", "12", "112 120", "2|30,00|100,00|200,00"},
            {"hazirlanan", "name", "Şen", "120", "1|20,00|0,00|200,00"},
            {"hazirlanan", "phone", "0532", "112 120 130", "3|60,00|400,00|200,00"},
            {"tamamlanan", "base", "", "520 512 412 530", "4|22,00|100,00|120,00"},
            {"tamamlanan", "dates", "", "512 412", "2|9,00|40,00|50,00"},
            {"tamamlanan", "fisNo", "12", "412 512", "2|9,00|40,00|50,00"},
            // ı/i/I/İ and letter case are one letter; ISMET is not ISMAIL.
            {"tamamlanan", "words", "İSMAİL", "412 512", "2|9,00|40,00|50,00"},
            {"tamamlanan", "words", "ismail öztürk", "512", "1|5,00|0,00|50,00"},
            {"tamamlanan", "words", "OZTURK", "512", "1|5,00|0,00|50,00"},
            // Every word, in any order.
            {"tamamlanan", "words", "ALİ ŞEN", "530", "1|7,00|0,00|70,00"},
            {"tamamlanan", "words", "ALI SEN KAYA", "", "0|0,00|0,00|0,00"},
            // Blanks are an empty field: the whole list.
            {"tamamlanan", "words", "   ", "520 512 412 530", "4|22,00|100,00|120,00"},
            // No match: an empty list and zero totals.
            {"tamamlanan", "words", "ZEKİ", "", "0|0,00|0,00|0,00"},
            {"tamamlanan", "phone", "9999", "", "0|0,00|0,00|0,00"},
            {"iptal", "base", "", "1120 712 800", "3|17,50|85,00|90,00"},
            {"iptal", "dates", "", "712", "1|8,00|80,00|0,00"},
            {"iptal", "fisNo", "12", "712 1120", "2|17,00|80,00|90,00"},
            {"iptal", "words", "şen ali", "1120", "1|9,00|0,00|90,00"},
            {"iptal", "words", "ISMET", "800", "1|0,50|5,00|0,00"},
            // Typed signs are letters: %, _ and [ match only themselves.
            {"arama", "base", "", "112 120 130 412 512 520 530 600", "8|83,00|510,00|320,00"},
            {"arama", "words", "%", "600", "1|1,00|10,00|0,00"},
            {"arama", "name", "_", "600", "1|1,00|10,00|0,00"},
            {"arama", "name", "[A]", "600", "1|1,00|10,00|0,00"},
            {"arama", "fisNo", "%", "", "0|0,00|0,00|0,00"},
            {"arama", "phone", "_", "", "0|0,00|0,00|0,00"},
        };
        for (const QString& b : TestDatabase::backends())
            for (const QStringList& c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1/%2/%3/%4").arg(b, c[0], c[1], c[2])))
                    << b << c[0] << c[1] << c[2] << c[3] << c[4];
    }
    void lists()
    {
        QFETCH(QString, backend);
        QFETCH(QString, list);
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QString, listed);
        QFETCH(QString, sums);
        Database& db = fixtureOn(backend);
        const OrderSelection s = selection(list, action, text);
        QCOMPARE(numbers(s.orders(db)), listed);
        QCOMPARE(totals(s.totals(db)), sums);
    }

    // A page of the list is the same rows as the whole list at that place;
    // a filter narrows the current search only.
    void pagesAndFilters_data() { TestDatabase::addBackendRows(); }
    void pagesAndFilters()
    {
        QFETCH(QString, backend);
        auto db = &fixtureOn(backend);
        const auto all = OrderSelection::all(OrderStage::All);
        QCOMPARE(numbers(all.orders(*db, 3, 2)), QStringLiteral("130 412 512"));
        QCOMPARE(numbers(all.orders(*db, 3, 7)), QStringLiteral("600"));
        QList<QString> walked;
        all.forEach(*db, [&](const ServiceOrder& o) { walked << QString::number(o.hizmetNo); });
        QCOMPARE(walked.join(QLatin1Char(' ')), numbers(all.orders(*db)));

        const auto phoned = OrderSelection::byPhone(OrderStage::All, QStringLiteral("0532"));
        QCOMPARE(numbers(phoned.orders(*db)), QStringLiteral("112 120 130 600 412 512 520 530"));
        QCOMPARE(numbers(phoned.withAmounts(m("4"), m("10")).orders(*db)), QStringLiteral("112 412 512 520 530"));
        QCOMPARE(numbers(phoned.withTutar(m("50"), m("100")).orders(*db)), QStringLiteral("112 512 520 530"));
        // Each filter replaces the one before.
        QCOMPARE(numbers(phoned.withAmounts(m("4"), m("10")).withTutar(m("300"), m("300")).orders(*db)),
                 QStringLiteral("130"));
        QCOMPARE(numbers(phoned.withDates(OrderSelection::DateField::Intake, March1, March1).orders(*db)),
                 QStringLiteral("112 120 600 412 512 520 530"));
        QCOMPARE(numbers(phoned.withAmounts(m("4"), m("10")).withoutFilter().orders(*db)),
                 numbers(phoned.orders(*db)));

        // A cancelled order's lines come from the cancelled lines.
        const auto lines = ServiceOrderLine::of(*db, 712, true, -1);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().tutar.toText(), QStringLiteral("80,00"));
        QVERIFY(ServiceOrderLine::of(*db, 712).isEmpty());
        QCOMPARE(OrderSelection::all(OrderStage::Cancelled).orders(*db, 1).first().iptalTarihi,
                 at(March1.addDays(1), 0, 0));

        // The lines a page at a time, in the order they were written.
        auto names = [&](int no, bool cancelled, int limit, int offset) {
            QStringList out;
            for (const ServiceOrderLine& l : ServiceOrderLine::of(*db, no, cancelled, limit, offset))
                out << l.islemAdi;
            return out.join(QLatin1Char(','));
        };
        const struct {
            int no;
            bool cancelled;
            int limit, offset;
            const char* lines;
        } pages[] = {{112, false, -1, 0, "İŞLEM 1,İŞLEM 2"}, {112, false, 1, 0, "İŞLEM 1"},
                     {112, false, 1, 1, "İŞLEM 2"},           {112, false, 5, 2, ""},
                     {712, true, 1, 0, "KIRMA"},              {712, true, 1, 1, ""},
                     {712, false, 1, 0, ""}};
        for (const auto& p : pages)
            QCOMPARE(names(p.no, p.cancelled, p.limit, p.offset), QString::fromUtf8(p.lines));
    }

    // A column added to the order tables anywhere leaves every decoded
    // record as it was: the readers name the columns they read.
    void columnAdded_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("position");
        for (const QString& b : TestDatabase::backends())
            for (int position : {0, 5, -1})
                QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(b).arg(position))) << b << position;
    }
    void columnAdded()
    {
        QFETCH(QString, backend);
        QFETCH(int, position);
        QTemporaryDir dir;
        auto db = TestDatabase::open(backend, dir.path());
        fixture(*db);
        // Every field of one order set, so none reads as empty by chance.
        db->update(QStringLiteral("uretim_hizmet"),
                   {{QStringLiteral("MusteriNo"), 41}, {QStringLiteral("indirim"), m("1,25").toDb()},
                    {QStringLiteral("nakit"), m("2,5").toDb()}, {QStringLiteral("kart"), m("3").toDb()},
                    {QStringLiteral("borc"), m("4").toDb()}, {QStringLiteral("KullaniciAdi"), QStringLiteral("KASA")},
                    {QStringLiteral("SMS"), 0}},
                   QStringLiteral("\"HizmetNo\"=?"), {112});
        const QStringList before = decoded(*db);
        QVERIFY(before.size() > 10);
        addColumnAt(*db, QStringLiteral("uretim_hizmet"), position);
        addColumnAt(*db, QStringLiteral("uretim_hizmet_iptal"), position);
        QCOMPARE(decoded(*db), before);
    }
};

QTEST_GUILESS_MAIN(TestOrderLists)
#include "tst_orderlists.moc"
