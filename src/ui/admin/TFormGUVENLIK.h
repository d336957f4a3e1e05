#pragma once

#include <QWidget>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

// The login window. With one active operator (the shop's manager, row 1)
// it is a digit keypad over a hidden password entry, as it always was;
// with more, the active operators are large name buttons first, then the
// keypad for the chosen one. It stays on top of the main window until a
// right PIN ("SİSTEME\r\nGİR") or "VAZGEÇ", which ends the program. A locked
// operator sees the time still to wait.
class TFormGUVENLIK : public QWidget {
    Q_OBJECT
public:
    // banner: the shop's name over the operator list (empty: the program's
    // title).
    explicit TFormGUVENLIK(AppContext& ctx, const QString& banner = QString(), QWidget* parent = nullptr);

    // Shows the window in the middle of `main`'s screen area.
    void showCentredOver(QWidget* main);

Q_SIGNALS:
    // A right password was entered (the window then closes).
    void accepted();
    // "VAZGEÇ", or the window was closed without a right password.
    void cancelled();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* buildNames();
    QWidget* buildKeypad();
    void choose(qint64 no, const QString& name);
    void enter();
    void showLock();
    void cancel();

    AppContext& m_ctx;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_greeting = nullptr;
    QLabel* m_prompt = nullptr;
    QLabel* m_lock = nullptr;
    QPushButton* m_enter = nullptr;
    QTimer* m_lockTimer = nullptr;
    qint64 m_chosen = 0;  // the operator whose PIN is asked; 0: any row (no operators read)
    bool m_names = false; // more than one active operator: names first
    bool m_done = false;
    double m_scale = 1.0;
};
