#pragma once

#include "data/TableNames.h"

#include <QString>

// Texts and stored names of the day close ("GÜN SONU") and the drawer's
// opening float.
namespace DayCloseTexts {

// Day ends (GunSonlari): the columns the close adds beside the cash
// summary's figures.
namespace Col {
inline const QString No = QStringLiteral("NO");
inline const QString Start = QStringLiteral("BASLANGIC");      // the span's start (exclusive)
inline const QString Moment = QStringLiteral("DETAYLITARIH");  // the close: the span's end
inline const QString Float = QStringLiteral("ACILIS");         // opening float
inline const QString Expected = QStringLiteral("BEKLENEN");    // expected cash
inline const QString Counted = QStringLiteral("SAYILAN");      // counted cash
inline const QString Difference = QStringLiteral("FARK");      // counted − expected
inline const QString Note = QStringLiteral("ACIKLAMA");
inline const QString LateChanges = QStringLiteral("SONRADAN");  // changes of closed spans taken in
inline const QString ReturnCash = QStringLiteral("NAKITIADE");  // cash handed back for returns
inline const QString CashExpenses = QStringLiteral("NAKITMASRAF");
inline const QString OrderCash = QStringLiteral("HIZMETNAKIT");
inline const QString OrderCard = QStringLiteral("HIZMETKART");
inline const QString OrderCredit = QStringLiteral("HIZMETBORC");
inline const QString Denominations = QStringLiteral("SAYIM");   // "200=3;100=2;…;madeni=12,50"
inline const QString Operators = QStringLiteral("OPERATORLER"); // one line per operator
} // namespace Col

inline const QString& Table = TableNames::DayCloses;

// The opening float of a drawer: one row per span.
inline const QString& FloatTable = TableNames::DrawerOpenings;
namespace FloatCol {
inline const QString No = QStringLiteral("NO");
inline const QString Moment = QStringLiteral("DetayliTarih");
inline const QString Amount = QStringLiteral("TUTAR");
inline const QString Operator = QStringLiteral("KULLANICI");
} // namespace FloatCol

// Columns a returned line carries for the drawer.
inline const QString ReturnHandedBack = QStringLiteral("NakitIade");   // handed back over the counter
inline const QString ReturnCashPart = QStringLiteral("NakitDusen");    // came off the sale's cash part
inline const QString ReturnSaleCounter = QStringLiteral("SatisIstasyonu"); // the counter of the sale
// An expense paid from the drawer (1, the default) or otherwise (0).
inline const QString ExpenseCash = QStringLiteral("Nakit");

// Operator texts.
inline const QString Title = QStringLiteral("GÜN SONU");
inline const QString ButtonCaption = QStringLiteral("GÜN SONU");
inline const QString CloseButton = QStringLiteral("GÜNÜ KAPAT");
inline const QString FloatQuestion = QStringLiteral("Kasa açılış tutarı");
inline const QString Surplus = QStringLiteral("Fazla");
inline const QString Shortage = QStringLiteral("Eksik");
inline const QString Even = QStringLiteral("Tam");
inline const QString ChangedLater = QStringLiteral("sonradan değişti");
inline const QString ChooseClosedDay = QStringLiteral("Lütfen listeden bir gün sonu seçiniz.");
inline const QString CountEmpty =
    QStringLiteral("Lütfen sayılan nakit tutarını giriniz (toplam ya da banknot ve madeni para adetleri).");
inline QString closedMeanwhile(qint64 no)
{
    return QStringLiteral("Bu kasanın günü az önce kapatıldı (Rapor No: %1). Gün sonu yeniden açıldı, "
                          "lütfen yeni dönemi kontrol ediniz.")
        .arg(no);
}
inline QString closed(qint64 no) { return QStringLiteral("Gün kapatıldı. Rapor No: %1").arg(no); }
inline QString closedButNotPrinted(qint64 no, const QString& why)
{
    return QStringLiteral("Gün kapatıldı (Rapor No: %1), ancak rapor yazdırılamadı: %2").arg(no).arg(why);
}
inline QString floatRecorded(const QString& amount)
{
    return QStringLiteral("Kasa açılış tutarı kaydedildi: %1").arg(amount);
}

// The built-in day reports.
inline const QString RollDesign = QStringLiteral("gun_sonu");
inline const QString ReportSource = QStringLiteral("GUNSONU");
inline const QString OperatorSource = QStringLiteral("KULLANICILAR");

} // namespace DayCloseTexts
