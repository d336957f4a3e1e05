#pragma once

#include <QWidget>

struct AppContext;
class QLabel;
class QLineEdit;

// The login window: a digit keypad over a hidden password entry. It stays
// on top of the main window until a right password ("SİSTEME\r\nGİR") or
// "VAZGEÇ", which ends the program.
class TFormGUVENLIK : public QWidget {
    Q_OBJECT
public:
    explicit TFormGUVENLIK(AppContext& ctx, QWidget* parent = nullptr);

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
    void enter();

    AppContext& m_ctx;
    QLineEdit* m_password = nullptr;
    QLabel* m_greeting = nullptr;
    bool m_done = false;
    double m_scale = 1.0;
};
