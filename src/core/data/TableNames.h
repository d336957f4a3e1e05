#pragma once

#include <QString>
#include <QStringList>

// Names of the tables the rules write, in one place.
namespace TableNames {

// Service orders.
inline const QString Orders = QStringLiteral("uretim_hizmet");
inline const QString OrderLines = QStringLiteral("uretim_hizmette_islemler");
inline const QString Customers = QStringLiteral("Musteriler");
inline const QString Movements = QStringLiteral("cariHareketleri");
inline const QString BusinessProfile = QStringLiteral("Ureticiler");
inline const QString Operations = QStringLiteral("YapilacakIslemler");
// islemSablon1 .. islemSablon4
inline QString operationTemplate(int n) { return QStringLiteral("islemSablon%1").arg(n); }
// The hold slots, shared by every counter: a sale's (BeklemeTablo1 .. 3)
// and an intake's (BeklemeHizmetTablo1 .. 3).
inline QString heldSale(int slot) { return QStringLiteral("BeklemeTablo%1").arg(slot); }
inline QString heldIntake(int slot) { return QStringLiteral("BeklemeHizmetTablo%1").arg(slot); }

// The last number issued of each kind of business number (sale numbers,
// service receipt numbers): one row per kind.
inline const QString NumberCounters = QStringLiteral("SonNumaralar");

// Scratch tables: filled, used and emptied by one counter. Every row carries
// the workstation identity of the counter that wrote it.
inline const QString WorkingList = QStringLiteral("gecici_uretim_hizmet");
inline const QString ReceiptHeader = QStringLiteral("Tablo3");
inline const QString Cart = QStringLiteral("GeciciSatilanUrunler");
inline const QString ReportRows = QStringLiteral("YEDEK_1");
inline const QString SmsList = QStringLiteral("TopluSMS");
inline const QString Scratch1 = QStringLiteral("Tablo1");
inline const QString Scratch2 = QStringLiteral("Tablo2");
inline const QString Scratch4 = QStringLiteral("Tablo4");
inline const QStringList& scratchTables()
{
    static const QStringList all{WorkingList,
                                 Scratch1,
                                 Scratch2,
                                 ReceiptHeader,
                                 Scratch4,
                                 Cart,
                                 ReportRows,
                                 SmsList};
    return all;
}
// The column of a scratch row naming the counter that wrote it.
inline const QString WorkstationColumn = QStringLiteral("IstasyonKimligi");

// The weighing scale: an order whose hazelnut amount came from the scale
// (1) rather than typed (0), and a product sold by weight ("tartılı", 1).
inline const QString Products = QStringLiteral("Urunler");
inline const QString WeighedColumn = QStringLiteral("TeraziTartimi");
inline const QString SoldByWeightColumn = QStringLiteral("Tartili");

// Postings that move money at a counter carry that counter (the column
// above) and the moment the money moved, so each counter's drawer is
// summed over the span since its last day close.
inline const QString DrawerMomentColumn = QStringLiteral("KasaZamani");
inline const QString Sales = QStringLiteral("Satislar");
inline const QString SalePayments = QStringLiteral("satisHareketleri");
inline const QString Returns = QStringLiteral("Uruniade");
inline const QString Finance = QStringLiteral("Finans");
inline const QString Expenses = QStringLiteral("MasrafGiderler");
inline const QStringList& drawerPostingTables()
{
    static const QStringList all{Sales, SalePayments, Returns, Finance, Expenses, Orders};
    return all;
}

// Every other table of the shop's database, by family.
// Service orders cancelled, with their lines.
inline const QString CancelledOrders = QStringLiteral("uretim_hizmet_iptal");
inline const QString CancelledOrderLines = QStringLiteral("uretim_hizmette_islemler_iptal");
// SMS settings and texts.
inline const QString SmsSettings = QStringLiteral("SMS_AYARI");
// Operators and the record of what they did.
inline const QString Users = QStringLiteral("Kullanicilar");
inline const QString ActionRecord = QStringLiteral("IslemGunlugu");
// Stock.
inline const QString Categories = QStringLiteral("Kategoriler");
inline const QString ProductMovements = QStringLiteral("UrunHareketleri");
inline const QString QuickButtonHeadings = QStringLiteral("PLUBASLIKTUSLARI");
// Sales.
inline const QString SoldLines = QStringLiteral("SatilanUrunler");
// Accounts.
inline const QString Payments = QStringLiteral("Odemeler");
// The drawer's day.
inline const QString DayCloses = QStringLiteral("GunSonlari");
inline const QString DrawerOpenings = QStringLiteral("KasaAcilislari");
// The program's own: the schema versions applied, one row per migration,
// and the trigram index of the product names (SQLite).
inline const QString SchemaVersions = QStringLiteral("kalvero_surum");
inline const QString ProductNameIndex = QStringLiteral("urun_arama");

} // namespace TableNames
