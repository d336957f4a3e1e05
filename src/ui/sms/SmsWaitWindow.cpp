/*
 * Builds a frameless, stay-on-top window that shows the wait caption. Its size and type grow in
 * proportion to the screen width against a 1024-pixel design, and it is centred on the screen.
 * resizeEvent clips the window to the rounded outline and paintEvent draws the same outline with a
 * border, so the shape and its edge follow the current size.
 */
#include "SmsWaitWindow.h"

#include "sms/SmsTexts.h"
#include "widgets/TouchStyle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Design size at a screen 1024 pixels wide.
constexpr int DesignWidth = 520;
constexpr int DesignHeight = 170;
constexpr int DesignPointSize = 16;

QPainterPath outline(const QSize& size)
{
    // The rounded rectangle from (7, 7) to (width - 2, height - 2) with
    // 27 x 27 corner ellipses.
    QPainterPath path;
    // QRectF takes a width, not a right edge: width − 9 ends the rectangle at width − 2, and radii
    // of 13.5 make the 27 × 27 corner ellipses; at 520 × 170 it spans x 7..518 and y 7..168.
    path.addRoundedRect(QRectF(7, 7, size.width() - 9, size.height() - 9), 13.5, 13.5);
    return path;
}

} // namespace

SmsWaitWindow::SmsWaitWindow(QScreen* screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SmsWaitWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window title takes only the caption's first line.
    setWindowTitle(SmsText::WaitCaption.section(QLatin1Char('\n'), 0, 0));

    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setScreen(screen);
    // With no screen at all a 1024 × 768 area is assumed, giving a scale of exactly 1.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Example: a 1280-wide screen gives 1.25, so the window is 650 × 212 (170 × 1.25 truncated)
    // and the caption 20 pt.
    const double scale = area.width() / 1024.0;

    m_caption = new QLabel(SmsText::WaitCaption, this);
    m_caption->setObjectName(QStringLiteral("lblBekle"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(false);
    QFont font = m_caption->font();
    font.setPointSizeF(DesignPointSize * scale);
    font.setBold(true);
    m_caption->setFont(font);
    TouchStyle::markLabel(m_caption, "wait");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(24 * scale), int(20 * scale), int(24 * scale), int(20 * scale));
    layout->addWidget(m_caption);

    // expandedTo keeps the window at least as large as the caption and margins need when the
    // scaled design size is smaller.
    const QSize size = QSize(int(DesignWidth * scale), int(DesignHeight * scale)).expandedTo(sizeHint());
    resize(size);
    // Centred on the whole screen geometry, not on its available area.
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void SmsWaitWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Pixels outside the outline are cut away, so the corners show what lies behind the window.
    setMask(QRegion(outline(size()).toFillPolygon().toPolygon()));
}

void SmsWaitWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 3));
    p.setBrush(QColor(0xf1, 0xf8, 0xe9));
    p.drawPath(outline(size()).translated(-0.5, -0.5));
}
