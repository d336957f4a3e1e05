#pragma once

#include <QList>
#include <QPair>

// A short beep of a given pitch, as the counter sounds on a scan. Playing
// never blocks the counter; a machine without a sound device stays silent.
class Tone {
public:
    virtual ~Tone() = default;
    virtual void play(int hz, int ms) = 0;
};

// The machine's sound device: a sine wave handed to the system's player in
// the background.
class SystemTone : public Tone {
public:
    void play(int hz, int ms) override;
};

// For tests: remembers what was played.
class RecordingTone : public Tone {
public:
    void play(int hz, int ms) override { played.append({hz, ms}); }
    QList<QPair<int, int>> played;
};
