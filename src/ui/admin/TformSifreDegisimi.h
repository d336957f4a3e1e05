#pragma once

#include <QWidget>

struct AppContext;
class QLineEdit;

// "GÜVENLİK - KULLANICI": changes the login password of user row 1. The old
// password is checked against the digest read when the window opened.
class TformSifreDegisimi : public QWidget {
    Q_OBJECT
public:
    explicit TformSifreDegisimi(AppContext& ctx, QWidget* parent = nullptr);

private:
    void tamam();

    AppContext& m_ctx;
    QString m_digestAtOpen;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
};
