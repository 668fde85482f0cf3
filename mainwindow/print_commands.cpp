/*
 * Runs the print and print set-up commands that the menu table calls by name. Printing goes in two
 * steps, options and then output, and stops if the options dialog returns anything but a change.
 * Print set-up works on a single printer object, made when first asked for and kept until the
 * program ends.
 */
#include "mainwindow/print_commands.h"

#include <QMainWindow>
#include <QPrinter>
#include <utility>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/popup_menu.h"
#include "view/trace_view.h"

namespace mainwindow {

namespace {
void (*g_printerSetUp)(QPrinter&) = nullptr;
}  // namespace

PrintCommands::PrintCommands(WindowContext& ctx) : ctx_(ctx) {}

void PrintCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine(QStringLiteral("Menu_Print"), [this] { Menu_Print(); });
    menus.RegisterMenuRoutine(QStringLiteral("Menu_PrnSet"), [this] { Menu_PrnSet(); });
}

void PrintCommands::Menu_Print() {
    const int LangOffset = ctx_.Ws.LangOffset;
    const QString caption = platform::LoadResString(LangOffset + 5201);
    if (RunDialog(ctx_, [&] { return ctx_.Links.Output->PrintDlg(caption, false); }) != model::DlgChanged) return;
    const bool graphics = ctx_.Settings.IniData.PrintFormat != 1;
    // The holder has to live until the output dialog returns, so it is a named local. It stays
    // null for print format 1.
    const std::shared_ptr<void> inPixels = graphics ? ctx_.Trace->HoldWaveInPixels() : nullptr;
    RunDialog(ctx_, [this] { ctx_.Links.Output->PrOutDlg(); });
}

QPrinter* PrintCommands::ProgramPrinter() {
    static QPrinter printer;
    // The pointer is cleared before the step is called, so the step runs once, even if it asks for
    // the printer itself.
    if (auto* setUp = std::exchange(g_printerSetUp, nullptr)) setUp(printer);
    return &printer;
}

void PrintCommands::SetUpProgramPrinterAtFirstUse(void (*setUp)(QPrinter&)) { g_printerSetUp = setUp; }

// The program keeps nothing of the choice itself beyond what the printer
// object holds.
void PrintCommands::Menu_PrnSet() {
    Modal(ctx_, [this] { platform::ShowPrinterDialog(ProgramPrinter(), &ctx_.Window); });
}

}  // namespace mainwindow
