#pragma once

#include "RightsGate.h"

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
    RightsGate::KeptApproval m_approval; // the change names the manager who let the window open
    QString m_digestAtOpen;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
};
