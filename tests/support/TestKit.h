#pragma once

// Small helpers every test program shares.
#include "data/DbError.h"

#include <QObject>
#include <QString>
#include <functional>

namespace TestKit {

// The control of a window by its objectName; a missing one ends the test
// program with its name (a renamed control is a failure, not a crash).
template <class T = QObject>
T* child(QObject* in, const char* name)
{
    T* c = in->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

// The text a posting was refused with; empty when it went through.
inline QString refusalOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const PostingRefused& e) {
        return e.text();
    }
    return QString();
}

} // namespace TestKit
