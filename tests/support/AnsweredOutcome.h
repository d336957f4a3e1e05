#pragma once

// A window's part in a test of a rule without its window: the rule's
// question is asked through the scripted messages and, on "Evet", the rule
// is called again confirmed; a refusal or a notice is said through them too.
#include "common/Outcome.h"
#include "common/ScriptedMessages.h"

namespace TestKit {

template <typename Field>
bool said(ScriptedMessages& messages, const Outcome<Field>& o)
{
    if ((o.isRefused() || o.isNotice()) && !o.text.isEmpty())
        messages.info(o.text, o.title, o.icon);
    return o.wentAhead();
}

// rule(confirmed) -> Outcome; true when the action went ahead.
template <typename Rule>
bool answered(ScriptedMessages& messages, Rule&& rule)
{
    auto o = rule(false);
    if (o.isQuestion()) {
        if (!messages.ask(o.text, o.title))
            return false;
        o = rule(true);
    }
    return said(messages, o);
}

} // namespace TestKit
