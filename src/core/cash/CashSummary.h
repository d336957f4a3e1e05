#pragma once

#include "common/Money.h"
#include "data/StoredMoment.h"
#include "orders/ServiceOrder.h"
#include "report/ReportData.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// A period of whole days: from the first second of `from` to the last
// second of `to`. A start after the end selects nothing.
struct CashPeriod {
    QDate from;
    QDate to;

    enum class Preset { Bugun, Dun, BuHafta, BuAy, BuYil, TumZamanlar };
    static CashPeriod preset(Preset p, const QDate& today);
    // "dd.MM.yyyy dd.MM.yyyy", as the printouts show it.
    QString text() const;
};

// The figures of the "Satış" tab.
struct SalesFigures {
    int saleCount = 0;  // N
    Money total;        // T: Σ ToplamTutar
    Money discounts;    // K: Σ Kazanc (the general discount of each sale)
    Money cost;         // A: Σ AlisFiyati
    Money expenses;     // E
    Money returns;      // R
    Money cashSales;    // SN
    Money cardSales;    // SK
    Money creditSales;  // SB
    Money internetSales; // SI
    Money collectedCash, collectedCard, collectedCheque; // TC per type
    Money paidCash, paidCard, paidCheque;                // TO per type
    Money financeDiscounts;                              // D

    Money turnover() const { return cashSales + cardSales + collectedCash + collectedCard; }
    Money profit() const { return total - cost; }
    Money discount() const { return discounts + financeDiscounts; }
};

// The figures of the "Üretim" tab (period on the appointment date).
struct ProductionFigures {
    int waitingCount = 0;   // C1
    int readyCount = 0;     // C2
    int deliveredCount = 0; // C3
    Money waitingKg, readyKg, deliveredKg;       // F1, F2, F3
    Money paidAtIntake;     // P1
    Money dueAtDelivery;    // P2
    Money paidCash, paidCard, paidCredit, paidDiscount; // PN, PK, PB, PI

    Money totalKg() const { return waitingKg + readyKg + deliveredKg; }
    // The figures of two periods side by side, as of their union.
    ProductionFigures& operator+=(const ProductionFigures& o);
};

// Rows of the "Satış" tab's grids.
struct SaleHeaderRow {
    qint64 satisNo = 0;
    qint64 musteriNo = 0;
    Money toplamTutar;
    Money kazanc;
    QString satisSaati;
};
struct SoldLineRow {
    qint64 urunNo = 0;
    QString urunAdi;
    Money birimAdedi;
    Money urunSatisTutari;
};
struct FinanceRow {
    StoredMoment tarih;
    StoredMoment saat;
    QString musteriAdi;
    QString islemTipi;
    Money tahsilat;
    Money odeme;
    QString aciklama;
    Money indirim;
};
struct ReturnRow {
    QString musteriNo;
    QString urunAdi;
    qint64 alisAdedi = 0;
    Money tutar;
};

// The cash summary: every figure is one range-bounded aggregate statement
// per table, summed by the database over the exact stored amounts; the
// lists are read a page at a time.
namespace CashSummary {

// The three order lists of the "Üretim" tab.
enum class OrderList {
    Hazirlanan,     // Hazir=0, Teslimat=0
    TeslimEdilecek, // Hazir=1, Teslimat=0
    Tamamlanmis,    // Teslimat=1
};

// What the sales figures read: all of them, or all but the payment split
// (SN, SK, SB, SI), when the chart's columns bring the same sums per day.
enum class SalesParts { All, WithoutPaymentSplit };
SalesFigures sales(Database& db, const CashPeriod& period, SalesParts parts = SalesParts::All);
// One statement, kept prepared: the chart reads it once per column.
ProductionFigures production(Database& db, const CashPeriod& period);

// Sale headers of the period, highest sale number first.
QList<SaleHeaderRow> salePage(Database& db, const CashPeriod& period, int limit, int offset);
// The lines of one sale, largest quantity first.
QList<SoldLineRow> saleLines(Database& db, qint64 satisNo);
// The operations of one order, largest amount first.
QList<ServiceOrderLine> orderLines(Database& db, int hizmetNo);
// Finance records of the period, newest first.
QList<FinanceRow> financePage(Database& db, const CashPeriod& period, int limit, int offset);
// Returned items of the period, newest first.
QList<ReturnRow> returnPage(Database& db, const CashPeriod& period, int limit, int offset);
// Orders of one list with their appointment in the period, newest intake first.
QList<ServiceOrder> orderPage(Database& db, OrderList list, const CashPeriod& period, int limit, int offset);

// The "GÜN ÖZETİ" printouts: TABLO1 / TABLO2 (texts as the window shows
// them) and the business profile, built in memory.
ReportData salesReport(Database& db, const SalesFigures& f, const CashPeriod& period);
ReportData productionReport(Database& db, const ProductionFigures& f, const CashPeriod& period);

// Built-in designs of the two printouts (72 mm roll).
inline const QString SalesDesign = QStringLiteral("gun_ozeti_satis");
inline const QString ProductionDesign = QStringLiteral("gun_ozeti_uretim");

} // namespace CashSummary
