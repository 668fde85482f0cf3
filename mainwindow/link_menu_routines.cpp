/*
 * Ties the names of menu routines to the subsystem commands they run, each entered as a lambda in
 * the window's routine table. Arguments in brackets are part of the name, so each combination is
 * an entry of its own. The lambdas hold references, so the context must live as long as the table
 * may run them.
 */
#include "mainwindow/link_menu_routines.h"

#include <QMainWindow>
#include <QString>
#include <utility>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/links.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"

namespace mainwindow {

void RegisterLinkRoutines(MenuRoutineTable& menus, WindowContext& ctx) {
    MainLinks& links = ctx.Links;
    const auto add = [&menus](const QString& name, auto routine) {
        menus.RegisterMenuRoutine(name, std::move(routine));
    };
    add(QStringLiteral("OptionDlg"), [&ctx] { Modal(ctx, [&ctx] { ctx.Links.Batch->OptionDlg(); }); });
    add(QStringLiteral("ClipWindow(MainForm,1)"), [&ctx] { ctx.Links.Output->ClipWindow(&ctx.Window, 1); });
    add(QStringLiteral("ClipWindow(MainForm,0)"), [&ctx] { ctx.Links.Output->ClipWindow(&ctx.Window, 0); });
    add(QStringLiteral("ClipPartOfWindow"), [&links] { links.Output->ClipPartOfWindow(); });
    // Graphic Output's graph items; Copy > Waveform only reaches kind 0
    // through ClipWave.
    for (int k = 1; k <= 2; ++k)
        add(QStringLiteral("ClipCDGraph(%1)").arg(k), [&links, k] { links.Output->ClipCDGraph(k); });
    add(QStringLiteral("ClipEventTable"), [&links] { links.Output->ClipEventTable(); });
    add(QStringLiteral("ClipFiberEnd"), [&links] { links.Output->ClipFiberEnd(); });
    add(QStringLiteral("ClipCDResult"), [&links] { links.Output->ClipCDResult(); });
    // Enters ShowCDGraph(2,1), (3,1) and (4,1). The lambda copies g, because the loop's variable
    // is gone when the menu runs it.
    for (int g = 2; g <= 4; ++g)
        add(QStringLiteral("ShowCDGraph(%1,1)").arg(g), [&links, g] { links.Dispersion->ShowCDGraph(g, 1); });
    add(QStringLiteral("BackToOTDRScreen"), [&links] { links.Dispersion->BackToOTDRScreen(); });
}

}  // namespace mainwindow
