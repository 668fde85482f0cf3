// The menu bar's state: every menu item, the two context menus and the fixed
// set of panels brought in line with the mode, the view and the measurement
// state; and whether an item carries its check mark.
#pragma once

#include <QObject>

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/difference.h"

namespace mainwindow {

struct MainMenus;
struct WindowContext;

// The menu state as the analysis steps use it: whether a menu item carries
// its check mark (the commands that switch what is shown read it to tell
// the state they are in; false outside an array), and the items brought in
// line with the display again.
class MenuChecks : public MenuState {
public:
    virtual bool ItemChecked(MenuArray array, int index) const = 0;
};

// Sets the items of the menu bar it is part of, and the trace view's
// controls by panel; the window's own panels follow its signals.
class MenuBarState : public QObject, public MenuChecks {
    Q_OBJECT
public:
    MenuBarState(WindowContext& ctx, MainMenus& items);

    // Also the automatic difference of the two loaded traces of the normal
    // mode (slot 202) while that step runs.
    void SetMenuState() override;
    DiffOutcome MakeAutoDifference();
    bool ItemChecked(MenuArray array, int index) const override;

signals:
    // The window's panel `panel` (a MenuPanel) shown or hidden; a panel of
    // the trace view or of the dispersion views is set here or by the
    // dispersion link and is not told.
    void PanelShown(int panel, bool shown);
    // The pointer over the parameter panel's index labels: the custom
    // conditions' pointer (true) or the arrow.
    void ConditionPointerSet(bool custom);
    // The marker frame goes to the place of the multi-fibre results.
    void MarkerFramePlaced();

private:
    WindowContext& ctx_;
    MainMenus& items_;
};

}  // namespace mainwindow
