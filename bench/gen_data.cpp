// Fills a new database with a shop's worth of years: 1,000,000 service
// orders with 1-4 operation lines each, 100,000 customers, 200,000 products,
// 2,000,000 sold lines under their sale headers and payment rows, and the
// account movements of every order and sale on credit (each customer's
// ToplamBorc is the sum of its movements); products carry second prices,
// the first 64 sit on the quick-sale buttons and each has its stock-in
// movement.
//
//   build/bench/gen_data <folder-or-file> [orders]
//   build/bench/gen_data postgresql://… [orders] [--from <generated folder or file>]
//
// A folder gets its veritabani.db (the program's file name), so the folder
// can be used as KALVERO_DATA_DIR. The schema is the program's own
// (Database::migrate); the indexes are rebuilt after the rows are in.
// A server's URI names an empty database: it gets the same rows, generated
// into a temporary file first, or read from an already generated file.
#include "accounts/AccountPostings.h"
#include "common/Clock.h"
#include "common/Money.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "data/NumberCounters.h"
#include "data/TableNames.h"
#include "data/TurkishCollation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUrl>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Twenty first names, matching pick(0, 19) for customer names.
const char* const FirstNames[] = {"AHMET", "MEHMET", "MUSTAFA", "AYŞE", "FATMA", "EMİNE", "HÜSEYİN",
                                  "HASAN", "İBRAHİM", "ZEYNEP", "ELİF", "ALİ", "ÖMER", "MURAT",
                                  "HATİCE", "YUSUF", "ŞERİFE", "OSMAN", "GÜLSÜM", "İSMAİL"};
// Twenty last names, also picked with pick(0, 19).
const char* const LastNames[] = {"YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "YILDIRIM",
                                 "ÖZTÜRK", "AYDIN", "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN",
                                 "ÇETİN", "KARA", "KOÇ", "KURT", "ÖZKAN", "ŞİMŞEK"};
// Ten product names; product p is named Products[p % 10] followed by its number.
const char* const Products[] = {"İÇ FINDIK", "KAVRULMUŞ FINDIK", "FINDIK EZMESİ", "FINDIK UNU",
                                "KABUKLU FINDIK", "ÇUVAL", "FİLE", "KOLİ", "FINDIK YAĞI", "PRALİN"};

struct Op {
    QString name;
    std::int64_t price; // units per kg
};

// One prepared INSERT, reused for every row (SQLite's own API: the Qt
// layer's per-value conversions would triple the run time).
class Inserter {
public:
    // Builds and prepares one INSERT. For table "Finans" and columns {"A", "B"}, the statement is
    // INSERT INTO "Finans" ("A","B") VALUES (?,?). A statement that fails to prepare stops the
    // program with its message.
    Inserter(sqlite3* db, const char* table, std::initializer_list<const char*> columns) : m_db(db)
    {
        QByteArray cols, marks;
        for (const char* c : columns) {
            if (!cols.isEmpty()) {
                cols += ',';
                marks += ',';
            }
            cols += '"' + QByteArray(c) + '"';
            marks += '?';
        }
        m_sql = "INSERT INTO \"" + QByteArray(table) + "\" (" + cols + ") VALUES (" + marks + ")";
        if (sqlite3_prepare_v2(db, m_sql.constData(), -1, &m_st, nullptr) != SQLITE_OK)
            qFatal("%s: %s", m_sql.constData(), sqlite3_errmsg(db));
    }
    ~Inserter() { sqlite3_finalize(m_st); }

    // Binds the values left to right to placeholders 1..N through the fold. The caller must pass
    // exactly one value per column, each with a bind overload (qint64, int or QByteArray).
    template <class... V>
    void row(const V&... values)
    {
        int i = 1;
        (bind(i++, values), ...);
        // A row that fails to insert is fatal. sqlite3_reset makes the statement ready for the
        // next row, and every placeholder is bound again then.
        if (sqlite3_step(m_st) != SQLITE_DONE)
            qFatal("%s: %s", m_sql.constData(), sqlite3_errmsg(m_db));
        sqlite3_reset(m_st);
        // Counts the rows written, for the totals each generator prints.
        ++m_rows;
    }
    qint64 rows() const { return m_rows; }

private:
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_st, i, v); }
    // Both int and qint64 are stored as 64-bit integers.
    void bind(int i, int v) { sqlite3_bind_int64(m_st, i, v); }
    // A null QByteArray becomes SQL NULL. Text is bound with SQLITE_STATIC, so SQLite does not
    // copy it. This works because the values are references that live until row() has stepped and
    // reset.
    void bind(int i, const QByteArray& v)
    {
        if (v.isNull())
            sqlite3_bind_null(m_st, i);
        else
            sqlite3_bind_text(m_st, i, v.constData(), int(v.size()), SQLITE_STATIC);
    }

    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
    QByteArray m_sql;
    qint64 m_rows = 0;
};

// Runs SQL that returns nothing the caller reads. Any error stops the program with the statement
// and SQLite's message.
void run(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
}

// The first column of a one-row statement as a whole number (0 for NULL).
qint64 number(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 n = 0;
    // A failed prepare or a statement with no row also gives 0. sqlite3_finalize accepts the null
    // statement left by a failed prepare.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// Short helpers that turn C strings and numbers into QByteArray values for Inserter::row.
QByteArray u(const char* text) { return QByteArray(text); }
QByteArray num(qint64 n) { return QByteArray::number(n); }

// "yyyy-MM-dd HH:mm:ss" of a second counted from the first day of the span.
class Moments {
public:
    // Each day's "yyyy-MM-dd" text is built once, so at() only formats the time.
    Moments(const QDate& first, int days)
    {
        for (int d = 0; d < days; ++d)
            m_days.push_back(first.addDays(d).toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
    }
    QByteArray at(qint64 second) const
    {
        // A second past the last day falls on the last day. For example, second 90061 gives day 1
        // and 90061 % 86400 = 3661, that is 01:01:01.
        const qint64 day = qBound<qint64>(0, second / 86400, qint64(m_days.size()) - 1);
        const int s = int(second % 86400);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", m_days[day].constData(), s / 3600, s / 60 % 60,
                      s % 60);
        return QByteArray(buf);
    }
    // The span covers all days held, in seconds.
    qint64 span() const { return qint64(m_days.size()) * 86400; }

private:
    std::vector<QByteArray> m_days;
};

// The stock history the movement report reads: a stock-out movement for
// every sold line, three manual stock-ins of every fifth product, and the
// first product sold about 20,000 times over the three years up to the
// last sale day (a sale each, with its payment row and movement).
void stockHistory(sqlite3* db)
{
    // Adds one stock-out per sold line, dated by the sale. Bakiye takes the product's current
    // stock, not a running balance.
    run(db, R"(INSERT INTO "UrunHareketleri" ("Tarih", "Saat", "UrunNo", "UrunAdi", "Giris", "Cikis", "Bakiye",
                                            "Ekleyen", "AlisFiyati", "SatisFiyati")
               SELECT l."SatisTarihi", l."SatisTarihi", l."UrunNo", l."UrunAdi", 0, l."BirimAdedi",
                      p."StoktakiBirimMiktari", 'admin', l."BirimAlisFiyati", l."BirimSatisFiyati"
               FROM "SatilanUrunler" l JOIN "Urunler" p ON p."UrunNo" = l."UrunNo")");
    // One row: the highest sale number and the last sale day, the day's first ten characters.
    run(db, R"(CREATE TEMP TABLE stok_taban AS
               SELECT max("SatisNo") AS no, substr(max("SatisTarihi"), 1, 10) AS gun FROM "Satislar")");
    // Adds three stock-ins of k × 100000 (k = 1, 2, 3) for each product whose number divides by 5.
    // Each is placed (UrunNo × 37 + k × 101) % 1000 days before the last sale day; for product 5
    // with k = 1 that is 286 days.
    run(db, R"(INSERT INTO "UrunHareketleri" ("Tarih", "Saat", "UrunNo", "UrunAdi", "Giris", "Cikis", "Bakiye",
                                            "Ekleyen", "AlisFiyati", "SatisFiyati")
               SELECT date(b.gun, '-' || ((p."UrunNo" * 37 + k.k * 101) % 1000) || ' days') || ' 00:00:00',
                      date(b.gun, '-' || ((p."UrunNo" * 37 + k.k * 101) % 1000) || ' days') || ' 10:00:00',
                      p."UrunNo", p."UrunAdi", k.k * 100000, 0, p."StoktakiBirimMiktari", 'admin',
                      p."BirimAlisFiyati", p."BirimSatisFiyati"
               FROM "Urunler" p, stok_taban b, (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) k
               WHERE p."UrunNo" % 5 = 0)");
    // Numbers 20,000 sales after the last sale number and spreads them over three years. For i =
    // 1: 1095 − 1095/20000 = 1095 days back. For i = 20000: 0 days back, the last day. Quantities
    // cycle through 10000, 20000 and 30000.
    run(db, R"(CREATE TEMP TABLE stok_satis AS
               WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
               SELECT b.no + i AS no, date(b.gun, '-' || (1095 - i * 1095 / 20000) || ' days') || ' 00:00:00' AS gun,
                      (i % 3 + 1) * 10000 AS adet
               FROM n, stok_taban b)");
    // The headers for product 1's sales. The total is price × quantity / 10000, since the quantity
    // is stored in the same scale as money.
    run(db, R"(INSERT INTO "Satislar" ("SatisNo", "SatisTarihi", "SatisSaati", "ToplamTutar", "AlisFiyati", "Kazanc",
                                     "MusteriNo", "MusteriAdi", "SatisTipi", "Nakit", "deger")
               SELECT s.no, s.gun, '12:00', p."BirimSatisFiyati" * s.adet / 10000, p."BirimAlisFiyati" * s.adet / 10000,
                      0, 0, 'PERAKENDE', 'NAKIT', 1, 1
               FROM stok_satis s, "Urunler" p WHERE p."UrunNo" = 1)");
    // One sold line per sale, for product 1 under its barcode, with the same amount as its header.
    run(db, R"(INSERT INTO "SatilanUrunler" ("SatisNo", "UrunNo", "barkod", "UrunAdi", "BirimAdedi", "BirimSatisFiyati",
                                           "UrunSatisTutari", "BirimAlisFiyati", "Kazanc", "SatisTarihi", "MusteriNo",
                                           "MusteriAdi", "Nakit", "deger")
               SELECT s.no, 1, p."SeriNumarasi", p."UrunAdi", s.adet, p."BirimSatisFiyati",
                      p."BirimSatisFiyati" * s.adet / 10000, p."BirimAlisFiyati", 0, s.gun, 0, 'PERAKENDE', 1, 1
               FROM stok_satis s, "Urunler" p WHERE p."UrunNo" = 1)");
    // The payment rows key the sale by its number as text and record the whole amount as cash
    // received.
    run(db, R"(INSERT INTO "satisHareketleri" ("satisNo", "tarih", "DetayliTarih", "nakit", "kart", "borc", "internet",
                                             "indirim", "alinanPara", "paraUstu", "deger")
               SELECT CAST(s.no AS TEXT), s.gun, substr(s.gun, 1, 10) || ' 12:00:00', p."BirimSatisFiyati" * s.adet / 10000,
                      0, 0, 0, 0, p."BirimSatisFiyati" * s.adet / 10000, 0, 1
               FROM stok_satis s, "Urunler" p WHERE p."UrunNo" = 1)");
    // The stock-out movement of each extra sale, so the report's movements match its sold lines.
    run(db, R"(INSERT INTO "UrunHareketleri" ("Tarih", "Saat", "UrunNo", "UrunAdi", "Giris", "Cikis", "Bakiye",
                                            "Ekleyen", "AlisFiyati", "SatisFiyati")
               SELECT s.gun, substr(s.gun, 1, 10) || ' 12:00:00', 1, p."UrunAdi", 0, s.adet, p."StoktakiBirimMiktari",
                      'admin', p."BirimAlisFiyati", p."BirimSatisFiyati"
               FROM stok_satis s, "Urunler" p WHERE p."UrunNo" = 1)");
    // The temporary tables are only for the statements above.
    run(db, "DROP TABLE stok_satis");
    run(db, "DROP TABLE stok_taban");
}

// The order lists' share: about 2 % of the orders cancelled (paid orders
// with a receipt number ending so, cancelled the day after their intake
// while still waiting), each with its lines moved to the cancel tables as
// the cancel posting does; and one order in a hundred with its customer's
// name typed in mixed case ("İsmail Yılmaz 12"), as an older install left them.
void cancelledOrdersAndMixedCaseNames(const QString& file)
{
    // Opens its own raw connection, after the generation's connection has been closed.
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    run(db, "PRAGMA synchronous=OFF");
    run(db, "BEGIN");
    const char* fields = "\"HizmetNo\",\"MusteriNo\",\"MusteriAdi\",\"MusteriTelefon\",\"FindikMiktari\",\"Tutar\","
                         "\"indirim\",\"nakit\",\"kart\",\"borc\",\"ParaAlindi\",\"islemTipi\",\"VerilisTarihi\","
                         "\"Tarih\",\"TeslimatTarihi\",\"TamamlamaTarihi\",\"KullaniciAdi\",\"SMS\"";
    // ParaAlindi is 1 for the 7 payment kinds in 10 not on account. One number in 35 of those
    // gives 0.7 / 35 ≈ 2 % of orders.
    const QByteArray chosen = "\"ParaAlindi\"=1 AND \"HizmetNo\" % 35 = 17";
    // Copies the chosen orders with Hazir and Teslimat set to 0, cancelled the day after their
    // intake.
    run(db, (QByteArray("INSERT INTO \"uretim_hizmet_iptal\" (") + fields
             + ",\"Hazir\",\"Teslimat\",\"İptal_Tarihi\") SELECT " + fields
             + ",0,0,date(\"VerilisTarihi\",'+1 day') || ' 00:00:00' FROM \"uretim_hizmet\" WHERE " + chosen)
                .constData());
    // The lines are copied in their ID order, so the cancel table keeps each order's line order.
    run(db, "INSERT INTO \"uretim_hizmette_islemler_iptal\" (\"HizmetNo\",\"IslemAdi\",\"miktar\",\"fiyat\",\"tutar\",\"tarih\") "
            "SELECT l.\"HizmetNo\",l.\"IslemAdi\",l.\"miktar\",l.\"fiyat\",l.\"tutar\",l.\"tarih\" "
            "FROM \"uretim_hizmette_islemler\" l JOIN \"uretim_hizmet_iptal\" c ON c.\"HizmetNo\" = l.\"HizmetNo\" "
            "ORDER BY l.\"ID\"");
    // Deletes the lines through the cancel table, so this must run after the copies. The orders
    // are deleted last, by the same condition.
    run(db, "DELETE FROM \"uretim_hizmette_islemler\" WHERE \"HizmetNo\" IN (SELECT \"HizmetNo\" FROM \"uretim_hizmet_iptal\")");
    run(db, ("DELETE FROM \"uretim_hizmet\" WHERE " + chosen).constData());

    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    std::vector<std::pair<qint64, QByteArray>> renamed;
    {
        sqlite3_stmt* st = nullptr;
        // Picks the orders whose number ends in 03, one in a hundred.
        sqlite3_prepare_v2(db, "SELECT \"islemID\", \"MusteriAdi\" FROM \"uretim_hizmet\" WHERE \"HizmetNo\" % 100 = 3",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList words = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))
                                    .split(QLatin1Char(' '));
            for (QString& w : words)
                w = w.left(1) + turkish.toLower(w.mid(1));
            // The new names are collected first and written only after this SELECT is finalized,
            // so the table is not updated while it is still being read.
            renamed.emplace_back(sqlite3_column_int64(st, 0), words.join(QLatin1Char(' ')).toUtf8());
        }
        sqlite3_finalize(st);
    }
    sqlite3_stmt* up = nullptr;
    sqlite3_prepare_v2(db, "UPDATE \"uretim_hizmet\" SET \"MusteriAdi\"=? WHERE \"islemID\"=?", -1, &up, nullptr);
    for (const auto& [id, name] : renamed) {
        // SQLITE_STATIC holds because each name stays in renamed until the loop ends.
        sqlite3_bind_text(up, 1, name.constData(), int(name.size()), SQLITE_STATIC);
        sqlite3_bind_int64(up, 2, id);
        sqlite3_step(up);
        sqlite3_reset(up);
    }
    sqlite3_finalize(up);
    run(db, "COMMIT");
    // (This connection has no Turkish collation: only the order tables.)
    run(db, "ANALYZE \"uretim_hizmet\"");
    // Fresh statistics for the cancel table, which has just been filled.
    run(db, "ANALYZE \"uretim_hizmet_iptal\"");
    const qint64 cancelled = number(db, "SELECT count(*) FROM \"uretim_hizmet_iptal\"");
    sqlite3_close(db);
    // Prints the counts of cancelled orders and renamed customers.
    std::printf("iptal edilen sipariş: %lld, karışık harfli ad: %zu\n", cancelled, renamed.size());
}

// Collections and payments as the finance list posts them: a finance record
// (Finans) and its movement, about one per two customers, plus one heavy
// customer (number 1) with 50,000 movements of every kind over the years,
// so a statement's pages and range are measured on a long history.
void addAccountPostings(sqlite3* db, std::mt19937_64& rnd, const Moments& moments, qint64 step,
                        const std::vector<QByteArray>& names, std::vector<std::int64_t>& balance)
{
    // Uniform pick between lo and hi, both inclusive.
    auto pick = [&](qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(rnd); };
    const char* const types[] = {"Nakit", "Kredi Kartı", "Çek"};
    Inserter finance(db, "Finans",
                     {"FinansNo", "MusteriNo", "MusteriAdi", "Tarih", "saat", "islemTipi", "TahsilatMiktari",
                      "OdemeMiktari", "indirim", "bakiye", "Aciklama", "deger"});
    Inserter movements(db, "cariHareketleri",
                       {"Tarih", "DetayliTarih", "MusteriNo", "MusteriAdi", "HareketTipi", "islemTipi", "SatisNo",
                        "Aciklama", "Borc", "Alacak", "Bakiye"});
    const qint64 customers = qint64(names.size());
    qint64 financeNo = 0;
    // Writes a finance row with the balance before it, then moves the balance and writes the
    // movement. A collection lowers the balance and records the balance before; a payment raises
    // it and records the balance after. For example, balance 1000 and a collection of 300 records
    // 1000, leaving 700.
    auto post = [&](qint64 c, qint64 at, bool collection, qint64 amount) {
        const QByteArray when = moments.at(at);
        const QByteArray day = when.left(10) + " 00:00:00";
        const QByteArray type = types[pick(0, 2)];
        const qint64 before = balance[size_t(c)];
        const qint64 no = ++financeNo;
        finance.row(no, c + 1, names[size_t(c)], day, when, type, collection ? amount : 0, collection ? 0 : amount,
                    qint64(0), before, u("Kasa"), 1);
        balance[size_t(c)] += collection ? -amount : amount;
        movements.row(day, when, num(c + 1), names[size_t(c)], collection ? u("Tahsilat") : u("Ödeme"), type, num(no),
                      u("Kasa"), collection ? 0 : amount, collection ? amount : 0,
                      collection ? before : balance[size_t(c)]);
    };
    // About one posting per two customers, at random customers and times within step. Three in
    // four are collections (pick(0, 3) > 0), of 10..2000 in money units.
    for (qint64 i = 0; i < customers / 2; ++i)
        post(pick(0, customers - 1), pick(0, step), pick(0, 3) > 0, pick(10, 2000) * Money::Scale);
    // The heavy customer, in time order.
    const qint64 heavy = 50000;
    for (qint64 i = 0; i < heavy; ++i) {
        // Spreads the postings evenly over step plus up to an hour, so they come in time order; i
        // = 25000 falls about halfway.
        const qint64 at = step * i / heavy + pick(0, 3600);
        // Kinds 2 and 3 are a collection and a payment through post(). Kind 0 is an order and kind
        // 1 a sale on credit, written here.
        const int kind = int(pick(0, 3));
        if (kind >= 2) {
            post(0, at, kind == 2, pick(10, 2000) * Money::Scale);
            continue;
        }
        const QByteArray when = moments.at(at);
        // The document numbers of the heavy customer's orders and sales start at 9000001.
        const qint64 no = 9000001 + i;
        const qint64 amount = pick(50, 5000) * Money::Scale;
        // A sale records the balance before it, an order the one after it.
        const qint64 before = balance[0];
        balance[0] += amount;
        // Kind 1 is written as a POS sale with the receipt note, kind 0 as an order with the order
        // note. Each takes its balance per the rule above.
        movements.row(when.left(10) + " 00:00:00", when, num(1), names[0], kind ? u("POS Satış") : u("Üretim Hizmet"),
                      u("VERESİYE"), num(no), num(no) + (kind ? " nolu fişe ait ürünler." : " nolu Hizmet."), amount,
                      qint64(0), qint64(kind ? before : balance[0]));
    }
    std::printf("cari: %lld tahsilat/ödeme, %lld hareket (müşteri 1: %lld)\n", finance.rows(), movements.rows(), heavy);
}

// The cash summary's year: 500,000 sales within the last 365 days with their
// lines, payment rows and (on credit) account movements, as the sale
// completion writes them (SatisTipi of all five modes, Kazanc the general
// discount, mostly 0); 50,000 collections and payments of the three kinds,
// 20,000 expenses and 20,000 returns. Sales on credit and the collections
// and payments move the customers' balances and record them on their
// movements, as the postings do. Runs in its own transaction.
void cashSummaryYear(sqlite3* db, std::mt19937_64& rnd, const QDate& today, qint64 products,
                     const std::vector<QByteArray>& names, std::vector<std::int64_t>& balance)
{
    const qint64 customers = qint64(names.size());
    // Kept so that at the end only customers whose balance changed are updated.
    const std::vector<std::int64_t> earlier = balance;
    auto pick = [&](qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(rnd); };
    // day(back) gives the date back days before today. clock formats seconds of the day as
    // HH:MM:SS.
    auto day = [&](qint64 back) { return today.addDays(-back).toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); };
    auto clock = [&](qint64 second) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(second / 3600), int(second / 60 % 60), int(second % 60));
        return QByteArray(buf);
    };
    const qint64 lastNo = number(db, "SELECT max(\"SatisNo\") FROM \"Satislar\"");
    // Sale numbers continue after the highest one, or start at 7000001 in an empty table.
    const qint64 firstNo = lastNo > 0 ? lastNo + 1 : 7000001;
    run(db, "BEGIN");
    Inserter headers(db, "Satislar",
                     {"SatisNo", "SatisTarihi", "SatisSaati", "ToplamTutar", "AlisFiyati", "Kazanc", "MusteriNo",
                      "MusteriAdi", "SatisTipi"});
    Inserter lines(db, "SatilanUrunler",
                   {"SatisNo", "UrunNo", "UrunAdi", "BirimAdedi", "UrunSatisTutari", "BirimSatisFiyati",
                    "BirimAlisFiyati", "SatisTarihi", "MusteriNo", "MusteriAdi"});
    Inserter payments(db, "satisHareketleri",
                      {"tarih", "DetayliTarih", "deger", "satisNo", "indirim", "alinanPara", "paraUstu", "nakit", "kart",
                       "borc", "internet"});
    Inserter movements(db, "cariHareketleri",
                       {"Tarih", "DetayliTarih", "SatisNo", "Borc", "Alacak", "islemTipi", "HareketTipi", "Aciklama",
                        "MusteriAdi", "MusteriNo", "Bakiye"});
    const qint64 sales = 500000;
    for (qint64 i = 0; i < sales; ++i) {
        const qint64 no = firstNo + i;
        // Oldest first, so the numbers follow the days.
        const QByteArray d = day(364 - 365 * i / sales);
        const QByteArray dayText = d + " 00:00:00";
        const QByteArray at = clock(pick(9 * 3600, 20 * 3600));
        const int mode = int(pick(0, 19)); // 0-8 cash, 9-14 card, 15-16 credit, 17-18 split, 19 internet
        // Split payments count as credit too, since they carry a debt part.
        const bool credit = mode == 15 || mode == 16 || mode == 17 || mode == 18;
        const qint64 customer = credit ? pick(1, customers) : 0;
        const QByteArray who = credit ? names[size_t(customer - 1)] : u("PERAKENDE MÜŞTERİ");
        qint64 total = 0, cost = 0;
        const qint64 count = pick(1, 3);
        for (qint64 l = 0; l < count; ++l) {
            const qint64 p = pick(1, products);
            // The price depends only on the product number: 10..499 money units, with the purchase
            // price at 70 %.
            const qint64 price = (p % 490 + 10) * Money::Scale;
            const qint64 buy = price * 7 / 10;
            const qint64 qty = pick(1, 4);
            total += price * qty;
            cost += buy * qty;
            // The quantity is stored in money scale, so a quantity of 2 is 2 × Money::Scale.
            lines.row(no, p, "ÜRÜN " + num(p), qty * Money::Scale, price * qty, price, buy, dayText, customer, who);
        }
        // One sale in twenty gets a general discount of 1..10, stored in Kazanc.
        const qint64 discount = pick(0, 19) == 0 ? pick(1, 10) * Money::Scale : 0;
        const char* kind = mode < 9 ? "NAKIT" : mode < 15 ? "KART" : mode < 17 ? "VERESIYE" : mode < 19 ? "COKLUODEME" : "INTERNET";
        headers.row(no, dayText, at.left(5), total, cost, discount, customer, who, u(kind));
        qint64 cash = 0, card = 0, debt = 0, online = 0;
        if (mode < 9)
            cash = total;
        else if (mode < 15)
            card = total;
        else if (mode < 17)
            debt = total;
        else if (mode < 19) {
            // Half cash, a quarter card and the rest as debt, so the parts sum to the total: 1001
            // splits as 500, 250 and 251.
            cash = total / 2;
            card = total / 4;
            debt = total - cash - card;
        } else
            online = total;
        // DetayliTarih carries only the time, on the fixed date 1899-12-30.
        payments.row(dayText, "1899-12-30 " + at, 1, num(no), discount, qint64(0), qint64(0), cash, card, debt, online);
        if (credit) {
            // Only the debt part moves the balance. The movement records the balance before it,
            // and the debt is added after.
            std::int64_t& owed = balance[size_t(customer - 1)];
            movements.row(dayText, d + ' ' + at, num(no), debt, qint64(0), u("Borç"), u("POS Satış"),
                          num(no) + " nolu fişe ait ürünler.", who, num(customer), qint64(owed));
            owed += debt;
        }
    }
    // Finance numbers continue after the postings written earlier; number() gives 0 when there are
    // none.
    qint64 financeNo = number(db, "SELECT max(\"FinansNo\") FROM \"Finans\"");
    Inserter finance(db, "Finans",
                     {"FinansNo", "MusteriNo", "MusteriAdi", "Tarih", "saat", "islemTipi", "TahsilatMiktari",
                      "OdemeMiktari", "indirim", "bakiye", "Aciklama", "deger"});
    const char* const kinds[] = {"Nakit", "Kredi Kartı", "Çek"};
    for (qint64 i = 0; i < 50000; ++i) {
        const qint64 customer = pick(1, customers);
        const bool collection = pick(0, 3) > 0;
        const qint64 amount = pick(10, 5000) * Money::Scale;
        const QByteArray d = day(pick(0, 364));
        const QByteArray when = d + ' ' + clock(pick(9 * 3600, 19 * 3600));
        const QByteArray kind = u(kinds[pick(0, 2)]);
        // Only collections get a discount, one in ten, of 1..50.
        const qint64 discount = collection && pick(0, 9) == 0 ? pick(1, 50) * Money::Scale : 0;
        const QByteArray note =
            AccountPostings::noteWithDiscount(Money::fromUnits(discount), QStringLiteral("Kasa")).toUtf8();
        const QByteArray& who = names[size_t(customer - 1)];
        std::int64_t& owed = balance[size_t(customer - 1)];
        const qint64 before = owed;
        const qint64 no = ++financeNo;
        finance.row(no, customer, who, d + " 00:00:00", when, kind, collection ? amount : qint64(0),
                    collection ? qint64(0) : amount, discount, before, note, 1);
        // A collection lowers the balance by the amount plus the discount. For example, 5000 owed,
        // 1000 collected with 50 discount leaves 3950.
        owed += collection ? -(amount + discount) : amount;
        movements.row(d + " 00:00:00", when, num(no), collection ? qint64(0) : amount,
                      collection ? amount + discount : qint64(0), kind, collection ? u("Tahsilat") : u("Ödeme"),
                      note, who, num(customer), qint64(collection ? before : owed));
    }
    Inserter expenses(db, "MasrafGiderler", {"Tarih", "GiderAdi", "GiderAciklamasi", "Miktar", "deger"});
    const char* const costs[] = {"ELEKTRİK", "SU", "KİRA", "YAKIT", "YEMEK", "KIRTASİYE"};
    // Spread oldest first over the year, about 18 a day.
    for (qint64 i = 0; i < 20000; ++i)
        expenses.row(day(364 - 365 * i / 20000) + " 00:00:00", u(costs[pick(0, 5)]), u("Aylık gider"),
                     pick(5, 3000) * Money::Scale, 1);
    Inserter returns(db, "Uruniade",
                     {"UrunAdi", "SeriNumarasi", "AlisAdedi", "MusteriNo", "MusteriAdi", "Tutar", "fiyat", "UrunNo",
                      "Tarih", "DetayliTarih", "deger"});
    for (qint64 i = 0; i < 20000; ++i) {
        const qint64 p = pick(1, products);
        const qint64 price = (p % 490 + 10) * Money::Scale;
        const QByteArray d = day(pick(0, 364));
        // The barcode follows the products' format, "869" plus the number padded to ten digits.
        returns.row("ÜRÜN " + num(p), "869" + num(p).rightJustified(10, '0'), 1, u("0"), u("PERAKENDE MÜŞTERİ"),
                    price, price, num(p), d + " 00:00:00", d + ' ' + clock(pick(9 * 3600, 19 * 3600)), 1);
    }
    // The customers were written with their earlier balances.
    sqlite3_stmt* owed = nullptr;
    // The customer rows were written before this year's movements, so the changed balances are
    // written here.
    sqlite3_prepare_v2(db, "UPDATE \"Musteriler\" SET \"ToplamBorc\" = ? WHERE \"MusteriNo\" = ?", -1, &owed,
                       nullptr);
    for (qint64 c = 0; c < customers; ++c) {
        if (balance[size_t(c)] == earlier[size_t(c)])
            continue;
        sqlite3_bind_int64(owed, 1, balance[size_t(c)]);
        sqlite3_bind_int64(owed, 2, c + 1);
        if (sqlite3_step(owed) != SQLITE_DONE)
            qFatal("ToplamBorc: %s", sqlite3_errmsg(db));
        sqlite3_reset(owed);
    }
    sqlite3_finalize(owed);
    run(db, "COMMIT");
    std::printf("kasa: %lld satış, %lld satılan ürün, %lld finans, %lld gider, %lld iade\n", headers.rows(),
                lines.rows(), finance.rows(), expenses.rows(), returns.rows());
}

// Writes the whole database into a new SQLite file.
void fillSqlite(const QString& file, qint64 orders)
{
    // The default 1,000,000 orders give 100,000 customers, 200,000 products and 2,000,000 sold
    // lines. qMax keeps at least one customer and one product, which the picks of 0..n−1 need.
    const qint64 customers = qMax<qint64>(1, orders / 10);
    const qint64 products = qMax<qint64>(1, orders / 5);
    const qint64 saleLines = orders * 2;

    QElapsedTimer timer;
    timer.start();
    QStringList indexes;
    std::vector<std::pair<QByteArray, std::int64_t>> ops;
    {
        // The program's own schema and starter data.
        auto db = Database::openSqlite(file);
        db->migrate();
        // Collects the schema's CREATE INDEX statements: they are dropped below and run again once
        // the rows are in.
        for (const QString& sql : Migrations::createStatements(*db))
            if (sql.contains(QLatin1String(" INDEX ")))
                indexes << sql;
        // The Turkish name index needs the program's collation: it is
        // dropped here and made again through the program at the end.
        db->exec(QStringLiteral("DROP INDEX IF EXISTS ") + Database::q(TurkishCollation::NameIndex));
        // The work types and their prices, in their Sira order; each order line picks one of them.
        QSqlQuery q = db->exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                                   .arg(Database::q(QStringLiteral("YapilacakIslemAdi")),
                                        Database::q(QStringLiteral("Fiyat")),
                                        Database::q(QStringLiteral("YapilacakIslemler")),
                                        Database::q(QStringLiteral("Sira"))));
        while (q.next())
            ops.push_back({q.value(0).toString().toUtf8(), q.value(1).toLongLong()});
        db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }

    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    // Generation only: no fsync, no journal; the indexes come back at the end.
    run(db, "PRAGMA synchronous=OFF");
    run(db, "PRAGMA journal_mode=OFF");
    // A negative cache_size counts KiB, so this is about 400 MB of page cache.
    run(db, "PRAGMA cache_size=-400000");
    for (const QString& sql : indexes) {
        // Takes the text between "INDEX " and " ON". For CREATE INDEX "ix_a" ON "t"(…), that is
        // "ix_a".
        const QString name = sql.section(QLatin1String("INDEX "), 1).section(QLatin1String(" ON"), 0, 0);
        run(db, (QStringLiteral("DROP INDEX IF EXISTS ") + name).toUtf8().constData());
    }

    // A fixed seed gives the same row sequence on each run for the same day and standard library.
    std::mt19937_64 rnd(20261212);
    auto pick = [&](qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(rnd); };
    const QDate today = Clock::today();
    const int spanDays = 3 * 365;
    // The span starts spanDays − 1 days before today and runs 14 days past it, so due dates after
    // the last intake still have a day.
    const Moments moments(today.addDays(-spanDays + 1), spanDays + 14);
    // Seconds from the span's first day to now; today is day spanDays − 1.
    const qint64 nowSecond = qint64(spanDays - 1) * 86400 + QTime(0, 0).secsTo(Clock::now().time());
    // Intakes and sales fall within the first step seconds, which is spanDays days ending with
    // today.
    const qint64 step = moments.span() - 14 * 86400;
    // A null QByteArray, which Inserter binds as NULL.
    const QByteArray none; // NULL

    std::vector<QByteArray> names(customers), phones(customers);
    std::vector<std::int64_t> balance(customers, 0);
    for (qint64 c = 0; c < customers; ++c) {
        // The trailing number c + 1 makes every name distinct, for example "AHMET KAYA 17".
        names[c] = u(FirstNames[pick(0, 19)]) + ' ' + u(LastNames[pick(0, 19)]) + ' ' + num(c + 1);
        // Phones are "05" followed by 300000000..599999999 and may repeat between customers.
        phones[c] = "05" + num(pick(300000000, 599999999));
    }

    run(db, "BEGIN");
    Inserter orderRows(db, "uretim_hizmet",
                       {"HizmetNo", "MusteriNo", "MusteriAdi", "MusteriTelefon", "FindikMiktari", "Tutar",
                        "indirim", "nakit", "kart", "borc", "ParaAlindi", "Hazir", "Teslimat", "islemTipi",
                        "VerilisTarihi", "Tarih", "TeslimatTarihi", "TamamlamaTarihi", "SMS"});
    Inserter lineRows(db, "uretim_hizmette_islemler", {"HizmetNo", "IslemAdi", "miktar", "fiyat", "tutar", "tarih"});
    Inserter movements(db, "cariHareketleri",
                       {"Tarih", "DetayliTarih", "MusteriNo", "MusteriAdi", "HareketTipi", "islemTipi", "SatisNo",
                        "BelgeNo", "Aciklama", "Borc", "Alacak", "Bakiye", "HizmetTutar", "FindikMiktari"});
    for (qint64 i = 0; i < orders; ++i) {
        const qint64 no = 7000001 + i;
        const qint64 c = pick(0, customers - 1);
        // Orders arrive evenly over the years, in receipt-number order,
        // during opening hours.
        const qint64 given = step * i / orders / 86400 * 86400 + pick(8 * 3600, 18 * 3600);
        // Due 1..10 days after intake, within the span's 14 extra days.
        const qint64 due = given + pick(1, 10) * 86400;
        const qint64 kg = pick(20, 3000) * Money::Scale;
        const int lines = int(pick(1, 4));
        qint64 total = 0;
        const QByteArray givenText = moments.at(given);
        for (int l = 0; l < lines; ++l) {
            const auto& op = ops[size_t(pick(0, qint64(ops.size()) - 1))];
            // Each line's amount is kg × price, multiplied as Money and stored in units.
            const qint64 amount = (Money::fromUnits(kg) * Money::fromUnits(op.second)).units();
            total += amount;
            lineRows.row(no, op.first, kg, qint64(op.second), amount, givenText);
        }
        const int pay = int(pick(0, 9)); // 0-4 cash, 5-6 card, 7-9 on account
        // One payment kind per order: the whole total goes to cash, card or debt.
        const qint64 cash = pay < 5 ? total : 0, card = pay >= 5 && pay < 7 ? total : 0,
                     debt = pay >= 7 ? total : 0;
        // Orders whose due time has passed are ready, and nine in ten of them delivered. Later
        // orders are ready one time in four.
        const bool past = due < nowSecond;
        const bool ready = past || pick(0, 3) == 0;
        const bool delivered = past && pick(0, 9) > 0;
        // ParaAlindi is 0 only for orders on account. TamamlamaTarihi is an hour after due when
        // delivered and NULL otherwise.
        orderRows.row(no, c + 1, names[c], phones[c], kg, total, qint64(0), cash, card, debt, debt ? 0 : 1,
                      ready ? 1 : 0, delivered ? 1 : 0, debt ? u("VERESİYE") : u("NAKİT"), givenText, givenText,
                      moments.at(due), delivered ? moments.at(due + 3600) : none, 0);
        if (debt) {
            // The order's movement records the balance after the debt is added.
            balance[c] += debt;
            movements.row(givenText.left(10) + " 00:00:00", givenText, num(c + 1), names[c], u("Üretim Hizmet"),
                          u("VERESİYE"), num(no), num(no), num(no) + " nolu Hizmet.", debt, qint64(0),
                          qint64(balance[c]), total, kg);
        }
    }

    Inserter productRows(db, "Urunler",
                         {"UrunNo", "SeriNumarasi", "UrunAdi", "KategoriNo", "GrupAdi", "StoktakiBirimMiktari",
                          "BirimAlisFiyati", "BirimSatisFiyati", "BirimSatisFiyati2", "HIZLIBUTON_NO",
                          "BUTON_RENK"});
    // Each product's stock came in once, as the product record books it.
    Inserter stockMoves(db, "UrunHareketleri",
                        {"Tarih", "Saat", "UrunNo", "UrunAdi", "Giris", "Cikis", "Bakiye", "Ekleyen", "AlisFiyati",
                         "SatisFiyati"});
    // Cycled by p % 7 over the button products; the first three entries are empty.
    const char* const colours[] = {"", "", "", "255", "32768", "clMaroon", "#2e7d32"};
    std::vector<qint64> buy(products), sell(products);
    std::vector<QByteArray> productNames(products), barcodes(products);
    for (qint64 p = 0; p < products; ++p) {
        buy[p] = pick(5, 500) * Money::Scale;
        // The sale price is 10..60 % above the purchase price.
        sell[p] = buy[p] + buy[p] * pick(10, 60) / 100;
        // The second price: the same, or a few percent off.
        const qint64 sell2 = sell[p] - sell[p] * pick(0, 8) / 100 / 100 * 100;
        productNames[p] = u(Products[p % 10]) + ' ' + num(p + 1);
        barcodes[p] = "869" + num(p + 1).rightJustified(10, '0');
        // The first 64 products sit on the quick-sale buttons 2..65.
        const bool onButton = p < 64;
        const qint64 stock = pick(0, 500) * Money::Scale;
        productRows.row(p + 1, barcodes[p], productNames[p], 1, u("GENEL"), stock, buy[p], sell[p], sell2,
                        onButton ? num(p + 2) : none, onButton ? u(colours[p % 7]) : none);
        // Each product's single stock-in falls at a random moment in step, with Bakiye equal to
        // its stock.
        const QByteArray in = moments.at(pick(0, step));
        stockMoves.row(in.left(10) + " 00:00:00", in, p + 1, productNames[p], stock, qint64(0), stock, u("admin"),
                       buy[p], sell[p]);
    }

    Inserter saleHeaders(db, "Satislar",
                         {"SatisNo", "SatisTarihi", "SatisSaati", "ToplamTutar", "AlisFiyati", "Kazanc",
                          "MusteriNo", "MusteriAdi", "SatisTipi", "Nakit", "deger"});
    Inserter soldLines(db, "SatilanUrunler",
                       {"SatisNo", "UrunNo", "barkod", "UrunAdi", "BirimAdedi", "BirimSatisFiyati",
                        "UrunSatisTutari", "BirimAlisFiyati", "Kazanc", "SatisTarihi", "MusteriNo", "MusteriAdi",
                        "Nakit", "deger"});
    Inserter payments(db, "satisHareketleri",
                      {"satisNo", "tarih", "DetayliTarih", "nakit", "kart", "borc", "internet", "indirim",
                       "alinanPara", "paraUstu", "deger"});
    qint64 written = 0, sale = 0;
    // Sale times are spaced as if a sale had four lines. The loop runs until every line is
    // written, so the number of headers varies around this count.
    const qint64 sales = saleLines / 4;
    while (written < saleLines) {
        const qint64 no = 7000001 + sale;
        const qint64 at = step * sale / sales / 86400 * 86400 + pick(9 * 3600, 19 * 3600);
        ++sale;
        const QByteArray when = moments.at(at);
        const QByteArray day = when.left(10) + " 00:00:00";
        // The last sale is cut short, so exactly saleLines lines are written.
        const qint64 count = qMin<qint64>(pick(1, 7), saleLines - written);
        // One sale in seven is on credit; of the rest, one in three is by card.
        const bool credit = pick(0, 6) == 0;
        const qint64 c = credit ? pick(0, customers - 1) : -1;
        const QByteArray who = credit ? names[c] : u("PERAKENDE");
        qint64 total = 0, cost = 0;
        for (qint64 l = 0; l < count; ++l) {
            const qint64 p = pick(0, products - 1);
            const qint64 qty = pick(1, 5);
            total += sell[p] * qty;
            cost += buy[p] * qty;
            soldLines.row(no, p + 1, barcodes[p], productNames[p], qty * Money::Scale, sell[p], sell[p] * qty,
                          buy[p], (sell[p] - buy[p]) * qty, day, credit ? c + 1 : 0, who, credit ? 0 : 1, 1);
        }
        written += count;
        // Sale modes and the account movement as the point of sale records them.
        const bool card = !credit && pick(0, 2) == 0;
        // when.mid(11) is the HH:mm:ss part of the moment.
        saleHeaders.row(no, day, when.mid(11), total, cost, qint64(0), credit ? c + 1 : 0, who,
                        credit ? u("VERESIYE") : card ? u("KART") : u("NAKIT"), credit ? 0 : 1, 1);
        const qint64 cash = credit || card ? 0 : total;
        payments.row(num(no), day, when, cash, card ? total : 0, credit ? total : 0, qint64(0), qint64(0), cash,
                     qint64(0), 1);
        if (credit) {
            // The sale's movement records the balance before it; the total is added after.
            movements.row(day, when, num(c + 1), who, u("POS Satış"), u("VERESIYE"), num(no), num(no),
                          num(no) + " nolu fişe ait ürünler.", total, qint64(0), qint64(balance[c]), qint64(0),
                          qint64(0));
            balance[c] += total;
        }
    }

    // Runs after the orders and sales, so the postings start from the balances those left.
    addAccountPostings(db, rnd, moments, step, names, balance);
    Inserter customerRows(db, "Musteriler",
                          {"MusteriNo", "AdiSoyadi", "BabaAdi", "FaturaAdresi", "TelefonNumarasi", "ToplamBorc",
                           "MusteriTipi"});
    // Written after all movements so far, with their balances. One in 200 gets BabaAdi "1".
    for (qint64 c = 0; c < customers; ++c)
        customerRows.row(c + 1, names[c], pick(0, 199) == 0 ? u("1") : none,
                         "MERKEZ MAH. " + num(pick(1, 300)) + ". SOK.", phones[c], qint64(balance[c]),
                         u("BİREYSEL"));
    // Inside the same transaction, after products and sales exist, because it reads both.
    stockHistory(db);
    run(db, "COMMIT");
    // Runs in its own transaction after this commit, and updates ToplamBorc of the customers
    // written above.
    cashSummaryYear(db, rnd, today, products, names, balance);
    std::printf("satır: %lld sipariş, %lld işlem satırı, %lld müşteri, %lld ürün, %lld satış, "
                "%lld satılan ürün, %lld cari hareket, %lld stok hareketi\n",
                orderRows.rows(), lineRows.rows(), customerRows.rows(), productRows.rows(), saleHeaders.rows(),
                soldLines.rows(), movements.rows(), stockMoves.rows());
    const qint64 inserted = timer.elapsed();

    // All indexes are rebuilt in one transaction once the rows are in, then ANALYZE gathers the
    // statistics.
    run(db, "BEGIN");
    for (const QString& sql : indexes)
        run(db, sql.toUtf8().constData());
    run(db, "COMMIT");
    run(db, "ANALYZE");
    // Back to the program's settings.
    run(db, "PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    {
        // A connection through the program, which brings the Turkish collation the name index
        // needs.
        auto again = Database::openSqlite(file);
        again->exec(TurkishCollation::nameIndexStatement(*again));
        again->exec(QStringLiteral("ANALYZE"));
    }
    // Runs with the indexes in place and analyzes the order tables again after its changes.
    cancelledOrdersAndMixedCaseNames(file);
    {
        // The numbers the rows carry count as issued, as the program's own
        // postings count them.
        auto again = Database::openSqlite(file);
        NumberCounters::seed(*again);
    }
    // Prints the total time, split into rows and indexes, and the file's size.
    std::printf("süre: %.1f s (satırlar %.1f s, dizinler %.1f s), dosya: %.0f MB (%s)\n",
                timer.elapsed() / 1000.0, inserted / 1000.0, (timer.elapsed() - inserted) / 1000.0,
                QFileInfo(file).size() / 1048576.0, qPrintable(file));
}

// The server side: the program's schema made on the server through
// Database::migrate, then every table's rows of a generated SQLite file
// copied in as they are stored there (dates as the same text, money as the
// same whole ten-thousandths: both databases store them alike), through
// COPY, in one transaction; the indexes are dropped before and made again
// after, the identity counters moved past the copied keys, then VACUUM
// ANALYZE: the statistics and the visibility map a server's autovacuum
// keeps, so an index-only scan reads no table page, as on a shop's server
// that has run for a while.
class ServerFill {
public:
    // Connects to the URI, and a failed connection is fatal. The settings last for this session:
    // warnings only, more memory for index builds, and commits that do not wait for the disk.
    explicit ServerFill(const QString& uri) : m_uri(uri)
    {
        m_conn = PQconnectdb(uri.toUtf8().constData());
        if (PQstatus(m_conn) != CONNECTION_OK)
            qFatal("%s: %s", qPrintable(uri), PQerrorMessage(m_conn));
        exec("SET client_min_messages TO WARNING");
        exec("SET maintenance_work_mem TO '512MB'");
        exec("SET synchronous_commit TO off");
    }
    ~ServerFill() { PQfinish(m_conn); }
    // Not copyable: the object owns the connection that its destructor closes.
    ServerFill(const ServerFill&) = delete;
    ServerFill& operator=(const ServerFill&) = delete;

    // Rows of the server's tables; the file is only read.
    void copyFrom(sqlite3* file)
    {
        QElapsedTimer timer;
        timer.start();
        exec("BEGIN");
        // Every index but the keys: made again once the rows are in.
        const auto indexes = rows("SELECT i.indexrelid::regclass::text, pg_get_indexdef(i.indexrelid) FROM pg_index i "
                                  "JOIN pg_class c ON c.oid = i.indrelid "
                                  "WHERE c.relnamespace = current_schema()::regnamespace "
                                  "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)");
        for (const auto& ix : indexes)
            exec("DROP INDEX " + ix[0]);
        qint64 total = 0;
        // Tables are handled in name order. A table with no columns in the file is skipped.
        // TRUNCATE first removes any rows the migration left, so the file's rows replace them.
        for (const auto& t : rows("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY 1")) {
            const QByteArray& table = t[0];
            const std::vector<QByteArray> columns = sharedColumns(file, table);
            if (columns.empty())
                continue;
            exec("TRUNCATE " + quoted(table));
            total += copyTable(file, table, columns);
        }
        std::printf("sunucu: %lld satır kopyalandı (%.1f s)\n", total, timer.elapsed() / 1000.0);
        // Each dropped index is made again from its saved definition.
        for (const auto& ix : indexes)
            exec(ix[1]);
        // The next key each table gives is past the copied ones.
        for (const auto& c : rows("SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                  "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r' "
                                  "AND a.attidentity <> '' AND NOT a.attisdropped")) {
            const QByteArray table = quoted(c[0]), column = quoted(c[1]);
            // With is_called false, the next value is max + 1; an empty table restarts at 1.
            exec("SELECT setval(pg_get_serial_sequence('" + table + "', '" + c[1] + "'), "
                 "coalesce((SELECT max(" + column + ") FROM " + table + "), 0) + 1, false)");
        }
        exec("COMMIT");
        // VACUUM cannot run inside a transaction block, so it comes after COMMIT.
        exec("VACUUM ANALYZE");
        std::printf("sunucu: %zu dizin, toplam %.1f s\n", indexes.size(), timer.elapsed() / 1000.0);
    }

    // Counts a table's rows, or gives 0 when no row comes back.
    qint64 count(const QByteArray& table)
    {
        const auto r = rows("SELECT count(*) FROM " + quoted(table));
        return r.empty() ? 0 : r[0][0].toLongLong();
    }

private:
    static QByteArray quoted(const QByteArray& name) { return '"' + name + '"'; }

    // Accepts both command and row results. The result is freed before the check, and the error
    // text comes from the connection.
    void exec(const QByteArray& sql)
    {
        PGresult* r = PQexec(m_conn, sql.constData());
        const auto status = PQresultStatus(r);
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            qFatal("%s: %s", sql.constData(), PQerrorMessage(m_conn));
    }

    // Returns every value as text, row by row; any result other than rows is fatal.
    std::vector<std::vector<QByteArray>> rows(const QByteArray& sql)
    {
        PGresult* r = PQexec(m_conn, sql.constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            qFatal("%s: %s", sql.constData(), PQerrorMessage(m_conn));
        std::vector<std::vector<QByteArray>> out(size_t(PQntuples(r)));
        for (int i = 0; i < PQntuples(r); ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                out[size_t(i)].emplace_back(PQgetvalue(r, i, c));
        PQclear(r);
        return out;
    }

    // The columns the table has on both sides, in the server's order.
    std::vector<QByteArray> sharedColumns(sqlite3* file, const QByteArray& table)
    {
        std::vector<QByteArray> local;
        sqlite3_stmt* st = nullptr;
        // Column 1 of table_info is the column name. A table absent from the file gives no
        // columns, and the caller skips it.
        if (sqlite3_prepare_v2(file, ("PRAGMA table_info(" + quoted(table) + ")").constData(), -1, &st, nullptr)
            == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                local.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        std::vector<QByteArray> both;
        if (local.empty())
            return both;
        for (const auto& c : rows("SELECT attname FROM pg_attribute WHERE attrelid = '" + quoted(table)
                                  + "'::regclass AND attnum > 0 AND NOT attisdropped ORDER BY attnum"))
            if (std::find(local.begin(), local.end(), c[0]) != local.end())
                both.push_back(c[0]);
        return both;
    }

    // Streams the table in COPY's text format: tab-separated columns and one line per row, in the
    // server's column order.
    qint64 copyTable(sqlite3* file, const QByteArray& table, const std::vector<QByteArray>& columns)
    {
        QByteArray list;
        for (const QByteArray& c : columns)
            list += (list.isEmpty() ? "" : ",") + quoted(c);
        const QByteArray select = "SELECT " + list + " FROM " + quoted(table);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(file, select.constData(), -1, &st, nullptr) != SQLITE_OK)
            qFatal("%s: %s", select.constData(), sqlite3_errmsg(file));
        const QByteArray copy = "COPY " + quoted(table) + " (" + list + ") FROM STDIN";
        PGresult* r = PQexec(m_conn, copy.constData());
        if (PQresultStatus(r) != PGRES_COPY_IN)
            qFatal("%s: %s", copy.constData(), PQerrorMessage(m_conn));
        PQclear(r);
        const int n = int(columns.size());
        QByteArray buffer;
        // Data is sent in pieces of about 1 MB. A flush comes once the buffer passes 1 MB minus 4
        // KB.
        buffer.reserve(1 << 20);
        qint64 copied = 0;
        auto flush = [&] {
            if (PQputCopyData(m_conn, buffer.constData(), int(buffer.size())) != 1)
                qFatal("%s: %s", copy.constData(), PQerrorMessage(m_conn));
            buffer.clear();
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                if (c)
                    buffer += '\t';
                switch (sqlite3_column_type(st, c)) {
                // NULL is written as \N. Doubles are written with 17 significant digits, so they
                // read back unchanged.
                case SQLITE_NULL: buffer += "\\N"; break;
                case SQLITE_INTEGER: buffer += QByteArray::number(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: buffer += QByteArray::number(sqlite3_column_double(st, c), 'g', 17); break;
                default: {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    const int size = sqlite3_column_bytes(st, c);
                    // Backslash, tab, newline and carriage return are escaped so they cannot end a
                    // column or row; other bytes pass unchanged.
                    for (int i = 0; i < size; ++i) {
                        switch (text[i]) {
                        case '\\': buffer += "\\\\"; break;
                        case '\t': buffer += "\\t"; break;
                        case '\n': buffer += "\\n"; break;
                        case '\r': buffer += "\\r"; break;
                        default: buffer += text[i];
                        }
                    }
                }
                }
            }
            buffer += '\n';
            ++copied;
            if (buffer.size() > (1 << 20) - 4096)
                flush();
        }
        sqlite3_finalize(st);
        if (!buffer.isEmpty())
            flush();
        // Ends the copy, checks its result, then drains any further results so the connection can
        // take the next statement.
        if (PQputCopyEnd(m_conn, nullptr) != 1)
            qFatal("%s: %s", copy.constData(), PQerrorMessage(m_conn));
        r = PQgetResult(m_conn);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            qFatal("%s: %s", copy.constData(), PQerrorMessage(m_conn));
        PQclear(r);
        while ((r = PQgetResult(m_conn)))
            PQclear(r);
        return copied;
    }

    QString m_uri;
    PGconn* m_conn = nullptr;
};

// Fills the server's database named by the URI: from a generated file (it
// is only read), or from one generated for it in a temporary folder.
int fillServer(const QString& uri, qint64 orders, const QString& from)
{
    QElapsedTimer timer;
    timer.start();
    {
        // The schema is made through the program first, and its connection is closed at the end of
        // this scope.
        auto program = Database::openPostgres(uri);
        program->migrate();
    }
    ServerFill server(uri);
    // Refuses a database that already has orders, returning 2.
    if (server.count(TableNames::Orders.toUtf8()) > 0) {
        std::fprintf(stderr, "%s zaten dolu; boş bir veritabanı verin\n", qPrintable(uri));
        return 2;
    }
    QTemporaryDir tmp;
    QString file = from;
    // Without --from, a file is generated in the temporary folder; a folder given with --from is
    // read from its veritabani.db.
    if (file.isEmpty()) {
        file = tmp.filePath(QStringLiteral("veritabani.db"));
        fillSqlite(file, orders);
    } else if (QFileInfo(file).isDir()) {
        file = QDir(file).filePath(QStringLiteral("veritabani.db"));
    }
    // Read as it stands, never written (a shared large file): a write-ahead
    // log with pages still in it would be passed over, so it is refused.
    if (QFileInfo(file + QStringLiteral("-wal")).size() > 0) {
        std::fprintf(stderr, "%s-wal boş değil; önce programla açıp kapatın\n", qPrintable(file));
        return 2;
    }
    sqlite3* db = nullptr;
    const QByteArray name = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "?immutable=1";
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        qFatal("%s: %s", name.constData(), sqlite3_errmsg(db));
    // Registered on this connection because the file's Turkish name index uses the collation.
    TurkishCollation::install(db);
    server.copyFrom(db);
    sqlite3_close(db);
    std::printf("süre: %.1f s, sunucu: %s (%lld sipariş)\n", timer.elapsed() / 1000.0, qPrintable(uri),
                server.count(TableNames::Orders.toUtf8()));
    return 0;
}

} // namespace

// Takes a folder or .db file for a new SQLite database, or a server URI. Any other argument after
// the first is an optional order count.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString from;
    // --from is taken with its value and removed before the positional arguments are read, so it
    // may stand anywhere after the program name.
    if (const qsizetype at = args.indexOf(QStringLiteral("--from")); at > 0 && at + 1 < args.size()) {
        from = args[at + 1];
        args.remove(at, 2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "kullanım: gen_data <klasör-ya-da-dosya> [sipariş sayısı]\n"
                             "          gen_data postgresql://… [sipariş sayısı] [--from <üretilmiş dosya>]\n");
        return 2;
    }
    // Defaults to 1,000,000 orders.
    const qint64 orders = args.size() > 2 ? args[2].toLongLong() : 1000000;
    QString file = args[1];
    if (file.startsWith(QLatin1String("postgresql://")) || file.startsWith(QLatin1String("postgres://")))
        return fillServer(file, orders, from);
    // A folder, or any path not ending in .db, gets created, and veritabani.db goes inside it.
    if (QFileInfo(file).isDir() || !file.endsWith(QLatin1String(".db"))) {
        QDir().mkpath(file);
        file = QDir(file).filePath(QStringLiteral("veritabani.db"));
    }
    // An existing file is never overwritten; the program returns 2.
    if (QFileInfo::exists(file)) {
        std::fprintf(stderr, "%s zaten var; yeni bir klasör verin\n", qPrintable(file));
        return 2;
    }
    fillSqlite(file, orders);
    return 0;
}
