/*
 * Builds the price-check dialog, showing a product name and price in large bold text under an info
 * icon. It closes by accepting in three ways: after CloseAfterMs, on the KAPAT button, or when the
 * icon is tapped. The tap is caught by the dialog's event filter on the picture label.
 */
#include "TFormFiyatGor.h"

#include "retail/RetailTexts.h"
#include "widgets/TouchButton.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

TFormFiyatGor::TFormFiyatGor(const QString& productName, const QString& priceText, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormFiyatGor"));
    setWindowTitle(RetailTexts::PriceCheckCaption);
    // With WA_DeleteOnClose, each price check is a fresh dialog that is freed when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);

    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(72, 72));
    picture->setAlignment(Qt::AlignCenter);
    // Tapping the icon closes the dialog, as handled in eventFilter.
    picture->installEventFilter(this);
    m_picture = picture;
    layout->addWidget(picture);

    auto* name = new QLabel(productName, this);
    name->setObjectName(QStringLiteral("urunAdi"));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    QFont nf = name->font();
    nf.setPointSize(20);
    nf.setBold(true);
    name->setFont(nf);
    layout->addWidget(name);

    auto* price = new QLabel(priceText, this);
    price->setObjectName(QStringLiteral("fiyat"));
    price->setAlignment(Qt::AlignCenter);
    QFont pf = price->font();
    pf.setPointSize(36);
    pf.setBold(true);
    price->setFont(pf);
    layout->addWidget(price);

    auto* note = new QLabel(RetailTexts::PriceCheckNote, this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);

    auto* close = new TouchButton(QStringLiteral("KAPAT"), this, ButtonRole::Destructive);
    close->setObjectName(QStringLiteral("btnKapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close);

    // The timer's context is the dialog, so it is dropped if the dialog is gone first.
    QTimer::singleShot(CloseAfterMs, this, &QDialog::accept);
    setMinimumWidth(460);
}

bool TFormFiyatGor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        accept();
        // Returning true consumes the release. Other events on the picture, and all events on
        // other objects, pass to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
