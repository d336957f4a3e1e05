// "TARTI" at the intake: from the last byte of a stable frame written on the
// scale's line to FINDIK MİKTARI filled, over a pseudo-terminal standing in
// for the scale (the line read through the event loop, the frame read, the
// weight checked and written into the field as if typed).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_scale [runs]
#include "common/ScriptedMessages.h"
#include "data/Database.h"
#include "intake/IntakePanel.h"
#include "AppContext.h"
#include "report/RecordingPrintSink.h"
#include "scale/Scale.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    QTemporaryDir tmp;
    auto db = Database::openSqlite(tmp.filePath(QStringLiteral("veritabani.db")));
    db->migrate();
    db->setWorkstation(QStringLiteral("olcum"));
    SettingsStore settings(tmp.filePath(QStringLiteral("ayarlar")));
    ScriptedMessages messages;
    RecordingPrintSink sink;

    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    ::close(slave);
    ScaleSettings s;
    s.port = QString::fromLocal8Bit(name);
    s.format = ScaleFormat::Etiketli;
    Scale scale;
    scale.configure(s);
    if (!scale.connected()) {
        std::fprintf(stderr, "%s\n", qPrintable(scale.problem()));
        return 1;
    }
    AppContext ctx{*db, settings, messages, sink};
    ctx.scale = &scale;
    IntakePanel panel(ctx);
    panel.resize(1024, 560);
    panel.show();
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("Edit6"));
    auto* tarti = panel.findChild<QPushButton*>(QStringLiteral("btnTarti"));

    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        tarti->click();
        // Everything but the frame's end is on the line already.
        const QByteArray body = QStringLiteral("ST,GS,+%1kg").arg(100 + i % 50 + 0.125, 9, 'f', 3, QLatin1Char('0')).toLatin1();
        (void)!::write(master, body.constData(), size_t(body.size()));
        QApplication::processEvents();
        const QString before = field->text();
        QElapsedTimer t;
        t.start();
        (void)!::write(master, "\r\n", 2);
        while (field->text() == before && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (field->text() == before) {
            std::fprintf(stderr, "run %d: the field did not change (%s)\n", i, qPrintable(messages.last()));
            return 1;
        }
        field->clear();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("stable frame's last byte -> FINDIK MİKTARI filled, %d runs: median %.3f ms, p95 %.3f ms, max %.3f ms "
                "(goal: under 50 ms)\n",
                runs, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
    ::close(master);
    return 0;
}
