#include "app/main_entry.h"

#include <QApplication>
#include <QDBusConnection>
#include <QPrinterInfo>
#include <future>

#include "automation/automation_service.h"
#include "mainwindow/help_window.h"
#include "model/text_fields.h"
#include "platform/widgets/qt_printer.h"

namespace mainwindow {

void PrepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("QL518300C"));
    model::SetBeepHandler([] { QApplication::beep(); });
    InstallHelpKey(app);
}

void Main(Application& program) {
    // The printer support (a plugin, the print system's library and its
    // printer list) takes a good part of the start-up: the program's printer
    // is made and the system printers are listed on a thread of their own
    // while the window is built. Until the window is initialised only the
    // printer's address is handed on (a caller of ProgramPrinter waits for
    // it to be made).
    std::future<QStringList> systemPrinters = std::async(std::launch::async, [] {
        MainForm::ProgramPrinter();
        return QPrinterInfo::availablePrinterNames();
    });
    program.Form = app::MakeMainWindow(program.Ws, program.Settings, program.Look, program.Parts);
    // Without a system printer the program prints to a PDF file from the start.
    platform::PdfWhereNoPrinter(*MainForm::ProgramPrinter(), systemPrinters.get(), platform::DefaultPdfFile());
    program.Form->Initialize();
    program.Form->show();
    program.Form->activateWindow();
    // ---- Automation interface: the program serves clients on the user's
    // session bus (without one, or with another instance serving, it runs
    // without) ----
    program.Parts.Automation->Register(QDBusConnection::sessionBus());
    // ---- end of the automation interface ----
}

}  // namespace mainwindow
