#pragma once

#include "update/UpdateDownload.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// "KALVERO": downloads the new program with a status line, a percentage
// and a progress bar (busy while the size is unknown). "İptal Et" aborts
// the download at once; after a failure or a cancel it closes the window.
// On success the program is replaced and restarted by the restart hook;
// under a package install the new package is saved for the user instead,
// and the window says where it is and how to install it.
class TFormUpdate : public QWidget {
    Q_OBJECT
public:
    TFormUpdate(const QUrl& url, const UpdateDownload::Expected& expected, const QString& programFile,
                UpdateDownload::Restart restart, QWidget* parent = nullptr);
    TFormUpdate(const QUrl& url, const UpdateDownload::Expected& expected, const UpdateDownload::SaveAs& saveAs,
                QWidget* parent = nullptr);

    void start();
    QLabel* statusLabel() const { return m_status; }
    QLabel* percentLabel() const { return m_percent; }
    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }
    UpdateDownload* download() const { return m_download; }

private:
    explicit TFormUpdate(QWidget* parent);
    void follow(UpdateDownload* download);
    void showProgress(qint64 received, qint64 total);
    void cancelOrClose();

    UpdateDownload* m_download = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
