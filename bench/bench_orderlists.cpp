// How long the order follow-up windows take to list, total and search the
// orders of a busy shop, and to post a payment, on the SQLite database.
// Prints one line per figure; nothing is asserted.

#include "common/Clock.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "orders/OrderLifecycle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

template <class F>
double millis(F&& f, int repeat = 5)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeat; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / repeat;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    auto db = Database::openSqlite(dir.filePath(QStringLiteral("bench.db")));
    db->migrate();
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    QElapsedTimer gen;
    gen.start();
    db->transaction([&] {
        for (int i = 0; i < total; ++i) {
            // Most orders are delivered; a few hundred wait or are ready.
            const bool open = i >= total - 600;
            const int hazir = open ? (i % 2) : 1;
            db->insert(QStringLiteral("uretim_hizmet"),
                       {{QStringLiteral("HizmetNo"), 7000001 + i},
                        {QStringLiteral("MusteriNo"), 1 + i % 3000},
                        {QStringLiteral("MusteriAdi"), QStringLiteral("MÜŞTERİ %1").arg(i % 3000)},
                        {QStringLiteral("MusteriTelefon"), QStringLiteral("0532%1").arg(1000000 + i % 3000)},
                        {QStringLiteral("FindikMiktari"), Money::fromInt(50 + i % 400).toDb()},
                        {QStringLiteral("Tutar"), Money::fromInt(100 + i % 900).toDb()},
                        {QStringLiteral("ParaAlindi"), i % 3 == 0 ? 1 : 0},
                        {QStringLiteral("Hazir"), hazir},
                        {QStringLiteral("Teslimat"), open ? 0 : 1},
                        {QStringLiteral("VerilisTarihi"), Database::toDb(start.addSecs(qint64(i) * 600))},
                        {QStringLiteral("TeslimatTarihi"), Database::toDb(start.addSecs(qint64(i) * 600 + 86400))}});
            for (int l = 0; l < 3; ++l)
                db->insert(QStringLiteral("uretim_hizmette_islemler"),
                           {{QStringLiteral("HizmetNo"), 7000001 + i},
                            {QStringLiteral("IslemAdi"), QStringLiteral("İŞLEM %1").arg(l)},
                            {QStringLiteral("tutar"), Money::fromInt(30).toDb()}});
        }
    });
    std::printf("orders in the database: %d (%.0f ms to generate)\n", total, double(gen.elapsed()));

    const auto waiting = OrderSelection::all(OrderStage::Waiting);
    int listed = 0;
    std::printf("waiting list (%d rows):       %.2f ms\n",
                int(waiting.orders(*db).size()), millis([&] { listed = int(waiting.orders(*db).size()); }));
    std::printf("waiting totals:               %.2f ms\n", millis([&] { waiting.totals(*db); }));
    const auto scan = OrderSelection::byReceiptNo(OrderStage::Ready, QString::number(7000001 + total - 3));
    std::printf("scanned receipt number:       %.2f ms\n", millis([&] { scan.orders(*db); }));
    const auto name = OrderSelection::byName(OrderStage::Waiting, QStringLiteral("MÜŞTERİ 12"));
    std::printf("name search:                  %.2f ms\n", millis([&] { name.orders(*db); }));
    std::printf("lines of one order:           %.2f ms\n",
                millis([&] { ServiceOrderLine::of(*db, 7000001 + total - 5); }));

    ScriptedMessages messages;
    OrderLifecycle life(*db, messages);
    int no = 7000001 + total - 600;
    const double pay = millis(
        [&] {
            while (ServiceOrder::byNo(*db, no)->paid())
                ++no;
            messages.answer(true);
            life.takePayment(no, OrderLifecycle::Payment::Nakit, QStringLiteral("5"),
                             ServiceOrder::byNo(*db, no)->hazir ? OrderStage::Ready : OrderStage::Waiting);
        },
        20);
    std::printf("one cash payment (posting):   %.2f ms\n", pay);
    std::printf("ratio list / one payment:     %.2f\n",
                millis([&] { waiting.orders(*db); }) / pay);
    return listed > 0 ? 0 : 1;
}
