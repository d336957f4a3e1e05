/*
 * Fills a newly created database with its starting rows: one business profile row, one SMS
 * settings row, one quick button headings row, one administrator user and eight priced operations.
 * Each row goes through Database::insert as a map of field names to values. Money amounts are
 * parsed from text into their stored form, and times of day become date-times before insertion.
 */
#include "Seed.h"

#include "Database.h"
#include "TableNames.h"
#include "common/Money.h"

#include <QCryptographicHash>

namespace {

// Dereferences the parse result without a check, so each literal passed must be one Money::parse
// accepts. The ones here use a comma as the decimal mark.
QVariant m(const char* amount)
{
    return Money::parse(QString::fromUtf8(amount))->toDb();
}

// Example: timeOfDay(8, 30) is 1899-12-30 08:30, passed through Database::toDb.
QVariant timeOfDay(int h, int min)
{
    // Times of day are date-times on the zero day.
    return Database::toDb(QDateTime(QDate(1899, 12, 30), QTime(h, min)));
}

} // namespace

void Seed::newDatabase(Database& db)
{
    // Capacity, opening hours and appointment flags start filled in, while the contact fields
    // start empty.
    db.insert(TableNames::BusinessProfile,
              {{QStringLiteral("UreticiAdi"), QStringLiteral("KALVERO FINDIK İŞLEME")},
               {QStringLiteral("KisiAdi"), QString()},
               {QStringLiteral("Adres"), QString()},
               {QStringLiteral("TelefonNumarasi"), QString()},
               {QStringLiteral("EpostaAdresi"), QString()},
               {QStringLiteral("InternetAdresi"), QString()},
               {QStringLiteral("ToplamKapasite"), m("0")},
               {QStringLiteral("AraKapasite"), m("1000")},
               {QStringLiteral("SonucKapasite"), m("0")},
               {QStringLiteral("kapasiteAdetteSure"), m("1")},
               {QStringLiteral("DetaliSonRandevuTarihi"), QString()},
               {QStringLiteral("AcilisSaati"), timeOfDay(8, 30)},
               {QStringLiteral("KapanisSaati"), timeOfDay(18, 0)},
               {QStringLiteral("BirGunSonraRandevu"), 0},
               {QStringLiteral("KapasiteYenile"), 1},
               {QStringLiteral("PazarGunuAktiflik"), 1},
               {QStringLiteral("SiparisNotu"), 0}});

    db.insert(TableNames::SmsSettings,
              {{QStringLiteral("API_KUL_NO"), QString()},
               {QStringLiteral("API_KUL_ADI"), QString()},
               {QStringLiteral("API_SIFRE"), QString()},
               {QStringLiteral("ORGINATOR"), QString()},
               {QStringLiteral("SMS_MESAJ_KABUL"), QStringLiteral("Fındığınız teslim alınmıştır.")},
               {QStringLiteral("SMS_MESAJ_BITTI"), QStringLiteral("Fındığınız hazırdır, teslim alabilirsiniz.")},
               {QStringLiteral("SMS_KABUL_ISIM"), 0},
               {QStringLiteral("SMS_KABUL_TARIH"), 0},
               {QStringLiteral("SMS_BITT_ISIM"), 0},
               {QStringLiteral("AKTIFLIK"), 0},
               {QStringLiteral("SMS_KABUL_KG"), 0},
               {QStringLiteral("SMS_HATAKODU_UYARI"), 0},
               {QStringLiteral("SMS_OK_UYARI"), 0},
               {QStringLiteral("SMS_OK2_UYARI"), 0}});

    // A single row whose only named field is an empty PLU1.
    db.insert(TableNames::QuickButtonHeadings, {{QStringLiteral("PLU1"), QString()}});

    // The password is stored as the lowercase hex MD5 digest of DefaultPassword, held as Latin-1
    // text.
    db.insert(TableNames::Users,
              {{QStringLiteral("KullaniciAdi"), QStringLiteral("YÖNETİCİ")},
               {QStringLiteral("Sifre"),
                QString::fromLatin1(QCryptographicHash::hash(DefaultPassword, QCryptographicHash::Md5).toHex())},
               {QStringLiteral("Yetki"), QStringLiteral("1")},
               {QStringLiteral("OlusturmaTarih"), Database::toDb(QDateTime::currentDateTime())},
               {QStringLiteral("KullaniciTipi"), QStringLiteral("YÖNETİCİ")}});

    // Starter catalogue: price per kg; the first operations use up the lot.
    struct Op {
        const char* name;
        const char* price;
        int usesLot;
    };
    const Op ops[] = {
        {"KIRMA", "1,50", 1},       {"KAVURMA", "2,50", 0}, {"KABUK SOYMA", "1,75", 0},
        {"BOYLAMA", "0,75", 0},     {"TEMİZLEME", "0,50", 0}, {"ELEME", "0,50", 0},
        {"KURUTMA", "1,00", 0},     {"PAKETLEME", "0,40", 0},
    };
    // Sira follows the list order: KIRMA gets 1, KAVURMA 2, and so on through PAKETLEME 8. usesLot
    // stores IslemicinFindikMiktari as money 1 or 0, so only KIRMA gets 1.
    int sira = 1;
    for (const Op& op : ops)
        db.insert(TableNames::Operations,
                  {{QStringLiteral("YapilacakIslemAdi"), QString::fromUtf8(op.name)},
                   {QStringLiteral("Sira"), sira++},
                   {QStringLiteral("Fiyat"), m(op.price)},
                   {QStringLiteral("IslemicinFindikMiktari"), m(op.usesLot ? "1" : "0")}});
}
