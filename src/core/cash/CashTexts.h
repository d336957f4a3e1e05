#pragma once

#include <QString>

// Texts and stored values of the cash summary and the expenses window.
namespace CashTexts {

// Report sources of the "GÜN ÖZETİ" printouts.
inline const QString ReportTable1 = QStringLiteral("TABLO1");
inline const QString ReportTable2 = QStringLiteral("TABLO2");

inline const QString WindowTitle = QStringLiteral("KASA");
inline const QString TurnoverNote =
    QStringLiteral("NOT: Ciro; Nakit Satış+Kartlı Satış+ Nakit Tahsilat+Kart Tahsilat toplamıdır. .");

// The "Grafik" tabs and the pictures of the A4 day summary.
inline const QString ChartTab = QStringLiteral("Grafik");
inline const QString ChartPrintBox = QStringLiteral("Grafiklerle A4");
inline const QString SeriesCash = QStringLiteral("Nakit");
inline const QString SeriesCard = QStringLiteral("Kart");
inline const QString SeriesCredit = QStringLiteral("Veresiye");
inline const QString SeriesInternet = QStringLiteral("İnternet");
inline const QString SeriesWaiting = QStringLiteral("Hazırlanan");
inline const QString SeriesReady = QStringLiteral("Teslim Edilecek");
inline const QString SeriesDelivered = QStringLiteral("Teslim Edilen");
inline const QString SalesChartTitle = QStringLiteral("Satışlar (ödeme türüne göre)");
inline const QString SalesPieTitle = QStringLiteral("Satışların ödeme türleri");
inline const QString ProductionChartTitle = QStringLiteral("Fındık (kg, teslim gününe göre)");
inline const QString ProductionPieTitle = QStringLiteral("Fişlerin ödeme türleri");
// Touching a column narrows the lists to its days; this says which.
inline QString listsNarrowedText(const QString& days)
{
    return QStringLiteral("Listeler: %1 (tüm dönem için aynı sütuna tekrar dokunun)").arg(days);
}
// Picture names those designs use.
inline const QString PictureColumns = QStringLiteral("GRAFIK_SUTUN");
inline const QString PicturePie = QStringLiteral("GRAFIK_PASTA");

// Expenses.
inline const QString ExpensesTitle = QStringLiteral("Masraflar & Giderler");
inline const QString ExpensesHeading = QStringLiteral("Masraflar ve Giderler");
inline const QString AmountEmpty = QStringLiteral("LÜTFEN TUTARI BOŞ BIRAKMAYINIZ.");
inline const QString NameEmpty = QStringLiteral("LÜTFEN GİDERİN NE OLDUĞUNU BOŞ BIRAKMAYINIZ.");
inline const QString ExpenseSaved = QStringLiteral("YENİ GİDER BAŞARIYLA KAYDEDİLDİ.");
inline const QString DeleteQuestion = QStringLiteral("Seçili Kaydı Silmek İstediğinizden Emin misiniz ?");
inline const QString FilterNote =
    QStringLiteral("*Giderleri Filtrelemek  için\nGider Kutucuklarda ki Sayılara Tıklayın.");
inline const QString ExpenseListDesign = QStringLiteral("giderler_listesi");

} // namespace CashTexts
