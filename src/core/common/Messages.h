#pragma once

#include <QString>

// How core rules talk to the operator: an information box, or a Yes/No
// question. The window layer implements it with message boxes; tests use
// ScriptedMessages.
class Messages {
public:
    enum class Icon { Information, Warning, Error };
    virtual ~Messages() = default;
    virtual void info(const QString& text, const QString& title = QString(),
                      Icon icon = Icon::Information) = 0;
    // A question with a question icon; true on "Yes".
    virtual bool ask(const QString& text, const QString& title) = 0;
};
