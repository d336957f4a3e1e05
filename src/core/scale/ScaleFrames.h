#pragma once

#include "common/Money.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// How an indicator sends its weight.
enum class ScaleFormat {
    Etiketli,      // "ST,GS,+0012.345kg" CR LF, sent without being asked
    Yalin,         // "+0012.345 kg" CR or CR LF, sent without being asked
    IstekEtiketli, // one labelled frame as the answer to a command character
    IstekYalin,    // one bare frame as the answer to a command character
};

struct ScaleFormatInfo {
    ScaleFormat format;
    QString stored;  // the settings value
    QString caption; // what the settings tab lists
    bool labelled;   // frames carry a stability field
    bool request;    // the program asks for each frame
};

namespace ScaleFormats {
const QList<ScaleFormatInfo>& all();
const ScaleFormatInfo& of(ScaleFormat format);
// The format a stored value names; the labelled stream for an unknown value.
ScaleFormat fromStored(const QString& stored);
} // namespace ScaleFormats

// One weight an indicator sent, in kilograms.
struct ScaleReading {
    Money kilograms;
    bool stable = false;
    bool net = false;      // a net (tared) weight rather than a gross one
    bool overload = false; // the indicator says it is over its range
    QString refusedUnit;   // a unit that is not a weight the program converts (lb, oz, ...)
};

// Cuts the bytes of a serial line into frames and reads them. Frames end in
// CR, LF or CR LF; a line that is not a frame of the format is counted as
// garbled and otherwise ignored. A labelled frame says whether it is
// stable; a bare frame is stable once the same weight came in `bareStable`
// frames in a row.
class ScaleFrameReader {
public:
    struct Frame {
        QByteArray raw;                      // the line without its ending
        std::optional<ScaleReading> reading; // none: garbled
    };

    explicit ScaleFrameReader(bool labelled, int bareStable = 3);

    QList<Frame> feed(const QByteArray& bytes);
    int garbled() const { return m_garbled; }
    int frames() const { return m_frames; }
    // Forgets a half-received frame and the run of equal bare weights (the
    // line was lost, the scale was asked anew).
    void restart();

    // One line of each kind, without its ending; none when it is not one.
    static std::optional<ScaleReading> labelled(QByteArray line);
    static std::optional<ScaleReading> bare(QByteArray line);

private:
    void take(QByteArray line, QList<Frame>& out);

    bool m_labelled;
    int m_bareStable;
    QByteArray m_pending;
    int m_garbled = 0;
    int m_frames = 0;
    std::optional<Money> m_lastBare;
    int m_equalRun = 0;
};
