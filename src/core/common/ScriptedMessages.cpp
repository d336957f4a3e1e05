/*
 * Records each info and ask call in m_shown in order, and answers questions with the scripted
 * answers, first in first out.
 */
#include "ScriptedMessages.h"

void ScriptedMessages::info(const QString& text, const QString& title, Icon)
{
    m_shown.append({text, title, false});
}

bool ScriptedMessages::ask(const QString& text, const QString& title)
{
    m_shown.append({text, title, true});
    // Once the script is used up, every question is answered No.
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& s : m_shown)
        out << s.text;
    return out;
}
