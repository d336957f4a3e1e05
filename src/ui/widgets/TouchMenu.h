#pragma once

#include <QMenu>

// A menu a finger picks from (a grid's press-and-hold menu, a quick
// button's): rows padded to a finger's height by the touch style sheet
// (resources/ui/themes/dokunma.qss), coloured by the theme like every menu.
class TouchMenu : public QMenu {
public:
    explicit TouchMenu(QWidget* parent = nullptr) : QMenu(parent) { setProperty("dokunma", true); }
};
