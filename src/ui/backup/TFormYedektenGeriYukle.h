#pragma once

#include "admin/RightsGate.h"
#include "backup/DatabaseRestore.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

struct AppContext;
class QTableWidget;

// "Yedekten Geri Yükle" under "Ayarlar": the copies of the backups folder
// (date, size, whether the full check passed), newest first. "GERİ YÜKLE"
// asks, checks the chosen copy, keeps the current database as a copy of its
// own and hands the checked copy to the restart, which puts it in place once
// the database is closed and starts the program on it.
class TFormYedektenGeriYukle : public QDialog {
    Q_OBJECT
public:
    // Ends the program and starts it again on the staged copy (SQLite) or,
    // with an empty name, on the database the settings now name
    // (PostgreSQL). Set by the program's entry; tests record it. `by`
    // goes with it for the restore's entry in the database put back.
    using Restart = std::function<void(const QString& stagedCopy, const DatabaseRestore::RestoredBy& by)>;
    static void setRestart(Restart restart);

    explicit TFormYedektenGeriYukle(AppContext& ctx, QWidget* parent = nullptr);

    // "GERİ YÜKLE" on the selected row; true when the restart was asked for.
    bool restoreSelected();
    int copyCount() const;

private:
    void fill();
    AppContext& m_ctx;
    RightsGate::KeptApproval m_approval; // the restore names the manager who let the window open
    QTableWidget* m_grid;
    QStringList m_paths;
};
