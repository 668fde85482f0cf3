// The menu bar's state: every menu item, the two context menus and the fixed
// set of panels brought in line with the mode, the view and the measurement
// state; and whether an item carries its check mark.
#pragma once

#include <QObject>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/difference.h"

namespace mainwindow {

struct MainMenus;
struct WindowContext;

// Sets the items of the menu bar it is part of, and the trace view's
// controls by panel; the window's own panels follow its signals. The
// window's topics switch and read the items through its named routines.
class MenuBarState : public QObject, public MenuSwitches {
    Q_OBJECT
public:
    MenuBarState(WindowContext& ctx, MainMenus& items);

    // Also the automatic difference of the two loaded traces of the normal
    // mode (slot 202) while that step runs.
    void SetMenuState() override;
    DiffOutcome MakeAutoDifference();

    bool AutoSearchChecked() const override;
    bool MixTableChecked() const override;
    bool AutoZoomChecked() const override;
    bool EditEventsChecked() const override;
    bool HorizontalOffsetChecked() const override;
    bool SpliceEnabled() const override;
    bool LossEnabled() const override;
    bool TitleEnabled() const override;
    void EnablePriorNext(bool next, bool prior) override;
    void EnableAutoZoom(bool on) override;
    void DisableEventItems() override;
    void CheckSize(int size) override;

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
    // Whether item `index` of a menu array carries its check mark (false
    // outside the array).
    bool ItemChecked(MenuArray array, int index) const;

    WindowContext& ctx_;
    MainMenus& items_;
};

}  // namespace mainwindow
