// The menus' routines that only run a subsystem's command through its link:
// the options dialog, the copies and pictures of the output side and the
// dispersion graphs. The program's assembly enters them once the window is
// made; the window's tests enter them the same way.
#pragma once

namespace mainwindow {

class MenuRoutineTable;
struct WindowContext;

// Enters the routines in `menus`. Each routine reads its link from the
// window's ctx when it runs, so a link handed over later is the one used.
void RegisterLinkRoutines(MenuRoutineTable& menus, WindowContext& ctx);

}  // namespace mainwindow
