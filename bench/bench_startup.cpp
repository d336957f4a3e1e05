// Start-up time: from starting the program to its main window on the screen,
// on an empty database and on a large one (bench/gen_data), with the
// resident memory of each. The program runs under the offscreen platform
// with KALVERO_EXIT_AFTER_SHOW=1 (no login; it ends right after the first
// show and prints "KALVERO_SHOWN <ms> <rss-kB>").
//
//   build/bench/bench_startup [large-data-folder] [runs]
//
// Without a folder the large database is generated first into a temporary
// folder (about half a minute).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double wallMs = 0; // measured here: start to the "shown" line
    double innerMs = 0; // measured by the program from its main()
    long rssKb = 0;
};

QString sibling(const QString& relative)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(relative);
}

Run startOnce(const QString& dataFolder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KALVERO_DATA_DIR"), dataFolder);
    env.insert(QStringLiteral("KALVERO_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    env.insert(QStringLiteral("KALVERO_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(sibling(QStringLiteral("../src/app/kalvero")), {});
    Run r;
    QByteArray out;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
        const int at = out.indexOf("KALVERO_SHOWN ");
        if (at >= 0 && out.indexOf('\n', at) > at) {
            r.wallMs = t.nsecsElapsed() / 1e6;
            const QList<QByteArray> f = out.mid(at).split('\n').first().split(' ');
            r.innerMs = f.value(1).toDouble();
            r.rssKb = f.value(2).toLong();
            break;
        }
        if (p.state() == QProcess::NotRunning)
            break;
    }
    if (!p.waitForFinished(60000))
        p.kill();
    if (r.wallMs == 0)
        std::fprintf(stderr, "program did not show its window:\n%s\n", p.readAllStandardError().constData());
    return r;
}

Run median(const QString& dataFolder, int runs)
{
    startOnce(dataFolder); // warm-up: database created or its pages cached
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(startOnce(dataFolder));
    std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.wallMs < b.wallMs; });
    return all[all.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = qMax(1, args.value(2, QStringLiteral("7")).toInt());
    QTemporaryDir work;
    QString large = args.value(1);
    if (large.isEmpty()) {
        large = work.filePath(QStringLiteral("buyuk"));
        std::printf("generating the large database in %s ...\n", qPrintable(large));
        std::fflush(stdout);
        if (QProcess::execute(sibling(QStringLiteral("gen_data")), {large}) != 0)
            return 1;
    }
    if (!QFileInfo::exists(QDir(large).filePath(QStringLiteral("veritabani.db")))) {
        std::fprintf(stderr, "no veritabani.db in %s\n", qPrintable(large));
        return 1;
    }
    const QString empty = work.filePath(QStringLiteral("bos"));
    QDir().mkpath(empty);

    const Run e = median(empty, runs);
    const Run l = median(large, runs);
    const double mb = QFileInfo(QDir(large).filePath(QStringLiteral("veritabani.db"))).size() / 1048576.0;
    std::printf("start-up to main window shown (median of %d runs, offscreen)\n", runs);
    std::printf("  empty database        : %7.1f ms (in program %6.1f ms), resident %6.1f MB\n", e.wallMs,
                e.innerMs, e.rssKb / 1024.0);
    std::printf("  large database %5.0f MB: %7.1f ms (in program %6.1f ms), resident %6.1f MB\n", mb, l.wallMs,
                l.innerMs, l.rssKb / 1024.0);
    std::printf("  ratio large/empty     : %.2f (aim < 1.5)\n", e.wallMs > 0 ? l.wallMs / e.wallMs : 0.0);
    return 0;
}
