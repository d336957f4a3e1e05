#pragma once

#include "Messages.h"

#include <QList>
#include <QStringList>

// Test double: records every text shown and answers questions from a script
// (answers run out → "No").
class ScriptedMessages : public Messages {
public:
    struct Shown {
        QString text;
        QString title;
        bool question = false;
    };

    void info(const QString& text, const QString& title = QString(),
              Icon icon = Icon::Information) override;
    bool ask(const QString& text, const QString& title) override;

    void answer(bool yes) { m_answers.append(yes); }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    QList<Shown> m_shown;
    QList<bool> m_answers;
};
