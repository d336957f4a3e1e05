#pragma once

#include "Operator.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The operators of the shop (Kullanicilar), their PINs and the login.
// Row 1 is the shop's manager with the password it always had. Five wrong
// PINs in a row lock an operator out for 30 s, twice as long at each lock;
// the count and the lock are kept in the database (KullaniciDurumu), so a
// restart does not reset them.
class Operators {
public:
    explicit Operators(Database& db) : m_db(db) {}

    static constexpr int TriesBeforeLock = 5;
    static constexpr int FirstLockSeconds = 30;
    static constexpr int PinMin = 4;
    static constexpr int PinMax = 8;
    static inline const QString StateTable = QStringLiteral("KullaniciDurumu");

    struct Entry {
        Operator who;
        bool active = true;
    };
    // Every operator in number order (row 1 first); only the active ones
    // when asked.
    QList<Entry> list(bool activeOnly);

    struct Form {
        qint64 no = 0; // 0: a new operator
        QString name;
        QString pin;   // empty when editing: unchanged
        Operator::Role role = Operator::Role::Cashier;
        bool active = true;
    };
    struct Saved {
        bool ok = false;
        QString text;          // the refusal, or what was done
        qint64 no = 0;
    };
    // Adds or changes an operator; refused with a text and nothing written
    // when the name is empty or taken, the PIN is not 4–8 digits, or row 1
    // would stop being an active manager. Recorded in IslemGunlugu.
    Saved save(const Form& form);

    struct Login {
        enum class Kind { Empty, Wrong, Locked, Inactive, Accepted } kind = Kind::Empty;
        int secondsLeft = 0; // Locked: how long the lock still runs
        Operator who;
        QString text;        // what the operator is told (empty when accepted)
    };
    // Checks `pin` for operator `no`. Accepted: the operator is logged in
    // on the connection (OperatorSession), an older MD5 form is replaced by
    // the slow hash, and the login is recorded; a wrong PIN is counted and
    // recorded, the fifth in a row locks.
    Login login(qint64 no, const QString& pin);

    // A manager's PIN given on the spot for a cashier's action: the manager
    // whose PIN it is, if an active, unlocked manager has it.
    std::optional<Operator> managerByPin(const QString& pin);

    // The lock of operator `no`: seconds still to wait (0: none).
    int lockSecondsLeft(qint64 no);

    static bool pinWellFormed(const QString& pin);
    static Operator::Role roleOf(qint64 no, const QString& storedType);

    // The state table (migration).
    static QStringList createStatements();

private:
    struct Stored {
        Operator who;
        QString hash;
        bool active = true;
        int wrong = 0;
        int locks = 0;
        QDateTime lockedUntil;
    };
    std::optional<Stored> read(qint64 no);
    void writeState(qint64 no, int wrong, int locks, const QDateTime& lockedUntil);
    Database& m_db;
};
