// "KASA" with its "Grafik" tab shown against the same window with a list
// shown: "Bu Yıl" on each side of the large database, timed in turns
// (the figures, the shown tab's contents and the painting), and the ratio.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_cashcharts [large-folder|postgresql://…] [runs]
//
// Without a folder, build/bench/gen_data makes one in a temporary folder.
#include "BenchTiming.h"
#include "cash/TformKASAOZET2.h"
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 2 ? args[2].toInt() : 7;
    QTemporaryDir tmp;
    const QString large = isServerUri(args.value(1)) ? args.value(1) : largeDatabaseCopy(args.value(1), tmp);
    if (large.isEmpty())
        return 1;
    auto db = openTarget(large);
    db->migrate();
    SettingsStore settings(tmp.filePath(QStringLiteral("ayarlar")));
    ScriptedMessages messages;
    RecordingPrintSink sink;
    AppContext ctx{*db, settings, messages, sink};
    TformKASAOZET2 w(ctx);
    w.resize(1024, 768);
    w.show();
    QApplication::processEvents();

    std::printf("\"Bu Yıl\" on the large database (%s), median of %d runs, in turns; aim: ratio <= 1.2\n",
                engineOf(large), runs);
    std::printf("%-8s %14s %14s %8s\n", "sekme", "liste ms", "grafik ms", "oran");
    for (const char* side : {"Satis", "Uretim"}) {
        auto* lists = w.findChild<QTabWidget*>(QString::fromLatin1(side) == QLatin1String("Satis")
                                                   ? QStringLiteral("satisListeleri")
                                                   : QStringLiteral("uretimListeleri"));
        auto* buYil = w.findChild<QPushButton*>(QStringLiteral("btnBuYil") + QString::fromLatin1(side));
        if (!lists || !buYil)
            return 2;
        auto tapWith = [&](int tab) {
            return BenchStep{[&, tab](int) {
                                 lists->setCurrentIndex(tab);
                                 QApplication::processEvents();
                             },
                             [&](int) {
                                 buYil->click();
                                 w.repaint();
                                 QApplication::processEvents();
                             }};
        };
        const auto [list, chart] = pairedMediansMs(runs, tapWith(0), tapWith(3));
        std::printf("%-8s %14.1f %14.1f %8.2f\n", side, list, chart, list > 0 ? chart / list : 0);
    }
    return 0;
}
