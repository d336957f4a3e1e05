/*
 * Drives one weighing against a Scale with three single-shot timers. m_wait bounds the whole wait
 * for a stable reading, m_silence is restarted by each byte and fires when the line stays quiet,
 * and m_ask paces repeat requests in request formats. start() arms the timers and, in a request
 * format, asks once. Each reading is passed on through live(), and a stable or hopeless one is
 * judged and ended. finish() is the one exit: it clears m_running, stops all three timers and
 * emits finished(), so later timers, readings or disconnects change nothing.
 */
#include "ScaleWeighing.h"

#include "Scale.h"
#include "ScaleTexts.h"
#include "common/AmountLimits.h"

#include <QTimer>

namespace {
// A request format asks again this long after an unstable answer.
constexpr int AskAgainMs = 100;
} // namespace

// The timers have this object as parent and are deleted with it.
ScaleWeighing::ScaleWeighing(Scale& scale, QObject* parent)
    : QObject(parent), m_scale(scale), m_wait(new QTimer(this)), m_silence(new QTimer(this)), m_ask(new QTimer(this))
{
    m_wait->setSingleShot(true);
    m_wait->setInterval(StableWaitMs);
    m_silence->setSingleShot(true);
    m_silence->setInterval(SilenceMs);
    m_ask->setSingleShot(true);
    m_ask->setInterval(AskAgainMs);
    connect(m_wait, &QTimer::timeout, this, &ScaleWeighing::timedOut);
    connect(m_silence, &QTimer::timeout, this, [this] { finish(WeighingOutcome::refused(ScaleTexts::NotResponding)); });
    connect(m_ask, &QTimer::timeout, this, [this] { m_scale.request(); });
    // Any byte, even a garbled one, restarts the silence timer, so NotResponding means nothing at
    // all arrived for SilenceMs.
    connect(&m_scale, &Scale::bytesArrived, this, [this] {
        if (m_running)
            m_silence->start();
    });
    connect(&m_scale, &Scale::reading, this, &ScaleWeighing::reading);
    // A lost connection ends a running weighing with the Scale's own reason. When idle, finish()
    // ignores it.
    connect(&m_scale, &Scale::connectionChanged, this, [this](bool connected, const QString& problem) {
        if (!connected)
            finish(WeighingOutcome::refused(problem));
    });
}

void ScaleWeighing::start()
{
    if (m_running)
        return;
    if (!m_scale.connected()) {
        // The outcome comes at once without m_running being set, using the Scale's problem text or
        // NotResponding when it has none.
        Q_EMIT finished(
            WeighingOutcome::refused(m_scale.problem().isEmpty() ? ScaleTexts::NotResponding : m_scale.problem()));
        return;
    }
    m_running = true;
    m_any = false;
    m_last.reset();
    // The garbled count is taken here so that unreadable() reports only lines seen during this
    // press.
    m_garbledAtStart = m_scale.garbledFrames();
    m_wait->start();
    m_silence->start();
    if (m_scale.settings().formatInfo().request)
        m_scale.request();
}

// Checks run in a fixed order and the first that fails is returned. A reading of -0.5 kg is
// refused as negative before zero or capacity are looked at.
WeighingOutcome ScaleWeighing::judge(const ScaleReading& r, const std::optional<Money>& capacity)
{
    if (!r.refusedUnit.isEmpty())
        return WeighingOutcome::refused(ScaleTexts::unitRefused(r.refusedUnit));
    if (r.overload)
        return WeighingOutcome::refused(ScaleTexts::Overload);
    if (r.kilograms < Money())
        return WeighingOutcome::refused(ScaleTexts::negative(r.kilograms.toText()));
    if (r.kilograms.isZero())
        return WeighingOutcome::refused(ScaleTexts::Zero);
    // With no capacity set, the weight is still held to AmountLimits::MaxKilograms.
    const Money limit = capacity ? *capacity : AmountLimits::MaxKilograms;
    if (r.kilograms > limit)
        return WeighingOutcome::refused(ScaleTexts::overCapacity(r.kilograms.toText(), limit.toText()));
    return WeighingOutcome::weighed(r.kilograms);
}

void ScaleWeighing::reading(const ScaleReading& r)
{
    if (!m_running)
        return;
    m_any = true;
    m_last = r;
    Q_EMIT live(r);
    // A unit the program cannot use or an overload does not settle by waiting.
    if (r.stable || !r.refusedUnit.isEmpty() || r.overload) {
        finish(judge(r, m_scale.settings().capacity));
        return;
    }
    // An unstable reading keeps the wait going. A request format asks again AskAgainMs later, and
    // restarting m_ask drops any ask still pending. A continuous format simply waits for the next
    // frame.
    if (m_scale.settings().formatInfo().request)
        m_ask->start();
}

void ScaleWeighing::timedOut()
{
    if (!m_running)
        return;
    // A weight that came but never settled is reported with its value. Otherwise the time passed
    // with only garbled lines or none.
    if (m_last)
        finish(WeighingOutcome::refused(ScaleTexts::notStable(m_last->kilograms.toText())));
    else
        finish(WeighingOutcome::refused(ScaleTexts::unreadable(m_scale.garbledFrames() - m_garbledAtStart)));
}

// The guard makes a second call do nothing, so the timers and the disconnect handler can all call
// this.
void ScaleWeighing::finish(const WeighingOutcome& outcome)
{
    if (!m_running)
        return;
    m_running = false;
    m_wait->stop();
    m_silence->stop();
    m_ask->stop();
    Q_EMIT finished(outcome);
}
