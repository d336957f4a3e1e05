/*
 * Drives a weighing scale through a SerialLine. configure closes the line, stores the settings,
 * builds a fresh frame reader and opens the line when a port is configured. A failed open or a
 * lost line starts the retry timer, which calls openLine until the line opens. Received bytes pass
 * through the reader, and each frame is emitted with its garbled flag, followed by its weight when
 * it has one. m_problem keeps the last reason the line is closed.
 */
#include "Scale.h"

#include "ScaleTexts.h"
#include "SerialLine.h"

#include <QTimer>

namespace {
// A bare frame in a stream is stable after three equal weights; a request
// format asks again, so two equal answers are enough.
constexpr int BareStableStream = 3;
// The reader needs this many equal weights in a row before it calls one stable.
constexpr int BareStableRequest = 2;
} // namespace

Scale::Scale(QObject* parent) : QObject(parent), m_line(new SerialLine(this)), m_retry(new QTimer(this))
{
    m_retry->setInterval(1000);
    connect(m_retry, &QTimer::timeout, this, &Scale::openLine);
    connect(m_line, &SerialLine::received, this, &Scale::received);
    connect(m_line, &SerialLine::lost, this, &Scale::lineLost);
}

Scale::~Scale() = default;

void Scale::setRetryInterval(int ms)
{
    m_retry->setInterval(ms);
}

void Scale::configure(const ScaleSettings& settings)
{
    m_retry->stop();
    m_line->close();
    m_settings = settings;
    const ScaleFormatInfo& f = settings.formatInfo();
    // The reader is replaced on each configure, so its frame and garbled counts start again at 0.
    m_reader = std::make_unique<ScaleFrameReader>(f.labelled, f.request ? BareStableRequest : BareStableStream);
    m_problem = configured() ? QString() : ScaleTexts::NotConfigured;
    if (configured())
        openLine();
    Q_EMIT reconfigured();
}

bool Scale::connected() const
{
    return m_line->isOpen();
}

int Scale::garbledFrames() const
{
    return m_reader ? m_reader->garbled() : 0;
}

int Scale::readFrames() const
{
    return m_reader ? m_reader->frames() : 0;
}

bool Scale::request()
{
    if (!m_line->isOpen())
        return false;
    // The command is sent as Latin-1 bytes. The call gives false while the line is closed.
    return m_line->write(m_settings.command.toLatin1());
}

void Scale::openLine()
{
    QString text;
    if (m_line->open(m_settings, text) == SerialLine::OpenResult::Opened) {
        m_retry->stop();
        m_reader->restart();
        m_problem.clear();
        Q_EMIT connectionChanged(true, QString());
        return;
    }
    // The signal is sent only when the reason changes, so retries that fail the same way stay
    // silent.
    const bool changed = text != m_problem;
    m_problem = text;
    // A missing adapter may be plugged in, a held port freed: try again.
    if (!m_retry->isActive())
        m_retry->start();
    if (changed)
        Q_EMIT connectionChanged(false, m_problem);
}

void Scale::lineLost()
{
    m_problem = ScaleTexts::Lost;
    m_reader->restart();
    Q_EMIT connectionChanged(false, m_problem);
    m_retry->start();
}

void Scale::received(const QByteArray& bytes)
{
    Q_EMIT bytesArrived();
    for (const ScaleFrameReader::Frame& f : m_reader->feed(bytes)) {
        Q_EMIT frame(f.raw, !f.reading.has_value());
        if (f.reading)
            Q_EMIT reading(*f.reading);
    }
}
