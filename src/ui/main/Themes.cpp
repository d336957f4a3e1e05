/*
 * Builds a fixed catalogue of named colour palettes, turns one of them into the program's style
 * sheet, and remembers which theme is on. styleSheet reads the shared template from the resources
 * and replaces each "@key" placeholder with that theme's colour. apply puts the touch sheet and
 * that filled sheet onto the application and records the name, which current and chartStyle then
 * read. The resources must be registered before any of their files is opened, so every reader
 * calls loadThemeResources first.
 */
#include "Themes.h"

#include "settings/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <vector>

// The style sheet lives in the ui library's resources; a static library
// needs them pulled in by name.
static void loadThemeResources()
{
    // A function-local static is initialised only once, even when several threads call at the same
    // time, so the resources are registered on the first call and never again.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(themes);
        return true;
    }();
    (void)loaded;
}

namespace Themes {
namespace {

// The palette keys are the role names that appear in the template as "@key" placeholders.
struct Theme {
    QString name;
    QMap<QString, QString> palette;
};

// QMap::insert replaces an existing key, so if a key is repeated in the list, its last colour
// wins.
Theme make(const QString& name, std::initializer_list<std::pair<const char*, const char*>> colours)
{
    Theme t{name, {}};
    for (const auto& [k, v] : colours)
        t.palette.insert(QString::fromLatin1(k), QString::fromLatin1(v));
    return t;
}

// Built once on first use and never changed afterwards, so the pointers that find returns stay
// valid until exit. The vector's order is the selector's order, and its first name comes from
// Setting::DefaultTheme.
const std::vector<Theme>& catalogue()
{
    // zemin: window, panel: boxes, ust: top and menu bars, dugme: ordinary
    // buttons; odeme / iptal / gezinme: payment, destructive, navigation;
    // uyari: hint text on the window; grafik1…5: the series of a chart. Every text colour reads at least 4.5:1
    // on the colour it is drawn on (the theme test measures each pair).
    static const std::vector<Theme> all{
        make(Setting::DefaultTheme,
             {{"zemin", "#eef7ee"}, {"panel", "#ffffff"}, {"ust", "#2e7d32"}, {"ustYazi", "#ffffff"},
              {"yazi", "#1b2e1c"}, {"baslik", "#1b5e20"}, {"dugme", "#f4fbf4"}, {"dugmeYazi", "#1b2e1c"},
              {"vurgu", "#d7eed8"}, {"kenar", "#8fbf91"}, {"pasif", "#e3e8e3"}, {"pasifYazi", "#9aa39a"},
              {"odeme", "#37833a"}, {"odemeYazi", "#ffffff"}, {"iptal", "#d34215"}, {"iptalYazi", "#ffffff"},
              {"gezinme", "#1565c0"}, {"gezinmeYazi", "#ffffff"}, {"secim", "#2e7d32"},
              {"secimYazi", "#ffffff"}, {"giris", "#ffffff"}, {"girisYazi", "#102010"},
              {"alternatif", "#eaf5ea"}, {"uyari", "#c83e13"},
              {"grafik1", "#2e7d32"}, {"grafik2", "#1565c0"}, {"grafik3", "#c62828"}, {"grafik4", "#ef6c00"},
              {"grafik5", "#6a1b9a"}}),
        make(QStringLiteral("FINDIK (internal)"),
             {{"zemin", "#f6efe2"}, {"panel", "#fffaf0"}, {"ust", "#5d4037"}, {"ustYazi", "#fff3e0"},
              {"yazi", "#3e2723"}, {"baslik", "#6d4c41"}, {"dugme", "#fff8ec"}, {"dugmeYazi", "#3e2723"},
              {"vurgu", "#f0dfc4"}, {"kenar", "#bc9a72"}, {"pasif", "#ebe4d9"}, {"pasifYazi", "#a89b8c"},
              {"odeme", "#4f812c"}, {"odemeYazi", "#ffffff"}, {"iptal", "#b71c1c"}, {"iptalYazi", "#ffffff"},
              {"gezinme", "#8d6e63"}, {"gezinmeYazi", "#ffffff"}, {"secim", "#795548"},
              {"secimYazi", "#ffffff"}, {"giris", "#ffffff"}, {"girisYazi", "#3e2723"},
              {"alternatif", "#f8efe0"}, {"uyari", "#b71c1c"},
              {"grafik1", "#4f812c"}, {"grafik2", "#1565c0"}, {"grafik3", "#b71c1c"}, {"grafik4", "#e65100"},
              {"grafik5", "#6d4c41"}}),
        make(QStringLiteral("DENİZMAVİSİ (internal)"),
             {{"zemin", "#eaf2fb"}, {"panel", "#ffffff"}, {"ust", "#0d47a1"}, {"ustYazi", "#ffffff"},
              {"yazi", "#0b2545"}, {"baslik", "#0d47a1"}, {"dugme", "#f3f8fe"}, {"dugmeYazi", "#0b2545"},
              {"vurgu", "#d3e4f8"}, {"kenar", "#8fb3dd"}, {"pasif", "#e2e7ee"}, {"pasifYazi", "#97a2b0"},
              {"odeme", "#008476"}, {"odemeYazi", "#ffffff"}, {"iptal", "#c62828"}, {"iptalYazi", "#ffffff"},
              {"gezinme", "#b55c00"}, {"gezinmeYazi", "#ffffff"}, {"secim", "#1565c0"},
              {"secimYazi", "#ffffff"}, {"giris", "#ffffff"}, {"girisYazi", "#0b2545"},
              {"alternatif", "#edf4fc"}, {"uyari", "#c62828"},
              {"grafik1", "#008476"}, {"grafik2", "#0d47a1"}, {"grafik3", "#c62828"}, {"grafik4", "#b55c00"},
              {"grafik5", "#6a1b9a"}}),
        make(QStringLiteral("GECE (internal)"),
             {{"zemin", "#1e2226"}, {"panel", "#2a2f35"}, {"ust", "#121417"}, {"ustYazi", "#f5f5f5"},
              {"yazi", "#e8eaed"}, {"baslik", "#ffca28"}, {"dugme", "#353b42"}, {"dugmeYazi", "#f1f3f4"},
              {"vurgu", "#434a53"}, {"kenar", "#56606b"}, {"pasif", "#2b2f34"}, {"pasifYazi", "#6c757d"},
              {"odeme", "#2e7d32"}, {"odemeYazi", "#ffffff"}, {"iptal", "#c62828"}, {"iptalYazi", "#ffffff"},
              {"gezinme", "#1976d2"}, {"gezinmeYazi", "#ffffff"}, {"secim", "#ffca28"},
              {"secimYazi", "#121417"}, {"giris", "#15181b"}, {"girisYazi", "#f1f3f4"},
              {"alternatif", "#22272c"}, {"uyari", "#e88d8d"},
              {"grafik1", "#66bb6a"}, {"grafik2", "#64b5f6"}, {"grafik3", "#ef9a9a"}, {"grafik4", "#ffca28"},
              {"grafik5", "#ce93d8"}}),
    };
    return all;
}

// A linear search with an exact, case-sensitive comparison; the first match wins and nullptr means
// the name is not in the catalogue.
const Theme* find(const QString& name)
{
    for (const Theme& t : catalogue())
        if (t.name == name)
            return &t;
    return nullptr;
}

// The name of the theme now applied. Only apply writes it, and it is left empty when no theme took
// effect.
QString& currentName()
{
    static QString name;
    return name;
}

} // namespace

QStringList names()
{
    QStringList out;
    for (const Theme& t : catalogue())
        out << t.name;
    return out;
}

// Removes the suffix only when the name ends with it exactly, so "FINDIK (internal)" becomes
// "FINDIK" and any other name comes back unchanged.
QString displayName(const QString& name)
{
    static const QString suffix = QStringLiteral(" (internal)");
    return name.endsWith(suffix) ? name.chopped(suffix.size()) : name;
}

// Returns a copy of the palette, so callers cannot change the catalogue.
QMap<QString, QString> palette(const QString& name)
{
    const Theme* t = find(name);
    return t ? t->palette : QMap<QString, QString>();
}

// An unknown name returns before the resources are touched. An unreadable template also gives an
// empty result, so a caller sees both failures the same way.
QString styleSheet(const QString& name)
{
    const Theme* t = find(name);
    if (!t)
        return QString();
    loadThemeResources();
    QFile f(QStringLiteral(":/themes/tema.qss"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString qss = QString::fromUtf8(f.readAll());
    // Longer names first, so "@odeme" does not eat "@odemeYazi".
    QStringList keys = t->palette.keys();
    // Two different keys of the same length cannot be prefixes of each other, so their order does
    // not matter. Placeholders with no matching key stay in the text as written, and replace
    // changes every occurrence of each key.
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& k : keys)
        qss.replace(QLatin1Char('@') + k, t->palette.value(k));
    return qss;
}

// Read the same way whatever theme is chosen; it is empty if the resource cannot be opened.
QString touchSheet()
{
    loadThemeResources();
    QFile f(QStringLiteral(":/themes/dokunma.qss"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// With an empty name, only the touch sheet is set, current() becomes empty and the result is true.
// With an unknown name, or a known one whose template cannot be read, the touch sheet is still set
// but current() is cleared and the result is false. Without a QApplication nothing is applied, yet
// the name is still recorded.
bool apply(const QString& name)
{
    const QString qss = name.isEmpty() ? QString() : styleSheet(name);
    if (qApp)
        qApp->setStyleSheet(touchSheet() + qss);
    currentName() = qss.isEmpty() ? QString() : name;
    return name.isEmpty() || !qss.isEmpty();
}

// The resources are registered before the path is handed out, so a caller can open it right away.
QString logoResource()
{
    loadThemeResources();
    return QStringLiteral(":/themes/logo.svg");
}

QString current()
{
    return currentName();
}

// With no theme, a default-constructed Style comes back. Otherwise the background comes from
// "panel", the text and axes from "yazi", and the series colours are appended from grafik1 upwards
// until the first missing number, which gives five series for the palettes here.
Chart::Style chartStyle()
{
    Chart::Style style;
    const QMap<QString, QString> p = palette(current());
    if (p.isEmpty())
        return style;
    style.background = QColor(p.value(QStringLiteral("panel")));
    style.text = QColor(p.value(QStringLiteral("yazi")));
    style.axis = QColor(p.value(QStringLiteral("yazi")));
    for (int n = 1; p.contains(QStringLiteral("grafik%1").arg(n)); ++n)
        style.series << QColor(p.value(QStringLiteral("grafik%1").arg(n)));
    return style;
}

} // namespace Themes
