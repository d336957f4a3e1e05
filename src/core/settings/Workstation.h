#pragma once

#include <QString>

class SettingsStore;

namespace Workstation {

// This counter's identity: read from the workstation's settings, created
// (a random UUID) and written there the first time.
QString identity(SettingsStore& settings);

} // namespace Workstation
