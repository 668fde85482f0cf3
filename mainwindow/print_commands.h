// Printing from the main window: File > Print... and Print Setup..., over the
// program's one printer.
#pragma once

class QPrinter;

namespace mainwindow {

class MenuRoutineTable;
struct WindowContext;

class PrintCommands {
public:
    explicit PrintCommands(WindowContext& ctx);

    // Enters the routines of the commands below in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    // The print options, then the output (the waveform printed at its
    // printing scale unless only results print).
    void Menu_Print();
    // Print set-up over the program's printer.
    void Menu_PrnSet();

    // The program's printer, used by print set-up and printing; made at the
    // first call, which also runs the set-up step given for it, if any.
    static QPrinter* ProgramPrinter();
    // The step the printer's first use runs (the program's start gives its
    // check for a system printer there, so the print system loads only when
    // something prints or asks for the printer).
    static void SetUpProgramPrinterAtFirstUse(void (*setUp)(QPrinter&));

private:
    WindowContext& ctx_;
};

}  // namespace mainwindow
