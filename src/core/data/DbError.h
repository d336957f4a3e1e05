#pragma once

#include "common/ShopError.h"

#include <QString>

// A database operation failed; text() is the driver's message (with the
// statement), for the error log. operatorText() is what the operator reads.
class DbError : public ShopError {
public:
    enum class Kind {
        Statement,      // the statement failed; the connection is fine
        ConnectionLost, // the server connection broke; it is reopened on the next action
        Damaged,        // the database file is damaged: nothing more is written to it
        DiskFull,       // no room left on the disk
        Refused,        // the database was not opened on purpose; text() says why, in Turkish
    };

    explicit DbError(const QString& text) : DbError(Kind::Statement, text) {}
    DbError(Kind kind, const QString& text, const QString& statement = QString(), bool postingInterrupted = false)
        : ShopError(text), m_kind(kind), m_statement(statement), m_postingInterrupted(postingInterrupted)
    {
    }
    Kind kind() const { return m_kind; }
    const QString& statement() const { return m_statement; }
    // The failure struck inside a posting's transaction, which is therefore
    // not saved.
    bool postingInterrupted() const { return m_postingInterrupted; }
    // The database file a Damaged error is about.
    const QString& file() const { return m_file; }
    DbError& setFile(const QString& file)
    {
        m_file = file;
        return *this;
    }

    // The Turkish sentence for the operator; no driver text, no SQL.
    QString operatorText() const override;

private:
    Kind m_kind;
    QString m_statement;
    bool m_postingInterrupted;
    QString m_file;
};

// A posting was refused before anything was written (a value that is not a
// number, for example); text() is the Turkish message for the operator.
class PostingRefused : public ShopError {
public:
    using ShopError::ShopError;
};

namespace DbTexts {
QString statementFailed();
QString connectionLost();
QString connectionLostPostingNotSaved();
QString diskFull();
// Names the damaged file and the backups folder.
QString damaged(const QString& file);
// A failure met after a posting had committed: the posting is saved and
// must not be repeated; the sentence says what went wrong afterwards.
QString savedButFailed(const std::exception& failure);
} // namespace DbTexts
