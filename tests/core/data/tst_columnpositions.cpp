// Records are read by position from their own column lists, never from the
// table's column order: a column that a later migration adds to a table, at
// its front, in its middle or at its end, leaves every decoded record as it
// was.

#include "OrderTestSupport.h"
#include "TestDatabase.h"
#include "accounts/AccountMovement.h"
#include "accounts/Customers.h"
#include "common/Clock.h"
#include "data/Database.h"
#include "orders/ServiceOrder.h"
#include "retail/Products.h"
#include "retail/RecordedSales.h"
#include "retail/SaleCompletion.h"
#include "settings/SettingsStore.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each overload turns one field type into comparable text: bools become 1 or 0, an empty optional
// Money becomes "-", and dates use ISO form.
QString text(const QString& s) { return s; }
QString text(qint64 n) { return QString::number(n); }
QString text(int n) { return QString::number(n); }
QString text(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
QString text(const Money& m) { return m.toText(); }
QString text(const std::optional<Money>& m) { return m ? m->toText() : QStringLiteral("-"); }
QString text(const QDate& d) { return d.toString(Qt::ISODate); }
QString text(const QDateTime& d) { return d.toString(Qt::ISODate); }

// Fields are joined with "|" in argument order, so two decodings of the same record give the same
// line.
template <class... T>
QString row(const T&... fields)
{
    return QStringList{text(fields)...}.join(QLatin1Char('|'));
}

// Every record the program decodes from the shop's tables, as text.
QStringList decoded(Database& db, qint64 customerNo, qint64 productNo, qint64 saleNo)
{
    QStringList out;
    // The order numbered 7000001 must exist: the result of byNo is dereferenced as it is.
    const ServiceOrder o = *ServiceOrder::byNo(db, 7000001);
    out << row(o.hizmetNo, o.musteriNo, o.musteriAdi, o.musteriTelefon, o.findikMiktari, o.tutar, o.indirim, o.nakit,
               o.kart, o.borc, o.paraAlindi, o.hazir, o.teslimat, o.islemTipi, o.verilisTarihi, o.tarih,
               o.teslimatTarihi, o.tamamlamaTarihi, o.kullaniciAdi, o.sms, o.siparisNotu);
    for (const ServiceOrderLine& l : ServiceOrderLine::of(db, 7000001, false, -1))
        out << row(l.hizmetNo, l.islemAdi, l.miktar, l.fiyat, l.tutar, l.tarih);
    const Customer c = *Customers::byNumber(db, customerNo);
    out << row(c.no, c.name, c.phone, c.address, c.note, c.balance, c.blacklisted);
    const Product p = *Products::byNumber(db, productNo);
    out << row(p.no, p.barcode, p.name, p.group, p.stock, p.cost, p.price, p.price2, p.quickButton, p.colour, p.picture);
    const RecordedSale s = *RecordedSales::byNo(db, saleNo);
    out << row(s.key, s.saleNo, s.date, s.time, s.total, s.discount, s.customerNo, s.note, s.mode, s.userName);
    for (const RecordedLine& l : RecordedSales::lines(db, saleNo))
        out << row(l.key, l.saleNo, l.productNo, l.name, l.quantity, l.price, l.amount, l.customerName);
    for (const AccountMovement& m : AccountMovement::list(db, {customerNo, {}, {}, false}))
        out << row(m.no, m.tarih, m.detayliTarih, m.customerNo, m.customerName, m.kind, m.islemTipi, m.satisNo,
                   m.aciklama, m.borc, m.alacak, m.bakiye);
    // Lines come in a fixed order: order, its lines, customer, product, sale, its lines,
    // movements. Both calls in the test therefore line up element by element.
    return out;
}

// The table rebuilt with one more column at `position` (0: first), its rows
// and their keys kept.
void addColumnAt(Database& db, const QString& table, int position)
{
    // columns collects the quoted names in the table's own order, and definitions the same names
    // with their declared type.
    QStringList columns, definitions;
    QSqlQuery info = db.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Database::q(table)));
    while (info.next()) {
        const QString name = Database::q(info.value(1).toString());
        QString definition = name + QLatin1Char(' ') + info.value(2).toString();
        if (info.value(5).toInt() == 1)
            definition += QStringLiteral(" PRIMARY KEY");
        columns << name;
        definitions << definition;
    }
    // selected puts the literal 'eklendi' at the same place where targets puts "EkAlan", so INSERT
    // ... SELECT pairs every old column with itself. For old columns a, b, c and position 2:
    // targets a, b, "EkAlan", c and selected a, b, 'eklendi', c.
    QStringList selected = columns;
    // Positions past the end are clamped to the list size, so 1000 appends the new column last.
    definitions.insert(std::min<qsizetype>(position, definitions.size()), QStringLiteral("\"EkAlan\" TEXT"));
    selected.insert(std::min<qsizetype>(position, selected.size()), QStringLiteral("'eklendi'"));
    QStringList targets = columns;
    targets.insert(std::min<qsizetype>(position, targets.size()), QStringLiteral("\"EkAlan\""));
    // Rename, create, copy and drop run in one transaction, so a failing step leaves the original
    // table in place. The keys survive because the key column is copied like any other.
    db.transaction([&] {
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO \"eski_tablo\"").arg(Database::q(table)));
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Database::q(table), definitions.join(QStringLiteral(", "))));
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM \"eski_tablo\"")
                    .arg(Database::q(table), targets.join(QStringLiteral(", ")), selected.join(QStringLiteral(", "))));
        db.exec(QStringLiteral("DROP TABLE \"eski_tablo\""));
    });
}

} // namespace

class TestColumnPositions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, clearing the fixed time with a null QDateTime.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void addedColumnChangesNoRecord_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("first") << 0;
        QTest::newRow("third") << 2;
        // Larger than any of these tables' column counts, so it exercises the clamp to the end.
        QTest::newRow("last") << 1000;
    }
    void addedColumnChangesNoRecord()
    {
        QFETCH(int, position);
        QTemporaryDir dir;
        // The tables are rebuilt through db but decoded through other. The second decoding
        // therefore runs on a connection that has already read the tables in their old layout.
        auto [db, other] = TestDatabase::openTwo(QStringLiteral("sqlite"), dir.path());
        SettingsStore settings(dir.filePath(QStringLiteral("ayarlar")));
        // Fixes the moment that the postings below stamp into their rows.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 15, 30)));

        const qint64 customerNo = db->insert(QStringLiteral("Musteriler"),
                                             {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ VELİ")},
                                              {QStringLiteral("TelefonNumarasi"), QStringLiteral("05321234567")},
                                              {QStringLiteral("FaturaAdresi"), QStringLiteral("ÇARŞI")},
                                              {QStringLiteral("Aciklama"), QStringLiteral("dikkat")},
                                              {QStringLiteral("ToplamBorc"), OrderTest::m("25").toDb()},
                                              {QStringLiteral("BabaAdi"), QStringLiteral("0")}});
        const qint64 productNo = db->insert(QStringLiteral("Urunler"),
                                            {{QStringLiteral("UrunAdi"), QStringLiteral("İÇ FINDIK")},
                                             {QStringLiteral("SeriNumarasi"), QStringLiteral("8690001")},
                                             {QStringLiteral("GrupAdi"), QStringLiteral("KURUYEMİŞ")},
                                             {QStringLiteral("BirimSatisFiyati"), OrderTest::m("450").toDb()},
                                             {QStringLiteral("BirimSatisFiyati2"), OrderTest::m("440").toDb()},
                                             {QStringLiteral("BirimAlisFiyati"), OrderTest::m("300").toDb()},
                                             {QStringLiteral("StoktakiBirimMiktari"), OrderTest::m("10").toDb()},
                                             {QStringLiteral("HIZLIBUTON_NO"), QStringLiteral("3")},
                                             {QStringLiteral("BUTON_RENK"), QStringLiteral("#336699")}});
        // The order is tied to the customer just inserted, so its customer fields are filled in.
        OrderTest::addOrder(*db, {.musteriNo = int(customerNo)});
        SaleRequest sale;
        sale.mode = SaleMode::Veresiye;
        CartLine line;
        line.productNo = productNo;
        line.name = QStringLiteral("İÇ FINDIK");
        line.barcode = QStringLiteral("8690001");
        line.quantity = OrderTest::m("2");
        line.price = OrderTest::m("450");
        line.amount = OrderTest::m("900");
        line.cost = OrderTest::m("300");
        sale.lines = {line};
        sale.total = OrderTest::m("900");
        sale.customerNo = customerNo;
        sale.customerName = QStringLiteral("ALİ VELİ");
        sale.note = QStringLiteral("kapıda");
        // Only the sale number is kept from the result; decoded reads the sale, its lines and the
        // customer's movements back by that number.
        const qint64 saleNo = SaleCompletion::post(*db, settings, sale).saleNo;

        const QStringList before = decoded(*other, customerNo, productNo, saleNo);
        // Requires real rows on the first decoding, so the equality at the end cannot hold merely
        // because both lists are empty.
        QVERIFY(before.size() >= 7);
        // Every table that decoded reads gets the extra column, at the same position in each.
        for (const char* table : {"uretim_hizmet", "uretim_hizmette_islemler", "Musteriler", "Urunler", "Satislar",
                                  "SatilanUrunler", "cariHareketleri"})
            addColumnAt(*db, QString::fromLatin1(table), position);
        // Equal lists mean every decoder reads by its own column list, whatever the new column's
        // position.
        QCOMPARE(decoded(*other, customerNo, productNo, saleNo), before);
    }
};

QTEST_MAIN(TestColumnPositions)
#include "tst_columnpositions.moc"
