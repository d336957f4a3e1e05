#include "Workstation.h"

#include "SettingsStore.h"

#include <QUuid>

QString Workstation::identity(SettingsStore& settings)
{
    const QString stored = settings.read(Setting::IstasyonKimligi).trimmed();
    if (!QUuid::fromString(stored).isNull())
        return stored;
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces);
    settings.write(Setting::IstasyonKimligi, created);
    return created;
}
