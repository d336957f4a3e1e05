/*
 * Sets up order follow-up tests by writing orders straight into the tables and reading back what
 * the code under test changed. addOrder writes one order row, its lines and one account movement
 * from an OrderFixture. balanceOf, field and snapshot read that state back. snapshot packs it into
 * one string, so two snapshots compare equal only if nothing was written in between. FakeOrderSms
 * takes the place of the SMS sender: it logs each send into `sent` and answers with `succeed`.
 */
#pragma once

// Fixtures and fakes for the order follow-up tests: orders written straight
// into the tables, a recording SMS sender and a recording print sink.

#include "common/Money.h"
#include "data/Database.h"
#include "orders/OrderSmsSender.h"
#include "report/RecordingPrintSink.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QTextDocument>
#include <functional>

namespace OrderTest {

// Parses text into Money and dereferences the result without a check, so the text must be one
// Money::parse accepts.
inline Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// Returns the insert result as the customer number, with `debt` stored as ToplamBorc so balanceOf
// starts from it.
inline int addCustomer(Database& db, const QString& name, Money debt, const QString& phone = QStringLiteral("05321234567"))
{
    return int(db.insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), name},
                                                       {QStringLiteral("TelefonNumarasi"), phone},
                                                       {QStringLiteral("ToplamBorc"), debt.toDb()}}));
}

// Defaults describe an unpaid, unready, undelivered order with no customer number (musteriNo 0).
// Each field is copied by addOrder into the column of the same meaning.
struct OrderFixture {
    int no = 7000001;
    Money tutar = Money::fromInt(150);
    int paraAlindi = 0;
    int hazir = 0;
    int teslimat = 0;
    int musteriNo = 0;
    QString name = QStringLiteral("ALİ VELİ");
    QString phone = QStringLiteral("05321234567");
    Money findik = Money::fromInt(100);
    QDateTime verilis = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    QDateTime teslimatTarihi = QDateTime(QDate(2026, 12, 3), QTime(14, 30));
    QString islemTipi = QStringLiteral("Teslim Al");
    QString note = QStringLiteral("kavrulacak");
    // Number of order lines the amount is split over; 0 or less writes no lines.
    int lines = 2;
};

// An order as the intake writes it: the order row, its lines (the amount
// split over them) and its account movement.
inline qint64 addOrder(Database& db, const OrderFixture& s)
{
    // Returns this row's insert result, not HizmetNo; the other helpers look orders up by
    // HizmetNo.
    const qint64 id = db.insert(QStringLiteral("uretim_hizmet"),
                                {{QStringLiteral("HizmetNo"), s.no},
                                 {QStringLiteral("MusteriNo"), s.musteriNo},
                                 {QStringLiteral("MusteriAdi"), s.name},
                                 {QStringLiteral("MusteriTelefon"), s.phone},
                                 {QStringLiteral("FindikMiktari"), s.findik.toDb()},
                                 {QStringLiteral("Tutar"), s.tutar.toDb()},
                                 {QStringLiteral("indirim"), Money().toDb()},
                                 {QStringLiteral("ParaAlindi"), s.paraAlindi},
                                 {QStringLiteral("Hazir"), s.hazir},
                                 {QStringLiteral("Teslimat"), s.teslimat},
                                 {QStringLiteral("islemTipi"), s.islemTipi},
                                 {QStringLiteral("VerilisTarihi"), Database::toDb(s.verilis)},
                                 {QStringLiteral("Tarih"), Database::toDb(s.verilis)},
                                 {QStringLiteral("TeslimatTarihi"), Database::toDb(s.teslimatTarihi)},
                                 {QStringLiteral("TamamlamaTarihi"), Database::toDb(s.verilis.date().addDays(365))},
                                 {QStringLiteral("KullaniciAdi"), QString()},
                                 {QStringLiteral("SMS"), 1},
                                 {QStringLiteral("SiparisNotu"), s.note}});
    // Every line but the last gets the amount's units divided by `lines`, and the last takes what
    // is left, so the lines always sum to tutar. For example, 15001 units over 2 lines gives 7500
    // and then 7501.
    Money left = s.tutar;
    for (int i = 0; i < s.lines; ++i) {
        const Money t = i + 1 == s.lines ? left : Money::fromUnits(s.tutar.units() / s.lines);
        left -= t;
        db.insert(QStringLiteral("uretim_hizmette_islemler"),
                  {{QStringLiteral("HizmetNo"), s.no},
                   {QStringLiteral("IslemAdi"), QStringLiteral("İŞLEM %1").arg(i + 1)},
                   {QStringLiteral("miktar"), s.findik.toDb()},
                   {QStringLiteral("fiyat"), Money().toDb()},
                   {QStringLiteral("tutar"), t.toDb()},
                   {QStringLiteral("tarih"), Database::toDb(s.verilis)}});
    }
    // SatisNo and MusteriNo are written as text here, while the order row holds them as numbers.
    // The movement charges the full tutar as Borc.
    db.insert(QStringLiteral("cariHareketleri"), {{QStringLiteral("SatisNo"), QString::number(s.no)},
                                                  {QStringLiteral("MusteriNo"), QString::number(s.musteriNo)},
                                                  {QStringLiteral("HareketTipi"), QStringLiteral("Üretim Hizmet")},
                                                  {QStringLiteral("Borc"), s.tutar.toDb()},
                                                  {QStringLiteral("HizmetTutar"), s.tutar.toDb()}});
    return id;
}

inline Money balanceOf(Database& db, int musteriNo)
{
    // Reads ToplamBorc for one customer; the customer number is bound as a parameter.
    return Money::fromDb(db.scalar(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?"),
                                   {musteriNo}));
}

inline QVariant field(Database& db, int hizmetNo, const QString& name)
{
    // The column name is passed through Database::q because it is spliced into the SQL text; only
    // the HizmetNo value is bound.
    return db.scalar(QStringLiteral("SELECT %1 FROM \"uretim_hizmet\" WHERE \"HizmetNo\"=?").arg(Database::q(name)),
                     {hizmetNo});
}

// Everything about one order and its customer, to prove that a refused
// action wrote nothing.
inline QString snapshot(Database& db, int hizmetNo, int musteriNo)
{
    // Collects every column of the matching order rows, then the customer's balance, then row
    // counts, joined with '|'.
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM \"uretim_hizmet\" WHERE \"HizmetNo\"=?"), {hizmetNo});
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out << q.value(i).toString();
    out << balanceOf(db, musteriNo).toText();
    // These are whole-table counts, not per-order counts, so a refused action that inserted into
    // any of these tables for any order still changes the snapshot.
    for (const char* t : {"uretim_hizmette_islemler", "uretim_hizmet_iptal", "cariHareketleri", "Tablo3",
                          "gecici_uretim_hizmet"})
        out << db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::q(QString::fromUtf8(t)))).toString();
    return out.join(QLatin1Char('|'));
}

// Nothing is really sent: each send call appends a Sent entry and returns `succeed`, so a test can
// script failures and check which kinds went out, in order.
class FakeOrderSms : public OrderSmsSender {
public:
    struct Sent {
        QString kind; // "ready", "readyAgain", "readySearch", "receivedAgain"
        QString phone;
        QString text;
        int hizmetNo = 0;
    };
    bool isActive = true;
    bool succeed = true;
    QList<Sent> sent;

    bool active() override { return isActive; }
    // A fixed text built from the customer name and order number, so tests can match the memo
    // exactly.
    QString readyMemoText(const OrderSmsFacts& o) override
    {
        return QStringLiteral("Sayın %1 siparişiniz hazır Fiş No :%2").arg(o.musteriAdi).arg(o.hizmetNo);
    }
    bool sendReady(const QString& phone, const QString& text) override
    {
        // The caller supplies phone and text, so no order number is recorded and hizmetNo stays 0.
        sent.append({QStringLiteral("ready"), phone, text, 0});
        return succeed;
    }
    bool sendReadyAgain(const OrderSmsFacts& o) override
    {
        // Only the facts reach this call, so the phone comes from musteriTelefon and no text is
        // recorded.
        sent.append({QStringLiteral("readyAgain"), o.musteriTelefon, QString(), o.hizmetNo});
        return succeed;
    }
    bool sendReadyFromSearch(const OrderSmsFacts& o) override
    {
        sent.append({QStringLiteral("readySearch"), o.musteriTelefon, QString(), o.hizmetNo});
        return succeed;
    }
    bool sendReceivedAgain(const OrderSmsFacts& o) override
    {
        sent.append({QStringLiteral("receivedAgain"), o.musteriTelefon, QString(), o.hizmetNo});
        return succeed;
    }
};

} // namespace OrderTest
