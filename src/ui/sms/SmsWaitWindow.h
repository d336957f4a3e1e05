#pragma once

#include <QWidget>

class QLabel;
class QScreen;

// "İŞLEMİNİZ BİRAZ ZAMAN ALABİLİR" / "LÜTFEN BEKLEYİNİZ...": the borderless,
// stay-on-top window shown centred on the screen while a one-to-many SMS
// request runs. Rounded corners; scaled by the screen width / 1024.
class SmsWaitWindow : public QWidget {
    Q_OBJECT
public:
    // screen: where to centre it (the primary screen when none).
    explicit SmsWaitWindow(QScreen* screen = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_caption;
};
