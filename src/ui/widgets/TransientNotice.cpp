#include "TransientNotice.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace TransientNotice {

void show(QWidget* over, const QString& text, int milliseconds)
{
    if (!over)
        return;
    QWidget* host = over->window();
    auto* label = new QLabel(text, host);
    label->setObjectName(QStringLiteral("transientNotice"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral(
        "QLabel#transientNotice { background: rgba(20, 90, 40, 230); color: white;"
        " border-radius: 10px; padding: 14px 24px; font-size: 18pt; font-weight: bold; }"));
    label->setMaximumWidth(host->width() * 8 / 10);
    label->adjustSize();
    label->move((host->width() - label->width()) / 2, host->height() - label->height() - 40);
    label->show();
    label->raise();
    QTimer::singleShot(milliseconds, label, &QObject::deleteLater);
}

} // namespace TransientNotice
