#pragma once

#include "app/StartupSession.h"
#include "common/Money.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

struct AppContext;
class IntakePanel;
class QAction;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QMenu;
class QLabel;
class QPushButton;
class QTimer;

// The main window and home screen: top bar (business name, customer warning,
// theme selector), the menu bar, today's intake and the chosen customer's
// totals, the "ÜRETİM HİZMET" intake panel and the twelve-day load panel.
// It lives from start to exit; closing it ends the program and empties the
// intake working list.
class TMdiForm : public QWidget {
    Q_OBJECT
public:
    explicit TMdiForm(AppContext& ctx, QWidget* parent = nullptr);
    ~TMdiForm() override;

    AppContext& context() const { return m_ctx; }
    IntakePanel* intakePanel() const { return m_intake; }

    // Today's intake and the twelve day cells, recomputed from the database.
    void LoadPanelRefresh();

    // The red banner with the chosen customer's note, blinking with Timer2;
    // an empty note hides it and stops the blink.
    void setCustomerWarning(const QString& note);
    // The shop-name banner (after the business data is saved).
    void setBusinessName(const QString& name);
    // "Müşteri Detay Toplam".
    void setCustomerTotals(bool visible, int receipts, Money hazelnut);

    // Windows behind menu entries and navigation buttons, by caption (as the
    // caption is written, e.g. "Güvenlik && Şifre", "HAZIR\r\nTESLİM").
    // An entry without an opener is shown disabled; setting one enables it.
    using Opener = std::function<void()>;
    void setOpener(const QString& caption, Opener open);
    bool hasOpener(const QString& caption) const;
    // Opens the window behind a caption; false when it does not exist yet.
    bool openWindow(const QString& caption);
    // The menu entries and top buttons in screen order (captions as written).
    QStringList menuCaptions() const;

    // Shows a window opened from the main window. It is a window of its own
    // (not a child), deleted when closed and at the latest with the main
    // window; with disablesMain the main window is disabled while it is open.
    void showWindow(QWidget* window, bool disablesMain);

    // Restarts the program after an update replaced its file: releases the
    // single-instance lock, closes the database, starts the new program and
    // ends this one (set by the program's entry; tests record it).
    using Restart = std::function<void(const QString& programFile)>;
    void setRestart(Restart restart) { m_restart = std::move(restart); }
    // The file an update replaces (the running program's by default).
    void setProgramFile(const QString& file) { m_programFile = file; }
    // Where a package install saves the new package (the user's download
    // folder by default).
    void setDownloadFolder(const QString& folder) { m_downloadFolder = folder; }
    // The update check: when an update address is set and the machine is
    // not offline, asks the update server and offers a newer version. A
    // refusal by the server shows its message; every other failure is
    // silent. Returns the update window when the operator said yes.
    // Installed from the package, the program is not replaced: the offer
    // says where the new package is and the window downloads it into the
    // user's download folder.
    QWidget* checkForUpdate();

    // Whether showing the window opens the login (on by default).
    void setLoginOnShow(bool on) { m_loginOnShow = on; }
    // Opens the login window; the main window stays disabled until a right
    // password, and "VAZGEÇ" ends the program.
    void openLogin();
    // "Kullanıcı Değiştir": the operator is logged out (and recorded) and the
    // login opens over the disabled window, without a restart. The idle
    // lock does the same.
    void changeOperator();
    // An entry of the "Ayarlar" menu beyond the shop's own list (the
    // operators and the record of actions); not among menuCaptions().
    void addSettingsEntry(const QString& caption, const char* name, Opener open);

Q_SIGNALS:
    // The program must end (the login's "VAZGEÇ"; the window was closed).
    void programEnded();
    // The first show is done (the window is on the screen).
    void firstShown();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void create();
    void applyTheme();
    QWidget* buildTopBar();
    QWidget* buildMenuBar();
    QWidget* buildStrip();
    QWidget* buildLoadPanel();
    QPushButton* barButton(const QString& caption, const char* name);
    QPushButton* menuButton(const QString& caption, const char* name);
    QMenu* dropDown(QPushButton* button, const QStringList& entries);
    void refreshOpenerStates();
    void layoutLoadCells();
    void applyScale();
    void themeChosen(int index);
    void showOperator();
    void restartIdleTimer();

    AppContext& m_ctx;
    StartupSession m_startup;
    IntakePanel* m_intake = nullptr;
    QLabel* m_businessName = nullptr;
    QLabel* m_cariUyari = nullptr;
    QTimer* m_timer2 = nullptr;
    QComboBox* m_themes = nullptr;
    QLabel* m_operatorName = nullptr;
    QMenu* m_settingsMenu = nullptr;
    QTimer* m_idle = nullptr;
    QLabel* m_todayIntake = nullptr; // Label14
    QGroupBox* m_customerTotals = nullptr;
    QLabel* m_receipts = nullptr;
    QLabel* m_customerHazelnut = nullptr;
    QGridLayout* m_cellGrid = nullptr;
    QList<QFrame*> m_cells;
    QList<QLabel*> m_amountLabels; // Label101 … Label112
    QList<QLabel*> m_dateLabels;   // Label201 … Label212
    int m_cellColumns = 0;
    double m_scale = 1.0;

    QHash<QString, Opener> m_openers;
    QList<QPair<QString, QObject*>> m_entries; // caption → button or action
    QList<QPushButton*> m_barButtons;
    bool m_loginOnShow = true;
    bool m_shownOnce = false;
    bool m_closing = false;
    QPointer<QWidget> m_login;
    QList<QPointer<QWidget>> m_windows;
    Restart m_restart;
    QString m_programFile;
    QString m_downloadFolder;
};
