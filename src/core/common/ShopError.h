#pragma once

#include <QString>
#include <stdexcept>

// The one base of the program's own failures: a database, a report, a
// spreadsheet, a settings file, a posting refused. text() is what the
// failure was thrown with; operatorText() is the Turkish sentence the
// operator reads (the same text, except where text() is a driver's message
// kept for the error log). Windows do not catch these one by one: the
// action guard catches the base once and shows operatorText().
class ShopError : public std::runtime_error {
public:
    explicit ShopError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }
    virtual QString operatorText() const { return m_text; }

private:
    QString m_text;
};
