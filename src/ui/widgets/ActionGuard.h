#pragma once

#include "common/Messages.h"

#include <QObject>
#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>

// The one place where an action a window starts meets a failure nobody
// caught on the way: a database error, a lost server connection, a damaged
// file. The operator sees a Turkish sentence through the general error
// display; the driver's text and the statement go to the log file only. The
// window stays usable: whatever the action had begun is rolled back by the
// posting that failed.
namespace ActionGuard {

// Shows the failure (and logs its details). A damaged database is said
// once and ends the event loop with DamagedExitCode. afterSaved: the action
// had already committed a posting when it failed, so the operator reads
// that it was saved and must not be repeated.
void report(Messages& messages, const std::exception& failure, bool afterSaved = false);

// The process's count of committed postings (Database::commitCount).
quint64 postingsSoFar();

inline constexpr int DamagedExitCode = 3;

// Runs f; true when it ran to its end, false when a failure was reported.
template <class F>
bool run(Messages& messages, F&& f)
{
    const quint64 before = postingsSoFar();
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        report(messages, e, postingsSoFar() != before);
        return false;
    }
}

// Runs what follows a committed posting (another window's refresh, a
// list's reload): a failure there is said as "kaydedildi, ancak …" and the
// caller goes on, so its window still empties or closes.
template <class F>
void afterSaved(Messages& messages, F&& f)
{
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        report(messages, e, true);
    }
}

// connect() whose slot runs guarded: use it for every action a window wires.
template <class Sender, class Signal, class F>
QMetaObject::Connection on(Sender* sender, Signal signal, QObject* context, Messages& messages, F f)
{
    return QObject::connect(sender, signal, context, [&messages, f](auto&&... args) mutable {
        run(messages, [&] {
            // A slot may take the signal's arguments, its first one, or none.
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else if constexpr (sizeof...(args) > 0
                               && std::is_invocable_v<F&, std::tuple_element_t<0, std::tuple<decltype(args)...>>>)
                f(std::get<0>(std::forward_as_tuple(args...)));
            else
                f();
        });
    });
}

} // namespace ActionGuard
