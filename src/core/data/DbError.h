#pragma once

#include <QString>
#include <stdexcept>

// A database operation failed; text() is the driver's message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// A posting was refused before anything was written (a value that is not a
// number, for example); text() is the Turkish message for the operator.
class PostingRefused : public std::runtime_error {
public:
    explicit PostingRefused(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
