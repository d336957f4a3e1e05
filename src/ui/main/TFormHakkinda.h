#pragma once

#include <QWidget>
#include <functional>

struct AppContext;
class QPushButton;

// "KALVERO OTOMASYON PROGRAMI": the about window with the product's title
// and three support links (remote support, chat, review page) read from the
// caption record. The remote-support program is started directly, without
// a shell; the two addresses open with the desktop's handler. A link that
// is not set says so.
class TFormHakkinda : public QWidget {
    Q_OBJECT
public:
    // How the window starts a program and opens an address (the system's
    // by default; tests record them). Each returns whether it started.
    struct Launcher {
        std::function<bool(const QString& program)> startProgram;
        std::function<bool(const QString& address)> openAddress;
        static Launcher system();
    };

    explicit TFormHakkinda(AppContext& ctx, Launcher launcher = Launcher::system(), QWidget* parent = nullptr);

    QPushButton* remoteButton() const { return m_remote; }
    QPushButton* chatButton() const { return m_chat; }
    QPushButton* reviewButton() const { return m_review; }

private:
    void open(int which);

    AppContext& m_ctx;
    Launcher m_launcher;
    QPushButton* m_remote = nullptr;
    QPushButton* m_chat = nullptr;
    QPushButton* m_review = nullptr;
};
