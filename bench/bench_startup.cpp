// Start-up time: from starting the program to its main window on the screen,
// on an empty database and on a large one (bench/gen_data), with the
// resident memory of each; warm (the file's pages in the page cache) and
// cold (its pages dropped with posix_fadvise(POSIX_FADV_DONTNEED) before
// every run, as after a power-on). The program runs under the offscreen platform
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
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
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

// The database's pages leave the page cache (they are clean: the program
// folded its log in when it closed).
void dropPages(const QString& dataFolder)
{
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QByteArray file = QFile::encodeName(QDir(dataFolder).filePath(QStringLiteral("veritabani.db")))
                                + suffix;
        const int fd = ::open(file.constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

Run median(const QString& dataFolder, int runs, bool cold)
{
    startOnce(dataFolder); // warm-up: database created or its pages cached
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i) {
        if (cold)
            dropPages(dataFolder);
        all.push_back(startOnce(dataFolder));
    }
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

    const Run e = median(empty, runs, false);
    const Run l = median(large, runs, false);
    const Run ec = median(empty, runs, true);
    const Run lc = median(large, runs, true);
    const double mb = QFileInfo(QDir(large).filePath(QStringLiteral("veritabani.db"))).size() / 1048576.0;
    std::printf("start-up to main window shown (median of %d runs, offscreen)\n", runs);
    std::printf("                              warm                  cold       resident\n");
    std::printf("  empty database        : %7.1f ms (in program %6.1f)  %7.1f ms  %6.1f MB\n", e.wallMs, e.innerMs,
                ec.wallMs, e.rssKb / 1024.0);
    std::printf("  large database %5.0f MB: %7.1f ms (in program %6.1f)  %7.1f ms  %6.1f MB\n", mb, l.wallMs,
                l.innerMs, lc.wallMs, l.rssKb / 1024.0);
    std::printf("  ratio large/empty     : warm %.2f (aim <= 1.1), cold %.2f; large cold %.0f ms (aim < 2000)\n",
                e.wallMs > 0 ? l.wallMs / e.wallMs : 0.0, ec.wallMs > 0 ? lc.wallMs / ec.wallMs : 0.0, lc.wallMs);
    return 0;
}
