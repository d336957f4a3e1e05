#pragma once

#include "RightsGate.h"

#include <QWidget>

struct AppContext;
class QLineEdit;
class QListWidget;
class QPushButton;

// "KULLANICILAR": the manager adds and changes operators (name, a PIN of
// 4–8 digits typed on the keypad, role Yönetici or Kasiyer, active or not)
// and sets the cashier's discount limit and the idle lock. Row 1 stays the
// shop's active manager.
class TFormKullanicilar : public QWidget {
    Q_OBJECT
public:
    explicit TFormKullanicilar(AppContext& ctx, QWidget* parent = nullptr);

private:
    void reload(qint64 select = 0);
    void load(qint64 no);
    void clearForm();
    void save();
    void saveLimits();

    AppContext& m_ctx;
    RightsGate::KeptApproval m_approval; // the saves name the manager who let the window open
    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_pin = nullptr;
    QPushButton* m_manager = nullptr;
    QPushButton* m_cashier = nullptr;
    QPushButton* m_active = nullptr;
    QLineEdit* m_discountLimit = nullptr;
    QLineEdit* m_idleMinutes = nullptr;
    qint64 m_loaded = 0;
};
