#pragma once

// One shop for a test: a throwaway data folder (KALVERO_DATA_DIR points at
// it), the shop's settings in it, a migrated database on the backend asked
// for, and "now" when the test fixes it. Window tests use UiShop, which adds
// the scripted messages, the printer stand-in and the AppContext; a test
// that needs more of its own derives from either.
#include "TestDatabase.h"
#include "common/Clock.h"
#include "settings/SettingsStore.h"

#include <QDateTime>

struct TestShop {
    // A shop on the backend ("sqlite" or "postgres"); a valid `now` fixes the clock.
    explicit TestShop(const QString& backend = QStringLiteral("sqlite"), const QDateTime& now = QDateTime())
        : m_backend(backend)
    {
        if (now.isValid())
            fixClock(now);
    }
    // A clock the shop fixed goes back to the system's.
    ~TestShop()
    {
        if (m_fixedClock)
            Clock::setFixed(QDateTime());
    }
    TestShop(const TestShop&) = delete;
    TestShop& operator=(const TestShop&) = delete;

    // Made in the order written: the folder, then what lives in it.
private:
    const QString m_backend;

public:
    TempDataFolder folder;
    SettingsStore settings{folder.path() + QStringLiteral("/ayarlar")};

private:
    // Where the database is: a PostgreSQL URI or a SQLite file in the folder.
    const QString m_address = TestDatabase::newSharedAddress(m_backend, folder.path(), QStringLiteral("dukkan.db"));

public:
    std::unique_ptr<Database> db = TestDatabase::connect(m_backend, m_address);

    const QString& backend() const { return m_backend; }

    // Fixes "now" for every rule until the shop is gone (or fixed again).
    void fixClock(const QDateTime& now)
    {
        Clock::setFixed(now);
        m_fixedClock = true;
    }
    // A second connection to the same database: another counter of the shop.
    std::unique_ptr<Database> connectAgain() const { return TestDatabase::connect(m_backend, m_address); }

    int rows(const QString& table)
    {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::q(table))).toInt();
    }
    int rows(const char* table) { return rows(QString::fromUtf8(table)); }

private:
    bool m_fixedClock = false;
};
