#pragma once

// Shown while an SMS request runs. The client keeps the window painted
// (it waits in a local event loop that leaves out user input); the window
// layer shows the busy cursor and, for the one-to-many send, the wait window.
class SmsBusy {
public:
    enum class Kind { PerNumber, OneToMany };
    virtual ~SmsBusy() = default;
    virtual void begin(Kind kind) = 0;
    virtual void end() = 0;
};
