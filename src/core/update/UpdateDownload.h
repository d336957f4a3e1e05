#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QCryptographicHash;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

// Downloads a new program and puts it in place of the running one.
//
// The body goes into a temporary file beside the program's file. It is used
// only when the server answered 200, the transfer ended cleanly, the file
// has exactly the size and the SHA-256 digest the signed version answer
// named (a transfer cut short, with or without a length, is never taken as
// whole) and it is an ELF executable of this machine's class and
// architecture. A redirect to another host is not followed; a transfer
// with no byte for 30 s ends ("İndirme yarıda kesildi"). Then it takes the
// program's mode, is
// flushed to the disk and renamed over the program in one step, and the
// restart hook runs once (it releases the single-instance lock, closes the
// database, starts the new program and ends this one). Any failure leaves
// the program's file as it was and no temporary file behind.
//
// Under a package install (UpdateInstall) it saves the package into the
// user's download folder instead, under the same checks but for a Debian
// package rather than a program: the file appears there whole under its
// name, or not at all; nothing else is written and no restart runs.
class UpdateDownload : public QObject {
    Q_OBJECT
public:
    // restart: called with the program's file once it has been replaced.
    using Restart = std::function<void(const QString& programFile)>;
    // The file the signed answer names.
    struct Expected {
        qint64 size = -1;
        QByteArray sha256; // 32 bytes
    };
    UpdateDownload(const QUrl& url, const Expected& expected, const QString& programFile, Restart restart,
                   QObject* parent = nullptr);
    // Where a downloaded package goes.
    struct SaveAs {
        QString folder;
        QString fileName;
        QString file() const { return folder + QLatin1Char('/') + fileName; }
    };
    UpdateDownload(const QUrl& url, const Expected& expected, const SaveAs& saveAs, QObject* parent = nullptr);
    bool savesPackage() const { return !m_saveAs.folder.isEmpty(); }
    ~UpdateDownload() override;

    void start();
    // Aborts at once, also while the server sends nothing.
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }
    static constexpr int StallMs = 30000;
    void setStallTimeout(int ms) { m_stallMs = ms; }

    // Whether the file is an ELF executable for this machine (the class,
    // byte order and architecture of the running program).
    static bool isNativeExecutable(const QString& file);
    // Where the replaced program is kept ("<program>.eski").
    static QString keptProgramFile(const QString& programFile);

Q_SIGNALS:
    // Bytes so far and the announced size (-1 when not announced).
    void progress(qint64 received, qint64 total);
    // The download passed its checks; the replacement follows.
    void downloaded();
    // The program was replaced and the restart hook has run.
    void replaced();
    // The package was saved (package install): its full path.
    void saved(const QString& file);
    void cancelled();
    // Nothing was replaced: why (without the "Hata: " prefix).
    void failed(const QString& reason);

private:
    void readSome();
    void finish();
    void fail(const QString& reason);
    QString replace();
    QString savePackage();
    // The checked download: its mode, then its bytes on the disk.
    bool prepare(QFile::Permissions mode);
    // One rename onto target, then the folder's entry on the disk.
    bool commit(const QString& target);
    static QString systemError(); // errno's text

    QUrl m_url;
    Expected m_expected;
    int m_stallMs = StallMs;
    std::unique_ptr<QCryptographicHash> m_hash;
    bool m_tooLong = false;
    QString m_program;
    Restart m_restart;
    SaveAs m_saveAs;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_received = 0;
    qint64 m_flushedTo = 0; // bytes handed to the disk so far
    static constexpr qint64 FlushStep = 4 * 1024 * 1024;
    bool m_cancelled = false;
    bool m_writeFailed = false;
};
