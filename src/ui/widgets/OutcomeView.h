#pragma once

#include "common/Messages.h"
#include "common/Outcome.h"

#include <functional>
#include <type_traits>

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
    case Kind::Refused: messages.info(o.text, o.title, o.icon); break;
    case Kind::Question: yes = messages.ask(o.text, o.title); break;
    }
    if (focus)
        focus(o.focus);
    return yes;
}
