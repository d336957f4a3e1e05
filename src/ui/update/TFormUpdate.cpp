/*
 * Shows an UpdateDownload's progress in a window. Both public constructors delegate to the private
 * one, which builds the status line, percentage, bar and one button; each then creates its
 * download, replace and restart or save as, parented to the window, and follow wires the
 * download's signals to the widgets. start must be called after construction: it sets the status,
 * makes the bar busy and starts the download. The one button cancels while the download runs and
 * closes the window otherwise.
 */
#include "TFormUpdate.h"

#include "update/UpdateTexts.h"
#include "widgets/ButtonRole.h"
#include "widgets/TouchButton.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TFormUpdate::TFormUpdate(const QUrl& url, const UpdateDownload::Expected& expected, const QString& programFile,
                         UpdateDownload::Restart restart, QWidget* parent)
    : TFormUpdate(parent)
{
    follow(new UpdateDownload(url, expected, programFile, std::move(restart), this));
}

TFormUpdate::TFormUpdate(const QUrl& url, const UpdateDownload::Expected& expected,
                         const UpdateDownload::SaveAs& saveAs, QWidget* parent)
    : TFormUpdate(parent)
{
    follow(new UpdateDownload(url, expected, saveAs, this));
    // Save as only: the status gives the saved file's native path and the button's caption
    // changes; what a press does is still decided by isRunning in cancelOrClose.
    connect(m_download, &UpdateDownload::saved, this, [this](const QString& file) {
        m_status->setText(UpdateTexts::packageSaved(QDir::toNativeSeparators(file)));
        m_cancel->setText(UpdateTexts::CloseButton);
    });
}

TFormUpdate::TFormUpdate(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormUpdate"));
    setWindowTitle(UpdateTexts::WindowCaption);
    // Scaled by the screen's width against the window's design width of 1177.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Screen width over 1177, never below 0.8: a 1920 wide screen gives about 1.63 (a 19.6 pt
    // font), an 800 wide one gives 0.8, and no screen gives 1.0.
    const double scale = screen ? qMax(0.8, screen->geometry().width() / 1177.0) : 1.0;
    QFont f = font();
    f.setPointSizeF(12 * scale);
    setFont(f);

    auto* v = new QVBoxLayout(this);
    m_status = new QLabel(UpdateTexts::Waiting, this);
    m_status->setObjectName(QStringLiteral("lblDurum"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse); // the package's path can be copied
    m_percent = new QLabel(QStringLiteral("0%"), this);
    m_percent->setObjectName(QStringLiteral("lblYuzde"));
    m_percent->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    m_bar->setMinimumHeight(int(28 * scale));
    m_cancel = new TouchButton(UpdateTexts::CancelButton, this, ButtonRole::Destructive);
    m_cancel->setObjectName(QStringLiteral("btnIptal"));
    m_cancel->setMinimumWidth(int(170 * scale));
    v->addWidget(m_status);
    v->addWidget(m_percent);
    v->addWidget(m_bar);
    v->addWidget(m_cancel, 0, Qt::AlignRight);
    setMinimumWidth(int(520 * scale));
    connect(m_cancel, &QPushButton::clicked, this, &TFormUpdate::cancelOrClose);
}

void TFormUpdate::follow(UpdateDownload* download)
{
    m_download = download;
    connect(m_download, &UpdateDownload::progress, this, &TFormUpdate::showProgress);
    // The "replacing" line only for a replace and restart download; a save as download sets its
    // own line when saved fires.
    if (!m_download->savesPackage())
        connect(m_download, &UpdateDownload::downloaded, this, [this] { m_status->setText(UpdateTexts::Replacing); });
    // The status line was already set by cancelOrClose; only the bar goes back to idle.
    connect(m_download, &UpdateDownload::cancelled, this, [this] { m_bar->setRange(0, 1); });
    connect(m_download, &UpdateDownload::failed, this, [this](const QString& reason) {
        m_status->setText(UpdateTexts::ErrorPrefix + reason);
        m_bar->setRange(0, 1);
        m_bar->setValue(0);
    });
}

void TFormUpdate::start()
{
    m_status->setText(m_download->savesPackage() ? UpdateTexts::PackageDownloading : UpdateTexts::Downloading);
    m_bar->setRange(0, 0); // busy until the size is known
    m_download->start();
}

void TFormUpdate::showProgress(qint64 received, qint64 total)
{
    // Unknown total: the bar turns busy and the percentage keeps its last text.
    if (total <= 0) {
        m_bar->setRange(0, 0);
        return;
    }
    // The bar counts kilobytes: a large file stays within its int range.
    m_bar->setRange(0, int(total / 1024) + 1);
    m_bar->setValue(int(received / 1024));
    const int percent = int(qRound64(double(received) * 100.0 / double(total)));
    m_percent->setText(QString::asprintf("%d%%", percent));
}

void TFormUpdate::cancelOrClose()
{
    // While running, a press cancels and the window stays open to show the result.
    if (m_download->isRunning()) {
        m_status->setText(UpdateTexts::Cancelled);
        m_download->cancel();
        return;
    }
    close();
}
