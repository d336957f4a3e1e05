/*
 * Tests the database layer on every backend row that TestDatabase supplies. A new database must
 * have each expected table with its columns in order, the latest schema version, and seeded rows
 * that a second migrate does not duplicate. Money, quoted text and moments must round-trip, and a
 * failed transaction must roll back whole. Kept statements run through readPrepared must read and
 * write as the driver does, stay bounded in number, and survive nesting and rollbacks. readWithin
 * cuts long reads short without harming the connection, and user text is bound, never spliced into
 * SQL.
 */
#include "TestDatabase.h"
#include "common/Money.h"
#include "data/Migrations.h"

#include <QCryptographicHash>
#include <QTest>
#include <stdexcept>

namespace {

// Every table of the shop with every field, as the windows name them.
const char* const ExpectedSchema = R"(
uretim_hizmet: islemID HizmetNo MusteriNo MusteriAdi MusteriTelefon FindikMiktari Tutar indirim nakit kart borc ParaAlindi Hazir Teslimat islemTipi VerilisTarihi Tarih TeslimatTarihi TamamlamaTarihi KullaniciAdi SMS SiparisNotu TeraziTartimi IstasyonKimligi KasaZamani
uretim_hizmette_islemler: ID HizmetNo IslemAdi miktar fiyat tutar tarih
uretim_hizmet_iptal: islemID HizmetNo MusteriNo MusteriAdi MusteriTelefon FindikMiktari Tutar indirim nakit kart borc ParaAlindi Hazir Teslimat islemTipi VerilisTarihi Tarih TeslimatTarihi TamamlamaTarihi KullaniciAdi SMS SiparisNotu İptal_Tarihi TeraziTartimi
uretim_hizmette_islemler_iptal: ID HizmetNo IslemAdi miktar fiyat tutar tarih
gecici_uretim_hizmet: ID IslemAdi miktar fiyat tutar islemID IstasyonKimligi
YapilacakIslemler: no YapilacakIslemAdi Sira Fiyat IslemicinFindikMiktari
islemSablon1: NO sablon_buton_adi islem_adi islem_no
islemSablon4: NO sablon_buton_adi islem_adi islem_no
BeklemeHizmetTablo1: Kimlik Alan1 Alan2 Alan3 Alan4 Alan5 Alan6 Alan7 Alan8 Alan9 Alan10
BeklemeHizmetTablo3: Kimlik Alan1 Alan2 Alan3 Alan4 Alan5 Alan6 Alan7 Alan8 Alan9 Alan10
Ureticiler: UreticiNo UreticiAdi KisiAdi KisiUnvani Sehir Ulke PostaKodu Adres TelefonNumarasi FaksNumarasi InternetAdresi EpostaAdresi Notlar Alan1 Alan2 Alan3 Alan4 Alan5 ToplamKapasite AraKapasite SonucKapasite kapasiteAdetteSure SonRandevuTarihi SonRandevuSaati DetaliSonRandevuTarihi AcilisSaati KapanisSaati BirGunSonraRandevu KapasiteYenile PazarGunuAktiflik SiparisNotu
Musteriler: MusteriNo AdiSoyadi BabaAdi SirketAdi FaturaAdresi TelefonNumarasi FaksNumarasi ToplamBorc MusteriTipi MusteriGrubAdi MusteriGrupNo KullaniciAdi KullaniciTuru VergiNo VergiDairesi mail OdemeTarihi FirmaAdi Aciklama Tel2
SMS_AYARI: NO API_KUL_NO API_KUL_ADI API_SIFRE ORGINATOR SMS_MESAJ_KABUL SMS_MESAJ_BITTI SMS_KABUL_ISIM SMS_KABUL_TARIH SMS_BITT_ISIM AKTIFLIK SMS_KABUL_KG SMS_HATAKODU_UYARI SMS_OK_UYARI SMS_OK2_UYARI
TopluSMS: NO MusteriAdiSoyadi Telefon KaraListe IstasyonKimligi
Kullanicilar: no KullaniciAdi Sifre Yetki OlusturmaTarih KullaniciTipi GuvenlikSorusu GuvenlikCevabi
Urunler: UrunNo SeriNumarasi UrunAdi UrunAciklamasi KategoriNo GrupAdi StoktakiBirimMiktari BirimAlisFiyati BirimSatisFiyati BirimSatisFiyati2 HIZLIBUTON_NO BUTON_RENK URUN_RESIM UstKategori UreticiNo SonKullanmaTarihi BarkodFiyat2 LIMIT marka model renk beden Tartili
Kategoriler: KategoriNo KategoriAdi KategoriKDVorani FiyatlaSat Kar
UrunHareketleri: No Tarih Saat UrunNo UrunAdi Giris Cikis Bakiye Ekleyen AlisFiyati SatisFiyati
Satislar: SatisNom SatisNo SatisTarihi SatisSaati ToplamTutar AlisFiyati Kazanc MusteriNo MusteriAdi SatisTipi KullaniciAdi KullaniciTipi Birim SatisFiyati Nakit deger IstasyonKimligi KasaZamani
SatilanUrunler: UrunSatisNo SatisNo UrunNo barkod UrunAdi BirimAdedi BirimSatisFiyati UrunSatisTutari BirimAlisFiyati Kazanc SatisTarihi MusteriNo MusteriAdi Nakit deger
GeciciSatilanUrunler: UrunSatisNo SatisNo UrunNo UrunAdi UrunAciklamasi BirimAdedi BirimSatisFiyati UrunSatisTutari Kazanc MusteriAdi AlisFiyati MasaAdi barkod IstasyonKimligi
satisHareketleri: no satisNo tarih DetayliTarih nakit kart borc internet indirim alinanPara paraUstu KullaniciTuru KullaniciAdi deger IstasyonKimligi KasaZamani
Uruniade: No UrunAdi SeriNumarasi AlisAdedi KategoriNo KategoriAdi MusteriNo MusteriAdi Tutar fiyat UrunNo Tarih DetayliTarih KullaniciAdi KullaniciTuru deger IstasyonKimligi KasaZamani NakitIade NakitDusen SatisIstasyonu
BeklemeTablo2: Kimlik Alan1 Alan2 Alan3 Alan4 Alan5 Alan6 Alan7 Alan8 Alan9 Alan10
cariHareketleri: no Tarih DetayliTarih MusteriNo MusteriAdi HareketTipi islemTipi SatisNo BelgeNo Aciklama Borc Alacak Bakiye HizmetTutar FindikMiktari KullaniciAdi KullaniciTuru
Finans: FinansNo MusteriNo MusteriAdi Tarih saat islemTipi TahsilatMiktari OdemeMiktari indirim bakiye Aciklama KullaniciAdi KullaniciTuru deger IstasyonKimligi KasaZamani
Odemeler: OdemeNo MusteriNo OdemeMiktari OdemeTarihi
MasrafGiderler: Kimlik Tarih GiderAdi GiderAciklamasi Miktar GiderOdendi deger IstasyonKimligi KasaZamani Nakit
GunSonlari: NO CIRO KAR IADE NAKITSATIS KARTLISATIS BORCLUSATIS INDIRIM MASRAFLAR SATISSAYISI TAHSILATNAKIT TAHSILATKART TAHSILATCEK ODEMENAKIT ODEMEKART ODEMECEK INTERNETSATIS KULLANICI TARIH SAAT DETAYLITARIH IstasyonKimligi BASLANGIC ACILIS BEKLENEN SAYILAN FARK ACIKLAMA SONRADAN NAKITIADE NAKITMASRAF HIZMETNAKIT HIZMETKART HIZMETBORC SAYIM OPERATORLER
KasaAcilislari: NO IstasyonKimligi DetayliTarih TUTAR KULLANICI
PLUBASLIKTUSLARI: no PLU1 PLU2 PLU3 PLU4 PLU5 PLU6 PLU7 PLU8 PLU9 PLU10 PLU11 PLU12 PLU13 PLU14 PLURENK PULUHIZLITUSLAR ANYDESK_KONUM WHATSAPP_ILETISIM GOOGLE_DEGERLENDIR
Tablo1: Kimlik Alan1 Alan2 Alan3 Alan4 Alan5 Alan6 Alan7 Alan8 Alan9 Alan10 IstasyonKimligi
Tablo3: Kimlik Alan1 Alan2 Alan3 Alan4 Alan5 Alan6 Alan7 Alan8 Alan9 Alan10 IstasyonKimligi
Tablo4: UrunNo SeriNumarasi UrunAdi UrunAciklamasi KategoriNo GrupAdi StoktakiBirimMiktari BirimAlisFiyati BirimSatisFiyati BirimSatisFiyati2 HIZLIBUTON_NO BUTON_RENK URUN_RESIM UstKategori UreticiNo SonKullanmaTarihi BarkodFiyat2 LIMIT IstasyonKimligi
YEDEK_1: Kimlik Alan1 Alan2 Alan3 Alan4 Alan5 Alan6 Alan7 Alan8 Alan9 Alan10 Alan11 Alan12 Alan13 Alan14 Alan15 Alan16 Alan17 Alan18 Alan19 Alan20 IstasyonKimligi
)";

} // namespace

class TestDatabaseLayer : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void schemaHoldsEveryTableAndField_data() { TestDatabase::addBackendRows(); }
    void schemaHoldsEveryTableAndField()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        // SkipEmptyParts drops the empty pieces before and after the raw string's first and last
        // newline.
        const QStringList lines = QString::fromUtf8(ExpectedSchema).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QString table = line.section(QLatin1Char(':'), 0, 0);
            // Splitting the rest on spaces with SkipEmptyParts also drops the blank that follows
            // the ':'.
            const QStringList want = line.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(db->hasTable(table), qPrintable(table));
            QCOMPARE(db->columns(table), want);
        }
        QCOMPARE(db->schemaVersion(), Migrations::latestVersion());
    }

    void newDatabaseIsReadyToUse_data() { TestDatabase::addBackendRows(); }
    void newDatabaseIsReadyToUse()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        // A new database already holds one Ureticiler row, numbered 1, with a positive
        // AraKapasite.
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"UreticiNo\" FROM \"Ureticiler\"")).toInt(), 1);
        QVERIFY(Money::fromDb(db->scalar(QStringLiteral("SELECT \"AraKapasite\" FROM \"Ureticiler\""))) > Money());
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"AKTIFLIK\" FROM \"SMS_AYARI\" WHERE \"NO\"=1")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"PLUBASLIKTUSLARI\" WHERE \"no\"=1")).toInt(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"Sifre\" FROM \"Kullanicilar\" WHERE \"no\"=1")).toString(),
                 QStringLiteral("81dc9bdb52d04dc20036dbd8313ed055")); // MD5 of "1234"
        // At least four YapilacakIslemler rows come seeded.
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM \"YapilacakIslemler\"")).toInt() >= 4);
        // Migrating again changes nothing.
        db->migrate();
        // Still one row after migrating again, so seeding adds nothing to a database that already
        // has it.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"Ureticiler\"")).toInt(), 1);
    }

    void moneyAndDatesRoundTrip_data() { TestDatabase::addBackendRows(); }
    void moneyAndDatesRoundTrip()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        // Money::parse reads ',' before the decimals and '.' between thousands. The cases are a
        // tiny fraction, a negative, a very large amount and a single decimal.
        const QList<QString> amounts{QStringLiteral("0,0001"), QStringLiteral("-1.234,5678"),
                                     QStringLiteral("922.337.203.685.477,5807"), QStringLiteral("0,1")};
        for (const QString& a : amounts) {
            const Money m = *Money::parse(a);
            const qint64 id = db->insert(QStringLiteral("YEDEK_1"), {{QStringLiteral("Alan13"), m.toDb()},
                                                                  {QStringLiteral("Alan1"), QStringLiteral("O'Neil & Şükrü")}});
            QCOMPARE(Money::fromDb(db->scalar(QStringLiteral("SELECT \"Alan13\" FROM \"YEDEK_1\" WHERE \"Kimlik\"=?"), {id})), m);
            QCOMPARE(db->scalar(QStringLiteral("SELECT \"Alan1\" FROM \"YEDEK_1\" WHERE \"Kimlik\"=?"), {id}).toString(),
                     QStringLiteral("O'Neil & Şükrü"));
        }
        // A day runs from 00:00:00 to 23:59:59 and moments sort as time does.
        const QDate d(2026, 12, 31);
        // Start and end of d, the next midnight and the previous day's last second. Only the first
        // two lie in the range dayStart(d) to dayEnd(d), hence the count of 2.
        for (const QDateTime& t : {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(23, 59, 59)),
                                   QDateTime(d.addDays(1), QTime(0, 0)), QDateTime(d.addDays(-1), QTime(23, 59, 59))})
            db->insert(QStringLiteral("uretim_hizmette_islemler"), {{QStringLiteral("tarih"), Database::toDb(t)}});
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmette_islemler\" WHERE \"tarih\">=? AND \"tarih\"<=?"),
                            {Database::dayStart(d), Database::dayEnd(d)}).toInt(), 2);
        // max picks the next day's midnight, which dateTimeFrom must turn back into the very
        // QDateTime stored.
        QCOMPARE(Database::dateTimeFrom(db->scalar(QStringLiteral("SELECT max(\"tarih\") FROM \"uretim_hizmette_islemler\""))),
                 QDateTime(d.addDays(1), QTime(0, 0)));
    }

    void failedPostingLeavesNothing_data() { TestDatabase::addBackendRows(); }
    void failedPostingLeavesNothing()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        // Created outside the transaction, so the third insert inside it collides with this
        // number.
        db->insert(QStringLiteral("uretim_hizmet"), {{QStringLiteral("HizmetNo"), 7000001}});
        bool thrown = false;
        try {
            db->transaction([&] {
                db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("YENİ")}});
                // Both this insert and the customer insert before it succeed, and both must be
                // undone when the transaction fails.
                db->insert(QStringLiteral("uretim_hizmette_islemler"), {{QStringLiteral("HizmetNo"), 7000001}});
                // Receipt numbers are unique: the second order with the same number fails.
                db->insert(QStringLiteral("uretim_hizmet"), {{QStringLiteral("HizmetNo"), 7000001}});
            });
        } catch (const DbError&) {
            thrown = true;
        }
        QVERIFY(thrown);
        // The failed transaction is closed, not left open on the connection.
        QVERIFY(!db->inTransaction());
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"Musteriler\"")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmette_islemler\"")).toInt(), 0);
        // The connection is usable afterwards and a good posting lands whole.
        const int n = db->transaction([&] {
            db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("YENİ")}});
            return 1;
        });
        QCOMPARE(n, 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"Musteriler\"")).toInt(), 1);
    }

    // A kept statement reads with each call's values, a read of the same
    // statement inside its own read gets its own result, what a rolled-back
    // posting wrote is never seen, and a broken statement is reported.
    void keptStatements_data() { TestDatabase::addBackendRows(); }
    void keptStatements()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        // The numbers read below rely on these two getting MusteriNo 1 and 2 in insert order.
        for (const char* name : {"ALİ", "VELİ"})
            db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QString::fromUtf8(name)}});
        const QString sql = QStringLiteral("SELECT \"MusteriNo\" FROM \"Musteriler\" WHERE \"AdiSoyadi\"=?");
        auto number = [&](const QString& name) {
            // readPrepared runs sql with the bound values, hands the rows to the callback and
            // returns the callback's result; 0 means no match.
            return db->readPrepared(sql, {name}, [](Rows& q) { return q.next() ? q.value(0).toInt() : 0; });
        };
        QCOMPARE(number(QStringLiteral("ALİ")), 1);
        QCOMPARE(number(QStringLiteral("VELİ")), 2);
        QCOMPARE(number(QStringLiteral("AYŞE")), 0);

        // While the outer read's rows are still open, number runs the same statement again. Each
        // run must keep its own result: {1, 2}.
        const QList<int> nested = db->readPrepared(sql, {QStringLiteral("ALİ")}, [&](Rows& q) {
            const int inner = number(QStringLiteral("VELİ"));
            return QList<int>{q.next() ? q.value(0).toInt() : 0, inner};
        });
        QCOMPARE(nested, (QList<int>{1, 2}));

        try {
            db->transaction([&] {
                db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("AYŞE")}});
                // Inside the transaction the new row is visible, numbered 3.
                QCOMPARE(number(QStringLiteral("AYŞE")), 3);
                throw std::runtime_error("vazgeçildi");
            });
        } catch (const std::runtime_error&) {
        }
        // After the rollback the same kept statement no longer finds the row written inside it.
        QCOMPARE(number(QStringLiteral("AYŞE")), 0);
        QCOMPARE(number(QStringLiteral("ALİ")), 1);

        // First prepared inside a posting that is rolled back: still usable.
        const QString names = QStringLiteral("SELECT count(*) FROM \"Musteriler\" WHERE \"MusteriNo\" >= ?");
        auto countFrom = [&](int no) {
            return db->readPrepared(names, {no}, [](Rows& q) { return q.next() ? q.value(0).toInt() : -1; });
        };
        try {
            db->transaction([&] {
                // This statement is first prepared inside the transaction that is then rolled
                // back.
                QCOMPARE(countFrom(1), 2);
                throw std::runtime_error("vazgeçildi");
            });
        } catch (const std::runtime_error&) {
        }
        // Only VELİ is numbered 2 or more, so the count is 1; the rolled-back AYŞE is not counted.
        QCOMPARE(countFrom(2), 1);
        QCOMPARE(countFrom(1), 2);

        // A statement on a table that does not exist makes readPrepared throw DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, db->readPrepared(QStringLiteral("SELECT 1 FROM \"YokTablo\""), {},
                                                           [](Rows& q) { return q.next(); }));
    }

    // A kept statement on SQLite binds and reads on its own: every value is
    // stored as the driver stores it (a null text, a typed null as NULL), a
    // write runs even when its rows are never read, and what it reads back
    // has the driver's types.
    // Texts built with varying parts (a list of n values, a field's name)
    // must not keep statements without end, here or on the server; the
    // ones let go are prepared again when they come back.
    void keptStatementsStayBounded_data() { TestDatabase::addBackendRows(); }
    void keptStatementsStayBounded()
    {
        QFETCH(QString, backend);
        auto db = TestDatabase::open(backend, m_dir.path());
        // Runs 1000 different texts, "SELECT 0 + ?" through "SELECT 999 + ?", twice, so the second
        // round brings back texts that may already have been let go.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 1000; ++i)
                QCOMPARE(db->scalar(QStringLiteral("SELECT %1 + ?").arg(i), {round}).toInt(), i + round);
        if (db->dialect() == Database::Dialect::PostgreSQL) {
            const int kept = db->scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements")).toInt();
            // Asks the server itself how many statements it holds for this session; it must be at
            // least one and at most 401.
            QVERIFY2(kept > 0 && kept <= 401, qPrintable(QString::number(kept)));
        }
    }

    // A statement whose columns the driver reads (a NUMERIC here) is kept by
    // the driver; the server is not left holding a second, unused copy.
    void driverKeptStatementLeavesNoSecondCopy()
    {
        // The PostgreSQL-only tests skip when this environment variable is unset or empty.
        if (qEnvironmentVariableIsEmpty("KALVERO_TEST_PG_URI"))
            QSKIP("no PostgreSQL test server");
        auto db = TestDatabase::open(QStringLiteral("postgres"), m_dir.path());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(db->scalar(QStringLiteral("SELECT CAST(? AS NUMERIC) + 1"), {i}).toInt(), i + 1);
        // The NOT LIKE leaves out this counting query, whose own text contains the searched
        // pattern.
        const int copies = db->scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements "
                                                     "WHERE statement LIKE '%AS NUMERIC) + 1%' "
                                                     "AND statement NOT LIKE '%pg_prepared_statements%'"))
                               .toInt();
        QCOMPARE(copies, 1);
    }

    void keptStatementsBindAndReadAsTheDriver()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        // A column with no declared type, so SQLite keeps each value's own storage class for
        // typeof to show.
        db->exec(QStringLiteral("CREATE TABLE \"Deneme\" (\"x\")"));
        const QVariantList values{QVariant(),
                                  QVariant(QMetaType::fromType<qlonglong>()),
                                  QVariant(QString()),
                                  QVariant(QStringLiteral("")),
                                  QVariant(QStringLiteral("ŞĞÜ İı")),
                                  QVariant(7),
                                  QVariant(qlonglong(1) << 40),
                                  QVariant(true),
                                  QVariant(2.5),
                                  QVariant(QByteArray("\0\1", 2)),
                                  QVariant(QByteArray()),
                                  QVariant(QDate(2026, 12, 13))};
        const QString insert = QStringLiteral("INSERT INTO \"Deneme\" (\"x\") VALUES (?)");
        for (const QVariant& v : values) {
            // Each value is written twice, first by the driver and then by the kept statement with
            // a callback that reads nothing. Value k therefore fills rows 2k and 2k+1.
            db->exec(insert, {v});
            db->readPrepared(insert, {v}, [](Rows&) {});
        }
        // typeof shows the storage class SQLite chose, and ordering by rowid keeps the insert
        // order.
        const QString read = QStringLiteral("SELECT typeof(\"x\"), \"x\" FROM \"Deneme\" ORDER BY rowid");
        QList<QPair<QString, QVariant>> byDriver, kept;
        QSqlQuery q = db->exec(read);
        while (q.next())
            byDriver.append({q.value(0).toString(), q.value(1)});
        db->readPrepared(read, {}, [&](Rows& r) {
            while (r.next())
                kept.append({r.value(0).toString(), r.value(1)});
        });
        QCOMPARE(kept.size(), 2 * values.size());
        for (int i = 0; i < kept.size(); ++i) {
            // i / 2 maps a stored row back to the value that produced it.
            const QString what = QStringLiteral("value %1: %2").arg(i / 2).arg(values[i / 2].typeName());
            QVERIFY2(kept[i].first == byDriver[i].first, qPrintable(what + QStringLiteral(" stored as ") + kept[i].first));
            QVERIFY2(kept[i].second.metaType() == byDriver[i].second.metaType(), qPrintable(what));
            QVERIFY2(kept[i].second.isNull() == byDriver[i].second.isNull(), qPrintable(what));
            QVERIFY2(kept[i].second == byDriver[i].second, qPrintable(what));
            // The stored pair agrees: the kept write stored what the driver did.
            if (i % 2 == 1)
                QVERIFY2(byDriver[i] == byDriver[i - 1], qPrintable(what));
        }
        // A write's count of changed rows and the key it added.
        const int nulls = db->scalar(QStringLiteral("SELECT count(*) FROM \"Deneme\" WHERE \"x\" IS NULL")).toInt();
        QCOMPARE(nulls, 2 * 4); // no value, a typed null, a null text, a null byte array
        // An UPDATE sent through readPrepared runs although its callback reads no rows;
        // numRowsAffected reports every NULL row changed.
        const int changed = db->readPrepared(QStringLiteral("UPDATE \"Deneme\" SET \"x\"=? WHERE \"x\" IS NULL"),
                                             {0}, [](Rows& r) { return r.numRowsAffected(); });
        QCOMPARE(changed, nulls);
        // lastInsertId of the kept insert must equal the newest rowid in the table.
        const qint64 key = db->readPrepared(insert, {5}, [](Rows& r) { return r.lastInsertId().toLongLong(); });
        QCOMPARE(key, db->scalar(QStringLiteral("SELECT max(rowid) FROM \"Deneme\"")).toLongLong());
    }

    // On a server a kept statement whose columns are whole numbers and
    // texts is sent and read through libpq on the driver's connection:
    // what it stores and reads back is what the driver stores and reads,
    // NULLs and the driver's types included.
    void keptServerStatementsReadAsTheDriver()
    {
        if (qEnvironmentVariableIsEmpty("KALVERO_TEST_PG_URI"))
            QSKIP("no PostgreSQL test server");
        auto db = TestDatabase::open(QStringLiteral("postgres"), m_dir.path());
        // SERIAL numbers the rows in insert order, so ordering by "s" keeps the driver's row and
        // the kept row of each pair next to each other.
        db->exec(QStringLiteral("CREATE TABLE \"Deneme\" (\"s\" SERIAL PRIMARY KEY, \"i\" INTEGER, \"b\" BIGINT, \"t\" TEXT)"));
        // Untyped nulls, typed nulls with a null text, values including quotes and a '?', and
        // negatives with an empty text.
        const QList<QVariantList> values{
            {QVariant(), QVariant(), QVariant()},
            {QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<qlonglong>()), QVariant(QString())},
            {QVariant(7), QVariant(qlonglong(1) << 40), QVariant(QStringLiteral("ŞĞÜ İı 'tırnak' ?"))},
            {QVariant(-3), QVariant(qlonglong(-5)), QVariant(QStringLiteral(""))},
        };
        const QString insert = QStringLiteral("INSERT INTO \"Deneme\" (\"i\", \"b\", \"t\") VALUES (?, ?, ?)");
        for (const QVariantList& v : values) {
            db->exec(insert, v);
            db->readPrepared(insert, v, [](Rows&) {});
        }
        // A '?' in a quoted text is no mark.
        const QString read = QStringLiteral("SELECT \"i\", \"b\", \"t\", '?' FROM \"Deneme\" ORDER BY \"s\"");
        QList<QVariantList> byDriver, kept;
        QSqlQuery q = db->exec(read);
        while (q.next())
            byDriver.append({q.value(0), q.value(1), q.value(2), q.value(3)});
        db->readPrepared(read, {}, [&](Rows& r) {
            while (r.next())
                kept.append({r.value(0), r.value(1), r.value(2), r.value(3)});
        });
        QCOMPARE(kept.size(), 2 * values.size());
        for (int i = 0; i < kept.size(); ++i) {
            for (int c = 0; c < 4; ++c) {
                const QString what = QStringLiteral("row %1 column %2").arg(i).arg(c);
                QVERIFY2(kept[i][c].metaType() == byDriver[i][c].metaType(), qPrintable(what));
                QVERIFY2(kept[i][c].isNull() == byDriver[i][c].isNull(), qPrintable(what));
                QVERIFY2(kept[i][c] == byDriver[i][c], qPrintable(what));
            }
            if (i % 2 == 1)
                QVERIFY2(byDriver[i] == byDriver[i - 1], qPrintable(QStringLiteral("row %1").arg(i)));
        }
        // Typed reads and a write's count.
        db->readPrepared(QStringLiteral("SELECT \"b\", \"t\" FROM \"Deneme\" WHERE \"i\"=?"), {7}, [](Rows& r) {
            QVERIFY(r.next());
            // whole and text read one column as a whole number and as text.
            QCOMPARE(r.whole(0), qlonglong(1) << 40);
            QCOMPARE(r.text(1), QStringLiteral("ŞĞÜ İı 'tırnak' ?"));
        });
        // The first two value rows hold a NULL "i", and each was written twice, giving 4.
        QCOMPARE(db->readPrepared(QStringLiteral("UPDATE \"Deneme\" SET \"i\"=? WHERE \"i\" IS NULL"), {0},
                                  [](Rows& r) { return r.numRowsAffected(); }),
                 4);
        // A kept write that breaks a rule fails whole and says so; the
        // statement and the connection go on.
        db->exec(QStringLiteral("ALTER TABLE \"Deneme\" ADD CHECK (\"i\" < 100)"));
        const QString change = QStringLiteral("UPDATE \"Deneme\" SET \"i\"=? WHERE \"i\"=?");
        // The delete removes both -3 rows, then setting 7 to 500 breaks the CHECK. The whole
        // transaction rolls back, so both -3 rows are still there.
        QVERIFY_THROWS_EXCEPTION(DbError, db->transaction([&] {
            db->readPrepared(QStringLiteral("DELETE FROM \"Deneme\" WHERE \"i\"=?"), {-3}, [](Rows&) {});
            db->readPrepared(change, {500, 7}, [](Rows&) {});
        }));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"Deneme\" WHERE \"i\"=-3")).toInt(), 2);
        QVERIFY(!db->inTransaction());
        // The same kept change statement works after the failure and turns both rows holding 7
        // into 8.
        db->readPrepared(change, {8, 7}, [](Rows&) {});
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"Deneme\" WHERE \"i\"=8")).toInt(), 2);
    }

    // A bounded read cut short says so and nothing more: no error, the
    // connection and the kept statement go on; given room it reads whole.
    // A new shop's lists are empty; a page statement kept with its bounds
    // bound must still settle on one plan instead of being planned anew on
    // every run (the server plans a never-analysed table as ten pages).
    void newServerDatabaseSettlesItsPagePlans()
    {
        if (qEnvironmentVariableIsEmpty("KALVERO_TEST_PG_URI"))
            QSKIP("no PostgreSQL test server");
        auto db = TestDatabase::open(QStringLiteral("postgres"), m_dir.path());
        const QString page = QStringLiteral("SELECT \"islemID\" FROM \"uretim_hizmet\" WHERE \"Teslimat\"=0 AND "
                                            "\"Hazir\"=0 ORDER BY \"VerilisTarihi\" DESC, \"islemID\" DESC "
                                            "LIMIT ? OFFSET ?");
        // The table is still empty, so each of the eight runs must find no rows.
        for (int i = 0; i < 8; ++i)
            db->readPrepared(page, {201, 0}, [](Rows& r) { QVERIFY(!r.next()); });
        // generic_plans counts the runs of this server-side statement that used one generic plan
        // instead of a plan made for that run.
        const QVariant generic = db->scalar(QStringLiteral("SELECT generic_plans FROM pg_prepared_statements "
                                                           "WHERE statement LIKE '%VerilisTarihi%'"));
        QVERIFY2(!generic.isNull(), "the page statement is not kept on the server");
        QVERIFY2(generic.toInt() > 0, "the page statement is planned anew on every run");
    }

    void boundedReadCutShort()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        // A recursive CTE that counts from 1 up to the bound value.
        const QString many = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                            "SELECT count(*) FROM n");
        auto count = [](Rows& r) { return r.next() ? r.value(0).toInt() : -1; };
        // readWithin returns nullopt when the read does not finish within its bound of 10000: a
        // million rows do not, ten do.
        QCOMPARE(db->readWithin(10000, many, {1000000}, count), std::nullopt);
        QCOMPARE(db->readWithin(10000, many, {10}, count), std::optional<int>(10));
        // The same text without a bound runs to the end, so no limit stays on the connection after
        // readWithin.
        QCOMPARE(db->readPrepared(many, {100000}, count), 100000); // no bound left behind
        QVERIFY(!db->isDamaged());
        // Cut short part-way through its rows, too.
        const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                            "SELECT i FROM n");
        int seen = 0;
        // The callback may already have read rows when the read is cut short. readWithin still
        // returns nullopt, not the callback's count.
        const auto all = db->readWithin(10000, rows, {1000000}, [&seen](Rows& r) {
            while (r.next())
                ++seen;
            return seen;
        });
        QVERIFY(!all);
        QVERIFY(seen > 0);
        // The connection still answers ordinary queries after the cut.
        QCOMPARE(db->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    void sqlNeverTakesUserText()
    {
        auto db = TestDatabase::open(QStringLiteral("sqlite"), m_dir.path());
        // Shaped to close a quoted literal and append a DROP TABLE if it were spliced into SQL.
        const QString evil = QStringLiteral("x'); DROP TABLE \"Musteriler\"; --");
        db->insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), evil}});
        // likeOperator returns the pattern operator for this database's dialect. The row is found
        // by its literal content, and the table still exists below.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM \"Musteriler\" WHERE \"AdiSoyadi\" %1 ?")
                                .arg(db->likeOperator()), {QStringLiteral("%DROP%")}).toInt(), 1);
        QVERIFY(db->hasTable(QStringLiteral("Musteriler")));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
