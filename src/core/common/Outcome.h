#pragma once

#include "Messages.h"

#include <QString>

// The field of a window a rule can send the caret to. A rule that has no
// fields uses NoField.
enum class NoField { None };

// What a rule came to, for the window to show. Every session and rule
// returns this one shape:
//   Done      it went ahead, nothing to say;
//   Notice    it went ahead, and `text` is said (a short confirmation, or
//             "kaydedildi, ancak …" when something after the posting failed);
//   Refused   nothing changed; `text` says why and `focus` is the field to
//             correct;
//   Question  nothing changed yet; the window asks `text` and, on "Evet",
//             calls the rule's second step (as canPay, then checkout).
// `Field` is the window's own field enum.
template <typename Field = NoField>
struct Outcome {
    enum class Kind { Done, Notice, Refused, Question };
    Kind kind = Kind::Done;
    QString text;
    Field focus{};
    // The box's title; empty: the window's own.
    QString title;
    // The box's icon (a question always has the question icon).
    Messages::Icon icon = Messages::Icon::Information;

    static Outcome done() { return {}; }
    static Outcome notice(const QString& said, Field field = Field{})
    {
        return {Kind::Notice, said, field, QString(), Messages::Icon::Information};
    }
    static Outcome refused(const QString& why, Field field = Field{})
    {
        return {Kind::Refused, why, field, QString(), Messages::Icon::Information};
    }
    static Outcome question(const QString& asked, const QString& boxTitle = QString(),
                            Field field = Field{})
    {
        return {Kind::Question, asked, field, boxTitle, Messages::Icon::Information};
    }

    // The same outcome with a title and an icon for its box.
    Outcome boxed(const QString& boxTitle, Messages::Icon boxIcon) const
    {
        Outcome o = *this;
        o.title = boxTitle;
        o.icon = boxIcon;
        return o;
    }

    bool isDone() const { return kind == Kind::Done; }
    bool isNotice() const { return kind == Kind::Notice; }
    bool isRefused() const { return kind == Kind::Refused; }
    bool isQuestion() const { return kind == Kind::Question; }
    // Done or Notice: the action took place.
    bool wentAhead() const { return kind == Kind::Done || kind == Kind::Notice; }

    // The same outcome for another window's fields (a shared rule used by a
    // window with its own enum).
    template <typename Other>
    Outcome<Other> withField(Other field = Other{}) const
    {
        Outcome<Other> o;
        o.kind = static_cast<typename Outcome<Other>::Kind>(kind);
        o.text = text;
        o.focus = field;
        o.title = title;
        o.icon = icon;
        return o;
    }
};
