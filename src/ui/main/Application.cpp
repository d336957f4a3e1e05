#include "Application.h"

#include "data/Database.h"
#include "settings/SettingsStore.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QLabel>

int Application::run(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KALVERO OTOMASYON PROGRAMI"));
    SettingsStore settings;
    std::unique_ptr<Database> db;
    try {
        db = Database::openConfigured(settings);
        db->migrate();
    } catch (const DbError& e) {
        MessageBoxes().info(e.text(), QString(), Messages::Icon::Error);
        return 1;
    }
    QLabel w(QStringLiteral("KALVERO OTOMASYON PROGRAMI"));
    w.show();
    return app.exec();
}
