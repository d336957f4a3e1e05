#pragma once

#include <QWidget>

struct AppContext;
struct ScaleReading;
class AmountEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
struct ScaleSettings;

// The "Terazi" tab of the general settings: the serial port and its line
// settings, the frame format, the request command and the capacity; "TEST"
// shows what the scale sends (weight, stability, raw frames) with the
// values on the screen, "KAYDET" stores them and the scale follows at once.
// Closing the window after a test without saving puts the saved settings back.
class ScaleSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ScaleSettingsPage(AppContext& ctx, QWidget* parent = nullptr);
    ~ScaleSettingsPage() override;

private:
    void fill(const ScaleSettings& s);
    // The values on the screen; false (the refusal said) when they cannot be taken.
    bool typed(ScaleSettings& s);
    void save();
    void test();
    void frameArrived(const QByteArray& raw, bool garbled);
    void readingArrived(const ScaleReading& r);
    void connectionShown();

    AppContext& m_ctx;
    QComboBox* m_port = nullptr;
    QComboBox* m_speed = nullptr;
    QComboBox* m_dataBits = nullptr;
    QComboBox* m_parity = nullptr;
    QComboBox* m_stopBits = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_command = nullptr;
    AmountEdit* m_capacity = nullptr;
    QLabel* m_weight = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_connection = nullptr;
    QLabel* m_counts = nullptr;
    QPlainTextEdit* m_raw = nullptr;
    bool m_testing = false; // the scale runs on unsaved values
};
