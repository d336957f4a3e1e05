#pragma once

#include "report/Chart.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The program's themes: one style sheet (resources/ui/themes/tema.qss) filled
// with each theme's palette. TEMA holds the chosen theme's name; "0" means
// none. The choice takes effect at the next start.
namespace Themes {

// First entry of the selector: no theme.
inline const QString NoThemeEntry = QStringLiteral("TEMA YOK");

// Theme names in selector order (after NoThemeEntry); the first is the default.
QStringList names();
// A theme's name as the selector shows it: the stored name without its
// " (internal)" suffix ("GECE (internal)" is shown "GECE").
QString displayName(const QString& name);
// The filled style sheet of a theme; empty for an unknown name.
QString styleSheet(const QString& name);

// A theme's colours by name ("odeme" → "#37833a"); empty for an unknown theme.
QMap<QString, QString> palette(const QString& name);

// The finger sizes every window gets, with or without a theme
// (resources/ui/themes/dokunma.qss).
QString touchSheet();
// Puts the theme on the whole program (empty name: none; the finger sizes
// stay). False for an
// unknown name, which leaves the program without a theme.
bool apply(const QString& name);
// The program's logo picture (a resource path).
QString logoResource();
// The theme now on the program (empty: none).
QString current();
// The colours charts are painted in under the theme now on the program
// (the standard ones without a theme).
Chart::Style chartStyle();

} // namespace Themes
