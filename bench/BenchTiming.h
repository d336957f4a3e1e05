#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

// The median time of a measured step over runs, each run optionally
// prepared outside the measurement.
inline double medianMs(int runs, const std::function<void(int)>& prepare, const std::function<void(int)>& measured)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare(i);
        QElapsedTimer timer;
        timer.start();
        measured(i);
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

// The database file of a generated folder (or the file itself).
inline QString databaseFileOf(const QString& folderOrFile)
{
    return QFileInfo(folderOrFile).isDir() ? folderOrFile + QStringLiteral("/veritabani.db") : folderOrFile;
}

// Makes a database with gen_data into the folder (orders: its size).
inline bool generateDatabase(const QString& folder, const QString& orders = QStringLiteral("1000000"))
{
    const QString gen = QCoreApplication::applicationDirPath() + QStringLiteral("/gen_data");
    std::printf("generating %s (%s orders) with %s ...\n", qPrintable(folder), qPrintable(orders), qPrintable(gen));
    std::fflush(stdout);
    if (QProcess::execute(gen, {folder, orders}) == 0)
        return true;
    std::fprintf(stderr, "gen_data failed\n");
    return false;
}

// A copy of the large database to measure on (postings grow it): the given
// folder or file, or one generated in tmp. Empty when it cannot be had.
inline QString largeDatabaseCopy(const QString& given, const QTemporaryDir& tmp)
{
    QString large = given;
    if (large.isEmpty()) {
        large = tmp.filePath(QStringLiteral("buyuk"));
        if (!generateDatabase(large))
            return QString();
    }
    const QString copy = tmp.filePath(QStringLiteral("buyuk-kopya.db"));
    if (!QFile::copy(databaseFileOf(large), copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(databaseFileOf(large)));
        return QString();
    }
    return copy;
}
