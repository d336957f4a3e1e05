#pragma once

#include "ScaleFrames.h"
#include "common/Money.h"
#include "common/Outcome.h"

#include <QObject>
#include <QString>

class QTimer;
class Scale;

// What "TARTI" came to: the weight taken (done), or refused with a
// sentence (nothing changes).
struct WeighingOutcome {
    Outcome<> outcome;
    Money kilograms; // taken: the stable weight

    static WeighingOutcome weighed(Money kg) { return {Outcome<>::done(), kg}; }
    static WeighingOutcome refused(const QString& why) { return {Outcome<>::refused(why), Money()}; }
    bool taken() const { return outcome.wentAhead(); }
};

// One press of "TARTI": waits for the scale to report a stable weight and
// checks it. A request format asks the scale (again after each unstable
// answer). Refused: a stable weight that is negative, zero, an overload,
// over the scale's capacity or in a unit the program cannot convert; no
// stable weight within StableWaitMs; no byte at all for SilenceMs ("Terazi
// yanıt vermiyor."); a line that is not open (its reason).
class ScaleWeighing : public QObject {
    Q_OBJECT
public:
    static constexpr int StableWaitMs = 3000;
    static constexpr int SilenceMs = 2000;

    explicit ScaleWeighing(Scale& scale, QObject* parent = nullptr);

    // Starts waiting; a press while one is under way is ignored. The outcome
    // comes through finished(), at once when the line is not open.
    void start();
    bool running() const { return m_running; }

    // The checks on one stable reading (capacity: the scale's, none: unchecked).
    static WeighingOutcome judge(const ScaleReading& r, const std::optional<Money>& capacity);

Q_SIGNALS:
    // Every weight that came while waiting, for the operator to watch.
    void live(const ScaleReading& reading);
    void finished(const WeighingOutcome& outcome);

private:
    void reading(const ScaleReading& r);
    void finish(const WeighingOutcome& outcome);
    void timedOut();

    Scale& m_scale;
    QTimer* m_wait = nullptr;
    QTimer* m_silence = nullptr;
    QTimer* m_ask = nullptr;
    bool m_running = false;
    bool m_any = false;
    int m_garbledAtStart = 0;
    std::optional<ScaleReading> m_last;
};
