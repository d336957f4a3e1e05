#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

// Downloads a new program and puts it in place of the running one.
//
// The body goes into a temporary file beside the program's file. It is used
// only when the server answered 200, the transfer ended cleanly, the length
// matches the announced one and the file is an ELF executable of this
// machine's class and architecture. Then it takes the program's mode, is
// flushed to the disk and renamed over the program in one step, and the
// restart hook runs once (it releases the single-instance lock, closes the
// database, starts the new program and ends this one). Any failure leaves
// the program's file as it was and no temporary file behind.
class UpdateDownload : public QObject {
    Q_OBJECT
public:
    // restart: called with the program's file once it has been replaced.
    using Restart = std::function<void(const QString& programFile)>;
    UpdateDownload(const QUrl& url, const QString& programFile, Restart restart, QObject* parent = nullptr);
    ~UpdateDownload() override;

    void start();
    // Aborts at once, also while the server sends nothing.
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

    // Whether the file is an ELF executable for this machine (the class,
    // byte order and architecture of the running program).
    static bool isNativeExecutable(const QString& file);

Q_SIGNALS:
    // Bytes so far and the announced size (-1 when not announced).
    void progress(qint64 received, qint64 total);
    // The download passed its checks; the replacement follows.
    void downloaded();
    // The program was replaced and the restart hook has run.
    void replaced();
    void cancelled();
    // Nothing was replaced: why (without the "Hata: " prefix).
    void failed(const QString& reason);

private:
    void readSome();
    void finish();
    void fail(const QString& reason);
    QString replace();

    QUrl m_url;
    QString m_program;
    Restart m_restart;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_received = 0;
    qint64 m_flushedTo = 0; // bytes handed to the disk so far
    static constexpr qint64 FlushStep = 4 * 1024 * 1024;
    bool m_cancelled = false;
    bool m_writeFailed = false;
};
