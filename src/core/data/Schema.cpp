/*
 * Describes each table of the shop's database as plain data: its name, its fields in order with a
 * kind and text length, and its indexes. build() assembles the whole list once. It uses small
 * helpers that make a field of each kind, plus field sets shared by tables of the same shape, such
 * as live and cancelled orders. tables() keeps the list for the life of the program. table() and
 * Table::field() find entries by exact, case-sensitive name with a linear search, and give null
 * when nothing matches.
 */
#include "Schema.h"
#include "TableNames.h"

namespace Schema {
namespace {

using K = Kind;

// One field maker per kind, each named by its kind's first letter. Only T takes a length, 255
// unless given; the others store 0. Names are read as UTF-8, so dotted letters such as İ in a name
// literal survive.
Field T(const char* n, int len = 255) { return {QString::fromUtf8(n), K::Text, len}; }
Field I(const char* n) { return {QString::fromUtf8(n), K::Integer, 0}; }
Field M(const char* n) { return {QString::fromUtf8(n), K::Money, 0}; }
Field D(const char* n) { return {QString::fromUtf8(n), K::DateTime, 0}; }
Field A(const char* n) { return {QString::fromUtf8(n), K::AutoNumber, 0}; }
Field Y(const char* n) { return {QString::fromUtf8(n), K::YesNo, 0}; }

// Builds an index over the named columns in the order given; it is not unique unless asked.
Index ix(std::initializer_list<const char*> cols, bool unique = false)
{
    Index i;
    for (auto c : cols)
        i.columns << QString::fromUtf8(c);
    i.unique = unique;
    return i;
}

// A key of the given name followed by `count` text fields named Alan1, Alan2 and so on. For
// example, alanTable("Kimlik", 10) gives 11 fields: the key, then Alan1 to Alan10.
std::vector<Field> alanTable(const char* key, int count)
{
    std::vector<Field> f{A(key)};
    for (int i = 1; i <= count; ++i)
        f.push_back({QStringLiteral("Alan%1").arg(i), K::Text, 255});
    return f;
}

// The 22 fields of a service order. The live and cancelled order tables share them, so both keep
// the same columns in the same order.
std::vector<Field> orderFields()
{
    return {A("islemID"),        I("HizmetNo"),       I("MusteriNo"),       T("MusteriAdi"),
            T("MusteriTelefon"), M("FindikMiktari"),  M("Tutar"),           M("indirim"),
            M("nakit"),          M("kart"),           M("borc"),            I("ParaAlindi"),
            I("Hazir"),          I("Teslimat"),       T("islemTipi"),       D("VerilisTarihi"),
            D("Tarih"),          D("TeslimatTarihi"), D("TamamlamaTarihi"), T("KullaniciAdi"),
            I("SMS"),            T("SiparisNotu")};
}

// The fields of an order line, shared by the live and cancelled line tables. A line names its
// order by HizmetNo, not by the order's key islemID.
std::vector<Field> lineFields()
{
    return {A("ID"), I("HizmetNo"), T("IslemAdi"), M("miktar"), M("fiyat"), M("tutar"), D("tarih")};
}

// Product fields, 18 in all. withVariants adds four text fields at the end, so the products table
// has 22 fields and the product scratch table 18.
std::vector<Field> productFields(bool withVariants)
{
    // UrunAdi is the one text field here with a shorter length, 50.
    std::vector<Field> f{A("UrunNo"),
                         T("SeriNumarasi"),
                         T("UrunAdi", 50),
                         T("UrunAciklamasi"),
                         I("KategoriNo"),
                         T("GrupAdi"),
                         M("StoktakiBirimMiktari"),
                         M("BirimAlisFiyati"),
                         M("BirimSatisFiyati"),
                         M("BirimSatisFiyati2"),
                         T("HIZLIBUTON_NO"),
                         T("BUTON_RENK"),
                         T("URUN_RESIM"),
                         I("UstKategori"),
                         I("UreticiNo"),
                         D("SonKullanmaTarihi"),
                         M("BarkodFiyat2"),
                         M("LIMIT")};
    if (withVariants)
        for (auto n : {"marka", "model", "renk", "beden"})
            f.push_back(T(n));
    return f;
}

// Lists the tables in a fixed order, which tables() keeps. Each table's fields keep the order
// written here.
std::vector<Table> build()
{
    std::vector<Table> t;

    // --- service orders and customers ---
    {
        // This is the only unique index in the schema: no two live orders may share a HizmetNo.
        // The pair index on Hazir and Teslimat covers filters on Hazir alone or on both together.
        Table o{TableNames::Orders, orderFields(),
                {ix({"HizmetNo"}, true), ix({"MusteriNo"}), ix({"VerilisTarihi"}),
                 ix({"TeslimatTarihi"}), ix({"MusteriAdi"}), ix({"MusteriTelefon"}),
                 ix({"Hazir", "Teslimat"})}};
        t.push_back(o);
    }
    t.push_back({TableNames::OrderLines, lineFields(),
                 {ix({"HizmetNo"}), ix({"IslemAdi"})}});
    {
        auto f = orderFields();
        // The cancelled orders table is the order fields plus one date at the end, 23 fields. Its
        // HizmetNo index is not unique.
        f.push_back(D("İptal_Tarihi"));
        t.push_back({TableNames::CancelledOrders, f,
                     {ix({"HizmetNo"}), ix({"İptal_Tarihi"}), ix({"MusteriAdi"})}});
    }
    t.push_back({TableNames::CancelledOrderLines, lineFields(), {ix({"HizmetNo"})}});
    // Carries an Integer islemID, the same name as the orders table's key.
    t.push_back({TableNames::WorkingList,
                 {A("ID"), T("IslemAdi"), M("miktar"), M("fiyat"), M("tutar"), I("islemID")},
                 {}});
    t.push_back({TableNames::Operations,
                 {A("no"), T("YapilacakIslemAdi"), I("Sira"), M("Fiyat"), M("IslemicinFindikMiktari")},
                 {ix({"YapilacakIslemAdi"}), ix({"Sira"})}});
    // Four operation template tables and three held intake tables, each named by TableNames from
    // its number.
    for (int i = 1; i <= 4; ++i)
        t.push_back({TableNames::operationTemplate(i),
                     {A("NO"), T("sablon_buton_adi"), T("islem_adi"), I("islem_no")},
                     {}});
    for (int i = 1; i <= 3; ++i)
        t.push_back({TableNames::heldIntake(i), alanTable("Kimlik", 10), {}});
    // A single-row style profile table. Notlar is the only Memo field in the schema, and Alan1 to
    // Alan5 here are Integer, unlike the text Alan fields alanTable makes. Opening and closing
    // hours are DateTime fields.
    t.push_back({TableNames::BusinessProfile,
                 {A("UreticiNo"),
                  T("UreticiAdi", 50),
                  T("KisiAdi", 50),
                  T("KisiUnvani", 50),
                  T("Sehir", 50),
                  T("Ulke", 50),
                  T("PostaKodu", 20),
                  T("Adres"),
                  T("TelefonNumarasi", 30),
                  T("FaksNumarasi", 30),
                  T("InternetAdresi", 50),
                  T("EpostaAdresi", 50),
                  {QStringLiteral("Notlar"), K::Memo, 0},
                  I("Alan1"),
                  I("Alan2"),
                  I("Alan3"),
                  I("Alan4"),
                  I("Alan5"),
                  M("ToplamKapasite"),
                  M("AraKapasite"),
                  M("SonucKapasite"),
                  M("kapasiteAdetteSure"),
                  D("SonRandevuTarihi"),
                  D("SonRandevuSaati"),
                  T("DetaliSonRandevuTarihi"),
                  D("AcilisSaati"),
                  D("KapanisSaati"),
                  I("BirGunSonraRandevu"),
                  I("KapasiteYenile"),
                  I("PazarGunuAktiflik"),
                  I("SiparisNotu")},
                 {}});
    // Customers are indexed by name and phone. MusteriNo is the key here and is stored as Integer
    // in orders, sales, finance and payments, but as Text in Movements and Returns.
    t.push_back({TableNames::Customers,
                 {A("MusteriNo"), T("AdiSoyadi", 50), T("BabaAdi", 50), T("SirketAdi", 50),
                  T("FaturaAdresi"), T("TelefonNumarasi", 30), T("FaksNumarasi", 30),
                  M("ToplamBorc"), T("MusteriTipi"), T("MusteriGrubAdi"), I("MusteriGrupNo"),
                  T("KullaniciAdi"), T("KullaniciTuru"), T("VergiNo"), T("VergiDairesi"),
                  T("mail"), D("OdemeTarihi"), T("FirmaAdi"), T("Aciklama"), T("Tel2")},
                 {ix({"AdiSoyadi"}), ix({"TelefonNumarasi"})}});
    t.push_back({TableNames::SmsSettings,
                 {A("NO"), T("API_KUL_NO"), T("API_KUL_ADI"), T("API_SIFRE"), T("ORGINATOR"),
                  T("SMS_MESAJ_KABUL"), T("SMS_MESAJ_BITTI"), I("SMS_KABUL_ISIM"),
                  I("SMS_KABUL_TARIH"), I("SMS_BITT_ISIM"), I("AKTIFLIK"), I("SMS_KABUL_KG"),
                  I("SMS_HATAKODU_UYARI"), I("SMS_OK_UYARI"), I("SMS_OK2_UYARI")},
                 {}});
    t.push_back({TableNames::SmsList,
                 {A("NO"), T("MusteriAdiSoyadi"), T("Telefon"), T("KaraListe")},
                 {}});
    // Users have no index, so a lookup by KullaniciAdi reads the whole table.
    t.push_back({TableNames::Users,
                 {A("no"), T("KullaniciAdi"), T("Sifre"), T("Yetki"), D("OlusturmaTarih"),
                  T("KullaniciTipi"), T("GuvenlikSorusu"), T("GuvenlikCevabi")},
                 {}});

    // --- products, sales and finance ---
    t.push_back({TableNames::Products, productFields(true),
                 {ix({"SeriNumarasi"}), ix({"UrunAdi"}), ix({"HIZLIBUTON_NO"}), ix({"GrupAdi"})}});
    t.push_back({TableNames::Categories,
                 {A("KategoriNo"), T("KategoriAdi", 50), M("KategoriKDVorani"), I("FiyatlaSat"),
                  M("Kar")},
                 {}});
    t.push_back({TableNames::ProductMovements,
                 {A("No"), D("Tarih"), D("Saat"), I("UrunNo"), T("UrunAdi"), M("Giris"),
                  M("Cikis"), M("Bakiye"), T("Ekleyen"), M("AlisFiyati"), M("SatisFiyati")},
                 {ix({"UrunNo"}), ix({"Tarih"})}});
    // Sales have both an autonumber key, SatisNom, and the sale number SatisNo. SatisNo's index is
    // not unique, so the schema lets several rows share one sale number.
    t.push_back({TableNames::Sales,
                 {A("SatisNom"), I("SatisNo"), D("SatisTarihi"), T("SatisSaati"),
                  M("ToplamTutar"), M("AlisFiyati"), M("Kazanc"), I("MusteriNo"),
                  T("MusteriAdi"), T("SatisTipi"), T("KullaniciAdi"), T("KullaniciTipi"),
                  I("Birim"), M("SatisFiyati"), Y("Nakit"), I("deger")},
                 {ix({"SatisNo"}), ix({"SatisTarihi"}), ix({"MusteriNo"})}});
    // Sold lines join their sale through SatisNo, and both tables hold it as Integer.
    t.push_back({TableNames::SoldLines,
                 {A("UrunSatisNo"), I("SatisNo"), I("UrunNo"), T("barkod"), T("UrunAdi", 50),
                  M("BirimAdedi"), M("BirimSatisFiyati"), M("UrunSatisTutari"),
                  M("BirimAlisFiyati"), M("Kazanc"), D("SatisTarihi"), I("MusteriNo"),
                  T("MusteriAdi"), Y("Nakit"), I("deger")},
                 {ix({"SatisNo"}), ix({"UrunNo"}), ix({"SatisTarihi"})}});
    t.push_back({TableNames::Cart,
                 {A("UrunSatisNo"), I("SatisNo"), I("UrunNo"), T("UrunAdi", 50),
                  T("UrunAciklamasi"), M("BirimAdedi"),
                  M("BirimSatisFiyati"), M("UrunSatisTutari"), M("Kazanc"), T("MusteriAdi"),
                  M("AlisFiyati"), T("MasaAdi"), T("barkod")},
                 {}});
    // Payment rows hold the sale number as Text (satisNo), while Sales and SoldLines hold it as
    // Integer. A join between them therefore compares values of different kinds.
    t.push_back({TableNames::SalePayments,
                 {A("no"), T("satisNo"), D("tarih"), D("DetayliTarih"), M("nakit"), M("kart"),
                  M("borc"), M("internet"), M("indirim"), M("alinanPara"), M("paraUstu"),
                  T("KullaniciTuru"), T("KullaniciAdi"), I("deger")},
                 {ix({"satisNo"}), ix({"tarih"})}});
    t.push_back({TableNames::Returns,
                 {A("No"), T("UrunAdi"), T("SeriNumarasi"), M("AlisAdedi"), I("KategoriNo"),
                  T("KategoriAdi"), T("MusteriNo"), T("MusteriAdi"), M("Tutar"), M("fiyat"),
                  T("UrunNo"), D("Tarih"), D("DetayliTarih"), T("KullaniciAdi"),
                  T("KullaniciTuru"), I("deger")},
                 {ix({"Tarih"})}});
    for (int i = 1; i <= 3; ++i)
        t.push_back({TableNames::heldSale(i), alanTable("Kimlik", 10), {}});
    // Here SatisNo and MusteriNo are Text, and both are indexed, as is Tarih.
    t.push_back({TableNames::Movements,
                 {A("no"), D("Tarih"), D("DetayliTarih"), T("MusteriNo"), T("MusteriAdi"),
                  T("HareketTipi"), T("islemTipi"), T("SatisNo"), T("BelgeNo"), T("Aciklama"),
                  M("Borc"), M("Alacak"), M("Bakiye"), M("HizmetTutar"), M("FindikMiktari"),
                  T("KullaniciAdi"), T("KullaniciTuru")},
                 {ix({"MusteriNo"}), ix({"SatisNo"}), ix({"Tarih"})}});
    t.push_back({TableNames::Finance,
                 {A("FinansNo"), I("MusteriNo"), T("MusteriAdi"), D("Tarih"), D("saat"),
                  T("islemTipi"), M("TahsilatMiktari"), M("OdemeMiktari"), M("indirim"),
                  M("bakiye"), T("Aciklama"), T("KullaniciAdi"), T("KullaniciTuru"), I("deger")},
                 {ix({"MusteriNo"}), ix({"Tarih"})}});
    t.push_back({TableNames::Payments,
                 {A("OdemeNo"), I("MusteriNo"), M("OdemeMiktari"), D("OdemeTarihi")},
                 {ix({"MusteriNo"})}});
    t.push_back({TableNames::Expenses,
                 {A("Kimlik"), D("Tarih"), T("GiderAdi"), T("GiderAciklamasi"), M("Miktar"),
                  Y("GiderOdendi"), I("deger")},
                 {ix({"Tarih"})}});
    {
        // The day close table has NO, eight money totals, the sale count as Integer, seven more
        // money totals, the user and then four dates: 22 fields.
        std::vector<Field> f{A("NO")};
        for (auto n : {"CIRO", "KAR", "IADE", "NAKITSATIS", "KARTLISATIS", "BORCLUSATIS",
                       "INDIRIM", "MASRAFLAR"})
            f.push_back(M(n));
        f.push_back(I("SATISSAYISI"));
        for (auto n : {"TAHSILATNAKIT", "TAHSILATKART", "TAHSILATCEK", "ODEMENAKIT", "ODEMEKART",
                       "ODEMECEK", "INTERNETSATIS"})
            f.push_back(M(n));
        f.push_back(T("KULLANICI"));
        f.push_back(D("TARIH"));
        f.push_back(D("SAAT"));
        f.push_back(D("DETAYLITARIH"));
        t.push_back({TableNames::DayCloses, f, {}});
    }
    // The opening float of each counter's drawer span.
    t.push_back({TableNames::DrawerOpenings,
                 {A("NO"), T("IstasyonKimligi"), D("DetayliTarih"), M("TUTAR"), T("KULLANICI")},
                 {}});
    {
        // The quick button headings have no, PLU1 to PLU14 as text and five more text fields: 20
        // fields in all.
        std::vector<Field> f{A("no")};
        for (int i = 1; i <= 14; ++i)
            f.push_back({QStringLiteral("PLU%1").arg(i), K::Text, 255});
        for (auto n : {"PLURENK", "PULUHIZLITUSLAR", "ANYDESK_KONUM", "WHATSAPP_ILETISIM",
                       "GOOGLE_DEGERLENDIR"})
            f.push_back(T(n));
        t.push_back({TableNames::QuickButtonHeadings, f, {}});
    }

    // --- scratch tables ---
    for (const QString& name : {TableNames::Scratch1, TableNames::Scratch2, TableNames::ReceiptHeader})
        t.push_back({name, alanTable("Kimlik", 10), {}});
    // Scratch4 takes the product fields without the four variant fields.
    t.push_back({TableNames::Scratch4, productFields(false), {}});
    {
        // Report rows have Kimlik, then Alan1 to Alan20, where only Alan13 to Alan15 are Money and
        // the rest Text: 21 fields.
        std::vector<Field> f{A("Kimlik")};
        for (int i = 1; i <= 12; ++i)
            f.push_back({QStringLiteral("Alan%1").arg(i), K::Text, 255});
        for (int i = 13; i <= 15; ++i)
            f.push_back({QStringLiteral("Alan%1").arg(i), K::Money, 0});
        for (int i = 16; i <= 20; ++i)
            f.push_back({QStringLiteral("Alan%1").arg(i), K::Text, 255});
        t.push_back({TableNames::ReportRows, f, {}});
    }
    return t;
}

} // namespace

// Gives the first field of exactly that name, or null. The pointer points into the static table
// list and stays valid.
const Field* Table::field(const QString& n) const
{
    for (const auto& f : fields)
        if (f.name == n)
            return &f;
    return nullptr;
}

// The name of the first AutoNumber field, or an empty string when there is none. Every table built
// here starts with one, so for them it is the first field's name.
QString Table::key() const
{
    for (const auto& f : fields)
        if (f.kind == Kind::AutoNumber)
            return f.name;
    return QString();
}

const std::vector<Table>& tables()
{
    // Built on the first call only; C++ makes that first initialisation thread-safe, and nothing
    // changes the list afterwards.
    static const std::vector<Table> all = build();
    return all;
}

// Gives null for a name no table has; the match is exact and case-sensitive.
const Table* table(const QString& name)
{
    for (const auto& t : tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

} // namespace Schema
