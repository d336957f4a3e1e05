#pragma once

#include <QDialog>

class QTimer;

// "FİYAT GÖR": a product's name and price, closing by itself after five
// seconds, or on a tap on its picture or "KAPAT".
class TFormFiyatGor : public QDialog {
    Q_OBJECT
public:
    TFormFiyatGor(const QString& productName, const QString& priceText, QWidget* parent = nullptr);
    static constexpr int CloseAfterMs = 5000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_picture;
};
