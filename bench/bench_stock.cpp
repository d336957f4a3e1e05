// Stock and customer-import speed on the large database, in one run:
//   - the product record's barcode lookup;
//   - a product update with a stock in and a stock out (one transaction);
//   - a keystroke in the product list (its first page);
//   - "GÖSTER" of the movement report for the product with about 20,000
//     sale lines, all records, three years and one month;
//   - a 10,000-row import (half known phones) into the 100,000 customers,
//     the file's reading timed apart.
// Each figure is set against the bare SQL doing the same work (aim < 2).
//
//   build/bench/bench_stock [large-folder] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "accounts/CustomerImport.h"
#include "data/Database.h"
#include "retail/ProductListModel.h"
#include "retail/ProductSearch.h"
#include "sheet/SheetWriter.h"
#include "stock/MovementReport.h"
#include "stock/ProductRecord.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

namespace {

QSqlQuery prepared(Database& db, const QString& sql)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    return q;
}

void drain(QSqlQuery& q)
{
    while (q.next()) {
    }
}

void line(const char* what, double ours, double bare)
{
    std::printf("%-46s %9.3f ms  bare %9.3f ms  ratio %5.2f\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 2 ? args[2].toInt() : 15;
    QTemporaryDir tmp;
    const QString file = largeDatabaseCopy(args.size() > 1 ? args[1] : QString(), tmp);
    if (file.isEmpty())
        return 1;
    auto db = Database::openSqlite(file);
    db->migrate();
    const qint64 products = db->scalar(QStringLiteral("SELECT count(*) FROM \"Urunler\"")).toLongLong();
    const qint64 customers = db->scalar(QStringLiteral("SELECT count(*) FROM \"Musteriler\"")).toLongLong();
    const qint64 heavy = db->scalar(QStringLiteral("SELECT \"UrunNo\" FROM \"SatilanUrunler\" GROUP BY \"UrunNo\" "
                                                   "ORDER BY count(*) DESC LIMIT 1"))
                             .toLongLong();
    const qint64 heavyLines =
        db->scalar(QStringLiteral("SELECT count(*) FROM \"SatilanUrunler\" WHERE \"UrunNo\"=?"), {heavy}).toLongLong();
    std::printf("stock benchmark, median of %d runs (SQLite): %lld products, %lld customers, "
                "product %lld with %lld sale lines\n",
                runs, products, customers, heavy, heavyLines);
    auto barcode = [products](int i) {
        return QStringLiteral("869%1").arg(1 + (qint64(i) * 7919) % products, 10, 10, QLatin1Char('0'));
    };

    // Barcode lookup.
    const double lookup = medianMs(runs * 10, nullptr, [&](int i) { Products::byBarcode(*db, barcode(i)); });
    QSqlQuery bareLookup = prepared(*db, QStringLiteral("SELECT \"UrunNo\", \"SeriNumarasi\", \"UrunAdi\", \"GrupAdi\", "
                                                        "\"StoktakiBirimMiktari\", \"BirimAlisFiyati\", \"BirimSatisFiyati\", "
                                                        "\"BirimSatisFiyati2\", \"HIZLIBUTON_NO\", \"BUTON_RENK\", \"URUN_RESIM\" "
                                                        "FROM \"Urunler\" WHERE \"SeriNumarasi\"=? ORDER BY \"UrunNo\" LIMIT 1"));
    const double lookupBare = medianMs(runs * 10, nullptr, [&](int i) {
        bareLookup.addBindValue(barcode(i));
        bareLookup.exec();
        drain(bareLookup);
    });
    line("barcode lookup", lookup, lookupBare);

    // An update with a stock in and a stock out.
    const double update = medianMs(runs, nullptr, [&](int i) {
        const qint64 no = 1 + (qint64(i) * 7919) % products;
        ProductRecord::Form f;
        f.barcode = QStringLiteral("869%1").arg(no, 10, 10, QLatin1Char('0'));
        f.name = QStringLiteral("ÖLÇÜM %1").arg(no);
        f.in = QStringLiteral("5");
        f.out = QStringLiteral("3");
        f.cost = QStringLiteral("10");
        f.price = QStringLiteral("15");
        f.loadedNo = no;
        if (!ProductRecord::save(*db, f).saved)
            qFatal("update refused");
    });
    const double updateBare = medianMs(runs, nullptr, [&](int i) {
        const qint64 no = 1 + (qint64(i) * 7919 + 13) % products;
        const QString code = QStringLiteral("869%1").arg(no, 10, 10, QLatin1Char('0'));
        QSqlDatabase c = db->connection();
        c.transaction();
        QSqlQuery q(c);
        q.prepare(QStringLiteral("SELECT 1 FROM \"Urunler\" WHERE \"SeriNumarasi\"=? AND \"UrunNo\"<>? LIMIT 1"));
        q.addBindValue(code);
        q.addBindValue(no);
        q.exec();
        drain(q);
        q.prepare(QStringLiteral("SELECT 1 FROM \"Urunler\" WHERE \"UrunNo\"=?"));
        q.addBindValue(no);
        q.exec();
        drain(q);
        q.prepare(QStringLiteral("UPDATE \"Urunler\" SET \"SeriNumarasi\"=?, \"UrunAdi\"=?, \"BirimAlisFiyati\"=?, "
                                 "\"BirimSatisFiyati\"=?, \"BirimSatisFiyati2\"=? WHERE \"UrunNo\"=?"));
        for (const QVariant& v : QVariantList{code, QStringLiteral("ÖLÇÜM"), 100000, 150000, 150000, no})
            q.addBindValue(v);
        q.exec();
        for (const qint64 delta : {qint64(50000), qint64(-30000)}) {
            q.prepare(QStringLiteral("UPDATE \"Urunler\" SET \"StoktakiBirimMiktari\" = COALESCE(\"StoktakiBirimMiktari\", 0) + ? "
                                     "WHERE \"UrunNo\"=?"));
            q.addBindValue(delta);
            q.addBindValue(no);
            q.exec();
            q.prepare(QStringLiteral("SELECT \"StoktakiBirimMiktari\" FROM \"Urunler\" WHERE \"UrunNo\"=?"));
            q.addBindValue(no);
            q.exec();
            q.next();
            const qint64 stock = q.value(0).toLongLong();
            q.prepare(QStringLiteral("INSERT INTO \"UrunHareketleri\" (\"Tarih\", \"Saat\", \"UrunAdi\", \"UrunNo\", \"Giris\", "
                                     "\"Cikis\", \"Bakiye\", \"Ekleyen\", \"AlisFiyati\", \"SatisFiyati\") "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant& v : QVariantList{QStringLiteral("2026-12-15 00:00:00"), QStringLiteral("1899-12-30 10:00:00"),
                                                  QStringLiteral("ÖLÇÜM"), no, delta > 0 ? delta : 0, delta < 0 ? -delta : 0,
                                                  stock, QString(), 100000, 150000})
                q.addBindValue(v);
            q.exec();
        }
        c.commit();
    });
    line("update with stock in and out", update, updateBare);

    // A keystroke in the product list: its first page.
    ProductListModel model(*db);
    const QStringList texts{QStringLiteral("F"), QStringLiteral("FI"), QStringLiteral("FIN"), QStringLiteral("FINDIK 12")};
    const double key = medianMs(runs * 4, nullptr, [&](int i) { model.setSearch(texts[i % texts.size()]); });
    const double keyBare = medianMs(runs * 4, nullptr, [&](int i) {
        const QString t = texts[i % texts.size()];
        const ProductSearch::Condition c = ProductSearch::condition(*db, t);
        QSqlQuery q = prepared(*db, QStringLiteral("SELECT \"UrunNo\", \"SeriNumarasi\", \"UrunAdi\", \"GrupAdi\", "
                                                   "\"StoktakiBirimMiktari\", \"BirimAlisFiyati\", \"BirimSatisFiyati\", "
                                                   "\"BirimSatisFiyati2\", \"HIZLIBUTON_NO\", \"BUTON_RENK\", \"URUN_RESIM\" "
                                                   "FROM \"Urunler\" WHERE ")
                                        + c.sql + QStringLiteral(" ORDER BY \"UrunAdi\", \"UrunNo\" LIMIT 201 OFFSET 0"));
        for (const QVariant& v : c.binds)
            q.addBindValue(v);
        q.exec();
        drain(q);
    });
    line("product list keystroke (first page)", key, keyBare);

    // "GÖSTER" for the heavy product.
    const QDate last = Database::dateTimeFrom(db->scalar(QStringLiteral("SELECT max(\"SatisTarihi\") FROM \"Satislar\""))).date();
    const struct {
        const char* what;
        std::optional<MovementReport::Range> range;
    } modes[] = {{"GÖSTER all records", std::nullopt},
                 {"GÖSTER three years", MovementReport::Range{last.addYears(-3), last}},
                 {"GÖSTER one month", MovementReport::Range{last.addDays(-30), last}}};
    for (const auto& m : modes) {
        const double ours = medianMs(runs, nullptr, [&](int) {
            MovementReport::figures(*db, heavy, m.range);
            MovementReport::movements(*db, heavy, m.range, 201, 0);
        });
        const double bare = medianMs(runs, nullptr, [&](int) {
            QString sold = QStringLiteral("SELECT sum(l.\"BirimAdedi\") FROM \"SatilanUrunler\" l WHERE l.\"UrunNo\"=? AND "
                                          "EXISTS (SELECT 1 FROM \"Satislar\" s WHERE s.\"SatisNo\"=l.\"SatisNo\"");
            QString moves = QStringLiteral("SELECT sum(\"Giris\"), sum(\"Cikis\") FROM \"UrunHareketleri\" WHERE \"UrunNo\"=?");
            QString page = QStringLiteral("SELECT \"No\", \"Tarih\", \"Giris\", \"Cikis\", \"Bakiye\" FROM \"UrunHareketleri\" "
                                          "WHERE \"UrunNo\"=?");
            QVariantList binds{heavy};
            if (m.range) {
                sold += QStringLiteral(" AND s.\"SatisTarihi\" >= ? AND s.\"SatisTarihi\" <= ?");
                moves += QStringLiteral(" AND \"Tarih\" >= ? AND \"Tarih\" <= ?");
                page += QStringLiteral(" AND \"Tarih\" >= ? AND \"Tarih\" <= ?");
                binds << Database::dayStart(m.range->start) << Database::dayEnd(m.range->end);
            }
            sold += QLatin1Char(')');
            page += QStringLiteral(" ORDER BY \"Tarih\", \"No\" LIMIT 201");
            for (const QString& sql : {sold, moves, page}) {
                QSqlQuery q = prepared(*db, sql);
                for (const QVariant& v : binds)
                    q.addBindValue(v);
                q.exec();
                drain(q);
            }
            QSqlQuery p = prepared(*db, QStringLiteral("SELECT \"BirimSatisFiyati\", \"BirimAlisFiyati\", "
                                                       "\"StoktakiBirimMiktari\" FROM \"Urunler\" WHERE \"UrunNo\"=?"));
            p.addBindValue(heavy);
            p.exec();
            drain(p);
        });
        line(m.what, ours, bare);
    }

    // A 10,000-row import: half the phones are customers', half new.
    {
        SheetWriter sheet(QStringLiteral("ice-aktar"));
        sheet.setText(1, 1, QStringLiteral("AD"));
        sheet.setText(1, 2, QStringLiteral("TEL"));
        QSqlQuery phones = db->exec(QStringLiteral("SELECT \"TelefonNumarasi\" FROM \"Musteriler\" ORDER BY \"MusteriNo\" LIMIT 5000"));
        int row = 2;
        while (phones.next()) {
            sheet.setText(row, 1, QStringLiteral("İÇERİ %1").arg(row));
            sheet.setText(row++, 2, phones.value(0).toString());
        }
        for (int i = 0; row <= 10001; ++i) {
            sheet.setText(row, 1, QStringLiteral("YENİ %1").arg(i));
            sheet.setText(row++, 2, QStringLiteral("0599%1").arg(i, 7, 10, QLatin1Char('0')));
        }
        const QString path = tmp.filePath(QStringLiteral("ice-aktar.xlsx"));
        sheet.saveAs(path);
        CustomerImport::Sheet read;
        const double readMs = medianMs(3, nullptr, [&](int) { read = CustomerImport::read(path); });
        if (!read.error.isEmpty() || read.lines.size() != 10000 || CustomerImport::check(read.lines))
            qFatal("import file not read");
        const double bare = medianMs(1, nullptr, [&](int) {
            QSqlDatabase c = db->connection();
            c.transaction();
            QSqlQuery find = prepared(*db, QStringLiteral("SELECT min(\"MusteriNo\") FROM \"Musteriler\" WHERE \"TelefonNumarasi\"=?"));
            QSqlQuery change = prepared(*db, QStringLiteral("UPDATE \"Musteriler\" SET \"AdiSoyadi\"=?, \"TelefonNumarasi\"=? WHERE \"MusteriNo\"=?"));
            QSqlQuery add = prepared(*db, QStringLiteral("INSERT INTO \"Musteriler\" (\"AdiSoyadi\", \"TelefonNumarasi\", \"ToplamBorc\") VALUES (?, ?, 0)"));
            for (const CustomerImport::Line& l : read.lines) {
                find.addBindValue(l.phone);
                find.exec();
                find.next();
                const QVariant no = find.value(0);
                find.finish();
                if (!no.isNull()) {
                    change.addBindValue(l.name + QLatin1Char('.'));
                    change.addBindValue(l.phone);
                    change.addBindValue(no);
                    change.exec();
                } else {
                    add.addBindValue(l.name);
                    add.addBindValue(l.phone + QLatin1Char('x'));
                    add.exec();
                }
            }
            c.commit();
        });
        // The bare run first: it adds its new customers under other phones.
        const double importMs = medianMs(1, nullptr, [&](int) { CustomerImport::import(*db, read.lines); });
        std::printf("%-46s %9.3f ms\n", "import: reading the 10,000-row .xlsx", readMs);
        line("import: 10,000 rows into the customers", importMs, bare);
    }
    return 0;
}
