#pragma once

#include "common/Messages.h"
#include "common/Outcome.h"

#include <functional>
#include <type_traits>
#include <utility>

// The one way a window shows what a rule came to: a refusal or a notice in a
// box, a question asked; then the caret goes to the outcome's field.
// Returns true when the action went ahead, or when a question was answered
// "Evet" (the window then calls the rule's second step).
template <typename Field>
bool showOutcome(Messages& messages, const Outcome<Field>& o,
                 const std::type_identity_t<std::function<void(Field)>>& focus = {})
{
    using Kind = typename Outcome<Field>::Kind;
    bool yes = o.wentAhead();
    switch (o.kind) {
    case Kind::Done: break;
    case Kind::Notice:
    case Kind::Refused:
        // A refusal without text has nothing to add (nothing to act on, or
        // an SMS failure its sender showed): no box.
        if (!o.text.isEmpty())
            messages.info(o.text, o.title, o.icon);
        break;
    case Kind::Question: yes = messages.ask(o.text, o.title); break;
    }
    if (focus)
        focus(o.focus);
    return yes;
}

// A rule that asks first: rule(false) checks and comes back with the
// question (or a refusal); on "Evet" rule(true) acts. Shows what came of it
// and moves the caret; true when the action went ahead ("Hayır" is false and
// leaves the caret where it is).
template <typename Rule, typename Field = decltype(std::declval<Rule&>()(false).focus)>
bool askThenRun(Messages& messages, Rule&& rule,
                const std::type_identity_t<std::function<void(Field)>>& focus = {})
{
    auto o = rule(false);
    if (o.isQuestion()) {
        if (!messages.ask(o.text, o.title))
            return false;
        o = rule(true);
    }
    return showOutcome(messages, o, focus);
}
