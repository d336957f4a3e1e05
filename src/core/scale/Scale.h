#pragma once

#include "ScaleFrames.h"
#include "ScaleSettings.h"

#include <QDateTime>
#include <QObject>
#include <memory>

class QTimer;
class SerialLine;

// The workstation's weighing scale: the serial line opened once, its bytes
// read into frames, and the line opened again by itself when it was lost
// (the adapter unplugged and plugged back) or could not be opened yet.
// With no port configured it does nothing.
class Scale : public QObject {
    Q_OBJECT
public:
    explicit Scale(QObject* parent = nullptr);
    ~Scale() override;

    // Closes the line and opens it with these settings (nothing with no port).
    void configure(const ScaleSettings& settings);
    const ScaleSettings& settings() const { return m_settings; }
    bool configured() const { return m_settings.configured(); }
    bool connected() const;
    // Why the line is not open (Turkish); empty while it is.
    const QString& problem() const { return m_problem; }
    // Sends the command character of a request format.
    bool request();
    int garbledFrames() const;
    int readFrames() const;

    // How often a lost or missing line is tried again.
    void setRetryInterval(int ms);

Q_SIGNALS:
    void bytesArrived();
    // Every frame as it arrived; reading() follows for those that are weights.
    void frame(const QByteArray& raw, bool garbled);
    void reading(const ScaleReading& reading);
    void connectionChanged(bool connected, const QString& problem);
    // New settings were taken (a scale added, changed or removed).
    void reconfigured();

private:
    void openLine();
    void received(const QByteArray& bytes);
    void lineLost();

    ScaleSettings m_settings;
    SerialLine* m_line = nullptr;
    QTimer* m_retry = nullptr;
    std::unique_ptr<ScaleFrameReader> m_reader;
    QString m_problem;
};
