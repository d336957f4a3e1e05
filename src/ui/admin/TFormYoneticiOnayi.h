#pragma once

#include <QDialog>

class QLineEdit;

// "YÖNETİCİ PIN": the keypad a manager types a PIN into on the spot, for a
// cashier's action that needs a manager.
class TFormYoneticiOnayi : public QDialog {
    Q_OBJECT
public:
    TFormYoneticiOnayi(const QString& actionText, QWidget* parent);
    QString pin() const;

private:
    QLineEdit* m_pin = nullptr;
};
