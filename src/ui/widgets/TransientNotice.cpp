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
    // Its look comes from the program's style sheet (QLabel#transientNotice):
    // the theme's payment colours, a plain green without a theme.
    label->setMaximumWidth(host->width() * 8 / 10);
    label->adjustSize();
    label->move((host->width() - label->width()) / 2, host->height() - label->height() - 40);
    label->show();
    label->raise();
    QTimer::singleShot(milliseconds, label, &QObject::deleteLater);
}

} // namespace TransientNotice
