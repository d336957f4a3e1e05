#pragma once

// A small shop history for the cash summary: sales of every mode written by
// the sale completion, collections and payments, expenses, returns and
// service orders in every state, around "today" = 15.06.2026 (a Monday).
#include "common/Clock.h"
#include "data/Database.h"
#include "retail/SaleCompletion.h"
#include "settings/SettingsStore.h"

namespace CashTest {

inline const QDate Today(2026, 6, 15);

inline Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

inline QString at(const QDate& d, int h, int min, int s = 0)
{
    return QDateTime(d, QTime(h, min, s)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct History {
    Database& db;
    SettingsStore& settings;
    qint64 customer = 0;

    void sale(const QDate& day, SaleMode mode, const char* total, const char* cost, SplitResult split = {},
              std::optional<Money> discount = std::nullopt)
    {
        Clock::setFixed(QDateTime(day, QTime(10, 0)));
        SaleRequest r;
        r.mode = mode;
        // Two lines: the goods (quantity 2, its cost on the line) and a
        // free bag; SatilanUrunler lists the larger quantity first.
        CartLine goods;
        goods.name = QStringLiteral("İÇ FINDIK");
        goods.quantity = m("2");
        goods.amount = m(total);
        goods.cost = Money::fromUnits(m(cost).units() / 2);
        CartLine bag;
        bag.name = QStringLiteral("FİLE");
        bag.quantity = m("1");
        r.lines = {bag, goods};
        r.total = m(total);
        r.discount = discount;
        r.split = split;
        if (SaleCompletion::isCredit(r)) {
            r.customerNo = customer;
            r.customerName = QStringLiteral("ALİ VELİ");
        }
        SaleCompletion::post(db, settings, r);
        Clock::setFixed(QDateTime(Today, QTime(12, 0)));
    }
    void finance(const QString& when, const QString& type, const char* in, const char* out, const char* discount = "")
    {
        db.insert(QStringLiteral("Finans"),
                  {{QStringLiteral("MusteriNo"), customer},
                   {QStringLiteral("MusteriAdi"), QStringLiteral("ALİ VELİ")},
                   {QStringLiteral("Tarih"), when},
                   {QStringLiteral("saat"), QStringLiteral("1899-12-30 ") + when.mid(11)},
                   {QStringLiteral("islemTipi"), type},
                   {QStringLiteral("TahsilatMiktari"), m(in).toDb()},
                   {QStringLiteral("OdemeMiktari"), m(out).toDb()},
                   {QStringLiteral("indirim"), *discount ? m(discount).toDb() : QVariant()},
                   {QStringLiteral("Aciklama"), type}});
    }
    void expense(const QString& when, const char* amount)
    {
        db.insert(QStringLiteral("MasrafGiderler"), {{QStringLiteral("Tarih"), when},
                                                    {QStringLiteral("GiderAdi"), QStringLiteral("ELEKTRİK")},
                                                    {QStringLiteral("Miktar"), m(amount).toDb()},
                                                    {QStringLiteral("deger"), 1}});
    }
    void returned(const QString& when, const char* amount)
    {
        db.insert(QStringLiteral("Uruniade"), {{QStringLiteral("Tarih"), when},
                                              {QStringLiteral("UrunAdi"), QStringLiteral("FINDIK EZMESİ")},
                                              {QStringLiteral("MusteriNo"), QStringLiteral("0")},
                                              {QStringLiteral("AlisAdedi"), 1},
                                              {QStringLiteral("Tutar"), m(amount).toDb()}});
    }
    void order(int no, const QString& due, int hazir, int teslimat, int paid, const char* kg, const char* tutar,
               const char* nakit = "0", const char* kart = "0", const char* borc = "0", const char* indirim = "0")
    {
        db.insert(QStringLiteral("uretim_hizmet"),
                  {{QStringLiteral("HizmetNo"), no},
                   {QStringLiteral("MusteriAdi"), QStringLiteral("MÜŞTERİ %1").arg(no)},
                   {QStringLiteral("FindikMiktari"), m(kg).toDb()},
                   {QStringLiteral("Tutar"), m(tutar).toDb()},
                   {QStringLiteral("nakit"), m(nakit).toDb()},
                   {QStringLiteral("kart"), m(kart).toDb()},
                   {QStringLiteral("borc"), m(borc).toDb()},
                   {QStringLiteral("indirim"), m(indirim).toDb()},
                   {QStringLiteral("ParaAlindi"), paid},
                   {QStringLiteral("Hazir"), hazir},
                   {QStringLiteral("Teslimat"), teslimat},
                   {QStringLiteral("Tarih"), at(Today.addDays(-3), 9, no % 60)},
                   {QStringLiteral("VerilisTarihi"), at(Today.addDays(-3), 9, no % 60)},
                   {QStringLiteral("TeslimatTarihi"), due}});
        db.insert(QStringLiteral("uretim_hizmette_islemler"),
                  {{QStringLiteral("HizmetNo"), no}, {QStringLiteral("IslemAdi"), QStringLiteral("KIRMA")},
                   {QStringLiteral("miktar"), m(kg).toDb()}, {QStringLiteral("tutar"), m(tutar).toDb()}});
    }

    // Today: a cash sale of 100 (cost 60), a card collection of 50, a cash
    // payment of 20, a cheque collection of 500, an expense of 15.
    // Yesterday: a card sale of 30, a credit sale of 40, a split sale of 90
    // (50 cash, 25 card, 15 on account, 5 discount), an internet sale of 70;
    // card payments of 30 and 40, a cash collection of 100 with a discount
    // of 10 and one of 7 at 23:59:59; an expense of 25, a return of 12.
    // Tomorrow 00:00:00: a cash payment of 1000 (outside today).
    void write()
    {
        customer = db.insert(QStringLiteral("Musteriler"), {{QStringLiteral("AdiSoyadi"), QStringLiteral("ALİ VELİ")},
                                                           {QStringLiteral("ToplamBorc"), Money().toDb()}});
        const QDate y = Today.addDays(-1);
        sale(Today, SaleMode::Nakit, "100", "60");
        finance(at(Today, 11, 0), QStringLiteral("Kredi Kartı"), "50", "0");
        finance(at(Today, 11, 5), QStringLiteral("Nakit"), "0", "20");
        finance(at(Today, 11, 10), QStringLiteral("Çek"), "500", "0");
        expense(at(Today, 0, 0), "15");

        sale(y, SaleMode::Kart, "30", "10");
        sale(y, SaleMode::Veresiye, "40", "20");
        SplitResult split;
        split.nakit = m("50");
        split.kart = m("25");
        split.borc = m("15");
        sale(y, SaleMode::Coklu, "90", "45", split, m("5"));
        sale(y, SaleMode::Internet, "70", "35");
        finance(at(y, 9, 0), QStringLiteral("Kredi Kartı"), "0", "30");
        finance(at(y, 9, 30), QStringLiteral("Kredi Kartı"), "0", "40");
        finance(at(y, 10, 0), QStringLiteral("Nakit"), "100", "0", "10");
        finance(at(y, 23, 59, 59), QStringLiteral("Nakit"), "7", "0");
        expense(at(y, 0, 0), "25");
        returned(at(y, 16, 0), "12");
        finance(at(Today.addDays(1), 0, 0), QStringLiteral("Nakit"), "0", "1000");

        // Orders by appointment: today (every state), tomorrow at 00:00:00.
        order(7000001, at(Today, 14, 0), 0, 0, 1, "100", "50", "50");
        order(7000002, at(Today, 15, 0), 0, 0, 0, "200", "80");
        order(7000003, at(Today, 16, 0), 1, 0, 1, "300", "120", "0", "120", "0", "10");
        order(7000004, at(Today, 17, 0), 1, 0, 0, "400", "60");
        order(7000005, at(Today, 23, 59, 59), 1, 1, 1, "500", "90", "0", "0", "90");
        order(7000006, at(Today.addDays(1), 0, 0), 1, 1, 1, "999", "999", "999");
        Clock::setFixed(QDateTime(Today, QTime(12, 0)));
    }
};

} // namespace CashTest
